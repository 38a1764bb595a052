#ifndef VORN_PHYSICS_B2WORLDCALLBACKS_H
#define VORN_PHYSICS_B2WORLDCALLBACKS_H

#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace vorn {
namespace physics {

class b2Joint;
class b2PhysBody;
class b2Shape;

// Tells the game of joints destroyed together with a body and of bodies that
// left the world box.
class b2WorldListener
{
public:
    virtual ~b2WorldListener() {}

    virtual void NotifyJointDestroyed(b2Joint* joint) = 0;

    // Return 1 to have the world destroy the body.
    virtual int32 NotifyBoundaryViolated(b2PhysBody* body)
    {
        (void)body;
        return 0;
    }
};

// Decides whether two shapes may collide; asked once per new shape pair.
class b2CollisionFilter
{
public:
    virtual ~b2CollisionFilter() {}
    virtual bool ShouldCollide(b2Shape* shape1, b2Shape* shape2);
};

extern b2CollisionFilter b2_defaultFilter;

} // namespace physics
} // namespace vorn

#endif
