/*
 * Collides two convex polygons by looking for a separating edge and then clipping. Each polygon in
 * turn offers the edge along which the other is least deep; a positive separation means a gap and
 * ends the test. The better of the two edges becomes the reference face, and the opposing edge of
 * the other polygon is cut to the width of that face. What remains at or below the face becomes
 * the contact points, with ids built from the edges and vertices involved.
 */
#include "vorn/physics/box2d/Source/Collision/b2Collision.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"

namespace vorn {
namespace physics {

namespace {

struct ClipVertex
{
    b2PhysVec2 v;
    b2PhysContactID id;
};

// Keeps the part of the segment where Dot(normal, v) <= offset and returns the number of points
// written, at most 2. Distances of -1 and 3 keep vIn[0] and add a cut at interp = -1 / (-1 - 3) =
// 0.25. vOut must not be the same array as vIn, which is still read after the first write.
int32 ClipSegmentToLine(ClipVertex vOut[2], const ClipVertex vIn[2], const b2PhysVec2& normal, float offset)
{
    int32 numOut = 0;

    float distance0 = b2Dot(normal, vIn[0].v) - offset;
    float distance1 = b2Dot(normal, vIn[1].v) - offset;

    if (distance0 <= 0.0f)
        vOut[numOut++] = vIn[0];
    if (distance1 <= 0.0f)
        vOut[numOut++] = vIn[1];

    if (distance0 * distance1 < 0.0f)
    {
        float interp = distance0 / (distance0 - distance1);
        vOut[numOut].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
        // The cut point inherits the id of the endpoint it replaces, so the two results keep
        // different ids.
        vOut[numOut].id = distance0 > 0.0f ? vIn[0].id : vIn[1].id;
        ++numOut;
    }
    return numOut;
}

// Separation of poly2 from the given edge of poly1, along the edge normal.
float EdgeSeparation(const b2PolyShape* poly1, int32 edge1, const b2PolyShape* poly2)
{
    b2PhysVec2 normal = b2Mul(poly1->m_R, poly1->m_normals[edge1]);
    // Turning the normal into poly2's frame once avoids rotating all its vertices; only the
    // deepest one is taken to world space.
    b2PhysVec2 normalLocal2 = b2MulT(poly2->m_R, normal);

    int32 vertexIndex2 = 0;
    float minDot = FLT_MAX_B2;
    for (int32 i = 0; i < poly2->m_vertexCount; ++i)
    {
        float dot = b2Dot(poly2->m_vertices[i], normalLocal2);
        if (dot < minDot)
        {
            minDot = dot;
            vertexIndex2 = i;
        }
    }

    b2PhysVec2 v1 = poly1->m_position + b2Mul(poly1->m_R, poly1->m_vertices[edge1]);
    b2PhysVec2 v2 = poly2->m_position + b2Mul(poly2->m_R, poly2->m_vertices[vertexIndex2]);
    return b2Dot(v2 - v1, normal);
}

// Finds the edge of poly1 with the largest separation from poly2 by a local
// climb starting at the edge that faces poly2's centre.
float FindMaxSeparation(int32* edgeIndex, const b2PolyShape* poly1, const b2PolyShape* poly2)
{
    int32 count1 = poly1->m_vertexCount;

    b2PhysVec2 dLocal1 = b2MulT(poly1->m_R, poly2->m_position - poly1->m_position);

    int32 edge = 0;
    float maxDot = -FLT_MAX_B2;
    for (int32 i = 0; i < count1; ++i)
    {
        float dot = b2Dot(poly1->m_normals[i], dLocal1);
        if (dot > maxDot)
        {
            maxDot = dot;
            edge = i;
        }
    }

    // One positive separation proves a gap, so it is returned at once and edgeIndex stays
    // unwritten. Callers must check the sign before they use the index.
    float s = EdgeSeparation(poly1, edge, poly2);
    if (s > 0.0f)
        return s;

    int32 prevEdge = edge - 1 >= 0 ? edge - 1 : count1 - 1;
    float sPrev = EdgeSeparation(poly1, prevEdge, poly2);
    if (sPrev > 0.0f)
        return sPrev;

    int32 nextEdge = edge + 1 < count1 ? edge + 1 : 0;
    float sNext = EdgeSeparation(poly1, nextEdge, poly2);
    if (sNext > 0.0f)
        return sNext;

    int32 bestEdge;
    float bestSeparation;
    int32 increment;
    // The climb goes towards the neighbour that improves on the starting edge. If neither does,
    // the starting edge is the answer.
    if (sPrev > s && sPrev > sNext)
    {
        increment = -1;
        bestEdge = prevEdge;
        bestSeparation = sPrev;
    }
    else if (sNext > s)
    {
        increment = 1;
        bestEdge = nextEdge;
        bestSeparation = sNext;
    }
    else
    {
        *edgeIndex = edge;
        return s;
    }

    // Each further step must strictly beat bestSeparation, so the walk around the polygon has to
    // end.
    for (;;)
    {
        if (increment == -1)
            edge = bestEdge - 1 >= 0 ? bestEdge - 1 : count1 - 1;
        else
            edge = bestEdge + 1 < count1 ? bestEdge + 1 : 0;

        s = EdgeSeparation(poly1, edge, poly2);
        if (s > 0.0f)
            return s;

        if (s > bestSeparation)
        {
            bestEdge = edge;
            bestSeparation = s;
        }
        else
        {
            break;
        }
    }

    *edgeIndex = bestEdge;
    return bestSeparation;
}

// Picks the edge of poly2 whose normal points most directly against the reference normal, which is
// the smallest dot product. Both ends store the same two edges and differ in incidentVertex, which
// keeps their keys apart. Indices are stored as uint8, so they must fit in 8 bits.
void FindIncidentEdge(ClipVertex c[2], const b2PolyShape* poly1, int32 edge1, const b2PolyShape* poly2)
{
    int32 count2 = poly2->m_vertexCount;

    b2PhysVec2 normal1 = b2MulT(poly2->m_R, b2Mul(poly1->m_R, poly1->m_normals[edge1]));

    int32 edge2 = 0;
    float minDot = FLT_MAX_B2;
    for (int32 i = 0; i < count2; ++i)
    {
        float dot = b2Dot(normal1, poly2->m_normals[i]);
        if (dot < minDot)
        {
            minDot = dot;
            edge2 = i;
        }
    }

    int32 vertex1 = edge2;
    int32 vertex2 = vertex1 + 1 < count2 ? vertex1 + 1 : 0;

    c[0].v = poly2->m_position + b2Mul(poly2->m_R, poly2->m_vertices[vertex1]);
    c[0].id.features.referenceFace = static_cast<uint8>(edge1);
    c[0].id.features.incidentEdge = static_cast<uint8>(edge2);
    c[0].id.features.incidentVertex = static_cast<uint8>(vertex1);
    c[0].id.features.flip = 0;

    c[1].v = poly2->m_position + b2Mul(poly2->m_R, poly2->m_vertices[vertex2]);
    c[1].id.features.referenceFace = static_cast<uint8>(edge1);
    c[1].id.features.incidentEdge = static_cast<uint8>(edge2);
    c[1].id.features.incidentVertex = static_cast<uint8>(vertex2);
    c[1].id.features.flip = 0;
}

} // namespace

void b2CollidePolys(b2PhysManifold* manifold, const b2PolyShape* polyA, const b2PolyShape* polyB)
{
    manifold->pointCount = 0;

    int32 edgeA = 0;
    float separationA = FindMaxSeparation(&edgeA, polyA, polyB);
    if (separationA > 0.0f)
        return;

    int32 edgeB = 0;
    float separationB = FindMaxSeparation(&edgeB, polyB, polyA);
    if (separationB > 0.0f)
        return;

    const b2PolyShape* poly1;
    const b2PolyShape* poly2;
    int32 edge1;
    uint8 flip;
    // Prefer A unless B is clearly better, so the reference face does not
    // flicker between equal candidates.
    const float relativeTol = 0.98f;
    const float absoluteTol = 0.001f;
    // With separationA at -0.1 the threshold is -0.098 + 0.001 = -0.097: a separationB of -0.0975
    // still leaves A as reference, while -0.09 switches to B.
    if (separationB > relativeTol * separationA + absoluteTol)
    {
        poly1 = polyB;
        poly2 = polyA;
        edge1 = edgeB;
        flip = 1;
    }
    else
    {
        poly1 = polyA;
        poly2 = polyB;
        edge1 = edgeA;
        flip = 0;
    }

    ClipVertex incidentEdge[2];
    FindIncidentEdge(incidentEdge, poly1, edge1, poly2);

    int32 count1 = poly1->m_vertexCount;
    b2PhysVec2 v11 = poly1->m_vertices[edge1];
    b2PhysVec2 v12 = edge1 + 1 < count1 ? poly1->m_vertices[edge1 + 1] : poly1->m_vertices[0];

    b2PhysVec2 sideNormal = b2Mul(poly1->m_R, v12 - v11);
    sideNormal.Normalize();
    b2PhysVec2 frontNormal = b2Cross(sideNormal, 1.0f);

    v11 = poly1->m_position + b2Mul(poly1->m_R, v11);
    v12 = poly1->m_position + b2Mul(poly1->m_R, v12);

    float frontOffset = b2Dot(frontNormal, v11);
    // The sign follows the negated normal passed to the first clip. For sideNormal (1, 0) and a
    // face from x = -1 to x = 1 both offsets are 1, and the two clips together keep -1 <= x <= 1.
    float sideOffset1 = -b2Dot(sideNormal, v11);
    float sideOffset2 = b2Dot(sideNormal, v12);

    ClipVertex clipPoints1[2];
    ClipVertex clipPoints2[2];

    // Fewer than two points means the incident edge lies outside the strip beside the face;
    // pointCount is still 0 then.
    if (ClipSegmentToLine(clipPoints1, incidentEdge, -sideNormal, sideOffset1) < 2)
        return;
    if (ClipSegmentToLine(clipPoints2, clipPoints1, sideNormal, sideOffset2) < 2)
        return;

    // frontNormal points out of the reference polygon. When that is polyB it is reversed, so that
    // the manifold normal still runs from A to B.
    manifold->normal = flip ? -frontNormal : frontNormal;

    int32 pointCount = 0;
    for (int32 i = 0; i < b2MaxManifoldPoints; ++i)
    {
        // clipPoints2 has two entries, so b2MaxManifoldPoints must not exceed 2. Points in front
        // of the face are dropped, which can leave a single contact.
        float separation = b2Dot(frontNormal, clipPoints2[i].v) - frontOffset;
        if (separation <= 0.0f)
        {
            b2PhysContactPoint* cp = manifold->points + pointCount;
            cp->separation = separation;
            cp->position = clipPoints2[i].v;
            cp->id = clipPoints2[i].id;
            // Without flip, edge 2 of A against edge 0 of B would get the same key as edge 2 of B
            // against edge 0 of A.
            cp->id.features.flip = flip;
            ++pointCount;
        }
    }
    manifold->pointCount = pointCount;
}

} // namespace physics
} // namespace vorn
