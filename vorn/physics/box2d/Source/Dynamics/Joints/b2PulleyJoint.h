#ifndef VORN_PHYSICS_B2PULLEYJOINT_H
#define VORN_PHYSICS_B2PULLEYJOINT_H

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace vorn {
namespace physics {

// The shortest rope a pulley counts with, in world units.
constexpr float b2_minPulleyLength = 1.0f;

struct b2PhysPulleyJointDef : public b2PhysJointDef
{
    b2PhysPulleyJointDef() : maxLength1(0.0f), maxLength2(0.0f), ratio(1.0f) { type = e_pulleyJoint; }

    b2PhysVec2 groundPoint1; // world points the ropes hang from
    b2PhysVec2 groundPoint2;
    b2PhysVec2 anchorPoint1; // world points where the ropes are tied
    b2PhysVec2 anchorPoint2;
    float maxLength1;
    float maxLength2;
    float ratio; // positive
};

// Two ropes over fixed ground points, tied together so that
// length1 + ratio * length2 stays constant; each rope has a maximum length.
class b2PulleyJoint : public b2Joint
{
public:
    explicit b2PulleyJoint(const b2PhysPulleyJointDef* def);

    b2PhysVec2 GetAnchor1() const override;
    b2PhysVec2 GetAnchor2() const override;
    b2PhysVec2 GetReactionForce(float) const override { return b2PhysVec2(0.0f, 0.0f); }
    float GetReactionTorque(float) const override { return 0.0f; }

    void PrepareVelocitySolver() override;
    void SolveVelocityConstraints(const b2PhysTimeStep& step) override;
    bool SolvePositionConstraints() override;

    b2PhysVec2 GetGroundPoint1() const;
    b2PhysVec2 GetGroundPoint2() const;
    float GetLength1() const;
    float GetLength2() const;
    float GetRatio() const { return m_ratio; }

    b2PhysBody* m_ground;
    b2PhysVec2 m_groundAnchor1;
    b2PhysVec2 m_groundAnchor2;
    b2PhysVec2 m_localAnchor1;
    b2PhysVec2 m_localAnchor2;

    b2PhysVec2 m_u1;
    b2PhysVec2 m_u2;

    float m_constant;
    float m_ratio;

    float m_maxLength1;
    float m_maxLength2;

    float m_pulleyMass;
    float m_limitMass1;
    float m_limitMass2;

    float m_pulleyImpulse;
    float m_limitImpulse1;
    float m_limitImpulse2;

    float m_limitPositionImpulse1;
    float m_limitPositionImpulse2;

    int32 m_limitState1;
    int32 m_limitState2;
};

} // namespace physics
} // namespace vorn

#endif
