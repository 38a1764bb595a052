#ifndef VORN_PHYSICS_B2WORLD_H
#define VORN_PHYSICS_B2WORLD_H

#include "vorn/physics/box2d/Source/Common/b2BlockPool.h"
#include "vorn/physics/box2d/Source/Common/b2FrameStack.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"
#include "vorn/physics/box2d/Source/Dynamics/b2ContactManager.h"
#include "vorn/physics/box2d/Source/Dynamics/b2TimeStep.h"
#include "vorn/physics/box2d/Source/Dynamics/b2WorldCallbacks.h"

namespace vorn {
namespace physics {

class b2PhysBody;
struct b2PhysBodyDef;
class b2Joint;
struct b2PhysJointDef;
class b2Contact;
class b2Shape;
class b2SweepBroadPhase;

// One simulation: bodies, their contacts and joints, and the step that
// advances them.
class b2PhysWorld
{
public:
    b2PhysWorld(const b2PhysAABB& worldAABB, const b2PhysVec2& gravity, bool doSleep);
    ~b2PhysWorld();

    void SetListener(b2WorldListener* listener) { m_listener = listener; }
    void SetFilter(b2CollisionFilter* filter) { m_filter = filter; }

    // Returns null when the definition holds no usable shape or no usable
    // pose; malformed shape definitions are skipped with a log line.
    b2PhysBody* CreateBody(const b2PhysBodyDef* def);
    // Queues the body; it is destroyed at the start of the next step.
    void DestroyBody(b2PhysBody* body);
    // Destroys the queued bodies now, with their joints.
    void DestroyPendingBodies();

    b2Joint* CreateJoint(const b2PhysJointDef* def);
    void DestroyJoint(b2Joint* joint);

    void Step(float timeStep, int32 iterations);

    // The shapes whose broad-phase boxes overlap the box, at most maxCount.
    int32 Query(const b2PhysAABB& aabb, b2Shape** shapes, int32 maxCount);

    b2PhysBody* GetBodyList() { return m_bodyList; }
    b2Joint* GetJointList() { return m_jointList; }
    b2Contact* GetContactList() { return m_contactList; }
    b2PhysBody* GetGroundBody() { return m_groundBody; }
    int32 GetBodyCount() const { return m_bodyCount; }
    int32 GetJointCount() const { return m_jointCount; }
    int32 GetContactCount() const { return m_contactCount; }
    const b2PhysVec2& GetGravity() const { return m_gravity; }
    b2SweepBroadPhase* GetBroadPhase() { return m_broadPhase; }

    b2BlockPool m_blockPool;
    b2FrameStack m_frameStack;

    b2SweepBroadPhase* m_broadPhase;
    b2ContactManager m_contactManager;

    b2PhysBody* m_bodyList;
    b2Contact* m_contactList;
    b2Joint* m_jointList;

    int32 m_bodyCount;
    int32 m_contactCount;
    int32 m_jointCount;

    b2PhysBody* m_bodyDestroyList;
    int32 m_bodyDestroyCount;

    b2PhysVec2 m_gravity;
    bool m_doSleep;

    b2PhysBody* m_groundBody;

    b2WorldListener* m_listener;
    b2CollisionFilter* m_filter;

    static int32 s_positionPassEnabled;
    static int32 s_warmStartEnabled;
    // Whether the time-of-impact pre-pass reuses a contact's last result while
    // neither of its bodies has changed (on by default; the results are the
    // same either way, only the work differs).
    static int32 s_toiCacheEnabled;

private:
    b2PhysWorld(const b2PhysWorld&) = delete;
    b2PhysWorld& operator=(const b2PhysWorld&) = delete;

    enum IslandPass
    {
        e_velocityPass,
        e_positionPass,
    };

    void SolveIslands(const b2PhysTimeStep& step, IslandPass pass);
    void ResetProxiesOfSmallerBody(b2PhysBody* body1, b2PhysBody* body2);

    // Set while Step refuses non-finite time steps, so that a run of them is
    // logged once.
    bool m_refusingSteps;
};

} // namespace physics
} // namespace vorn

#endif
