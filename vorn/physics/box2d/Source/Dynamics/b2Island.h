#ifndef VORN_PHYSICS_B2ISLAND_H
#define VORN_PHYSICS_B2ISLAND_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {

class b2PhysBody;
class b2Contact;
class b2Joint;
class b2FrameStack;
struct b2PhysTimeStep;

// Bodies connected by touching contacts and joints, solved together.
class b2PhysIsland
{
public:
    b2PhysIsland(int32 bodyCapacity, int32 contactCapacity, int32 jointCapacity, b2FrameStack* frameStack);
    ~b2PhysIsland();

    void Clear()
    {
        m_bodyCount = 0;
        m_contactCount = 0;
        m_jointCount = 0;
    }

    void AddBody(b2PhysBody* body) { m_bodies[m_bodyCount++] = body; }
    void AddContact(b2Contact* contact) { m_contacts[m_contactCount++] = contact; }
    void AddJoint(b2Joint* joint) { m_joints[m_jointCount++] = joint; }

    // Velocity pass: forces, contact and joint impulses, integration.
    void Solve(const b2PhysTimeStep& step, const b2PhysVec2& gravity);
    // Position pass: penetration and joint drift, break checks.
    void SolvePositions(const b2PhysTimeStep& step);
    void UpdateSleep(const b2PhysTimeStep& step);

    b2FrameStack* m_frameStack;

    b2PhysBody** m_bodies;
    b2Contact** m_contacts;
    b2Joint** m_joints;

    int32 m_bodyCount;
    int32 m_jointCount;
    int32 m_contactCount;

    int32 m_bodyCapacity;
    int32 m_contactCapacity;
    int32 m_jointCapacity;

    int32 m_positionIterationCount;

private:
    b2PhysIsland(const b2PhysIsland&) = delete;
    b2PhysIsland& operator=(const b2PhysIsland&) = delete;
};

} // namespace physics
} // namespace vorn

#endif
