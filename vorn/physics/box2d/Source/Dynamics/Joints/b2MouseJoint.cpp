/*
 * Drags a point of one body towards a target with a damped spring whose pull is capped by a
 * maximum force. The spring is solved as a soft velocity constraint: the constructor turns
 * frequency and damping into m_gamma and m_beta, PrepareVelocitySolver builds the matrix and the
 * offset, and SolveVelocityConstraints applies the impulses.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2MouseJoint.h"

#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2TimeStep.h"

namespace vorn {
namespace physics {

b2MouseJoint::b2MouseJoint(const b2PhysMouseJointDef* def) : b2Joint(def)
{
    m_target = def->target;
    m_localAnchor = b2MulT(m_body2->m_R, m_target - m_body2->m_position);
    m_maxForce = def->maxForce;
    m_impulse.SetZero();
    m_mass.SetZero();
    m_C.SetZero();

    float mass = m_body2->m_mass;
    float omega = 2.0f * b2_pi * def->frequency;
    float d = 2.0f * mass * def->dampingRatio * omega;
    float k = mass * omega * omega;

    // For a mass of 1 with the default 5 hertz, damping 0.7 and step 1/60, d is about 44 and
    // timeStep * k about 16.4, so gamma is about 0.017 and beta about 0.27.
    m_gamma = 1.0f / (d + def->timeStep * k);
    m_beta = def->timeStep * k / (d + def->timeStep * k);
}

void b2MouseJoint::SetTarget(const b2PhysVec2& target)
{
    m_body2->WakeUp();
    m_target = target;
}

void b2MouseJoint::PrepareVelocitySolver()
{
    b2PhysBody* b = m_body2;
    if (!b->CanMove())
        return;

    b2PhysVec2 r = b2Mul(b->m_R, m_localAnchor);

    float invMass = b->m_invMass;
    float invI = b->m_invI;

    b2PhysMat22 K;
    K.col1.x = invMass + invI * r.y * r.y + m_gamma;
    K.col1.y = -invI * r.x * r.y;
    K.col2.x = K.col1.y;
    K.col2.y = invMass + invI * r.x * r.x + m_gamma;
    m_mass = K.Invert();

    // Measured once per step and held through the velocity iterations.
    m_C = b->m_position + r - m_target;

    // A dragged body slowly stops spinning.
    b->m_angularVelocity *= 0.98f;

    // Always warm started.
    b->m_linearVelocity += invMass * m_impulse;
    b->m_angularVelocity += invI * b2Cross(r, m_impulse);
}

void b2MouseJoint::SolveVelocityConstraints(const b2PhysTimeStep& step)
{
    b2PhysBody* b = m_body2;
    if (!b->CanMove())
        return;

    b2PhysVec2 r = b2Mul(b->m_R, m_localAnchor);

    b2PhysVec2 Cdot = b->m_linearVelocity + b2Cross(b->m_angularVelocity, r);
    b2PhysVec2 impulse = -b2Mul(m_mass, Cdot + (m_beta * step.inv_dt) * m_C + m_gamma * m_impulse);

    b2PhysVec2 oldImpulse = m_impulse;
    m_impulse += impulse;
    // The cap applies to the length of the step's total, so its direction is kept. A maximum force
    // of 600 at a step of 1/60 allows 10; a total of length 20 is halved.
    float length = m_impulse.Length();
    float maxImpulse = step.dt * m_maxForce;
    if (length > maxImpulse)
        m_impulse *= maxImpulse / length;
    impulse = m_impulse - oldImpulse;

    b->m_linearVelocity += b->m_invMass * impulse;
    b->m_angularVelocity += b->m_invI * b2Cross(r, impulse);
}

b2PhysVec2 b2MouseJoint::GetAnchor2() const
{
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor);
}

} // namespace physics
} // namespace vorn
