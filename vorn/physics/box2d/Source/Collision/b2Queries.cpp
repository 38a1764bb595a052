/*
 * Answers ray, point, support, bounds and distance questions on plain geometry, with results
 * passed back through pointers and return values. b2PhysPolyRecord::Set must run first, since the
 * other polygon routines read the arrays, rotation and centroid position it fills. Those routines
 * turn the query into the polygon's own frame with b2MulT, work on the local vertices there, and
 * turn points or normals back with b2Mul. Outer vertices serve the point, box, ray and collision
 * tests, while core vertices serve Support and the distance to a circle.
 */
#include "vorn/physics/box2d/Source/Collision/b2Queries.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"

namespace vorn {
namespace physics {

// Solves for the crossing with the segment's line, scaled by denom so that the division waits
// until a hit is certain. With p1 = (0,0), p2 = (2,0), start = (1,-1) and r = (0,4), n is (0,-2),
// denom 8 and a 2, so lambda is 0.25 and the normal (0,-1). The outputs are written only on a hit.
bool b2RayTestSegment(const b2PhysVec2& p1, const b2PhysVec2& p2, const b2PhysVec2& start, const b2PhysVec2& r,
                      float maxLambda, float* lambda, b2PhysVec2* normal)
{
    b2PhysVec2 n = b2Cross(p2 - p1, 1.0f);
    const float slop = 100.0f * FLT_EPSILON_B2;
    float denom = -b2Dot(r, n);

    // Only a ray that runs against the segment's normal can hit it.
    if (denom > slop)
    {
        b2PhysVec2 b = start - p1;
        float a = b2Dot(b, n);
        if (0.0f <= a && a <= maxLambda * denom)
        {
            // mu2 / denom is the position along the segment, 4 / 8 = 0.5 in the example above. The
            // slop widens both ends a little, so that rounding does not let a ray slip through the
            // joint of two segments.
            float mu2 = b2Cross(b, r);
            if (-slop * denom <= mu2 && mu2 <= denom * (1.0f + slop))
            {
                *lambda = a / denom;
                n.Normalize();
                *normal = n;
                return true;
            }
        }
    }
    return false;
}

// Takes the smaller root of rr * x^2 + 2 * c * x + b = 0, the point where the ray enters. For a
// unit circle at the origin, start (-3,0) and r (4,0), b is 8, c -12, rr 16 and sigma 16, which
// gives lambda 0.5.
bool b2RayTestCircle(const b2PhysVec2& center, float radius, const b2PhysVec2& start, const b2PhysVec2& r,
                     float maxLambda, float* lambda, b2PhysVec2* normal)
{
    b2PhysVec2 s = start - center;
    float b = b2Dot(s, s) - radius * radius;
    if (b < 0.0f)
        return false;

    float c = b2Dot(s, r);
    float rr = b2Dot(r, r);
    float sigma = c * c - rr * b;
    // A negative sigma means the line misses the circle; a ray of almost no length would divide by
    // zero below.
    if (sigma < 0.0f || rr < FLT_EPSILON_B2)
        return false;

    float a = -(c + std::sqrt(sigma)) / rr;
    if (a < 0.0f || a > maxLambda)
        return false;

    *lambda = a;
    *normal = s + a * r;
    normal->Normalize();
    return true;
}

// R has to be set before position, which rotates the centroid by it. Points (0,0) to (2,2) with
// origin (5,0) and angle 0 give centroid (1,1), position (6,1) and a first vertex of (-1,-1). The
// arrays hold b2MaxPolyVertices entries, so count must not exceed that.
void b2PhysPolyRecord::Set(const b2PhysVec2& origin, float angle, const b2PhysVec2* points, int32 count)
{
    R.Set(angle);
    vertexCount = count;
    centroid = b2PolyCentroid(points, count);
    position = origin + b2Mul(R, centroid);
    for (int32 i = 0; i < count; ++i)
        vertices[i] = points[i] - centroid;

    // This call fills normals and coreVertices, so it must come before the loop that measures the
    // core.
    minRadius = b2PolyNormalsAndCore(vertices, count, normals, coreVertices);
    maxRadius = -FLT_MAX_B2;
    for (int32 i = 0; i < count; ++i)
        maxRadius = b2Max(maxRadius, coreVertices[i].Length());
}

// Rotates the direction once instead of every vertex. On a tie the lowest index wins, because only
// a strictly larger value replaces the best.
b2PhysVec2 b2PhysPolyRecord::Support(const b2PhysVec2& d) const
{
    b2PhysVec2 dLocal = b2MulT(R, d);
    int32 best = 0;
    float bestValue = b2Dot(coreVertices[0], dLocal);
    for (int32 i = 1; i < vertexCount; ++i)
    {
        float value = b2Dot(coreVertices[i], dLocal);
        if (value > bestValue)
        {
            best = i;
            bestValue = value;
        }
    }
    return position + b2Mul(R, coreVertices[best]);
}

// The point is inside when it lies beyond no edge; a point exactly on an edge counts as inside.
bool b2PhysPolyRecord::TestPoint(const b2PhysVec2& p) const
{
    b2PhysVec2 pLocal = b2MulT(R, p - position);
    for (int32 i = 0; i < vertexCount; ++i)
    {
        if (b2Dot(normals[i], pLocal - vertices[i]) > 0.0f)
            return false;
    }
    return true;
}

b2PhysAABB b2PhysPolyRecord::ComputeAABB() const
{
    b2PhysAABB aabb;
    // Starting with an inverted box lets the first vertex set both corners.
    aabb.minVertex.Set(FLT_MAX_B2, FLT_MAX_B2);
    aabb.maxVertex.Set(-FLT_MAX_B2, -FLT_MAX_B2);
    for (int32 i = 0; i < vertexCount; ++i)
    {
        b2PhysVec2 v = position + b2Mul(R, vertices[i]);
        aabb.minVertex = b2Min(aabb.minVertex, v);
        aabb.maxVertex = b2Max(aabb.maxVertex, v);
    }
    return aabb;
}

bool b2PhysPolyRecord::RayTest(const b2PhysVec2& start, const b2PhysVec2& r, float maxLambda, float* lambda,
                               b2PhysVec2* normal) const
{
    // Clip the ray's interval against every edge's half-plane.
    b2PhysVec2 p1 = b2MulT(R, start - position);
    b2PhysVec2 d = b2MulT(R, r);
    float lower = 0.0f;
    float upper = maxLambda;
    int32 index = -1;
    for (int32 i = 0; i < vertexCount; ++i)
    {
        // The numerator is negative when the start lies outside this edge. The tests below
        // multiply by the denominator instead of dividing, so the comparison turns round when it
        // is negative.
        float numerator = b2Dot(normals[i], vertices[i] - p1);
        float denominator = b2Dot(normals[i], d);
        if (denominator == 0.0f)
        {
            if (numerator < 0.0f)
                return false;
        }
        else if (denominator < 0.0f && numerator < lower * denominator)
        {
            // Entering this half-plane.
            lower = numerator / denominator;
            index = i;
        }
        else if (denominator > 0.0f && numerator < upper * denominator)
        {
            // Leaving it.
            upper = numerator / denominator;
        }
        if (upper < lower)
            return false;
    }
    // No edge was entered, so the ray started inside or on the outline, and that is not a hit.
    if (index < 0)
        return false;
    *lambda = lower;
    *normal = b2Mul(R, normals[index]);
    return true;
}

void b2CollideCircles(b2PhysManifold* manifold, const b2PhysCircleRecord& circle1, const b2PhysCircleRecord& circle2)
{
    b2CollideCircleCores(manifold, circle1.center, circle1.radius, circle2.center, circle2.radius);
}

void b2CollidePolyAndCircle(b2PhysManifold* manifold, const b2PhysPolyRecord& poly, const b2PhysCircleRecord& circle)
{
    b2CollidePolyCoreAndCircle(manifold, poly.R, poly.position, poly.vertices, poly.normals, poly.vertexCount,
                               circle.center, circle.radius);
}

float b2Distance(b2PhysVec2* x1, b2PhysVec2* x2, const b2PhysCircleRecord& circle1,
                 const b2PhysCircleRecord& circle2)
{
    b2PhysVec2 d = circle2.center - circle1.center;
    float distSqr = b2Dot(d, d);
    // Centres this close give no usable direction to divide out, so both points fall on the first
    // centre.
    if (distSqr < 1.4210855e-14f)
    {
        *x1 = circle1.center;
        *x2 = circle1.center;
        return 0.0f;
    }
    // With centres (0,0) and (5,0) and radii 1 and 2, the points are (1,0) and (3,0) and the
    // distance is 2.
    float dist = std::sqrt(distSqr);
    b2PhysVec2 u = (1.0f / dist) * d;
    *x1 = circle1.center + circle1.radius * u;
    *x2 = circle2.center - circle2.radius * u;
    return b2Max(0.0f, dist - circle1.radius - circle2.radius);
}

float b2Distance(b2PhysVec2* x1, b2PhysVec2* x2, const b2PhysPolyRecord& poly, const b2PhysCircleRecord& circle)
{
    // Closest point of the core polygon to the centre, in the polygon frame.
    b2PhysVec2 c = b2MulT(poly.R, circle.center - poly.position);
    bool inside = true;
    float bestSqr = FLT_MAX_B2;
    b2PhysVec2 best = c;
    for (int32 i = 0; i < poly.vertexCount; ++i)
    {
        b2PhysVec2 a = poly.coreVertices[i];
        b2PhysVec2 b = poly.coreVertices[i + 1 < poly.vertexCount ? i + 1 : 0];
        b2PhysVec2 e = b - a;
        // Relies on counter-clockwise order: a negative cross product puts the centre to the right
        // of the edge, hence outside.
        if (b2Cross(e, c - a) < 0.0f)
            inside = false;
        // Projects the centre onto the edge and clamps to its ends; the epsilon keeps a
        // zero-length edge from dividing by zero.
        float t = b2Clamp(b2Dot(c - a, e) / b2Max(b2Dot(e, e), FLT_EPSILON_B2), 0.0f, 1.0f);
        b2PhysVec2 q = a + t * e;
        float dSqr = b2Dot(c - q, c - q);
        if (dSqr < bestSqr)
        {
            bestSqr = dSqr;
            best = q;
        }
    }

    if (inside)
    {
        *x1 = circle.center;
        *x2 = circle.center;
        return 0.0f;
    }

    *x1 = poly.position + b2Mul(poly.R, best);
    // Rotation keeps lengths, so the distance found in the polygon frame also holds in world
    // coordinates.
    float dist = std::sqrt(bestSqr);
    b2PhysVec2 u = (1.0f / dist) * (circle.center - *x1);
    *x2 = circle.center - circle.radius * u;
    return b2Max(0.0f, dist - circle.radius);
}

} // namespace physics
} // namespace vorn
