/*
 * Keeps a circle's world centre and its broad-phase box in step with the body. The constructor
 * derives the local centre and creates the proxy; Synchronize later moves both, while QuickSync
 * moves only the centre.
 */
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"

#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace vorn {
namespace physics {

b2CircleShape::b2CircleShape(const b2ShapeDef* def, b2PhysBody* body, const b2PhysVec2& centerOfMass)
    : b2Shape(def, body)
{
    // The cast is unchecked: def must really be a b2CircleDef.
    const b2CircleDef* circle = static_cast<const b2CircleDef*>(def);

    m_localPosition = def->localPosition - centerOfMass;
    m_type = e_circleShape;
    m_radius = circle->radius;

    m_R = body->m_R;
    m_position = body->m_position + b2Mul(m_R, m_localPosition);

    // Farthest reach from the body's centre of mass: a local centre of (3, 4) with radius 2 gives
    // 5 + 2 = 7.
    m_maxRadius = m_localPosition.Length() + m_radius;
    m_minRadius = m_radius;

    b2PhysAABB aabb;
    aabb.minVertex.Set(m_position.x - m_radius, m_position.y - m_radius);
    aabb.maxVertex.Set(m_position.x + m_radius, m_position.y + m_radius);
    CreateProxyOrFreeze(GetBroadPhase(), aabb);
}

bool b2CircleShape::TestPoint(const b2PhysVec2& p)
{
    b2PhysVec2 d = p - m_position;
    // Comparing squares avoids a square root; a point on the rim counts as inside.
    return b2Dot(d, d) <= m_radius * m_radius;
}

void b2CircleShape::ResetProxy(b2SweepBroadPhase* broadPhase)
{
    if (m_proxyId == b2_nullProxy)
        return;

    broadPhase->DestroyProxy(m_proxyId);
    m_proxyId = b2_nullProxy;

    b2PhysAABB aabb;
    aabb.minVertex.Set(m_position.x - m_radius, m_position.y - m_radius);
    aabb.maxVertex.Set(m_position.x + m_radius, m_position.y + m_radius);
    CreateProxyOrFreeze(broadPhase, aabb);
}

void b2CircleShape::Synchronize(const b2PhysVec2& position1, const b2PhysMat22& R1,
                                const b2PhysVec2& position2, const b2PhysMat22& R2)
{
    m_R = R2;
    // Updated before the proxy check, so a shape without a proxy still follows its body.
    m_position = position2 + b2Mul(R2, m_localPosition);

    if (m_proxyId == b2_nullProxy)
        return;

    b2PhysVec2 p1 = position1 + b2Mul(R1, m_localPosition);
    b2PhysVec2 lower = b2Min(p1, m_position);
    b2PhysVec2 upper = b2Max(p1, m_position);

    // The box covers both ends of the step: radius 1 moving from x 0 to x 10 gives -1 to 11.
    b2PhysAABB aabb;
    aabb.minVertex.Set(lower.x - m_radius, lower.y - m_radius);
    aabb.maxVertex.Set(upper.x + m_radius, upper.y + m_radius);
    MoveProxyOrFreeze(GetBroadPhase(), aabb);
}

void b2CircleShape::QuickSync(const b2PhysVec2& position, const b2PhysMat22& R)
{
    m_R = R;
    m_position = position + b2Mul(R, m_localPosition);
}

b2PhysVec2 b2CircleShape::Support(const b2PhysVec2& d) const
{
    b2PhysVec2 u = d;
    u.Normalize();
    // The circle is shrunk by b2ToiSlop, and one smaller than that becomes a point instead of
    // getting a negative radius.
    float r = b2Max(0.0f, m_radius - b2ToiSlop);
    return m_position + r * u;
}

} // namespace physics
} // namespace vorn
