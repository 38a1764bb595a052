#ifndef VORN_PHYSICS_B2JOINT_H
#define VORN_PHYSICS_B2JOINT_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {

class b2PhysBody;
class b2Joint;
class b2BlockPool;
struct b2PhysTimeStep;

enum b2JointType
{
    e_unknownJoint = 0,
    e_revoluteJoint = 1,
    e_prismaticJoint = 2,
    e_distanceJoint = 3,
    e_pulleyJoint = 4,
    e_mouseJoint = 5,
    e_gearJoint = 6,
    e_removeCollisionJoint = 7,
};

enum b2LimitState
{
    e_inactiveLimit = 0,
    e_atLowerLimit = 1,
    e_atUpperLimit = 2,
    e_equalLimits = 3,
};

// Where a joint's coordinate stands against its limits. Entering a limit
// from elsewhere drops the impulse kept for it, so no stale push is warm-started.
inline void b2UpdateLimitState(float value, float lower, float upper, float slop, int32* state, float* limitImpulse)
{
    if (b2Abs(upper - lower) < 2.0f * slop)
    {
        *state = e_equalLimits;
    }
    else if (value <= lower)
    {
        if (*state != e_atLowerLimit)
            *limitImpulse = 0.0f;
        *state = e_atLowerLimit;
    }
    else if (value >= upper)
    {
        if (*state != e_atUpperLimit)
            *limitImpulse = 0.0f;
        *state = e_atUpperLimit;
    }
    else
    {
        *state = e_inactiveLimit;
        *limitImpulse = 0.0f;
    }
}

// Adds an impulse to the one a limit has gathered this step and returns the
// part to apply now. At a one-sided limit the total may only push away from
// the limit (at the lower one it stays >= 0, at the upper one <= 0); equal
// limits take every impulse.
inline float b2AccumulateLimitImpulse(int32 state, float* accumulated, float impulse)
{
    if (state == e_atLowerLimit || state == e_atUpperLimit)
    {
        float old = *accumulated;
        *accumulated = state == e_atLowerLimit ? b2Max(old + impulse, 0.0f) : b2Min(old + impulse, 0.0f);
        return *accumulated - old;
    }
    *accumulated += impulse;
    return impulse;
}

// A constraint direction over the velocities of two bodies.
struct b2PhysJacobian
{
    void SetZero()
    {
        linear1.SetZero();
        angular1 = 0.0f;
        linear2.SetZero();
        angular2 = 0.0f;
    }

    void Set(const b2PhysVec2& x1, float a1, const b2PhysVec2& x2, float a2)
    {
        linear1 = x1;
        angular1 = a1;
        linear2 = x2;
        angular2 = a2;
    }

    float Compute(const b2PhysVec2& x1, float a1, const b2PhysVec2& x2, float a2) const
    {
        return b2Dot(linear1, x1) + angular1 * a1 + b2Dot(linear2, x2) + angular2 * a2;
    }

    b2PhysVec2 linear1;
    float angular1 = 0.0f;
    b2PhysVec2 linear2;
    float angular2 = 0.0f;
};

// One entry of a body's joint list.
struct b2PhysJointNode
{
    b2PhysBody* other;
    b2Joint* joint;
    b2PhysJointNode* prev;
    b2PhysJointNode* next;
};

// The part every joint definition starts with. Definitions have no defaults
// beyond these: whoever creates a joint fills every field. Points are world
// points.
struct b2PhysJointDef
{
    b2PhysJointDef() : type(e_unknownJoint), userData(nullptr), body1(nullptr), body2(nullptr), collideConnected(false) {}

    int32 type;
    void* userData;
    b2PhysBody* body1;
    b2PhysBody* body2;
    bool collideConnected;
};

class b2Joint
{
public:
    virtual b2PhysVec2 GetAnchor1() const = 0;
    virtual b2PhysVec2 GetAnchor2() const = 0;
    virtual b2PhysVec2 GetReactionForce(float invTimeStep) const = 0;
    virtual float GetReactionTorque(float invTimeStep) const = 0;

    virtual ~b2Joint() {}

    virtual void PrepareVelocitySolver() = 0;
    virtual void SolveVelocityConstraints(const b2PhysTimeStep& step) = 0;
    virtual void PreparePositionSolver() {}
    // True when the joint's error is within tolerance.
    virtual bool SolvePositionConstraints() = 0;
    // Runs on the last position iteration of a step that did not settle.
    virtual void CheckBreak() {}

    int32 GetType() const { return m_type; }
    b2PhysBody* GetBody1() { return m_body1; }
    b2PhysBody* GetBody2() { return m_body2; }
    b2Joint* GetNext() { return m_next; }
    void* GetUserData() { return m_userData; }

    static b2Joint* Create(const b2PhysJointDef* def, b2BlockPool* allocator);
    static void Destroy(b2Joint* joint, b2BlockPool* allocator);

    explicit b2Joint(const b2PhysJointDef* def);

    int32 m_type;
    b2Joint* m_prev;
    b2Joint* m_next;
    b2PhysJointNode m_node1;
    b2PhysJointNode m_node2;
    b2PhysBody* m_body1;
    b2PhysBody* m_body2;

    bool m_islandFlag;
    bool m_collideConnected;

    void* m_userData;
};

} // namespace physics
} // namespace vorn

#endif
