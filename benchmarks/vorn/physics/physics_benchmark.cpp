// Times the physics engine on fixed scenes read from scene files and prints
// the milliseconds per step (median of several runs) with facts that show
// the scene did its work.
//
// Scene files hold one command per line ('#' starts a comment):
//   world <half width> <half height> <gravity x> <gravity y> <sleep 0|1>
//   step <dt> <iterations> <step count>
//   box <x> <y> <half width> <half height> <angle> <density> <friction> <restitution>
//   circle <x> <y> <radius> <density> <friction> <restitution>
//   body <x> <y> <density> <friction> <restitution>, then tri lines, then end
//   tri <x1> <y1> <x2> <y2> <x3> <y3>     (counter-clockwise, body frame)
//   revolute <body index 1> <body index 2> <anchor x> <anchor y> <breakable 0|1>
// Bodies are numbered from 0 in the order they appear; -1 is the ground.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

#ifndef VORN_PHYSICS_SCENES
#define VORN_PHYSICS_SCENES "benchmarks/vorn/physics/scenes"
#endif

using namespace vorn::physics;

namespace {

struct Scene
{
    b2PhysAABB worldBox;
    b2PhysVec2 gravity;
    bool doSleep = true;
    float dt = 0.017f;
    int iterations = 15;
    int steps = 300;
    std::vector<std::string> lines; // the body and joint commands
};

bool ReadScene(const std::string& path, Scene* scene, std::string* error)
{
    std::ifstream file(path);
    if (!file)
    {
        *error = "cannot open " + path;
        return false;
    }
    scene->worldBox.minVertex.Set(-100.0f, -100.0f);
    scene->worldBox.maxVertex.Set(100.0f, 100.0f);
    scene->gravity.Set(0.0f, 10.0f);
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#')
            continue;
        if (command == "world")
        {
            float hw, hh, gx, gy;
            int sleep;
            if (!(in >> hw >> hh >> gx >> gy >> sleep) || hw <= 0.0f || hh <= 0.0f)
            {
                *error = path + ":" + std::to_string(number) + ": bad world line";
                return false;
            }
            scene->worldBox.minVertex.Set(-hw, -hh);
            scene->worldBox.maxVertex.Set(hw, hh);
            scene->gravity.Set(gx, gy);
            scene->doSleep = sleep != 0;
        }
        else if (command == "step")
        {
            if (!(in >> scene->dt >> scene->iterations >> scene->steps) || scene->steps <= 0)
            {
                *error = path + ":" + std::to_string(number) + ": bad step line";
                return false;
            }
        }
        else
        {
            scene->lines.push_back(line);
        }
    }
    return true;
}

// Builds the scene's bodies and joints; false on a malformed command.
bool Build(const Scene& scene, b2PhysWorld* world, std::string* error)
{
    std::vector<b2PhysBody*> bodies;
    std::vector<b2PolyDef> triangles;
    b2PhysBodyDef drawn;
    bool inBody = false;
    float density = 0.0f, friction = 0.0f, restitution = 0.0f;

    auto bad = [&](const std::string& line) {
        *error = "bad scene line: " + line;
        return false;
    };

    for (const std::string& line : scene.lines)
    {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "box" || command == "circle")
        {
            b2BoxDef box;
            b2CircleDef circle;
            b2PhysBodyDef bd;
            float x, y;
            if (command == "box")
            {
                float hx, hy, angle;
                if (!(in >> x >> y >> hx >> hy >> angle >> box.density >> box.friction >> box.restitution))
                    return bad(line);
                box.extents.Set(hx, hy);
                bd.rotation = angle;
                bd.AddShape(&box);
            }
            else
            {
                if (!(in >> x >> y >> circle.radius >> circle.density >> circle.friction >> circle.restitution))
                    return bad(line);
                bd.AddShape(&circle);
            }
            bd.position.Set(x, y);
            b2PhysBody* body = world->CreateBody(&bd);
            if (body == nullptr)
                return bad(line);
            bodies.push_back(body);
        }
        else if (command == "body")
        {
            float x, y;
            if (inBody || !(in >> x >> y >> density >> friction >> restitution))
                return bad(line);
            drawn = b2PhysBodyDef();
            drawn.position.Set(x, y);
            triangles.clear();
            triangles.reserve(b2MaxShapesPerBody);
            inBody = true;
        }
        else if (command == "tri")
        {
            if (!inBody || static_cast<int>(triangles.size()) >= b2MaxShapesPerBody)
                return bad(line);
            b2PolyDef poly;
            poly.vertexCount = 3;
            for (int i = 0; i < 3; ++i)
                if (!(in >> poly.vertices[i].x >> poly.vertices[i].y))
                    return bad(line);
            poly.density = density;
            poly.friction = friction;
            poly.restitution = restitution;
            triangles.push_back(poly);
        }
        else if (command == "end")
        {
            if (!inBody)
                return bad(line);
            for (b2PolyDef& t : triangles)
                drawn.AddShape(&t);
            b2PhysBody* body = world->CreateBody(&drawn);
            if (body == nullptr)
                return bad(line);
            bodies.push_back(body);
            inBody = false;
        }
        else if (command == "revolute")
        {
            int i1, i2, breakable;
            b2PhysRevoluteJointDef jd;
            if (!(in >> i1 >> i2 >> jd.anchorPoint.x >> jd.anchorPoint.y >> breakable))
                return bad(line);
            int count = static_cast<int>(bodies.size());
            if (i1 < -1 || i1 >= count || i2 < -1 || i2 >= count)
                return bad(line);
            jd.body1 = i1 < 0 ? world->GetGroundBody() : bodies[i1];
            jd.body2 = i2 < 0 ? world->GetGroundBody() : bodies[i2];
            jd.breakable = breakable != 0;
            if (world->CreateJoint(&jd) == nullptr)
                return bad(line);
        }
        else
        {
            return bad(line);
        }
    }
    return !inBody || bad("body without end");
}

struct Facts
{
    int bodies = 0;
    int statics = 0;
    int shapes = 0;
    int sleeping = 0;
    int frozen = 0;
    int contacts = 0;
    int touching = 0;
    int joints = 0;
    int brokenJoints = 0;
    float maxJointGap = 0.0f;
    float meanDrop = 0.0f;
    float maxSpeed = 0.0f;
    // Gravity points down the y axis, so the highest body has the least y.
    float topY = 0.0f;
    float startTopY = 0.0f;
    bool overloaded = false;
};

Facts Gather(b2PhysWorld* world, const std::vector<float>& startY)
{
    Facts f;
    f.topY = std::numeric_limits<float>::max();
    f.startTopY = std::numeric_limits<float>::max();
    int dynamic = 0;
    size_t i = 0;
    for (b2PhysBody* b = world->GetBodyList(); b; b = b->GetNext(), ++i)
    {
        ++f.bodies;
        f.shapes += b->m_shapeCount;
        if (b->IsStatic())
        {
            ++f.statics;
            continue;
        }
        ++dynamic;
        f.sleeping += b->IsSleeping() ? 1 : 0;
        f.frozen += b->IsFrozen() ? 1 : 0;
        f.maxSpeed = std::max(f.maxSpeed, b->m_linearVelocity.Length());
        f.topY = std::min(f.topY, b->m_position.y);
        if (i < startY.size())
        {
            f.meanDrop += b->m_position.y - startY[i];
            f.startTopY = std::min(f.startTopY, startY[i]);
        }
    }
    if (dynamic > 0)
        f.meanDrop /= static_cast<float>(dynamic);
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
    {
        ++f.contacts;
        f.touching += c->GetManifoldCount() > 0 ? 1 : 0;
    }
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
    {
        ++f.joints;
        if (j->GetType() == e_revoluteJoint && static_cast<b2RevoluteJoint*>(j)->IsBroken())
            ++f.brokenJoints;
        f.maxJointGap = std::max(f.maxJointGap, (j->GetAnchor1() - j->GetAnchor2()).Length());
    }
    f.overloaded = b2IsWorldOverloaded();
    return f;
}

bool RunScene(const std::string& name, const std::string& path, int runs)
{
    Scene scene;
    std::string error;
    if (!ReadScene(path, &scene, &error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }

    std::vector<double> msPerStep;
    Facts facts;
    for (int run = 0; run < runs; ++run)
    {
        std::unique_ptr<b2PhysWorld> world(new b2PhysWorld(scene.worldBox, scene.gravity, scene.doSleep));
        if (!Build(scene, world.get(), &error))
        {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        std::vector<float> startY;
        for (b2PhysBody* b = world->GetBodyList(); b; b = b->GetNext())
            startY.push_back(b->m_position.y);

        auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < scene.steps; ++s)
            world->Step(scene.dt, scene.iterations);
        auto end = std::chrono::steady_clock::now();
        msPerStep.push_back(std::chrono::duration<double, std::milli>(end - start).count() / scene.steps);
        facts = Gather(world.get(), startY);
    }

    std::sort(msPerStep.begin(), msPerStep.end());
    double median = msPerStep[msPerStep.size() / 2];
    std::printf("%-8s %8.3f ms/step (median of %d runs of %d steps, dt %.3f, %d iterations)\n", name.c_str(), median,
                runs, scene.steps, scene.dt, scene.iterations);
    std::printf("         bodies %d, shapes %d, contacts %d (%d touching), joints %d (%d broken, widest gap %.3f)\n",
                facts.bodies, facts.shapes, facts.contacts, facts.touching, facts.joints, facts.brokenJoints,
                facts.maxJointGap);
    std::printf("         awake %d, asleep %d, frozen %d, mean drop %.2f, fastest %.2f%s\n",
                facts.bodies - facts.statics - facts.sleeping, facts.sleeping, facts.frozen, facts.meanDrop,
                facts.maxSpeed, facts.overloaded ? ", OVERLOADED" : "");
    std::printf("         top body at y %.2f (started at %.2f)\n", facts.topY, facts.startTopY);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : VORN_PHYSICS_SCENES;
    int runs = 5;
    bool ok = true;
    for (const char* name : {"pyramid", "rain", "rope", "drawn"})
        ok = RunScene(name, folder + "/" + name + ".scene", runs) && ok;
    return ok ? 0 : 1;
}
