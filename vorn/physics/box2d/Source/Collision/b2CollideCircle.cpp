/*
 * Builds contact manifolds for circle against circle and polygon against circle. The shape-level
 * functions only unpack their shapes; the core functions do the tests on plain geometry. Both
 * cores set pointCount to 0 first and raise it to 1 only on a hit, so a caller must read
 * pointCount before trusting the rest of the manifold. The contact point lies on the surface of
 * the second circle, or of the circle facing the polygon, and its impulses are not written here.
 */
#include "vorn/physics/box2d/Source/Collision/b2Collision.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"

namespace vorn {
namespace physics {

void b2CollideCircles(b2PhysManifold* manifold, const b2CircleShape* circle1, const b2CircleShape* circle2)
{
    b2CollideCircleCores(manifold, circle1->m_position, circle1->m_radius, circle2->m_position, circle2->m_radius);
}

void b2CollidePolyAndCircle(b2PhysManifold* manifold, const b2PolyShape* poly, const b2CircleShape* circle)
{
    b2CollidePolyCoreAndCircle(manifold, poly->m_R, poly->m_position, poly->m_vertices, poly->m_normals,
                               poly->m_vertexCount, circle->m_position, circle->m_radius);
}

void b2CollideCircleCores(b2PhysManifold* manifold, const b2PhysVec2& position1, float radius1,
                          const b2PhysVec2& position2, float radius2)
{
    manifold->pointCount = 0;

    b2PhysVec2 d = position2 - position1;
    float distSqr = b2Dot(d, d);
    float radiusSum = radius1 + radius2;
    // Written so that a NaN distance fails it too: a manifold with a NaN
    // normal would pass the NaN on to the other body.
    if (!(distSqr <= radiusSum * radiusSum))
        return;

    float separation;
    // Nearly coincident centres give no usable direction and 1 / dist would blow up, so up serves
    // as the normal and the distance counts as 0.
    if (distSqr < FLT_EPSILON_B2)
    {
        separation = -radiusSum;
        manifold->normal.Set(0.0f, 1.0f);
    }
    else
    {
        // Radii of 1 with centres (0, 0) and (1.5, 0): dist is 1.5, separation -0.5, the normal
        // (1, 0), and the contact point lands at (0.5, 0).
        float dist = std::sqrt(distSqr);
        separation = dist - radiusSum;
        float a = 1.0f / dist;
        manifold->normal.x = a * d.x;
        manifold->normal.y = a * d.y;
    }

    manifold->pointCount = 1;
    b2PhysContactPoint& point = manifold->points[0];
    // Two circles give at most one point, so a constant key is enough to match it from step to
    // step.
    point.id.key = 0;
    point.separation = separation;
    point.position = position2 - radius2 * manifold->normal;
}

void b2CollidePolyCoreAndCircle(b2PhysManifold* manifold, const b2PhysMat22& R, const b2PhysVec2& position,
                                const b2PhysVec2* vertices, const b2PhysVec2* normals, int32 vertexCount,
                                const b2PhysVec2& center, float radius)
{
    manifold->pointCount = 0;

    // The circle centre in the polygon's frame.
    b2PhysVec2 xLocal = b2MulT(R, center - position);

    int32 normalIndex = 0;
    float separation = -FLT_MAX_B2;
    for (int32 i = 0; i < vertexCount; ++i)
    {
        // Signed distance of the centre from the line of edge i. One value above the radius proves
        // a gap; otherwise the largest one picks the edge to work with.
        float s = b2Dot(normals[i], xLocal - vertices[i]);
        // A NaN centre fails this too, so no manifold carries it on.
        if (!(s <= radius))
            return;
        if (s > separation)
        {
            separation = s;
            normalIndex = i;
        }
    }

    b2PhysContactPoint& point = manifold->points[0];

    // Centre inside the polygon: push out through the nearest edge.
    if (separation < FLT_EPSILON_B2)
    {
        // For a box of half width 1, a centre at (0.8, 0) and radius 0.5, the right edge wins with
        // -0.2, so the normal is (1, 0) and the separation -0.7.
        manifold->pointCount = 1;
        manifold->normal = b2Mul(R, normals[normalIndex]);
        point.id.features.referenceFace = b2_nullFeature;
        point.id.features.incidentEdge = static_cast<uint8>(normalIndex);
        point.id.features.incidentVertex = b2_nullFeature;
        point.id.features.flip = 0;
        point.position = center - radius * manifold->normal;
        point.separation = separation - radius;
        return;
    }

    int32 vertIndex1 = normalIndex;
    int32 vertIndex2 = vertIndex1 + 1 < vertexCount ? vertIndex1 + 1 : 0;
    b2PhysVec2 e = vertices[vertIndex2] - vertices[vertIndex1];
    float length = e.Normalize();

    // An edge this short has no reliable direction to project on, so it is treated as its first
    // vertex.
    if (length < FLT_EPSILON_B2)
    {
        b2PhysVec2 d = xLocal - vertices[vertIndex1];
        float dist = d.Normalize();
        if (dist > radius)
            return;

        manifold->pointCount = 1;
        manifold->normal = b2Mul(R, d);
        point.id.features.referenceFace = b2_nullFeature;
        point.id.features.incidentEdge = b2_nullFeature;
        point.id.features.incidentVertex = static_cast<uint8>(vertIndex1);
        point.id.features.flip = 0;
        point.position = center - radius * manifold->normal;
        point.separation = dist - radius;
        return;
    }

    // e has unit length, so u is the distance along the edge from its first vertex and compares
    // directly with length.
    float u = b2Dot(xLocal - vertices[vertIndex1], e);
    point.id.features.referenceFace = b2_nullFeature;
    point.id.features.flip = 0;
    b2PhysVec2 p;
    if (u <= 0.0f)
    {
        p = vertices[vertIndex1];
        point.id.features.incidentEdge = b2_nullFeature;
        point.id.features.incidentVertex = static_cast<uint8>(vertIndex1);
    }
    else if (u >= length)
    {
        p = vertices[vertIndex2];
        point.id.features.incidentEdge = b2_nullFeature;
        point.id.features.incidentVertex = static_cast<uint8>(vertIndex2);
    }
    else
    {
        p = vertices[vertIndex1] + u * e;
        point.id.features.incidentEdge = static_cast<uint8>(vertIndex1);
        point.id.features.incidentVertex = b2_nullFeature;
    }

    b2PhysVec2 d = xLocal - p;
    float dist = d.Normalize();
    // Being within the radius of every edge line is not enough near a corner. For the same box and
    // radius, a centre at (1.4, 1.4) is 0.4 from two lines but about 0.57 from the corner, so
    // there is no contact.
    if (dist > radius)
        return;

    manifold->pointCount = 1;
    manifold->normal = b2Mul(R, d);
    point.position = center - radius * manifold->normal;
    point.separation = dist - radius;
}

} // namespace physics
} // namespace vorn
