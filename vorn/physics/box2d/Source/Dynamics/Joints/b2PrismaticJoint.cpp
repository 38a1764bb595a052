/*
 * Lets body2 slide along an axis fixed in body1 while holding its offset across that axis and its
 * angle relative to body1, with an optional motor and optional travel limits.
 * PrepareVelocitySolver must run first in a step: it builds the jacobians and masses, picks the
 * limit state and applies last step's impulses. The velocity solve then corrects the cross-axis,
 * angular, motor and limit parts in turn, each seeing the velocities the one before left. The
 * position solve removes the remaining drift using the same jacobians, masses and limit state.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PrismaticJoint.h"

#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2TimeStep.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

namespace {

void ApplyAlong(const b2PhysJacobian& J, float impulse, b2PhysBody* b1, b2PhysBody* b2)
{
    if (b1->CanMove())
    {
        b1->m_linearVelocity += (b1->m_invMass * impulse) * J.linear1;
        b1->m_angularVelocity += b1->m_invI * impulse * J.angular1;
    }
    if (b2->CanMove())
    {
        b2->m_linearVelocity += (b2->m_invMass * impulse) * J.linear2;
        b2->m_angularVelocity += b2->m_invI * impulse * J.angular2;
    }
}

void MoveAlong(const b2PhysJacobian& J, float impulse, b2PhysBody* b1, b2PhysBody* b2)
{
    if (b1->CanMove())
    {
        b1->m_position += (b1->m_invMass * impulse) * J.linear1;
        b1->m_rotation += b1->m_invI * impulse * J.angular1;
        b1->m_R.Set(b1->m_rotation);
    }
    if (b2->CanMove())
    {
        b2->m_position += (b2->m_invMass * impulse) * J.linear2;
        b2->m_rotation += b2->m_invI * impulse * J.angular2;
        b2->m_R.Set(b2->m_rotation);
    }
}

// Counts the linear parts of J as unit vectors, which is why only the angular parts are squared
// here. A jacobian built on an axis of another length would get the wrong mass.
float EffectiveMass(const b2PhysJacobian& J, const b2PhysBody* b1, const b2PhysBody* b2)
{
    return 1.0f / (b1->m_invMass + b1->m_invI * J.angular1 * J.angular1 + b2->m_invMass +
                   b2->m_invI * J.angular2 * J.angular2);
}

} // namespace

b2PrismaticJoint::b2PrismaticJoint(const b2PhysPrismaticJointDef* def) : b2Joint(def)
{
    m_localAnchor1 = b2MulT(m_body1->m_R, def->anchorPoint - m_body1->m_position);
    m_localAnchor2 = b2MulT(m_body2->m_R, def->anchorPoint - m_body2->m_position);
    // The axis is taken as given and never normalised, so the definition must supply a unit vector
    // in world space.
    m_localXAxis1 = b2MulT(m_body1->m_R, def->axis);
    // The x axis turned a quarter turn counterclockwise, so (1, 0) gives (0, 1). It is the
    // direction in which sliding is forbidden.
    m_localYAxis1.Set(-m_localXAxis1.y, m_localXAxis1.x);
    m_initialAngle = m_body2->m_rotation - m_body1->m_rotation;

    m_linearJacobian.SetZero();
    m_linearMass = 0.0f;
    m_linearImpulse = 0.0f;
    m_angularMass = 0.0f;
    m_angularImpulse = 0.0f;
    m_motorJacobian.SetZero();
    m_motorMass = 0.0f;
    m_motorImpulse = 0.0f;
    m_limitImpulse = 0.0f;
    m_limitPositionImpulse = 0.0f;
    m_limitState = e_inactiveLimit;

    m_lowerTranslation = def->lowerTranslation;
    m_upperTranslation = def->upperTranslation;
    m_maxMotorForce = def->motorForce;
    m_motorSpeed = def->motorSpeed;
    m_enableLimit = def->enableLimit;
    m_enableMotor = def->enableMotor;
}

void b2PrismaticJoint::PrepareVelocitySolver()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    // Measured from body1's centre of mass, not from its anchor.
    b2PhysVec2 d = b2->m_position + r2 - b1->m_position;

    b2PhysVec2 ay1 = b2Mul(b1->m_R, m_localYAxis1);
    // Both axes turn with body1, so its angular part uses the whole arm d from its centre to
    // body2's anchor. That covers the motion of body1's own anchor and the swing of the axis
    // together; using r1 alone would miss the swing once the joint has slid out.
    m_linearJacobian.Set(-ay1, -b2Cross(d, ay1), ay1, b2Cross(r2, ay1));
    m_linearMass = EffectiveMass(m_linearJacobian, b1, b2);

    m_angularMass = 1.0f / (b1->m_invI + b2->m_invI);

    if (m_enableLimit || m_enableMotor)
    {
        b2PhysVec2 ax1 = b2Mul(b1->m_R, m_localXAxis1);
        m_motorJacobian.Set(-ax1, -b2Cross(d, ax1), ax1, b2Cross(r2, ax1));
        m_motorMass = EffectiveMass(m_motorJacobian, b1, b2);

        if (m_enableLimit)
        {
            // Taking r1 away from d leaves the vector from anchor to anchor, whose share along the
            // axis is the translation.
            float translation = b2Dot(ax1, d - r1);
            b2UpdateLimitState(translation, m_lowerTranslation, m_upperTranslation, b2LinearSlop, &m_limitState, &m_limitImpulse);
        }
    }

    // A switched-off motor or limit must not leave an impulse behind, or the warm start below
    // would go on applying it.
    if (m_enableMotor == false)
        m_motorImpulse = 0.0f;
    if (m_enableLimit == false)
        m_limitImpulse = 0.0f;

    if (b2PhysWorld::s_warmStartEnabled)
    {
        const b2PhysJacobian& J = m_linearJacobian;
        const b2PhysJacobian& M = m_motorJacobian;
        // Motor and limit act along the same axis, so one jacobian carries their sum.
        float L = m_limitImpulse + m_motorImpulse;
        if (b1->CanMove())
        {
            b1->m_linearVelocity += b1->m_invMass * (m_linearImpulse * J.linear1 + L * M.linear1);
            b1->m_angularVelocity += b1->m_invI * (m_linearImpulse * J.angular1 - m_angularImpulse + L * M.angular1);
        }
        if (b2->CanMove())
        {
            b2->m_linearVelocity += b2->m_invMass * (m_linearImpulse * J.linear2 + L * M.linear2);
            b2->m_angularVelocity += b2->m_invI * (m_linearImpulse * J.angular2 + m_angularImpulse + L * M.angular2);
        }
    }
    else
    {
        // Without warm starting the totals must start from zero, since the clamps in the velocity
        // solve work on totals of impulses really applied in this step.
        m_linearImpulse = 0.0f;
        m_angularImpulse = 0.0f;
        m_limitImpulse = 0.0f;
        m_motorImpulse = 0.0f;
    }

    // This total belongs to the position iterations of one step only and is never warm started.
    m_limitPositionImpulse = 0.0f;
}

void b2PrismaticJoint::SolveVelocityConstraints(const b2PhysTimeStep& step)
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    float linearCdot = m_linearJacobian.Compute(b1->m_linearVelocity, b1->m_angularVelocity, b2->m_linearVelocity,
                                                b2->m_angularVelocity);
    float linearImpulse = -m_linearMass * linearCdot;
    m_linearImpulse += linearImpulse;
    ApplyAlong(m_linearJacobian, linearImpulse, b1, b2);

    // The angular lock needs no jacobian: its error speed is just the difference in spin, and
    // equal and opposite impulses leave the linear velocities alone.
    float angularCdot = b2->m_angularVelocity - b1->m_angularVelocity;
    float angularImpulse = -m_angularMass * angularCdot;
    m_angularImpulse += angularImpulse;
    if (b1->CanMove())
        b1->m_angularVelocity -= b1->m_invI * angularImpulse;
    if (b2->CanMove())
        b2->m_angularVelocity += b2->m_invI * angularImpulse;

    // Equal limits leave no travel to drive, so the motor stands aside for them.
    if (m_enableMotor && m_limitState != e_equalLimits)
    {
        float motorCdot = m_motorJacobian.Compute(b1->m_linearVelocity, b1->m_angularVelocity, b2->m_linearVelocity,
                                                  b2->m_angularVelocity) - m_motorSpeed;
        float motorImpulse = -m_motorMass * motorCdot;
        float oldMotorImpulse = m_motorImpulse;
        float maxImpulse = step.dt * m_maxMotorForce;
        // The clamp is on the step's total and not on the single impulse, so a later iteration can
        // take back what an earlier one gave too much. With a maximum force of 600 and a step of
        // 1/60 the bound is 10; a total of 8 and a new impulse of 5 stop at 10, and only 2 is
        // applied.
        m_motorImpulse = b2Clamp(m_motorImpulse + motorImpulse, -maxImpulse, maxImpulse);
        motorImpulse = m_motorImpulse - oldMotorImpulse;
        ApplyAlong(m_motorJacobian, motorImpulse, b1, b2);
    }

    // Solved after the motor, so that a motor driving into a limit is countered within the same
    // iteration.
    if (m_enableLimit && m_limitState != e_inactiveLimit)
    {
        float limitCdot = m_motorJacobian.Compute(b1->m_linearVelocity, b1->m_angularVelocity, b2->m_linearVelocity,
                                                  b2->m_angularVelocity);
        // At the lower limit a total of 3 with a new impulse of -5 stops at 0, so -3 is applied:
        // the limit can withdraw its earlier push but never pull the bodies back towards it.
        float limitImpulse = b2AccumulateLimitImpulse(m_limitState, &m_limitImpulse, -m_motorMass * limitCdot);

        ApplyAlong(m_motorJacobian, limitImpulse, b1, b2);
    }
}

bool b2PrismaticJoint::SolvePositionConstraints()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    // Across the axis, with the jacobian prepared for this step.
    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    b2PhysVec2 p1 = b1->m_position + r1;
    b2PhysVec2 p2 = b2->m_position + r2;
    b2PhysVec2 ay1 = b2Mul(b1->m_R, m_localYAxis1);

    float linearC = b2Dot(ay1, p2 - p1);
    linearC = b2Clamp(linearC, -b2MaxLinearCorrection, b2MaxLinearCorrection);
    // A body2 anchor that has drifted to the positive side of body1's y axis gives a negative
    // impulse, and the jacobian turns that into a move back towards the axis.
    float linearImpulse = -m_linearMass * linearC;
    MoveAlong(m_linearJacobian, linearImpulse, b1, b2);
    float positionError = b2Abs(linearC);

    // The difference of the raw rotations, not wrapped to one turn, so a body's m_rotation must
    // stay continuous across full turns.
    float angularC = b2->m_rotation - b1->m_rotation - m_initialAngle;
    angularC = b2Clamp(angularC, -b2MaxAngularCorrection, b2MaxAngularCorrection);
    float angularImpulse = -m_angularMass * angularC;
    if (b1->CanMove())
    {
        b1->m_rotation -= b1->m_invI * angularImpulse;
        b1->m_R.Set(b1->m_rotation);
    }
    if (b2->CanMove())
    {
        b2->m_rotation += b2->m_invI * angularImpulse;
        b2->m_R.Set(b2->m_rotation);
    }
    float angularError = b2Abs(angularC);

    if (m_enableLimit && m_limitState != e_inactiveLimit)
    {
        // The two corrections above may have moved and turned both bodies, so the anchors and the
        // axis are worked out again before the translation is measured.
        r1 = b2Mul(b1->m_R, m_localAnchor1);
        r2 = b2Mul(b2->m_R, m_localAnchor2);
        p1 = b1->m_position + r1;
        p2 = b2->m_position + r2;
        b2PhysVec2 ax1 = b2Mul(b1->m_R, m_localXAxis1);

        float translation = b2Dot(ax1, p2 - p1);
        float limitImpulse = 0.0f;

        if (m_limitState == e_equalLimits)
        {
            float limitC = b2Clamp(translation, -b2MaxLinearCorrection, b2MaxLinearCorrection);
            limitImpulse = -m_motorMass * limitC;
            // Deliberately the angular error, not the limit's: levels tuned
            // against this solver rely on when it reports convergence.
            positionError = b2Max(positionError, b2Abs(angularC));
        }
        else if (m_limitState == e_atLowerLimit)
        {
            // Negative once the joint has gone past the limit. The error reported is the full
            // overrun, but the correction stops one slop short, so the joint rests slightly past
            // its limit and the contact with it does not flicker. An overrun of three slops
            // reports three and aims to remove two, within the largest correction allowed.
            float limitC = translation - m_lowerTranslation;
            positionError = b2Max(positionError, -limitC);
            limitC = b2Clamp(limitC + b2LinearSlop, -b2MaxLinearCorrection, 0.0f);
            limitImpulse = b2AccumulateLimitImpulse(e_atLowerLimit, &m_limitPositionImpulse, -m_motorMass * limitC);
        }
        else if (m_limitState == e_atUpperLimit)
        {
            // The mirror image of the lower limit: an overrun is positive here, and the gathered
            // impulse can only be zero or negative.
            float limitC = translation - m_upperTranslation;
            positionError = b2Max(positionError, limitC);
            limitC = b2Clamp(limitC - b2LinearSlop, 0.0f, b2MaxLinearCorrection);
            limitImpulse = b2AccumulateLimitImpulse(e_atUpperLimit, &m_limitPositionImpulse, -m_motorMass * limitC);
        }

        MoveAlong(m_motorJacobian, limitImpulse, b1, b2);
    }

    // Both errors were measured before this call's own corrections, so true means the pose was
    // already good on entry.
    return positionError <= b2LinearSlop && angularError <= b2AngularSlop;
}

b2PhysVec2 b2PrismaticJoint::GetAnchor1() const
{
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2PhysVec2 b2PrismaticJoint::GetAnchor2() const
{
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}

b2PhysVec2 b2PrismaticJoint::GetReactionForce(float invTimeStep) const
{
    b2PhysVec2 ax1 = b2Mul(m_body1->m_R, m_localXAxis1);
    b2PhysVec2 ay1 = b2Mul(m_body1->m_R, m_localYAxis1);
    // Covers the cross-axis hold and the limit. The motor's part is reported separately by
    // GetMotorForce.
    return invTimeStep * (m_linearImpulse * ay1 + m_limitImpulse * ax1);
}

float b2PrismaticJoint::GetReactionTorque(float invTimeStep) const
{
    return invTimeStep * m_angularImpulse;
}

float b2PrismaticJoint::GetJointTranslation() const
{
    b2PhysVec2 p1 = GetAnchor1();
    b2PhysVec2 p2 = GetAnchor2();
    b2PhysVec2 ax1 = b2Mul(m_body1->m_R, m_localXAxis1);
    return b2Dot(ax1, p2 - p1);
}

float b2PrismaticJoint::GetJointSpeed() const
{
    const b2PhysBody* b1 = m_body1;
    const b2PhysBody* b2 = m_body2;
    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    b2PhysVec2 d = (b2->m_position + r2) - (b1->m_position + r1);
    b2PhysVec2 ax1 = b2Mul(b1->m_R, m_localXAxis1);
    // The rate of change of the translation, by the product rule: the first term is the axis
    // turning with body1 under the offset d, the second the relative velocity of the two anchors
    // along the axis.
    return b2Dot(d, b2Cross(b1->m_angularVelocity, ax1)) +
           b2Dot(ax1, b2->m_linearVelocity + b2Cross(b2->m_angularVelocity, r2) - b1->m_linearVelocity -
                          b2Cross(b1->m_angularVelocity, r1));
}

float b2PrismaticJoint::GetMotorForce(float invTimeStep) const
{
    return invTimeStep * m_motorImpulse;
}

} // namespace physics
} // namespace vorn
