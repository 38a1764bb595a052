/*
 * Holds the settings and solver state for a joint that leaves two bodies one sliding freedom. A
 * caller fills in the definition, whose constructor sets the type tag and leaves both the limit
 * and the motor off, and hands it to the joint. The joint overrides the velocity and position
 * steps of b2Joint and keeps its accumulated impulses in its own fields. The motor setters store a
 * number and do nothing else, so neither one switches the motor on.
 */
#ifndef VORN_PHYSICS_B2PRISMATICJOINT_H
#define VORN_PHYSICS_B2PRISMATICJOINT_H

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace vorn {
namespace physics {

struct b2PhysPrismaticJointDef : public b2PhysJointDef
{
    b2PhysPrismaticJointDef()
        : axis(1.0f, 0.0f), lowerTranslation(0.0f), upperTranslation(0.0f), motorForce(0.0f), motorSpeed(0.0f),
          enableLimit(false), enableMotor(false)
    {
        // Assigned in the body because type belongs to the base struct, which an initialiser list
        // here cannot reach.
        type = e_prismaticJoint;
    }

    // Gets no value in the constructor, so the caller must set it.
    b2PhysVec2 anchorPoint;
    b2PhysVec2 axis; // world direction of the slide, unit length
    // Both ends start at zero, so a limit enabled without setting them has no width.
    float lowerTranslation;
    float upperTranslation;
    float motorForce;
    float motorSpeed;
    bool enableLimit;
    bool enableMotor;
};

// Lets body2 slide against body1 along an axis fixed in body1, keeping their
// relative rotation.
class b2PrismaticJoint : public b2Joint
{
public:
    explicit b2PrismaticJoint(const b2PhysPrismaticJointDef* def);

    b2PhysVec2 GetAnchor1() const override;
    b2PhysVec2 GetAnchor2() const override;
    b2PhysVec2 GetReactionForce(float invTimeStep) const override;
    float GetReactionTorque(float invTimeStep) const override;

    void PrepareVelocitySolver() override;
    void SolveVelocityConstraints(const b2PhysTimeStep& step) override;
    bool SolvePositionConstraints() override;

    float GetJointTranslation() const;
    float GetJointSpeed() const;
    float GetMotorForce(float invTimeStep) const;
    void SetMotorSpeed(float speed) { m_motorSpeed = speed; }
    void SetMotorForce(float force) { m_maxMotorForce = force; }

    b2PhysVec2 m_localAnchor1;
    b2PhysVec2 m_localAnchor2;
    b2PhysVec2 m_localXAxis1;
    b2PhysVec2 m_localYAxis1;
    float m_initialAngle;

    b2PhysJacobian m_linearJacobian;
    float m_linearMass;
    float m_linearImpulse;

    float m_angularMass;
    float m_angularImpulse;

    b2PhysJacobian m_motorJacobian;
    float m_motorMass;
    float m_motorImpulse;
    float m_limitImpulse;
    float m_limitPositionImpulse;

    float m_lowerTranslation;
    float m_upperTranslation;
    float m_maxMotorForce;
    float m_motorSpeed;

    bool m_enableLimit;
    bool m_enableMotor;
    int32 m_limitState;
};

} // namespace physics
} // namespace vorn

#endif
