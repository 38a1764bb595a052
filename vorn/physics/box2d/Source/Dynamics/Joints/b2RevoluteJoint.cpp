/*
 * Pins a point of one body to a point of another, with an optional motor, angle limit and
 * breaking. PrepareVelocitySolver runs first in a step, computing the masses and limit state and
 * applying the impulses kept from the step before. The velocity passes then refine those impulses,
 * and the position passes remove the remaining drift by moving the bodies directly. Impulses are
 * stored as they act on body 2; body 1 gets the opposite. Once Break has set m_broken, the three
 * solver methods return at once and the bodies move freely.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"

#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2TimeStep.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

namespace {

// The point constraint's effective mass matrix for the arms r1 and r2.
b2PhysMat22 PointK(const b2PhysBody* b1, const b2PhysBody* b2, const b2PhysVec2& r1, const b2PhysVec2& r2)
{
    // Maps an impulse at the joint to the change in relative anchor velocity. With both inverse
    // masses 1, i1 = 1, i2 = 0 and r1 = (0, 2), col1.x is 2 + 4 = 6 and col2.y is 2: a push across
    // the arm also turns the body, so it moves the anchor more.
    float m = b1->m_invMass + b2->m_invMass;
    float i1 = b1->m_invI, i2 = b2->m_invI;
    b2PhysMat22 K;
    K.col1.x = m + i1 * r1.y * r1.y + i2 * r2.y * r2.y;
    K.col1.y = -i1 * r1.x * r1.y - i2 * r2.x * r2.y;
    K.col2.x = K.col1.y;
    K.col2.y = m + i1 * r1.x * r1.x + i2 * r2.x * r2.x;
    return K;
}

} // namespace

b2RevoluteJoint::b2RevoluteJoint(const b2PhysRevoluteJointDef* def) : b2Joint(def)
{
    m_localAnchor1 = b2MulT(m_body1->m_R, def->anchorPoint - m_body1->m_position);
    m_localAnchor2 = b2MulT(m_body2->m_R, def->anchorPoint - m_body2->m_position);

    // The limits are measured from the pose at creation. Bodies starting at 0.2 and 0.5 store 0.3,
    // so if body 2 later stands at 0.9 the limited angle is 0.4.
    m_initialAngle = m_body2->m_rotation - m_body1->m_rotation;

    m_pointImpulse.Set(0.0f, 0.0f);
    m_motorImpulse = 0.0f;
    m_limitImpulse = 0.0f;
    m_limitPositionImpulse = 0.0f;
    m_breakCounter = 0;
    m_broken = false;
    m_limitState = e_inactiveLimit;

    m_pointMass.SetZero();
    m_motorMass = 0.0f;

    m_lowerAngle = def->lowerAngle;
    m_upperAngle = def->upperAngle;
    m_maxMotorTorque = def->motorTorque;
    m_motorSpeed = def->motorSpeed;
    m_enableLimit = def->enableLimit;
    m_enableMotor = def->enableMotor;
    m_breakable = def->breakable;
}

void b2RevoluteJoint::PrepareVelocitySolver()
{
    if (m_broken)
        return;

    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);

    // Inverted once, so each velocity pass needs only a multiplication. The position pass rebuilds
    // the matrix because it changes the arms itself.
    m_pointMass = PointK(b1, b2, r1, r2).Invert();
    // Shared by the motor and the limit, in the velocity passes and in the angle correction.
    m_motorMass = 1.0f / (b1->m_invI + b2->m_invI);

    // Cleared before the warm start, which would otherwise go on applying the last torque of a
    // motor that is now off.
    if (m_enableMotor == false)
        m_motorImpulse = 0.0f;

    if (m_enableLimit)
    {
        float jointAngle = b2->m_rotation - b1->m_rotation - m_initialAngle;
        b2UpdateLimitState(jointAngle, m_lowerAngle, m_upperAngle, b2AngularSlop, &m_limitState, &m_limitImpulse);
    }
    else
    {
        m_limitImpulse = 0.0f;
    }

    if (b2PhysWorld::s_warmStartEnabled)
    {
        b2PhysVec2 P = m_pointImpulse;
        // The motor and the limit act on the same relative rotation, so their impulses simply add.
        float L = m_motorImpulse + m_limitImpulse;
        if (b1->CanMove())
        {
            b1->m_linearVelocity -= b1->m_invMass * P;
            b1->m_angularVelocity -= b1->m_invI * (b2Cross(r1, P) + L);
        }
        if (b2->CanMove())
        {
            b2->m_linearVelocity += b2->m_invMass * P;
            b2->m_angularVelocity += b2->m_invI * (b2Cross(r2, P) + L);
        }
    }
    else
    {
        // The totals must restart from zero here, since the velocity passes clamp against them and
        // the bodies have not received the old impulses.
        m_pointImpulse.SetZero();
        m_motorImpulse = 0.0f;
        m_limitImpulse = 0.0f;
    }

    // Position corrections are never carried into the next step; this total only spans the passes
    // of one step.
    m_limitPositionImpulse = 0.0f;
}

void b2RevoluteJoint::SolveVelocityConstraints(const b2PhysTimeStep& step)
{
    if (m_broken)
        return;

    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);

    // The velocity of anchor 2 relative to anchor 1, which has to be zero for the two points to
    // stay together.
    b2PhysVec2 Cdot = b2->m_linearVelocity + b2Cross(b2->m_angularVelocity, r2) - b1->m_linearVelocity -
                      b2Cross(b1->m_angularVelocity, r1);
    b2PhysVec2 impulse = -b2Mul(m_pointMass, Cdot);
    m_pointImpulse += impulse;

    if (b1->CanMove())
    {
        b1->m_linearVelocity -= b1->m_invMass * impulse;
        b1->m_angularVelocity -= b1->m_invI * b2Cross(r1, impulse);
    }
    if (b2->CanMove())
    {
        b2->m_linearVelocity += b2->m_invMass * impulse;
        b2->m_angularVelocity += b2->m_invI * b2Cross(r2, impulse);
    }

    // Equal limits leave no angle to turn through, so the motor is skipped.
    if (m_enableMotor && m_limitState != e_equalLimits)
    {
        float motorCdot = b2->m_angularVelocity - b1->m_angularVelocity - m_motorSpeed;
        float motorImpulse = -m_motorMass * motorCdot;
        float oldMotorImpulse = m_motorImpulse;
        // The bound is on the total for the step, not on one pass. With dt 0.02 and a torque of 50
        // it is 1, so a total of 0.9 and a new 0.3 end at 1 and only 0.1 is applied.
        float maxImpulse = step.dt * m_maxMotorTorque;
        m_motorImpulse = b2Clamp(m_motorImpulse + motorImpulse, -maxImpulse, maxImpulse);
        motorImpulse = m_motorImpulse - oldMotorImpulse;
        if (b1->CanMove())
            b1->m_angularVelocity -= b1->m_invI * motorImpulse;
        if (b2->CanMove())
            b2->m_angularVelocity += b2->m_invI * motorImpulse;
    }

    if (m_enableLimit && m_limitState != e_inactiveLimit)
    {
        // Read after the motor has acted, so that the limit can cancel a motor pushing against the
        // stop.
        float limitCdot = b2->m_angularVelocity - b1->m_angularVelocity;
        float limitImpulse = b2AccumulateLimitImpulse(m_limitState, &m_limitImpulse, -m_motorMass * limitCdot);

        if (b1->CanMove())
            b1->m_angularVelocity -= b1->m_invI * limitImpulse;
        if (b2->CanMove())
            b2->m_angularVelocity += b2->m_invI * limitImpulse;
    }
}

bool b2RevoluteJoint::SolvePositionConstraints()
{
    if (m_broken)
        return true;

    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);

    b2PhysVec2 p1 = b1->m_position + r1;
    b2PhysVec2 p2 = b2->m_position + r2;
    b2PhysVec2 ptpC = p2 - p1;
    // Measured before the correction below, and therefore the error on entry to this pass.
    float positionError = ptpC.Length();

    // The point correction is not clamped.
    b2PhysVec2 impulse = PointK(b1, b2, r1, r2).Solve(-ptpC);

    if (b1->CanMove())
    {
        b1->m_position -= b1->m_invMass * impulse;
        b1->m_rotation -= b1->m_invI * b2Cross(r1, impulse);
        b1->m_R.Set(b1->m_rotation);
    }
    if (b2->CanMove())
    {
        b2->m_position += b2->m_invMass * impulse;
        b2->m_rotation += b2->m_invI * b2Cross(r2, impulse);
        b2->m_R.Set(b2->m_rotation);
    }

    float angularError = 0.0f;
    if (m_enableLimit && m_limitState != e_inactiveLimit)
    {
        // Uses the rotations left by the point correction, not those at the start of the pass.
        float angle = b2->m_rotation - b1->m_rotation - m_initialAngle;
        float limitImpulse = 0.0f;

        if (m_limitState == e_equalLimits)
        {
            float limitC = b2Clamp(angle, -b2MaxAngularCorrection, b2MaxAngularCorrection);
            limitImpulse = -m_motorMass * limitC;
            angularError = b2Abs(limitC);
        }
        else if (m_limitState == e_atLowerLimit)
        {
            // With a lower limit of -0.5 and an angle of -0.6 this is -0.1 and the reported error
            // is 0.1. The correction aims to stop one slop short of the limit, so that the contact
            // stays active instead of flickering. The upper limit mirrors this with the signs
            // turned.
            float limitC = angle - m_lowerAngle;
            angularError = b2Max(0.0f, -limitC);
            limitC = b2Clamp(limitC + b2AngularSlop, -b2MaxAngularCorrection, 0.0f);
            limitImpulse = b2AccumulateLimitImpulse(e_atLowerLimit, &m_limitPositionImpulse, -m_motorMass * limitC);
        }
        else if (m_limitState == e_atUpperLimit)
        {
            float limitC = angle - m_upperAngle;
            angularError = b2Max(0.0f, limitC);
            limitC = b2Clamp(limitC - b2AngularSlop, 0.0f, b2MaxAngularCorrection);
            limitImpulse = b2AccumulateLimitImpulse(e_atUpperLimit, &m_limitPositionImpulse, -m_motorMass * limitC);
        }

        if (b1->CanMove())
        {
            b1->m_rotation -= b1->m_invI * limitImpulse;
            b1->m_R.Set(b1->m_rotation);
        }
        if (b2->CanMove())
        {
            b2->m_rotation += b2->m_invI * limitImpulse;
            b2->m_R.Set(b2->m_rotation);
        }
    }

    // Both conditions must hold; with no active limit the angular error stays 0 and the gap alone
    // decides.
    return positionError <= b2LinearSlop && angularError <= b2AngularSlop;
}

// Needs an unbroken run of calls with the anchors too far apart, so a brief jolt does not break
// the joint. With a limit of 3 the fourth such call in a row breaks it, and one call within the
// distance starts the count again.
void b2RevoluteJoint::CheckBreak()
{
    if (!m_breakable || m_broken)
        return;

    float gap = (GetAnchor1() - GetAnchor2()).Length();
    if (gap > s_breakDistance)
    {
        ++m_breakCounter;
        if (m_breakCounter > s_breakCountLimit)
            Break();
    }
    else
    {
        m_breakCounter = 0;
    }
}

// Marks the joint and flags both bodies but detaches nothing. A second call returns early, so the
// flags are raised only once.
void b2RevoluteJoint::Break()
{
    if (m_broken)
        return;
    m_broken = true;
    if (m_body1)
        m_body1->m_jointBroken = 1;
    if (m_body2)
        m_body2->m_jointBroken = 1;
}

b2PhysVec2 b2RevoluteJoint::GetAnchor1() const
{
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2PhysVec2 b2RevoluteJoint::GetAnchor2() const
{
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}

// Dividing an impulse by the time step gives a force: 0.5 with an inverse step of 60 is 30.
b2PhysVec2 b2RevoluteJoint::GetReactionForce(float invTimeStep) const
{
    return invTimeStep * m_pointImpulse;
}

// Covers the limit only; the motor's share comes from GetMotorTorque.
float b2RevoluteJoint::GetReactionTorque(float invTimeStep) const
{
    return invTimeStep * m_limitImpulse;
}

float b2RevoluteJoint::GetJointAngle() const
{
    return m_body2->m_rotation - m_body1->m_rotation;
}

float b2RevoluteJoint::GetJointSpeed() const
{
    return m_body2->m_angularVelocity - m_body1->m_angularVelocity;
}

float b2RevoluteJoint::GetMotorTorque(float invTimeStep) const
{
    return invTimeStep * m_motorImpulse;
}

} // namespace physics
} // namespace vorn
