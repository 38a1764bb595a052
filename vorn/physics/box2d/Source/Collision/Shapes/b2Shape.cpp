/*
 * Turns shape definitions into live collision shapes and back into free memory, and holds the
 * polygon geometry and mass formulas they rest on. A definition is meant to pass b2IsShapeDefValid
 * first, since the formulas divide by area and intersect edge lines without checking. Create then
 * builds a circle or polygon in the block pool of the body's world, and Destroy returns the block
 * to that same pool. While it lives, a shape is linked to the world's broad phase by its proxy id,
 * and a box that cannot be tracked there freezes the whole body.
 */
#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"

#include <new>

#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

static_assert(sizeof(b2CircleShape) <= b2_maxBlockSize, "circle shapes must fit a pool block");
static_assert(sizeof(b2PolyShape) <= b2_maxBlockSize, "polygon shapes must fit a pool block");

// Sums a fan of triangles from the coordinate origin, weighting each triangle's centre by its
// signed area, so the origin may lie outside the polygon. The square (0,0), (2,0), (2,2), (0,2)
// gives areas 0, 2, 2, 0 and a sum of (4,4), which divided by 4 is (1,1). Zero total area would
// divide by zero.
b2PhysVec2 b2PolyCentroid(const b2PhysVec2* vertices, int32 count)
{
    b2PhysVec2 c(0.0f, 0.0f);
    float area = 0.0f;
    const float inv3 = 1.0f / 3.0f;
    for (int32 i = 0; i < count; ++i)
    {
        b2PhysVec2 p2 = vertices[i];
        b2PhysVec2 p3 = i + 1 < count ? vertices[i + 1] : vertices[0];
        float D = b2Cross(p2, p3);
        float triangleArea = 0.5f * D;
        area += triangleArea;
        c += triangleArea * inv3 * (p2 + p3);
    }
    c *= 1.0f / area;
    return c;
}

float b2PolyNormalsAndCore(const b2PhysVec2* vertices, int32 count, b2PhysVec2* normals, b2PhysVec2* coreVertices)
{
    for (int32 i = 0; i < count; ++i)
    {
        int32 i2 = i + 1 < count ? i + 1 : 0;
        b2PhysVec2 edge = vertices[i2] - vertices[i];
        // Crossing with a positive scalar turns the edge clockwise, which points outward only for
        // counter-clockwise winding: edge (2,0) gives (0,-1).
        normals[i] = b2Cross(edge, 1.0f);
        normals[i].Normalize();
    }

    float minRadius = FLT_MAX_B2;
    for (int32 i = 0; i < count; ++i)
    {
        b2PhysVec2 n1 = normals[i > 0 ? i - 1 : count - 1];
        b2PhysVec2 n2 = normals[i];
        b2PhysVec2 d(b2Dot(n1, vertices[i]) - b2ToiSlop, b2Dot(n2, vertices[i]) - b2ToiSlop);

        // The rows are the two edge normals, so solving finds the point lying on both shifted edge
        // lines. With normals (1,0) and (0,1), corner (1,1) moves to (1 - b2ToiSlop, 1 -
        // b2ToiSlop). Parallel normals would leave the system without a unique solution.
        b2PhysMat22 A;
        A.col1.x = n1.x; A.col2.x = n1.y;
        A.col1.y = n2.x; A.col2.y = n2.y;
        coreVertices[i] = A.Solve(d);

        // The entries of d are signed distances from the origin to the two core edges, so the
        // result can be zero or negative when the origin is not well inside the polygon.
        minRadius = b2Min(minRadius, b2Min(d.x, d.y));
    }
    return minRadius;
}

void b2ShapeDef::ComputeMass(b2PhysMassData* massData) const
{
    if (density == 0.0f)
    {
        massData->mass = 0.0f;
        massData->center.Set(0.0f, 0.0f);
        massData->I = 0.0f;
    }

    switch (type)
    {
    case e_circleShape:
    {
        const b2CircleDef* circle = static_cast<const b2CircleDef*>(this);
        massData->mass = density * b2_pi * circle->radius * circle->radius;
        massData->center.Set(0.0f, 0.0f);
        massData->I = 0.5f * massData->mass * circle->radius * circle->radius;
        break;
    }
    case e_boxShape:
    {
        const b2BoxDef* box = static_cast<const b2BoxDef*>(this);
        massData->mass = 4.0f * density * box->extents.x * box->extents.y;
        massData->center.Set(0.0f, 0.0f);
        // Extents are half sizes, hence the factor 4 in the mass and the division by 3 here.
        // Extents (1,1) at density 1 give mass 4 and inertia 8/3.
        massData->I = massData->mass / 3.0f * b2Dot(box->extents, box->extents);
        break;
    }
    case e_polyShape:
    {
        const b2PolyDef* poly = static_cast<const b2PolyDef*>(this);
        b2PhysVec2 center(0.0f, 0.0f);
        float area = 0.0f;
        float I = 0.0f;
        const float inv3 = 1.0f / 3.0f;
        // A fan of triangles from the origin of the vertex coordinates.
        for (int32 i = 0; i < poly->vertexCount; ++i)
        {
            b2PhysVec2 p2 = poly->vertices[i];
            b2PhysVec2 p3 = i + 1 < poly->vertexCount ? poly->vertices[i + 1] : poly->vertices[0];
            float D = b2Cross(p2, p3);
            float triangleArea = 0.5f * D;
            area += triangleArea;
            center += triangleArea * inv3 * (p2 + p3);
            float intx2 = inv3 * (0.25f * (p2.x * p2.x + p3.x * p2.x + p3.x * p3.x));
            float inty2 = inv3 * (0.25f * (p2.y * p2.y + p3.y * p2.y + p3.y * p3.y));
            // Accumulates the second moment about the vertex origin, still without density; D is
            // twice the triangle's signed area.
            I += D * (intx2 + inty2);
        }
        massData->mass = density * area;
        center *= 1.0f / area;
        massData->center = center;
        // The parallel axis theorem moves the inertia from the vertex origin to the centroid. For
        // the 2 by 2 square with a corner at the origin, 32/3 - 4 * 2 = 8/3, the same as for the
        // equal box.
        massData->I = density * (I - area * b2Dot(center, center));
        break;
    }
    default:
        massData->mass = 0.0f;
        massData->center.Set(0.0f, 0.0f);
        massData->I = 0.0f;
        break;
    }
}

// Passing null for reason is allowed. On success *reason is left untouched, so read it only after
// a false result.
bool b2IsShapeDefValid(const b2ShapeDef* def, const char** reason)
{
    const char* dummy = nullptr;
    if (reason == nullptr)
        reason = &dummy;

    if (def == nullptr)
    {
        *reason = "no shape definition";
        return false;
    }
    if (!def->localPosition.IsValid() || !b2IsValid(def->localRotation) || !b2IsValid(def->friction) ||
        !b2IsValid(def->restitution) || !b2IsValid(def->density))
    {
        *reason = "non-finite number in shape definition";
        return false;
    }
    if (def->density < 0.0f)
    {
        *reason = "negative density";
        return false;
    }

    switch (def->type)
    {
    case e_circleShape:
    {
        float r = static_cast<const b2CircleDef*>(def)->radius;
        if (!b2IsValid(r) || r <= 0.0f)
        {
            *reason = "circle radius must be positive and finite";
            return false;
        }
        break;
    }
    case e_boxShape:
    {
        const b2PhysVec2& h = static_cast<const b2BoxDef*>(def)->extents;
        if (!h.IsValid() || h.x <= 0.0f || h.y <= 0.0f)
        {
            *reason = "box extents must be positive and finite";
            return false;
        }
        break;
    }
    case e_polyShape:
    {
        const b2PolyDef* poly = static_cast<const b2PolyDef*>(def);
        int32 count = poly->vertexCount;
        if (count < 3 || count > b2MaxPolyVertices)
        {
            *reason = "polygon needs 3 to 8 vertices";
            return false;
        }
        // Finiteness has to be settled before the corner tests: comparisons with NaN are false, so
        // a NaN vertex would slip through both of them.
        for (int32 i = 0; i < count; ++i)
        {
            if (!poly->vertices[i].IsValid())
            {
                *reason = "non-finite polygon vertex";
                return false;
            }
        }
        // Every corner must turn left by a measurable angle: the core
        // vertices are found by intersecting neighbouring edge lines, which
        // fails for collinear or reflex corners.
        for (int32 i = 0; i < count; ++i)
        {
            b2PhysVec2 e1 = poly->vertices[(i + 1) % count] - poly->vertices[i];
            b2PhysVec2 e2 = poly->vertices[(i + 2) % count] - poly->vertices[(i + 1) % count];
            float l1 = e1.Length(), l2 = e2.Length();
            if (l1 < 1.0e-5f || l2 < 1.0e-5f)
            {
                *reason = "polygon has coincident vertices";
                return false;
            }
            // The cross product is l1 * l2 times the sine of the turn, so scaling the limit by
            // both lengths makes it independent of polygon size. Edges (1,0) and (1,0.00005) are
            // refused as nearly collinear.
            if (b2Cross(e1, e2) <= 1.0e-4f * l1 * l2)
            {
                *reason = "polygon is not convex and counter-clockwise";
                return false;
            }
        }
        break;
    }
    default:
        *reason = "unknown shape type";
        return false;
    }

    // A density near the float limit can overflow the mass, which would put
    // the body's centre of mass, and so the body, at a NaN position.
    b2PhysMassData massData;
    // Runs after the switch because ComputeMass casts by type and divides by the polygon's area.
    def->ComputeMass(&massData);
    if (!b2IsValid(massData.mass) || !massData.center.IsValid() || !b2IsValid(massData.I))
    {
        *reason = "mass is not finite";
        return false;
    }
    return true;
}

// Returns null for an unknown type or when the pool gives no memory, so callers must check. Boxes
// and polygons share one class.
b2Shape* b2Shape::Create(const b2ShapeDef* def, b2PhysBody* body, const b2PhysVec2& centerOfMass)
{
    b2BlockPool* allocator = &body->m_world->m_blockPool;
    switch (def->type)
    {
    case e_circleShape:
    {
        void* mem = allocator->Allocate(sizeof(b2CircleShape));
        return mem ? new (mem) b2CircleShape(def, body, centerOfMass) : nullptr;
    }
    case e_boxShape:
    case e_polyShape:
    {
        void* mem = allocator->Allocate(sizeof(b2PolyShape));
        return mem ? new (mem) b2PolyShape(def, body, centerOfMass) : nullptr;
    }
    default:
        return nullptr;
    }
}

void b2Shape::Destroy(b2Shape*& shape)
{
    // The pool and the type are read before the destructor runs, because the shape's members may
    // not be used afterwards. The shape must not be null, and it is not unlinked from any m_next
    // list here.
    b2BlockPool* allocator = &shape->m_body->m_world->m_blockPool;
    int32 type = shape->m_type;
    shape->~b2Shape();
    if (type == e_circleShape)
        allocator->Free(shape, sizeof(b2CircleShape));
    else
        allocator->Free(shape, sizeof(b2PolyShape));
    shape = nullptr;
}

b2Shape::b2Shape(const b2ShapeDef* def, b2PhysBody* body)
    : m_next(nullptr), m_type(e_unknownShape), m_userData(def->userData), m_body(body), m_friction(def->friction),
      m_restitution(def->restitution), m_minRadius(0.0f), m_maxRadius(0.0f), m_proxyId(b2_nullProxy),
      m_categoryBits(def->categoryBits), m_maskBits(def->maskBits), m_groupIndex(def->groupIndex),
      m_givenLocalPosition(def->localPosition), m_density(def->density)
{
    m_R.SetIdentity();
}

// Reaches the broad phase through the body, so the body and its world must outlive the shape.
b2Shape::~b2Shape()
{
    if (m_proxyId != b2_nullProxy)
    {
        uint16 proxyId = m_proxyId;
        // Cleared before the call because DestroyProxy commits pair changes, and the shape should
        // already count as having no proxy while that runs.
        m_proxyId = b2_nullProxy;
        GetBroadPhase()->DestroyProxy(proxyId);
    }
}

b2SweepBroadPhase* b2Shape::GetBroadPhase() const
{
    return m_body->m_world->m_broadPhase;
}

void b2Shape::CreateProxyOrFreeze(b2SweepBroadPhase* broadPhase, const b2PhysAABB& aabb)
{
    // A frozen body never collides again, so its later shapes get no proxy.
    if (m_body->IsFrozen())
    {
        m_proxyId = b2_nullProxy;
        return;
    }
    if (broadPhase->InRange(aabb))
        m_proxyId = broadPhase->CreateProxy(aabb, this);
    else
        m_proxyId = b2_nullProxy;

    // Catches both failures, a box out of range and an exhausted proxy pool.
    if (m_proxyId == b2_nullProxy)
        m_body->Freeze();
}

// A box partly inside the world still counts as in range, while one with a NaN corner does not and
// freezes the body. Pair changes from the move wait until the broad phase next sorts its bounds.
void b2Shape::MoveProxyOrFreeze(b2SweepBroadPhase* broadPhase, const b2PhysAABB& aabb)
{
    if (broadPhase->InRange(aabb))
        broadPhase->MoveProxy(m_proxyId, aabb);
    else
        m_body->Freeze();
}

} // namespace physics
} // namespace vorn
