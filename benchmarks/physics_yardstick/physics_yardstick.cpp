// Yardstick for the physics benchmark: runs the same scene files on Box2D
// 2.4.1 (Debian's libbox2d-dev, public API only) and prints the same columns,
// so that the two programs can be read side by side. It is a measuring tool
// only: nothing of the engine is included or linked here (the two engines'
// class names clash), and it is never part of the test run. The scene file
// format is described in scenefile.h.
//
// How the scene maps onto Box2D 2.4:
// - Units are taken as they are: y points down and gravity is (0, 10), as in
//   the scene file. The sleep flag maps to b2World::SetAllowSleeping.
// - Box2D 2.4 has no world box: bodies that leave it are not frozen there, so
//   the box is read but unused and "frozen" is always 0.
// - A body whose shapes all have density 0 is static (as in our engine);
//   every other body is dynamic. Positions are reported at the centre of mass
//   (GetWorldCenter), which is what our engine calls a body's position.
// - The ground (-1) is a static body with no shapes at the origin, like our
//   engine's ground body, and is counted among the bodies the same way.
// - Box2D 2.4 has no breakable joints: a breakable revolute joint is a plain
//   revolute joint there, so "broken" is always 0.
// - Box2D 2.4 has no overload state, so OVERLOADED is never printed.
// - Step settings: our engine runs one iteration count for both the velocity
//   and the position pass, so Box2D gets that count (15 in every scene) for
//   both its velocity iterations and its position iterations.

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "physics_scene/scenefile.h"

#ifndef VORN_PHYSICS_SCENES
#define VORN_PHYSICS_SCENES "benchmarks/vorn/physics/scenes"
#endif

namespace {

using physics_scene::Facts;
using physics_scene::Scene;

// Makes a body of the given shapes: static when no shape has mass.
b2Body* MakeBody(b2World* world, b2Vec2 position, float angle, const std::vector<b2FixtureDef>& fixtures)
{
    bool massive = false;
    for (const b2FixtureDef& f : fixtures)
        massive = massive || f.density > 0.0f;
    b2BodyDef bd;
    bd.type = massive ? b2_dynamicBody : b2_staticBody;
    bd.position = position;
    bd.angle = angle;
    b2Body* body = world->CreateBody(&bd);
    for (const b2FixtureDef& f : fixtures)
        body->CreateFixture(&f);
    return body;
}

// A triangle Box2D can take: no two corners closer than its weld distance and
// a positive (counter-clockwise) area.
bool UsableTriangle(const b2Vec2* v)
{
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < 3; ++i)
        if (b2DistanceSquared(v[i], v[(i + 1) % 3]) <= weld * weld)
            return false;
    return b2Cross(v[1] - v[0], v[2] - v[0]) > 0.0f;
}

// Builds the scene's bodies and joints; false on a malformed command.
bool Build(const Scene& scene, b2World* world, std::string* error)
{
    // The ground, as our engine has one: static, shapeless, at the origin.
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);

    std::vector<b2Body*> bodies;
    std::vector<b2PolygonShape> triangles;
    b2Vec2 drawnAt(0.0f, 0.0f);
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
            b2PolygonShape box;
            b2CircleShape circle;
            b2FixtureDef fd;
            float x, y, angle = 0.0f;
            if (command == "box")
            {
                float hx, hy;
                if (!(in >> x >> y >> hx >> hy >> angle >> fd.density >> fd.friction >> fd.restitution))
                    return bad(line);
                box.SetAsBox(hx, hy);
                fd.shape = &box;
            }
            else
            {
                if (!(in >> x >> y >> circle.m_radius >> fd.density >> fd.friction >> fd.restitution))
                    return bad(line);
                fd.shape = &circle;
            }
            bodies.push_back(MakeBody(world, b2Vec2(x, y), angle, {fd}));
        }
        else if (command == "body")
        {
            if (inBody || !(in >> drawnAt.x >> drawnAt.y >> density >> friction >> restitution))
                return bad(line);
            triangles.clear();
            inBody = true;
        }
        else if (command == "tri")
        {
            b2Vec2 v[3];
            if (!inBody)
                return bad(line);
            for (int i = 0; i < 3; ++i)
                if (!(in >> v[i].x >> v[i].y))
                    return bad(line);
            if (!UsableTriangle(v))
                return bad(line);
            b2PolygonShape poly;
            poly.Set(v, 3);
            triangles.push_back(poly);
        }
        else if (command == "end")
        {
            if (!inBody)
                return bad(line);
            std::vector<b2FixtureDef> fixtures(triangles.size());
            for (size_t i = 0; i < triangles.size(); ++i)
            {
                fixtures[i].shape = &triangles[i];
                fixtures[i].density = density;
                fixtures[i].friction = friction;
                fixtures[i].restitution = restitution;
            }
            bodies.push_back(MakeBody(world, drawnAt, 0.0f, fixtures));
            inBody = false;
        }
        else if (command == "revolute")
        {
            // Breakable or not, this is a plain revolute joint: Box2D 2.4 has
            // no breakable joints.
            int i1, i2, breakable;
            b2Vec2 anchor;
            if (!(in >> i1 >> i2 >> anchor.x >> anchor.y >> breakable))
                return bad(line);
            int count = static_cast<int>(bodies.size());
            if (i1 < -1 || i1 >= count || i2 < -1 || i2 >= count || i1 == i2)
                return bad(line);
            b2RevoluteJointDef jd;
            jd.Initialize(i1 < 0 ? ground : bodies[i1], i2 < 0 ? ground : bodies[i2], anchor);
            world->CreateJoint(&jd);
        }
        else
        {
            return bad(line);
        }
    }
    return !inBody || bad("body without end");
}

Facts Gather(b2World* world, const std::vector<float>& startY)
{
    Facts f;
    f.topY = std::numeric_limits<float>::max();
    f.startTopY = std::numeric_limits<float>::max();
    int dynamic = 0;
    size_t i = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext(), ++i)
    {
        ++f.bodies;
        for (b2Fixture* s = b->GetFixtureList(); s; s = s->GetNext())
            ++f.shapes;
        if (b->GetType() == b2_staticBody)
        {
            ++f.statics;
            continue;
        }
        ++dynamic;
        f.sleeping += b->IsAwake() ? 0 : 1;
        f.maxSpeed = std::max(f.maxSpeed, b->GetLinearVelocity().Length());
        float y = b->GetWorldCenter().y;
        f.topY = std::min(f.topY, y);
        if (i < startY.size())
        {
            f.meanDrop += y - startY[i];
            f.startTopY = std::min(f.startTopY, startY[i]);
        }
    }
    if (dynamic > 0)
        f.meanDrop /= static_cast<float>(dynamic);
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
    {
        ++f.contacts;
        f.touching += c->IsTouching() ? 1 : 0;
    }
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
    {
        ++f.joints;
        f.maxJointGap = std::max(f.maxJointGap, (j->GetAnchorA() - j->GetAnchorB()).Length());
    }
    return f;
}

bool RunOnce(const Scene& scene, double* msPerStep, Facts* facts, std::string* error)
{
    // The world box is not used: Box2D 2.4 has none.
    std::unique_ptr<b2World> world(new b2World(b2Vec2(scene.gravityX, scene.gravityY)));
    world->SetAllowSleeping(scene.doSleep);
    if (!Build(scene, world.get(), error))
        return false;
    std::vector<float> startY;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        startY.push_back(b->GetWorldCenter().y);

    *msPerStep = physics_scene::TimeSteps(
        scene, [&] { world->Step(scene.dt, scene.iterations, scene.iterations); });
    *facts = Gather(world.get(), startY);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Debian's Box2D 2.4.1 reports itself as 2.4.0 here.
    std::printf("Box2D yardstick (b2_version %d.%d.%d)\n", b2_version.major, b2_version.minor, b2_version.revision);
    return physics_scene::RunFromCommandLine(argc, argv, VORN_PHYSICS_SCENES, RunOnce);
}
