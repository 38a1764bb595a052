// Times the physics engine on fixed scenes read from scene files (the format
// is described in scenefile.h) and prints the milliseconds per step (median of
// several runs) with facts that show the scene did its work.

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "physics_scene/scenefile.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

#ifndef VORN_PHYSICS_SCENES
// A relative path, so without a definition from the build the default depends on the directory the
// program is run from.
#define VORN_PHYSICS_SCENES "benchmarks/vorn/physics/scenes"
#endif

using namespace vorn::physics;

namespace {

using physics_scene::Facts;
using physics_scene::Scene;

// Builds the scene's bodies and joints; false on a malformed command.
bool Build(const Scene& scene, b2PhysWorld* world, std::string* error)
{
    // Bodies in order of creation, whether from box, circle or a finished body block. Revolute
    // lines name them by their index here, so a change of order would join the wrong bodies.
    std::vector<b2PhysBody*> bodies;
    std::vector<b2PolyDef> triangles;
    b2PhysBodyDef drawn;
    bool inBody = false;
    float density = 0.0f, friction = 0.0f, restitution = 0.0f;

    // Sets the error and returns false, so a failing branch can report and leave in one statement.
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
            // Both shape definitions live outside the branches because bd is given a pointer to
            // one of them, which must still be valid at CreateBody.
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
            // A body block can't be opened inside another. The three material values read here are
            // copied into every triangle up to the matching end.
            if (inBody || !(in >> x >> y >> density >> friction >> restitution))
                return bad(line);
            // Starts from a fresh definition, as the old one may still point at the previous
            // body's triangles, which are cleared next.
            drawn = b2PhysBodyDef();
            drawn.position.Set(x, y);
            triangles.clear();
            triangles.reserve(b2MaxShapesPerBody);
            inBody = true;
        }
        else if (command == "tri")
        {
            // Refuses a triangle outside a block or beyond the engine's limit of shapes per body.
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
            // Addresses are taken only now that the vector has stopped growing, and the triangles
            // stay in place until CreateBody has run.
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
            // Index -1 stands for the ground body. With three bodies so far, -1 to 2 are accepted,
            // so a joint can only refer to bodies created above it.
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
    // Input that stops inside an open body block is an error too, since that body was never
    // created.
    return !inBody || bad("body without end");
}

// Compares the stepped world with the starting heights. startY is matched by position in the body
// list, static bodies included, so it must have been taken from the same list in the same order.
Facts Gather(b2PhysWorld* world, const std::vector<float>& startY)
{
    Facts f;
    // Starts at the largest float so that the first dynamic body replaces it; without dynamic
    // bodies it keeps that value.
    f.topY = std::numeric_limits<float>::max();
    f.startTopY = std::numeric_limits<float>::max();
    int dynamic = 0;
    size_t i = 0;
    // The index advances in the loop header, so skipping a static body doesn't shift the heights
    // of those after it.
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
            // Sums the change in y for now: a body going from 10 to 14 adds 4. The division after
            // the loop makes it a mean over the dynamic bodies.
            f.meanDrop += b->m_position.y - startY[i];
            f.startTopY = std::min(f.startTopY, startY[i]);
        }
    }
    if (dynamic > 0)
        f.meanDrop /= static_cast<float>(dynamic);
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
    {
        ++f.contacts;
        // A listed contact counts as touching only if it has at least one manifold.
        f.touching += c->GetManifoldCount() > 0 ? 1 : 0;
    }
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
    {
        ++f.joints;
        // The type is checked before the cast, since the list may hold other kinds of joint.
        if (j->GetType() == e_revoluteJoint && static_cast<b2RevoluteJoint*>(j)->IsBroken())
            ++f.brokenJoints;
        // Distance between the joint's two anchor points; the largest over all joints is kept.
        f.maxJointGap = std::max(f.maxJointGap, (j->GetAnchor1() - j->GetAnchor2()).Length());
    }
    f.overloaded = b2IsWorldOverloaded();
    return f;
}

// Builds a new world on each call, so no run starts from bodies that an earlier one has moved.
// Only the stepping goes through TimeSteps; building and gathering stay outside it.
bool RunOnce(const Scene& scene, double* msPerStep, Facts* facts, std::string* error)
{
    b2PhysAABB worldBox;
    // The box is centred on the origin: a halfWidth of 50 spans x from -50 to 50.
    worldBox.minVertex.Set(-scene.halfWidth, -scene.halfHeight);
    worldBox.maxVertex.Set(scene.halfWidth, scene.halfHeight);
    b2PhysVec2 gravity;
    gravity.Set(scene.gravityX, scene.gravityY);
    std::unique_ptr<b2PhysWorld> world(new b2PhysWorld(worldBox, gravity, scene.doSleep));
    if (!Build(scene, world.get(), error))
        return false;
    // Taken after Build and before the first step, in the list order that Gather walks again.
    std::vector<float> startY;
    for (b2PhysBody* b = world->GetBodyList(); b; b = b->GetNext())
        startY.push_back(b->m_position.y);

    *msPerStep = physics_scene::TimeSteps(scene, [&] { world->Step(scene.dt, scene.iterations); });
    *facts = Gather(world.get(), startY);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return physics_scene::RunFromCommandLine(argc, argv, VORN_PHYSICS_SCENES, RunOnce);
}
