/*
 * Solves a pulley as one shared rope constraint plus a separate maximum length for each side. The
 * constructor turns world points into local anchors and fixes the total rope length.
 * PrepareVelocitySolver must run first in a step: it computes the rope directions, effective
 * masses and limit states that the velocity and position passes then use. The velocity passes add
 * to the stored impulses, which the next preparation applies again as a starting guess. The
 * position passes move the bodies directly and refresh their rotation matrices.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PulleyJoint.h"

#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

namespace {

// Divides by the length when it exceeds the slop, else gives (0, 0).
float NormalizeWithSlop(b2PhysVec2& v)
{
    // The returned length is the true one even when v is zeroed. A zero direction makes every
    // impulse along that rope vanish, which avoids dividing by a tiny length when the anchor sits
    // on its ground point.
    float length = v.Length();
    if (length > b2LinearSlop)
        v *= 1.0f / length;
    else
        v.Set(0.0f, 0.0f);
    return length;
}

// One rope at its greatest length may pull its body towards the pulley but
// never push it away: the accumulated impulse stays at or above zero.
void SolveRopeLimitVelocity(b2PhysBody* b, const b2PhysVec2& r, const b2PhysVec2& u, float limitMass, float* limitImpulse)
{
    b2PhysVec2 v = b->m_linearVelocity + b2Cross(b->m_angularVelocity, r);
    // The rate of change of spare rope: negative while the body moves away from the pulley, which
    // gives a positive, pulling impulse.
    float Cdot = -b2Dot(u, v);
    float impulse = -limitMass * Cdot;
    // The running total is clamped, not the single step, so a later iteration can take back an
    // earlier pull. With a total of 2 and a step of -5 the total becomes 0 and only -2 is applied.
    float oldLimitImpulse = *limitImpulse;
    *limitImpulse = b2Max(0.0f, *limitImpulse + impulse);
    impulse = *limitImpulse - oldLimitImpulse;
    if (!b->CanMove())
        return;
    b2PhysVec2 P = -impulse * u;
    b->m_linearVelocity += b->m_invMass * P;
    b->m_angularVelocity += b->m_invI * b2Cross(r, P);
}

// The same rope limit on positions. Updates the rope direction u and
// returns how far the rope is over its greatest length.
float SolveRopeLimitPosition(b2PhysBody* b, const b2PhysVec2& localAnchor, const b2PhysVec2& s, float maxLength,
                             float limitMass, float* limitPositionImpulse, b2PhysVec2* u)
{
    // The arm and the direction are worked out again from the current pose, because the shared
    // rope correction has just moved the body.
    b2PhysVec2 r = b2Mul(b->m_R, localAnchor);
    b2PhysVec2 p = b->m_position + r;
    *u = p - s;
    float length = NormalizeWithSlop(*u);

    float C = maxLength - length;
    // Taken before the slop and the clamp, so the caller judges the real excess. A limit of 10 and
    // a length of 10.3 report 0.3.
    float overLength = -C;
    // Only the excess beyond the slop is corrected, and by a bounded amount for each pass. A rope
    // within its limit gives 0 here and so no push.
    C = b2Clamp(C + b2LinearSlop, -b2MaxLinearCorrection, 0.0f);
    float impulse = -limitMass * C;
    float oldLimitPositionImpulse = *limitPositionImpulse;
    *limitPositionImpulse = b2Max(0.0f, *limitPositionImpulse + impulse);
    impulse = *limitPositionImpulse - oldLimitPositionImpulse;

    if (b->CanMove())
    {
        b2PhysVec2 P = -impulse * *u;
        b->m_position += b->m_invMass * P;
        b->m_rotation += b->m_invI * b2Cross(r, P);
        b->m_R.Set(b->m_rotation);
    }
    return overLength;
}

} // namespace

// The base constructor has to set the bodies first, since their current pose defines the local
// anchors and the rope lengths.
b2PulleyJoint::b2PulleyJoint(const b2PhysPulleyJointDef* def) : b2Joint(def)
{
    m_ground = m_body1->m_world->m_groundBody;
    // Only the ground body's position is taken off, not its rotation. Later code adds the position
    // back in the same way, so the two must stay matched.
    m_groundAnchor1 = def->groundPoint1 - m_ground->m_position;
    m_groundAnchor2 = def->groundPoint2 - m_ground->m_position;
    m_localAnchor1 = b2MulT(m_body1->m_R, def->anchorPoint1 - m_body1->m_position);
    m_localAnchor2 = b2MulT(m_body2->m_R, def->anchorPoint2 - m_body2->m_position);

    m_ratio = def->ratio;

    // Each starting length counts as at least half the minimum, so a rope measured at 0.2 enters
    // the total as 0.5.
    float length1 = b2Max(0.5f * b2_minPulleyLength, (def->groundPoint1 - def->anchorPoint1).Length());
    float length2 = b2Max(0.5f * b2_minPulleyLength, (def->groundPoint2 - def->anchorPoint2).Length());

    m_constant = length1 + m_ratio * length2;

    // A maximum may not leave the other rope less than the minimum, nor fall below the starting
    // length. With lengths 4 and 3 and ratio 2 the constant is 10, so the caps are 10 - 2 * 1 = 8
    // and (10 - 1) / 2 = 4.5. The default maximum of 0 therefore ends up as the starting length.
    m_maxLength1 = b2Max(length1, b2Min(def->maxLength1, m_constant - m_ratio * b2_minPulleyLength));
    m_maxLength2 = b2Max(length2, b2Min(def->maxLength2, (m_constant - b2_minPulleyLength) / m_ratio));

    m_u1.SetZero();
    m_u2.SetZero();
    m_pulleyMass = m_limitMass1 = m_limitMass2 = 0.0f;
    // These totals must start at zero because the first preparation already applies them to the
    // bodies.
    m_pulleyImpulse = 0.0f;
    m_limitImpulse1 = 0.0f;
    m_limitImpulse2 = 0.0f;
    m_limitPositionImpulse1 = 0.0f;
    m_limitPositionImpulse2 = 0.0f;
    m_limitState1 = e_inactiveLimit;
    m_limitState2 = e_inactiveLimit;
}

void b2PulleyJoint::PrepareVelocitySolver()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    b2PhysVec2 p1 = b1->m_position + r1;
    b2PhysVec2 p2 = b2->m_position + r2;
    b2PhysVec2 s1 = m_ground->m_position + m_groundAnchor1;
    b2PhysVec2 s2 = m_ground->m_position + m_groundAnchor2;

    m_u1 = p1 - s1;
    m_u2 = p2 - s2;
    float length1 = NormalizeWithSlop(m_u1);
    float length2 = NormalizeWithSlop(m_u2);

    // A slack rope drops its stored impulse so that it is not pulled by the warm start below. A
    // taut one keeps it, and only its position total starts again for this step.
    if (length1 < m_maxLength1)
    {
        m_limitState1 = e_inactiveLimit;
        m_limitImpulse1 = 0.0f;
    }
    else
    {
        m_limitState1 = e_atUpperLimit;
        m_limitPositionImpulse1 = 0.0f;
    }

    if (length2 < m_maxLength2)
    {
        m_limitState2 = e_inactiveLimit;
        m_limitImpulse2 = 0.0f;
    }
    else
    {
        m_limitState2 = e_atUpperLimit;
        m_limitPositionImpulse2 = 0.0f;
    }

    // How strongly a pull along the rope turns the body: zero when the rope's line passes through
    // the body's position.
    float cr1u1 = b2Cross(r1, m_u1);
    float cr2u2 = b2Cross(r2, m_u2);
    float k1 = b1->m_invMass + b1->m_invI * cr1u1 * cr1u1;
    float k2 = b2->m_invMass + b2->m_invI * cr2u2 * cr2u2;
    m_limitMass1 = 1.0f / k1;
    m_limitMass2 = 1.0f / k2;
    // The ratio enters squared, once through the speed of body 2 and once through the force on it.
    // With k1 = k2 = 1 and ratio 2 the mass is 1 / (1 + 4) = 0.2.
    m_pulleyMass = 1.0f / (k1 + m_ratio * m_ratio * k2);

    // Always warm started.
    b2PhysVec2 P1 = (-m_pulleyImpulse - m_limitImpulse1) * m_u1;
    // Body 2 feels the shared tension multiplied by the ratio: an impulse of 3 with ratio 2 pulls
    // it with 6.
    b2PhysVec2 P2 = (-m_ratio * m_pulleyImpulse - m_limitImpulse2) * m_u2;
    if (b1->CanMove())
    {
        b1->m_linearVelocity += b1->m_invMass * P1;
        b1->m_angularVelocity += b1->m_invI * b2Cross(r1, P1);
    }
    if (b2->CanMove())
    {
        b2->m_linearVelocity += b2->m_invMass * P2;
        b2->m_angularVelocity += b2->m_invI * b2Cross(r2, P2);
    }
}

void b2PulleyJoint::SolveVelocityConstraints(const b2PhysTimeStep&)
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);

    b2PhysVec2 v1 = b1->m_linearVelocity + b2Cross(b1->m_angularVelocity, r1);
    b2PhysVec2 v2 = b2->m_linearVelocity + b2Cross(b2->m_angularVelocity, r2);

    // The rate of change of m_constant - length1 - m_ratio * length2, which the impulse drives to
    // zero. Its total is not clamped, so the shared constraint acts in both directions.
    float Cdot = -b2Dot(m_u1, v1) - m_ratio * b2Dot(m_u2, v2);
    float impulse = -m_pulleyMass * Cdot;
    m_pulleyImpulse += impulse;

    b2PhysVec2 P1 = -impulse * m_u1;
    b2PhysVec2 P2 = (-m_ratio * impulse) * m_u2;
    if (b1->CanMove())
    {
        b1->m_linearVelocity += b1->m_invMass * P1;
        b1->m_angularVelocity += b1->m_invI * b2Cross(r1, P1);
    }
    if (b2->CanMove())
    {
        b2->m_linearVelocity += b2->m_invMass * P2;
        b2->m_angularVelocity += b2->m_invI * b2Cross(r2, P2);
    }

    // Run after the shared constraint, so each limit sees the velocities that it has just changed.
    if (m_limitState1 == e_atUpperLimit)
        SolveRopeLimitVelocity(b1, r1, m_u1, m_limitMass1, &m_limitImpulse1);
    if (m_limitState2 == e_atUpperLimit)
        SolveRopeLimitVelocity(b2, r2, m_u2, m_limitMass2, &m_limitImpulse2);
}

bool b2PulleyJoint::SolvePositionConstraints()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 s1 = m_ground->m_position + m_groundAnchor1;
    b2PhysVec2 s2 = m_ground->m_position + m_groundAnchor2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    b2PhysVec2 p1 = b1->m_position + r1;
    b2PhysVec2 p2 = b2->m_position + r2;

    m_u1 = p1 - s1;
    m_u2 = p2 - s2;
    float length1 = NormalizeWithSlop(m_u1);
    float length2 = NormalizeWithSlop(m_u2);

    float C = m_constant - length1 - m_ratio * length2;
    // Kept before the clamp, so a large error still counts in full towards the result while each
    // pass corrects only a bounded part.
    float linearError = b2Abs(C);
    C = b2Clamp(C, -b2MaxLinearCorrection, b2MaxLinearCorrection);
    // Reuses the mass from the preparation, although the directions are fresh.
    float impulse = -m_pulleyMass * C;

    b2PhysVec2 P1 = -impulse * m_u1;
    b2PhysVec2 P2 = (-m_ratio * impulse) * m_u2;
    if (b1->CanMove())
    {
        b1->m_position += b1->m_invMass * P1;
        b1->m_rotation += b1->m_invI * b2Cross(r1, P1);
        // The matrix must follow the angle at once, since the limit pass below and the next
        // iteration rotate the anchors with it.
        b1->m_R.Set(b1->m_rotation);
    }
    if (b2->CanMove())
    {
        b2->m_position += b2->m_invMass * P2;
        b2->m_rotation += b2->m_invI * b2Cross(r2, P2);
        b2->m_R.Set(b2->m_rotation);
    }

    if (m_limitState1 == e_atUpperLimit)
    {
        float over = SolveRopeLimitPosition(b1, m_localAnchor1, s1, m_maxLength1, m_limitMass1,
                                            &m_limitPositionImpulse1, &m_u1);
        linearError = b2Max(linearError, over);
    }

    if (m_limitState2 == e_atUpperLimit)
    {
        float over = SolveRopeLimitPosition(b2, m_localAnchor2, s2, m_maxLength2, m_limitMass2,
                                            &m_limitPositionImpulse2, &m_u2);
        linearError = b2Max(linearError, over);
    }

    // The errors were measured before their corrections, so true means that the ropes were already
    // within tolerance.
    return linearError < b2LinearSlop;
}

b2PhysVec2 b2PulleyJoint::GetAnchor1() const
{
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2PhysVec2 b2PulleyJoint::GetAnchor2() const
{
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}

b2PhysVec2 b2PulleyJoint::GetGroundPoint1() const
{
    return m_ground->m_position + m_groundAnchor1;
}

b2PhysVec2 b2PulleyJoint::GetGroundPoint2() const
{
    return m_ground->m_position + m_groundAnchor2;
}

// Measured from the current pose, without the floor that the constructor puts under the starting
// lengths.
float b2PulleyJoint::GetLength1() const
{
    return (GetAnchor1() - GetGroundPoint1()).Length();
}

float b2PulleyJoint::GetLength2() const
{
    return (GetAnchor2() - GetGroundPoint2()).Length();
}

} // namespace physics
} // namespace vorn
