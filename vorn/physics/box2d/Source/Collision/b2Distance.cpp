/*
 * Measures the distance between two convex shape cores with the GJK algorithm, and uses it to tell
 * whether two bodies touch. The search works on differences between points of shape2 and shape1:
 * the cores overlap when the origin lies among those differences. Each round asks both shapes for
 * support points, adds their difference to a simplex of up to three points, and reduces the
 * simplex to the part nearest the origin. The arrays p1s, p2s and points run in parallel, so any
 * move between slots must be made in all three.
 */
#include "vorn/physics/box2d/Source/Collision/b2Collision.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace vorn {
namespace physics {

namespace {

// Simplex a (older), b (newer) in slots 0 and 1. Returns the new point count.
int32 ProcessTwo(b2PhysVec2* x1, b2PhysVec2* x2, b2PhysVec2* p1s, b2PhysVec2* p2s, b2PhysVec2* points)
{
    // Projects the origin on the line from b to a. With a = (3, 1) and b = (-1, 1), length is 4
    // and lambda 1, which scales to 0.25 and gives the nearest difference (0, 1).
    b2PhysVec2 r = -points[1];
    b2PhysVec2 d = points[0] - points[1];
    float length = d.Normalize();
    float lambda = b2Dot(r, d);
    if (lambda <= 0.0f || length < FLT_EPSILON_B2)
    {
        *x1 = p1s[1];
        *x2 = p2s[1];
        // Only b matters now, so it moves to slot 0, where the next round expects a single point.
        // The length test also keeps the division below away from zero.
        p1s[0] = p1s[1];
        p2s[0] = p2s[1];
        points[0] = points[1];
        return 1;
    }

    lambda /= length;
    *x1 = p1s[1] + lambda * (p1s[0] - p1s[1]);
    *x2 = p2s[1] + lambda * (p2s[0] - p2s[1]);
    return 2;
}

// Simplex a, b, c with c the newest. Returns the new point count; 3 means
// the origin is inside the triangle.
int32 ProcessThree(b2PhysVec2* x1, b2PhysVec2* x2, b2PhysVec2* p1s, b2PhysVec2* p2s, b2PhysVec2* points)
{
    b2PhysVec2 a = points[0];
    b2PhysVec2 b = points[1];
    b2PhysVec2 c = points[2];

    b2PhysVec2 ab = b - a;
    b2PhysVec2 ac = c - a;
    b2PhysVec2 bc = c - b;

    // Projections of the origin on edges a-c and b-c. Each n and d pair adds up to the squared
    // edge length, so n / (n + d) is the fraction from the older point to c.
    float tn = -b2Dot(a, ac), td = b2Dot(c, ac);
    float un = -b2Dot(b, bc), ud = b2Dot(c, bc);

    // Vertex c: Dot(c, c - a) <= 0 and Dot(c, c - b) <= 0.
    if (td <= 0.0f && ud <= 0.0f)
    {
        *x1 = p1s[2];
        *x2 = p2s[2];
        p1s[0] = p1s[2];
        p2s[0] = p2s[2];
        points[0] = points[2];
        return 1;
    }

    // n carries the winding of the triangle, so va and vb have the same meaning for both windings:
    // a value <= 0 puts the origin on or beyond that edge.
    float n = b2Cross(ab, ac);
    float va = n * b2Cross(b, c);
    float vb = n * b2Cross(c, a);

    // Edge b-c.
    if (va <= 0.0f && un >= 0.0f && ud >= 0.0f)
    {
        float lambda = un / (un + ud);
        *x1 = p1s[1] + lambda * (p1s[2] - p1s[1]);
        *x2 = p2s[1] + lambda * (p2s[2] - p2s[1]);
        // c takes the slot of the dropped a. The changed order does no harm, since the next call
        // handles slots 0 and 1 alike.
        p1s[0] = p1s[2];
        p2s[0] = p2s[2];
        points[0] = points[2];
        return 2;
    }

    // Edge a-c.
    if (vb <= 0.0f && tn >= 0.0f && td >= 0.0f)
    {
        float lambda = tn / (tn + td);
        *x1 = p1s[0] + lambda * (p1s[2] - p1s[0]);
        *x2 = p2s[0] + lambda * (p2s[2] - p2s[0]);
        p1s[1] = p1s[2];
        p2s[1] = p2s[2];
        points[1] = points[2];
        return 2;
    }

    return 3;
}

// A support point already in the simplex means that no progress is possible. The tolerance grows
// with the coordinates, as rounding does, and the + 1 keeps it above zero near the origin.
bool InPoints(const b2PhysVec2& w, const b2PhysVec2* points, int32 pointCount)
{
    const float tolerance = 100.0f * FLT_EPSILON_B2;
    for (int32 i = 0; i < pointCount; ++i)
    {
        b2PhysVec2 d = b2Abs(w - points[i]);
        b2PhysVec2 m = b2Max(b2Abs(w), b2Abs(points[i]));
        if (d.x < tolerance * (m.x + 1.0f) && d.y < tolerance * (m.y + 1.0f))
            return true;
    }
    return false;
}

} // namespace

float b2Distance(b2PhysVec2* x1, b2PhysVec2* x2, const b2Shape* shape1, const b2Shape* shape2)
{
    b2PhysVec2 p1s[3], p2s[3];
    b2PhysVec2 points[3];
    int32 pointCount = 0;

    *x1 = shape1->m_position;
    *x2 = shape2->m_position;

    float vSqr = 0.0f;
    for (int32 iter = 0; iter < b2MaxDistanceIterations; ++iter)
    {
        b2PhysVec2 v = *x2 - *x1;
        b2PhysVec2 w1 = shape1->Support(v);
        b2PhysVec2 w2 = shape2->Support(-v);

        vSqr = b2Dot(v, v);
        b2PhysVec2 w = w2 - w1;
        float vw = b2Dot(v, w);
        // With v = (2, 0) and vw = 3.98 the possible gain is 0.02, within 0.04, so the search
        // stops. Coincident shape positions make v zero and end here in the first round.
        if (vSqr - vw <= 0.01f * vSqr || InPoints(w, points, pointCount))
        {
            // In the first round x1 and x2 still hold the shape positions, so the support points
            // replace them.
            if (pointCount == 0)
            {
                *x1 = w1;
                *x2 = w2;
            }
            return std::sqrt(vSqr);
        }

        switch (pointCount)
        {
        case 0:
            p1s[0] = w1;
            p2s[0] = w2;
            points[0] = w;
            *x1 = p1s[0];
            *x2 = p2s[0];
            ++pointCount;
            break;

        case 1:
            p1s[1] = w1;
            p2s[1] = w2;
            points[1] = w;
            pointCount = ProcessTwo(x1, x2, p1s, p2s, points);
            break;

        case 2:
            p1s[2] = w1;
            p2s[2] = w2;
            points[2] = w;
            pointCount = ProcessThree(x1, x2, p1s, p2s, points);
            break;
        }

        // The cores overlap.
        if (pointCount == 3)
            return 0.0f;

        float maxSqr = -FLT_MAX_B2;
        for (int32 i = 0; i < pointCount; ++i)
            maxSqr = b2Max(maxSqr, b2Dot(points[i], points[i]));

        // v is so short against the simplex points that it is mostly rounding error. The switch
        // has already moved x1 and x2, so the length is taken afresh.
        if (vSqr <= 100.0f * FLT_EPSILON_B2 * maxSqr)
        {
            b2PhysVec2 d = *x2 - *x1;
            return d.Length();
        }
    }

    return std::sqrt(vSqr);
}

// Tries each shape of one body against each of the other and stops at the first hit. A body
// without shapes touches nothing.
bool b2TestBodiesTouch(const b2PhysBody* body1, const b2PhysBody* body2)
{
    // Overlapping cores can come out a few ulps above 0 when the search ends
    // on its relative tolerance; that noise grows with the distance from the
    // world origin and must not decide whether bodies touch.
    const float touchTolerance = 1.0e-5f;
    b2PhysVec2 x1, x2;
    for (const b2Shape* s1 = body1->m_shapeList; s1; s1 = s1->m_next)
    {
        for (const b2Shape* s2 = body2->m_shapeList; s2; s2 = s2->m_next)
        {
            if (b2Distance(&x1, &x2, s1, s2) <= touchTolerance)
                return true;
        }
    }
    return false;
}

} // namespace physics
} // namespace vorn
