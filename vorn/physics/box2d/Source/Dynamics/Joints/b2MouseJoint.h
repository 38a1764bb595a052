#ifndef VORN_PHYSICS_B2MOUSEJOINT_H
#define VORN_PHYSICS_B2MOUSEJOINT_H

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace vorn {
namespace physics {

struct b2PhysMouseJointDef : public b2PhysJointDef
{
    b2PhysMouseJointDef() : maxForce(0.0f), frequency(5.0f), dampingRatio(0.7f), timeStep(1.0f / 60.0f)
    {
        type = e_mouseJoint;
    }

    b2PhysVec2 target; // also the point of body2 that gets pulled
    float maxForce;
    float frequency; // hertz
    float dampingRatio;
    float timeStep; // the step the spring gains are computed for
};

// Pulls a point of body2 towards a movable target through a soft spring;
// body1 takes no part.
class b2MouseJoint : public b2Joint
{
public:
    explicit b2MouseJoint(const b2PhysMouseJointDef* def);

    b2PhysVec2 GetAnchor1() const override { return m_target; }
    b2PhysVec2 GetAnchor2() const override;
    b2PhysVec2 GetReactionForce(float invTimeStep) const override { return invTimeStep * m_impulse; }
    float GetReactionTorque(float) const override { return 0.0f; }

    void PrepareVelocitySolver() override;
    void SolveVelocityConstraints(const b2PhysTimeStep& step) override;
    bool SolvePositionConstraints() override { return true; }

    void SetTarget(const b2PhysVec2& target);

    b2PhysVec2 m_localAnchor;
    b2PhysVec2 m_target;
    b2PhysVec2 m_impulse;
    b2PhysMat22 m_mass;
    b2PhysVec2 m_C;
    float m_maxForce;
    float m_beta;
    float m_gamma;
};

} // namespace physics
} // namespace vorn

#endif
