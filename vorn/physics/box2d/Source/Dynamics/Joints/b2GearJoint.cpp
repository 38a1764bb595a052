/*
 * Ties the motion of two existing joints together by keeping coordinate1 + ratio * coordinate2 at
 * the value it had on construction. A coordinate is a revolute joint's angle or a prismatic
 * joint's translation, read live from the joint itself. PrepareVelocitySolver builds the jacobian
 * m_J and the effective mass for the step, and both solve methods rely on them. Impulses go only
 * to the second body of each joint; the first bodies just supply the frame for a sliding axis.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2GearJoint.h"

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PrismaticJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace vorn {
namespace physics {

b2GearJoint::b2GearJoint(const b2PhysGearJointDef* def) : b2Joint(def)
{
    // The gear's bodies are the moving bodies of the two joints, whatever the
    // definition names.
    m_body1 = def->joint1->GetBody2();
    // This replaces the bodies the base constructor copied from the definition. Both joint
    // pointers are dereferenced here, so neither may be null.
    m_body2 = def->joint2->GetBody2();

    // For each side exactly one of the two pointers ends up set, and Coordinate1 and Coordinate2
    // choose by testing the revolute one.
    m_revolute1 = nullptr;
    m_prismatic1 = nullptr;
    m_revolute2 = nullptr;
    m_prismatic2 = nullptr;

    m_ground1 = def->joint1->GetBody1();
    if (def->joint1->GetType() == e_revoluteJoint)
    {
        m_revolute1 = static_cast<b2RevoluteJoint*>(def->joint1);
        m_groundAnchor1 = m_revolute1->m_localAnchor1;
        m_localAnchor1 = m_revolute1->m_localAnchor2;
    }
    else
    {
        m_prismatic1 = static_cast<b2PrismaticJoint*>(def->joint1);
        m_groundAnchor1 = m_prismatic1->m_localAnchor1;
        m_localAnchor1 = m_prismatic1->m_localAnchor2;
    }

    m_ground2 = def->joint2->GetBody1();
    if (def->joint2->GetType() == e_revoluteJoint)
    {
        m_revolute2 = static_cast<b2RevoluteJoint*>(def->joint2);
        m_groundAnchor2 = m_revolute2->m_localAnchor1;
        m_localAnchor2 = m_revolute2->m_localAnchor2;
    }
    else
    {
        m_prismatic2 = static_cast<b2PrismaticJoint*>(def->joint2);
        m_groundAnchor2 = m_prismatic2->m_localAnchor1;
        m_localAnchor2 = m_prismatic2->m_localAnchor2;
    }

    m_ratio = def->ratio;
    // Needs the joint pointers and m_ratio set first. With an angle of 0.5, a translation of 2 and
    // a ratio of 3 the constant is 6.5; if the translation then grows to 3, the angle has to fall
    // to -2.5.
    m_constant = Coordinate1() + m_ratio * Coordinate2();
    m_J.SetZero();
    m_mass = 0.0f;
    m_impulse = 0.0f;
}

float b2GearJoint::Coordinate1() const
{
    return m_revolute1 ? m_revolute1->GetJointAngle() : m_prismatic1->GetJointTranslation();
}

float b2GearJoint::Coordinate2() const
{
    return m_revolute2 ? m_revolute2->GetJointAngle() : m_prismatic2->GetJointTranslation();
}

void b2GearJoint::PrepareVelocitySolver()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    float K = 0.0f;
    m_J.SetZero();

    if (m_revolute1)
    {
        m_J.angular1 = -1.0f;
        K += b1->m_invI;
    }
    else
    {
        // The slide axis is fixed in the joint's first body, so it is turned by that body's
        // rotation. The jacobian entries are negative because the error is the constant minus the
        // coordinates, which shrinks as a coordinate grows.
        b2PhysVec2 ug = b2Mul(m_ground1->m_R, m_prismatic1->m_localXAxis1);
        b2PhysVec2 r = b2Mul(b1->m_R, m_localAnchor1);
        float crug = b2Cross(r, ug);
        m_J.linear1 = -ug;
        m_J.angular1 = -crug;
        K += b1->m_invMass + b1->m_invI * crug * crug;
    }

    if (m_revolute2)
    {
        // The ratio enters K squared: once for how strongly an impulse turns body2, once for how
        // much that turn counts in the sum. Two revolute joints with inverse inertias of 1 and a
        // ratio of 2 give K = 5 and a mass of 0.2.
        m_J.angular2 = -m_ratio;
        K += m_ratio * m_ratio * b2->m_invI;
    }
    else
    {
        b2PhysVec2 ug = b2Mul(m_ground2->m_R, m_prismatic2->m_localXAxis1);
        b2PhysVec2 r = b2Mul(b2->m_R, m_localAnchor2);
        float crug = b2Cross(r, ug);
        m_J.linear2 = -m_ratio * ug;
        m_J.angular2 = -m_ratio * crug;
        K += m_ratio * m_ratio * (b2->m_invMass + b2->m_invI * crug * crug);
    }

    m_mass = 1.0f / K;

    // Always warm started.
    if (b1->CanMove())
    {
        b1->m_linearVelocity += (b1->m_invMass * m_impulse) * m_J.linear1;
        b1->m_angularVelocity += b1->m_invI * m_impulse * m_J.angular1;
    }
    if (b2->CanMove())
    {
        b2->m_linearVelocity += (b2->m_invMass * m_impulse) * m_J.linear2;
        b2->m_angularVelocity += b2->m_invI * m_impulse * m_J.angular2;
    }
}

void b2GearJoint::SolveVelocityConstraints(const b2PhysTimeStep&)
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    float Cdot = m_J.Compute(b1->m_linearVelocity, b1->m_angularVelocity, b2->m_linearVelocity, b2->m_angularVelocity);
    float impulse = -m_mass * Cdot;
    // The total is not clamped, since the coupling may push either way, and it is what the next
    // PrepareVelocitySolver applies as its warm start.
    m_impulse += impulse;

    if (b1->CanMove())
    {
        b1->m_linearVelocity += (b1->m_invMass * impulse) * m_J.linear1;
        b1->m_angularVelocity += b1->m_invI * impulse * m_J.angular1;
    }
    if (b2->CanMove())
    {
        b2->m_linearVelocity += (b2->m_invMass * impulse) * m_J.linear2;
        b2->m_angularVelocity += b2->m_invI * impulse * m_J.angular2;
    }
}

bool b2GearJoint::SolvePositionConstraints()
{
    b2PhysBody* b1 = m_body1;
    b2PhysBody* b2 = m_body2;

    float C = m_constant - (Coordinate1() + m_ratio * Coordinate2());
    // With that mass of 0.2 and a sum 1 above the constant, C is -1 and the impulse 0.2. Body1
    // turns by -0.2 and body2 by -0.4, which lowers the sum by 0.2 + 2 * 0.4 = 1.
    float impulse = -m_mass * C;

    if (b1->CanMove())
    {
        b1->m_position += (b1->m_invMass * impulse) * m_J.linear1;
        b1->m_rotation += b1->m_invI * impulse * m_J.angular1;
        b1->m_R.Set(b1->m_rotation);
    }
    if (b2->CanMove())
    {
        b2->m_position += (b2->m_invMass * impulse) * m_J.linear2;
        b2->m_rotation += b2->m_invI * impulse * m_J.angular2;
        b2->m_R.Set(b2->m_rotation);
    }

    return true;
}

b2PhysVec2 b2GearJoint::GetAnchor1() const
{
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2PhysVec2 b2GearJoint::GetAnchor2() const
{
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}

} // namespace physics
} // namespace vorn
