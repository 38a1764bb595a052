/*
 * Checks the ray, collision and distance functions on plain polygon and circle records, with no
 * world or bodies involved. Ray cases run from tables whose row name is printed on failure. The
 * polygon tests rely on two outlines: the full one, used for boxes, point tests, rays and
 * collision, and a core pulled in by b2ToiSlop, used for radii, support points and distance.
 */
#include <gtest/gtest.h>

#include "vorn/physics/box2d/Source/Collision/b2Queries.h"

using namespace vorn::physics;

TEST(RayQueries, AgainstASegment)
{
    struct Case
    {
        const char* name;
        b2PhysVec2 start, r;
        // Lambda counts multiples of r, so the hit point is start + lambda * r: (1, -3) + 3 * (0,
        // 1) = (1, 0). The same ray with a limit of 2 stops short and misses.
        float maxLambda;
        bool hit;
        float lambda;
    };
    // Segment from (0, 0) to (2, 0); its normal Cross(p2 - p1, 1) is (0, -2),
    // so rays coming from negative y hit it.
    const Case cases[] = {
        {"straight on", {1.0f, -3.0f}, {0.0f, 1.0f}, 10.0f, true, 3.0f},
        {"too short", {1.0f, -3.0f}, {0.0f, 1.0f}, 2.0f, false, 0.0f},
        {"from behind", {1.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, false, 0.0f},
        {"beside it", {3.0f, -3.0f}, {0.0f, 1.0f}, 10.0f, false, 0.0f},
        {"parallel", {-1.0f, -1.0f}, {1.0f, 0.0f}, 10.0f, false, 0.0f},
        {"slanted", {0.0f, -1.0f}, {1.0f, 1.0f}, 10.0f, true, 1.0f},
    };
    for (const Case& c : cases)
    {
        float lambda = -1.0f;
        b2PhysVec2 normal;
        bool hit = b2RayTestSegment(b2PhysVec2(0.0f, 0.0f), b2PhysVec2(2.0f, 0.0f), c.start, c.r, c.maxLambda, &lambda,
                                    &normal);
        EXPECT_EQ(c.hit, hit) << c.name;
        // Lambda and normal are compared only when a hit was both expected and reported, so a
        // wrong miss shows up as one failure and not as three.
        if (c.hit && hit)
        {
            EXPECT_NEAR(c.lambda, lambda, 1e-5f) << c.name;
            EXPECT_NEAR(-1.0f, normal.y, 1e-6f) << c.name;
        }
    }
}

TEST(RayQueries, AgainstACircle)
{
    struct Case
    {
        const char* name;
        b2PhysVec2 start, r;
        bool hit;
        float lambda;
    };
    // The circle has radius 1 and sits at the origin. The head-on ray goes from x = -5 to the rim
    // at x = -1, so lambda is 4. A start inside the circle counts as a miss, and so does a ray of
    // zero length.
    const Case cases[] = {
        {"head on", {-5.0f, 0.0f}, {1.0f, 0.0f}, true, 4.0f},
        {"from inside", {0.5f, 0.0f}, {1.0f, 0.0f}, false, 0.0f},
        {"missing", {-5.0f, 2.0f}, {1.0f, 0.0f}, false, 0.0f},
        {"pointing away", {-5.0f, 0.0f}, {-1.0f, 0.0f}, false, 0.0f},
        {"zero direction", {-5.0f, 0.0f}, {0.0f, 0.0f}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        float lambda = -1.0f;
        b2PhysVec2 normal;
        bool hit = b2RayTestCircle(b2PhysVec2(0.0f, 0.0f), 1.0f, c.start, c.r, 10.0f, &lambda, &normal);
        EXPECT_EQ(c.hit, hit) << c.name;
        if (c.hit && hit)
        {
            EXPECT_NEAR(c.lambda, lambda, 1e-5f) << c.name;
            EXPECT_NEAR(-1.0f, normal.x, 1e-5f) << c.name;
        }
    }
}

TEST(PolyRecord, BuiltLikeAPolygonShape)
{
    const b2PhysVec2 square[] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}};
    b2PhysPolyRecord poly;
    poly.Set(b2PhysVec2(10.0f, 0.0f), 0.0f, square, 4);
    // The centroid stays in the coordinates of the given corners, while the position is the
    // centroid moved by the offset: (10, 0) + (1, 1) = (11, 1).
    EXPECT_EQ(b2PhysVec2(1.0f, 1.0f), poly.centroid);
    EXPECT_EQ(b2PhysVec2(11.0f, 1.0f), poly.position);
    EXPECT_NEAR(1.0f - b2ToiSlop, poly.minRadius, 1e-6f);
    EXPECT_NEAR(std::sqrt(2.0f) * (1.0f - b2ToiSlop), poly.maxRadius, 1e-5f);

    b2PhysAABB box = poly.ComputeAABB();
    EXPECT_EQ(b2PhysVec2(10.0f, 0.0f), box.minVertex);
    EXPECT_EQ(b2PhysVec2(12.0f, 2.0f), box.maxVertex);

    // A point exactly on the edge counts as inside.
    EXPECT_TRUE(poly.TestPoint(b2PhysVec2(12.0f, 1.0f)));
    EXPECT_FALSE(poly.TestPoint(b2PhysVec2(12.001f, 1.0f)));

    // The corner furthest along (1, 1) is (12, 2), and its core vertex lies b2ToiSlop further in
    // on both axes.
    b2PhysVec2 s = poly.Support(b2PhysVec2(1.0f, 1.0f));
    EXPECT_NEAR(12.0f - b2ToiSlop, s.x, 1e-5f);
    EXPECT_NEAR(2.0f - b2ToiSlop, s.y, 1e-5f);

    float lambda;
    b2PhysVec2 normal;
    // From x = 5 to the left side at x = 10 gives lambda 5. Below, a ray at y = 3 passes beyond
    // the side at y = 2, and a limit of 4 ends before the square.
    ASSERT_TRUE(poly.RayTest(b2PhysVec2(5.0f, 1.0f), b2PhysVec2(1.0f, 0.0f), 100.0f, &lambda, &normal));
    EXPECT_NEAR(5.0f, lambda, 1e-5f);
    EXPECT_NEAR(-1.0f, normal.x, 1e-6f);
    EXPECT_FALSE(poly.RayTest(b2PhysVec2(5.0f, 3.0f), b2PhysVec2(1.0f, 0.0f), 100.0f, &lambda, &normal));
    EXPECT_FALSE(poly.RayTest(b2PhysVec2(5.0f, 1.0f), b2PhysVec2(1.0f, 0.0f), 4.0f, &lambda, &normal));
}

TEST(PolyRecord, CollisionAndDistanceWithCircleRecords)
{
    const b2PhysVec2 square[] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    b2PhysPolyRecord poly;
    poly.Set(b2PhysVec2(0.0f, 0.0f), 0.0f, square, 4);

    b2PhysManifold m;
    b2CollidePolyAndCircle(&m, poly, b2PhysCircleRecord{{1.4f, 0.0f}, 0.5f});
    ASSERT_EQ(1, m.pointCount);
    // Centre distance less half width less radius: 1.4 - 1 - 0.5 = -0.1, where negative means
    // overlap. The normal points from the polygon towards the circle.
    EXPECT_NEAR(-0.1f, m.points[0].separation, 1e-5f);
    EXPECT_NEAR(1.0f, m.normal.x, 1e-6f);

    b2PhysVec2 x1, x2;
    struct Case
    {
        b2PhysVec2 center;
        float radius;
        float distance;
    };
    // Distance is taken from the polygon's core but the circle's full radius, so the first row
    // gives 1.5 + b2ToiSlop. Overlap gives 0, not a negative distance, also when the centre lies
    // inside the polygon.
    const Case cases[] = {
        {{3.0f, 0.0f}, 0.5f, 3.0f - (1.0f - b2ToiSlop) - 0.5f},
        {{1.2f, 0.0f}, 0.5f, 0.0f},
        {{0.0f, 0.0f}, 0.1f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.distance, b2Distance(&x1, &x2, poly, b2PhysCircleRecord{c.center, c.radius}), 1e-5f);

    b2CollideCircles(&m, b2PhysCircleRecord{{0.0f, 0.0f}, 1.0f}, b2PhysCircleRecord{{1.5f, 0.0f}, 1.0f});
    ASSERT_EQ(1, m.pointCount);
    EXPECT_NEAR(-0.5f, m.points[0].separation, 1e-6f);

    // The gap is 3 - 1 - 1 = 1, and x1 and x2 are the points on the two rims that face each other.
    EXPECT_FLOAT_EQ(1.0f, b2Distance(&x1, &x2, b2PhysCircleRecord{{0.0f, 0.0f}, 1.0f},
                                     b2PhysCircleRecord{{3.0f, 0.0f}, 1.0f}));
    EXPECT_EQ(b2PhysVec2(1.0f, 0.0f), x1);
    EXPECT_EQ(b2PhysVec2(2.0f, 0.0f), x2);
    // Circles with the same centre have no direction between them; the distance is 0 and both
    // points fall on that centre.
    EXPECT_EQ(0.0f, b2Distance(&x1, &x2, b2PhysCircleRecord{{4.0f, 4.0f}, 1.0f},
                               b2PhysCircleRecord{{4.0f, 4.0f}, 2.0f}));
    EXPECT_EQ(b2PhysVec2(4.0f, 4.0f), x1);
    EXPECT_EQ(b2PhysVec2(4.0f, 4.0f), x2);
}
