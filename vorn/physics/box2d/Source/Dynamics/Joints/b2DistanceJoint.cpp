/*
 * Holds two anchor points a fixed distance apart by pushing or pulling the bodies along the line
 * between them. PrepareVelocitySolver finds the direction m_u and the effective mass m_mass, which
 * both solve methods then use, so it has to run before them in a step. m_impulse gathers the
 * velocity corrections and, with warm starting on, is applied again at the start of the next step.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2DistanceJoint.h"

#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

b2DistanceJoint::b2DistanceJoint(const b2PhysDistanceJointDef* def) : b2Joint(def)
{
    // The anchors are stored in each body's own frame, so the world points can be found again from
    // any later pose.
    m_localAnchor1 = b2MulT(m_body1->m_R, def->anchorPoint1 - m_body1->m_position);
    m_localAnchor2 = b2MulT(m_body2->m_R, def->anchorPoint2 - m_body2->m_position);
    m_length = (def->anchorPoint2 - def->anchorPoint1).Length();
    m_impulse = 0.0f;
    m_mass = 0.0f;
    m_u.SetZero();
}

void b2DistanceJoint::PrepareVelocitySolver()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    m_u = b2->m_position + r2 - b1->m_position - r1;

    // Anchors closer than the slop give no usable direction.
    float length = m_u.Length();
    if (length > b2LinearSlop)
        m_u *= 1.0f / length;
    else
        m_u.Set(0.0f, 0.0f);

    // With m_u zeroed both cross products are zero too, so the mass stays finite for movable
    // bodies, and neither the warm start nor the velocity solve pushes anything this step.
    float cr1u = b2Cross(r1, m_u);
    float cr2u = b2Cross(r2, m_u);
    m_mass = 1.0f / (b1->m_invMass + b1->m_invI * cr1u * cr1u + b2->m_invMass + b2->m_invI * cr2u * cr2u);

    if (b2PhysWorld::s_warmStartEnabled)
    {
        b2PhysVec2 P = m_impulse * m_u;
        if (b1->CanMove())
        {
            b1->m_linearVelocity -= b1->m_invMass * P;
            b1->m_angularVelocity -= b1->m_invI * b2Cross(r1, P);
        }
        if (b2->CanMove())
        {
            b2->m_linearVelocity += b2->m_invMass * P;
            b2->m_angularVelocity += b2->m_invI * b2Cross(r2, P);
        }
    }
    else
    {
        m_impulse = 0.0f;
    }
}

void b2DistanceJoint::SolveVelocityConstraints(const b2PhysTimeStep&)
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);

    b2PhysVec2 v1 = b1->m_linearVelocity + b2Cross(b1->m_angularVelocity, r1);
    b2PhysVec2 v2 = b2->m_linearVelocity + b2Cross(b2->m_angularVelocity, r2);
    float Cdot = b2Dot(m_u, v2 - v1);
    // With inverse masses of 1 and no lever arms m_mass is 0.5. Anchors separating at 4 give an
    // impulse of -2, which adds 2 to body1's speed along m_u and takes 2 from body2's, leaving a
    // relative speed of 0.
    float impulse = -m_mass * Cdot;
    m_impulse += impulse;

    b2PhysVec2 P = impulse * m_u;
    if (b1->CanMove())
    {
        b1->m_linearVelocity -= b1->m_invMass * P;
        b1->m_angularVelocity -= b1->m_invI * b2Cross(r1, P);
    }
    if (b2->CanMove())
    {
        b2->m_linearVelocity += b2->m_invMass * P;
        b2->m_angularVelocity += b2->m_invI * b2Cross(r2, P);
    }
}

bool b2DistanceJoint::SolvePositionConstraints()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    b2PhysVec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    b2PhysVec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    b2PhysVec2 d = b2->m_position + r2 - b1->m_position - r1;

    float length = d.Normalize();
    float C = length - m_length;
    C = b2Clamp(C, -b2MaxLinearCorrection, b2MaxLinearCorrection);

    // C is positive when the rod is too long, and the negative impulse then draws the bodies
    // together. The mass is still the one prepared for the step, while the direction is fresh.
    float impulse = -m_mass * C;
    m_u = d;
    b2PhysVec2 P = impulse * m_u;

    if (b1->CanMove())
    {
        b1->m_position -= b1->m_invMass * P;
        b1->m_rotation -= b1->m_invI * b2Cross(r1, P);
        b1->m_R.Set(b1->m_rotation);
    }
    if (b2->CanMove())
    {
        b2->m_position += b2->m_invMass * P;
        b2->m_rotation += b2->m_invI * b2Cross(r2, P);
        b2->m_R.Set(b2->m_rotation);
    }

    // Judges the error found before this call's correction, so a pass that fixes a large error
    // still returns false.
    return b2Abs(C) < b2LinearSlop;
}

b2PhysVec2 b2DistanceJoint::GetAnchor1() const
{
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2PhysVec2 b2DistanceJoint::GetAnchor2() const
{
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}

b2PhysVec2 b2DistanceJoint::GetReactionForce(float invTimeStep) const
{
    return (invTimeStep * m_impulse) * m_u;
}

} // namespace physics
} // namespace vorn
