#ifndef VORN_PHYSICS_B2REVOLUTEJOINT_H
#define VORN_PHYSICS_B2REVOLUTEJOINT_H

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace vorn {
namespace physics {

struct b2PhysRevoluteJointDef : public b2PhysJointDef
{
    b2PhysRevoluteJointDef()
        : lowerAngle(0.0f), upperAngle(0.0f), motorTorque(0.0f), motorSpeed(0.0f), enableLimit(false),
          enableMotor(false), breakable(false)
    {
        type = e_revoluteJoint;
    }

    b2PhysVec2 anchorPoint; // world point where the bodies are pinned
    float lowerAngle;       // relative to the angle at creation
    float upperAngle;
    float motorTorque;
    float motorSpeed;
    bool enableLimit;
    bool enableMotor;
    bool breakable;
};

// Pins a point of one body to a point of the other. A breakable joint gives
// way once its anchors have ended too many steps in a row pulled apart.
class b2RevoluteJoint : public b2Joint
{
public:
    explicit b2RevoluteJoint(const b2PhysRevoluteJointDef* def);

    b2PhysVec2 GetAnchor1() const override;
    b2PhysVec2 GetAnchor2() const override;
    b2PhysVec2 GetReactionForce(float invTimeStep) const override;
    float GetReactionTorque(float invTimeStep) const override;

    void PrepareVelocitySolver() override;
    void SolveVelocityConstraints(const b2PhysTimeStep& step) override;
    bool SolvePositionConstraints() override;
    void CheckBreak() override;

    float GetJointAngle() const;
    float GetJointSpeed() const;
    float GetMotorTorque(float invTimeStep) const;
    void SetMotorSpeed(float speed) { m_motorSpeed = speed; }
    void SetMotorTorque(float torque) { m_maxMotorTorque = torque; }

    bool IsBroken() const { return m_broken; }
    // Gives way now: the joint holds nothing from here on, and both bodies
    // are marked as having a broken joint. Breaking twice does nothing.
    void Break();
    int32 GetBreakCounter() const { return m_breakCounter; }

    // Anchors farther apart than this at a check count towards breaking;
    // the joint breaks on the check that takes the count above the limit.
    static constexpr float s_breakDistance = 0.25f;
    static constexpr int32 s_breakCountLimit = 10;

    b2PhysVec2 m_localAnchor1;
    b2PhysVec2 m_localAnchor2;
    b2PhysVec2 m_pointImpulse;
    float m_motorImpulse;
    float m_limitImpulse;
    float m_limitPositionImpulse;

    bool m_breakable;
    int32 m_breakCounter;
    bool m_broken;

    b2PhysMat22 m_pointMass; // inverse of the point constraint's K
    float m_motorMass;       // 1 / (invI1 + invI2)

    float m_initialAngle;
    float m_lowerAngle;
    float m_upperAngle;
    float m_maxMotorTorque;
    float m_motorSpeed;

    bool m_enableLimit;
    bool m_enableMotor;
    int32 m_limitState;
};

} // namespace physics
} // namespace vorn

#endif
