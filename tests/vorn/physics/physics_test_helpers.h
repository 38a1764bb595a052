/*
 * Builds worlds and single-shape bodies for the physics tests, and casts a body's first shape back
 * to its concrete type. The world comes in a unique_ptr, while bodies are plain pointers to use
 * only while that world lives.
 */
#ifndef VORN_TESTS_PHYSICS_TEST_HELPERS_H
#define VORN_TESTS_PHYSICS_TEST_HELPERS_H

#include <memory>

#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"

namespace physics_test {

using namespace vorn::physics;

inline b2PhysAABB WorldBox(float halfSize = 100.0f)
{
    b2PhysAABB box;
    box.minVertex.Set(-halfSize, -halfSize);
    box.maxVertex.Set(halfSize, halfSize);
    return box;
}

// The game's world: y grows downwards and gravity is (0, 10).
inline std::unique_ptr<b2PhysWorld> MakeWorld(bool doSleep = true, float halfSize = 100.0f)
{
    return std::unique_ptr<b2PhysWorld>(new b2PhysWorld(WorldBox(halfSize), b2PhysVec2(0.0f, 10.0f), doSleep));
}

// The extents are half sizes: (1, 1) makes a box 2 units wide and high, with mass 4 at density 1.
// The tests pass density 0 for floors and other static bodies.
inline b2PhysBody* AddBox(b2PhysWorld* world, b2PhysVec2 position, b2PhysVec2 extents, float density,
                          float friction = 0.2f, float restitution = 0.0f)
{
    b2BoxDef box;
    box.extents = extents;
    box.density = density;
    box.friction = friction;
    box.restitution = restitution;
    b2PhysBodyDef bd;
    bd.position = position;
    // The body definition is given the address of a local, so the shape definition has to stay
    // alive until CreateBody has run.
    bd.AddShape(&box);
    return world->CreateBody(&bd);
}

inline b2PhysBody* AddCircle(b2PhysWorld* world, b2PhysVec2 position, float radius, float density,
                             float friction = 0.2f, float restitution = 0.0f)
{
    b2CircleDef circle;
    circle.radius = radius;
    circle.density = density;
    circle.friction = friction;
    circle.restitution = restitution;
    b2PhysBodyDef bd;
    bd.position = position;
    bd.AddShape(&circle);
    return world->CreateBody(&bd);
}

// The cast is unchecked and looks at the first shape only, so the body must have been made from a
// box or polygon.
inline b2PolyShape* Poly(b2PhysBody* body)
{
    return static_cast<b2PolyShape*>(body->GetShapeList());
}

// Unchecked as well: the body's first shape must be a circle.
inline b2CircleShape* Circle(b2PhysBody* body)
{
    return static_cast<b2CircleShape*>(body->GetShapeList());
}

} // namespace physics_test

#endif
