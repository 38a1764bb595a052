/*
 * Turns a box or polygon definition into vertices around the centroid, with edge normals, a
 * slightly smaller core and a local bounding box. The body's pose then places all of these in the
 * world: m_position is the world centroid, not the body's position. ComputeAABB feeds the broad
 * phase from the local box, TestPoint uses the full outline, and Support uses the core.
 */
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"

#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace vorn {
namespace physics {

b2PolyShape::b2PolyShape(const b2ShapeDef* def, b2PhysBody* body, const b2PhysVec2& centerOfMass)
    : b2Shape(def, body)
{
    m_type = e_polyShape;
    b2PhysMat22 localR(def->localRotation);

    if (def->type == e_boxShape)
    {
        const b2BoxDef* box = static_cast<const b2BoxDef*>(def);
        // A box is symmetric about its local position, so that point is already the centroid.
        m_localCentroid = def->localPosition - centerOfMass;
        m_vertexCount = 4;
        b2PhysVec2 h = box->extents;
        m_vertices[0] = b2Mul(localR, b2PhysVec2(h.x, h.y));
        m_vertices[1] = b2Mul(localR, b2PhysVec2(-h.x, h.y));
        m_vertices[2] = b2Mul(localR, b2PhysVec2(-h.x, -h.y));
        m_vertices[3] = b2Mul(localR, b2PhysVec2(h.x, -h.y));
        for (int32 i = 0; i < m_vertexCount; ++i)
            m_givenVertices[i] = m_vertices[i];
    }
    else
    {
        const b2PolyDef* poly = static_cast<const b2PolyDef*>(def);
        m_vertexCount = poly->vertexCount;
        b2PhysVec2 centroid = b2PolyCentroid(poly->vertices, poly->vertexCount);
        // Vertices move to the centroid and the offset goes into m_localCentroid. With no
        // rotation, centroid (1, 0), local position (2, 0) and centre of mass (0, 0), the local
        // centroid is (3, 0); a given vertex (2, 0) is stored as (1, 0), while m_givenVertices
        // keeps (2, 0).
        m_localCentroid = def->localPosition + b2Mul(localR, centroid) - centerOfMass;
        for (int32 i = 0; i < m_vertexCount; ++i)
        {
            m_vertices[i] = b2Mul(localR, poly->vertices[i] - centroid);
            m_givenVertices[i] = b2Mul(localR, poly->vertices[i]);
        }
    }

    // Starts inverted so that the first vertex replaces both corners.
    b2PhysVec2 minVertex(FLT_MAX_B2, FLT_MAX_B2);
    b2PhysVec2 maxVertex(-FLT_MAX_B2, -FLT_MAX_B2);
    for (int32 i = 0; i < m_vertexCount; ++i)
    {
        minVertex = b2Min(minVertex, m_vertices[i]);
        maxVertex = b2Max(maxVertex, m_vertices[i]);
    }
    // The box is aligned with the shape's own axes: corners (-1, -1) and (3, 1) give centre (1, 0)
    // and extents (2, 1).
    m_localOBB.R.SetIdentity();
    m_localOBB.center = 0.5f * (minVertex + maxVertex);
    m_localOBB.extents = 0.5f * (maxVertex - minVertex);

    // The core lies b2ToiSlop inside every edge; it is what the distance and
    // time-of-impact searches see.
    m_minRadius = b2PolyNormalsAndCore(m_vertices, m_vertexCount, m_normals, m_coreVertices);
    m_maxRadius = -FLT_MAX_B2;
    for (int32 i = 0; i < m_vertexCount; ++i)
        m_maxRadius = b2Max(m_maxRadius, (m_localCentroid + m_coreVertices[i]).Length());

    // The pose must be set before the proxy is created, because its box is computed from it.
    m_R = body->m_R;
    m_position = body->m_position + b2Mul(m_R, m_localCentroid);

    CreateProxyOrFreeze(GetBroadPhase(), ComputeAABB(m_position, m_R));

    m_localPosition = m_localCentroid;
}

b2PhysAABB b2PolyShape::ComputeAABB(const b2PhysVec2& position, const b2PhysMat22& R) const
{
    b2PhysMat22 Rw = b2Mul(R, m_localOBB.R);
    // Absolute matrix entries give the half size of the upright box around the rotated one: a
    // quarter turn takes extents (2, 1) to (1, 2).
    b2PhysMat22 absR = b2Abs(Rw);
    b2PhysVec2 h = b2Mul(absR, m_localOBB.extents);
    b2PhysVec2 p = position + b2Mul(R, m_localOBB.center);
    b2PhysAABB aabb;
    aabb.minVertex = p - h;
    aabb.maxVertex = p + h;
    return aabb;
}

bool b2PolyShape::TestPoint(const b2PhysVec2& p)
{
    // Bringing the point into the local frame once spares rotating each normal and vertex.
    b2PhysVec2 pLocal = b2MulT(m_R, p - m_position);
    for (int32 i = 0; i < m_vertexCount; ++i)
    {
        // In front of one edge is enough to be outside, which holds only for a convex outline; a
        // point on an edge counts as inside.
        if (b2Dot(m_normals[i], pLocal - m_vertices[i]) > 0.0f)
            return false;
    }
    return true;
}

void b2PolyShape::ResetProxy(b2SweepBroadPhase* broadPhase)
{
    if (m_proxyId == b2_nullProxy)
        return;

    broadPhase->DestroyProxy(m_proxyId);
    m_proxyId = b2_nullProxy;
    CreateProxyOrFreeze(broadPhase, ComputeAABB(m_position, m_R));
}

void b2PolyShape::Synchronize(const b2PhysVec2& position1, const b2PhysMat22& R1,
                              const b2PhysVec2& position2, const b2PhysMat22& R2)
{
    m_R = R2;
    // Done even without a proxy, so the pose stays current.
    m_position = position2 + b2Mul(R2, m_localCentroid);

    if (m_proxyId == b2_nullProxy)
        return;

    b2PhysAABB aabb1 = ComputeAABB(position1 + b2Mul(R1, m_localCentroid), R1);
    b2PhysAABB aabb2 = ComputeAABB(m_position, R2);
    // The union of the boxes at both poses, so that the broad phase sees pairs met at either end
    // of the step.
    b2PhysAABB aabb;
    aabb.minVertex = b2Min(aabb1.minVertex, aabb2.minVertex);
    aabb.maxVertex = b2Max(aabb1.maxVertex, aabb2.maxVertex);
    MoveProxyOrFreeze(GetBroadPhase(), aabb);
}

void b2PolyShape::QuickSync(const b2PhysVec2& position, const b2PhysMat22& R)
{
    m_R = R;
    // The proxy keeps its old box here; only Synchronize moves it.
    m_position = position + b2Mul(R, m_localCentroid);
}

b2PhysVec2 b2PolyShape::Support(const b2PhysVec2& d) const
{
    b2PhysVec2 dLocal = b2MulT(m_R, d);

    int32 bestIndex = 0;
    float bestValue = b2Dot(m_coreVertices[0], dLocal);
    for (int32 i = 1; i < m_vertexCount; ++i)
    {
        float value = b2Dot(m_coreVertices[i], dLocal);
        // The strict comparison keeps the lowest index on a tie, so equal directions give the same
        // vertex.
        if (value > bestValue)
        {
            bestIndex = i;
            bestValue = value;
        }
    }
    return m_position + b2Mul(m_R, m_coreVertices[bestIndex]);
}

} // namespace physics
} // namespace vorn
