/*
 * Checks contact generation, core distance and the touch test on shapes placed by hand, with no
 * world step in between. The fixture builds a new world before a test, and its helpers return raw
 * shape pointers from bodies in that world, so a shape is usable only while the world lives. The
 * collide calls write into the caller's manifold, which some tests reuse to show that a call
 * replaces the old point count. The later tests turn to distances, measured between shapes shrunk
 * by b2ToiSlop and not between their full outlines.
 */
#include <gtest/gtest.h>

#include "physics_test_helpers.h"
#include "vorn/physics/box2d/Source/Collision/b2Collision.h"

using namespace physics_test;

namespace {

class CollisionTest : public ::testing::Test
{
protected:
    void SetUp() override { world = MakeWorld(); }

    // Static shapes: no contacts get in the way of direct calls.
    b2CircleShape* StaticCircle(float x, float y, float r) { return Circle(AddCircle(world.get(), b2PhysVec2(x, y), r, 0.0f)); }
    // hx and hy are half sizes. The angle turns the shape within its body, whose own rotation
    // stays at its default.
    b2PolyShape* StaticBox(float x, float y, float hx, float hy, float angle = 0.0f)
    {
        b2BoxDef box;
        box.extents.Set(hx, hy);
        box.localRotation = angle;
        b2PhysBodyDef bd;
        bd.position.Set(x, y);
        bd.AddShape(&box);
        return Poly(world->CreateBody(&bd));
    }

    std::unique_ptr<b2PhysWorld> world;
};

} // namespace

TEST_F(CollisionTest, CirclesOverlappingAndConcentric)
{
    b2PhysManifold m;
    // The centres are 1.5 apart and the radii add up to 2, hence -0.5. The point lies on the
    // second circle's edge, 1.5 - 1 = 0.5, not midway through the overlap.
    b2CollideCircles(&m, StaticCircle(0.0f, 0.0f, 1.0f), StaticCircle(1.5f, 0.0f, 1.0f));
    ASSERT_EQ(1, m.pointCount);
    EXPECT_NEAR(0.5f, m.points[0].position.x, 1e-6f);
    EXPECT_NEAR(0.0f, m.points[0].position.y, 1e-6f);
    EXPECT_EQ(b2PhysVec2(1.0f, 0.0f), m.normal);
    EXPECT_NEAR(-0.5f, m.points[0].separation, 1e-6f);
    EXPECT_EQ(0u, m.points[0].id.key);

    // Coinciding centres give no direction to normalize, so a fixed normal is expected, and the
    // separation is minus the sum of the radii.
    b2CollideCircles(&m, StaticCircle(5.0f, 5.0f, 1.0f), StaticCircle(5.0f, 5.0f, 1.0f));
    ASSERT_EQ(1, m.pointCount);
    EXPECT_EQ(b2PhysVec2(0.0f, 1.0f), m.normal);
    EXPECT_FLOAT_EQ(-2.0f, m.points[0].separation);

    b2CollideCircles(&m, StaticCircle(10.0f, 0.0f, 1.0f), StaticCircle(12.01f, 0.0f, 1.0f));
    EXPECT_EQ(0, m.pointCount);
}

TEST_F(CollisionTest, CircleAgainstBoxFaceInsideAndCorner)
{
    b2PolyShape* box = StaticBox(0.0f, 0.0f, 1.0f, 1.0f);
    b2PhysManifold m;

    // Beyond the right face.
    b2CollidePolyAndCircle(&m, box, StaticCircle(1.4f, 0.2f, 0.5f));
    ASSERT_EQ(1, m.pointCount);
    EXPECT_NEAR(1.0f, m.normal.x, 1e-6f);
    // 1.4 - 1.0 - 0.5. The centre's height of 0.2 lies within the face, so no vertex takes part.
    EXPECT_NEAR(-0.1f, m.points[0].separation, 1e-6f);
    EXPECT_EQ(b2_nullFeature, m.points[0].id.features.incidentVertex);

    // Centre inside, nearest to the top face (y = 1, vertices 0 and 1).
    b2CollidePolyAndCircle(&m, box, StaticCircle(0.1f, 0.8f, 0.5f));
    ASSERT_EQ(1, m.pointCount);
    EXPECT_NEAR(1.0f, m.normal.y, 1e-6f);
    EXPECT_NEAR(-0.2f - 0.5f, m.points[0].separation, 1e-6f);
    EXPECT_EQ(b2_nullFeature, m.points[0].id.features.referenceFace);

    // Beyond the corner (1, 1), which is vertex 0.
    b2CollidePolyAndCircle(&m, box, StaticCircle(1.3f, 1.4f, 0.6f));
    // The centre is (0.3, 0.4) from the corner, so 0.5 away: the normal is (0.6, 0.8) and the
    // separation 0.5 - 0.6.
    ASSERT_EQ(1, m.pointCount);
    EXPECT_EQ(0, m.points[0].id.features.incidentVertex);
    EXPECT_NEAR(0.6f, m.normal.x, 1e-5f);
    EXPECT_NEAR(0.8f, m.normal.y, 1e-5f);
    EXPECT_NEAR(-0.1f, m.points[0].separation, 1e-5f);

    // Radius 0.49 exceeds the distances to both faces, 0.3 and 0.4, but not the 0.5 to the corner,
    // so testing faces alone would report a contact.
    b2CollidePolyAndCircle(&m, box, StaticCircle(1.3f, 1.4f, 0.49f));
    EXPECT_EQ(0, m.pointCount);
}

TEST_F(CollisionTest, StackedBoxesGiveTwoPointsWithStableIds)
{
    // The lower box's top is at y = -0.5 and the upper box's bottom at -0.49, so they overlap by
    // 0.01.
    b2PolyShape* lower = StaticBox(0.0f, 0.0f, 2.0f, 0.5f);
    b2PolyShape* upper = StaticBox(0.0f, -0.99f, 1.0f, 0.5f);
    b2PhysManifold m;
    b2CollidePolys(&m, lower, upper);
    ASSERT_EQ(2, m.pointCount);
    // The normal points from the first shape to the second, here up (-y).
    EXPECT_NEAR(-1.0f, m.normal.y, 1e-5f);
    EXPECT_NEAR(-0.01f, m.points[0].separation, 1e-5f);
    EXPECT_NEAR(-0.01f, m.points[1].separation, 1e-5f);
    uint32 key0 = m.points[0].id.key, key1 = m.points[1].id.key;

    // A small slide keeps the same features.
    upper->QuickSync(b2PhysVec2(0.05f, -0.98f), b2PhysMat22(0.0f));
    b2CollidePolys(&m, lower, upper);
    ASSERT_EQ(2, m.pointCount);
    // Box2D matches points by key to carry impulses into the next step, so keys must survive small
    // motion.
    EXPECT_EQ(key0, m.points[0].id.key);
    EXPECT_EQ(key1, m.points[1].id.key);

    // In the other order the normal still points from the first shape.
    b2PhysManifold swapped;
    b2CollidePolys(&swapped, upper, lower);
    ASSERT_EQ(2, swapped.pointCount);
    EXPECT_NEAR(1.0f, swapped.normal.y, 1e-5f);
}

TEST_F(CollisionTest, EqualBoxesFaceToFaceKeepTheFirstAsReference)
{
    // They overlap by 0.1 along x, equally deep seen from either box's face. The tie has to go to
    // the first shape, or the reference could alternate and change the keys.
    b2PolyShape* a = StaticBox(0.0f, 0.0f, 1.0f, 1.0f);
    b2PolyShape* b = StaticBox(1.9f, 0.0f, 1.0f, 1.0f);
    b2PhysManifold m;
    b2CollidePolys(&m, a, b);
    ASSERT_EQ(2, m.pointCount);
    EXPECT_EQ(0, m.points[0].id.features.flip);
    EXPECT_EQ(0, m.points[1].id.features.flip);
    EXPECT_NEAR(1.0f, m.normal.x, 1e-6f);

    // Rotated slightly, B's face becomes clearly better and is taken.
    b2PolyShape* c = StaticBox(5.0f, 0.0f, 1.0f, 1.0f, 0.3f);
    b2PolyShape* d = StaticBox(6.9f, 0.0f, 1.0f, 1.0f);
    // Measured from d's left face at 5.9, c's corner at about 6.25 is 0.35 deep; measured from c's
    // turned face the depth is about 0.44. The shallower face becomes the reference, so flip is 1,
    // yet the normal still runs from c to d.
    b2CollidePolys(&m, c, d);
    ASSERT_GE(m.pointCount, 1);
    EXPECT_EQ(1, m.points[0].id.features.flip);
    EXPECT_NEAR(1.0f, m.normal.x, 1e-5f);
}

TEST_F(CollisionTest, SeparatedBoxesHaveNoPoints)
{
    b2PhysManifold m;
    b2CollidePolys(&m, StaticBox(0.0f, 0.0f, 1.0f, 1.0f), StaticBox(2.01f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(0, m.pointCount);
}

TEST_F(CollisionTest, DistanceBetweenCores)
{
    struct Case
    {
        const char* name;
        b2Shape* a;
        b2Shape* b;
        float distance;
        float tolerance; // the search stops within 1 % of the distance
    };
    // Shrinking by 0.04 on both sides adds 0.08 to the real gap: the circles give 3 - 2 * 0.96 =
    // 1.08, and so do the pairs with a box. Overlapping cores give exactly zero, not a negative
    // depth.
    const Case cases[] = {
        {"circles 3 apart", StaticCircle(0.0f, 10.0f, 1.0f), StaticCircle(3.0f, 10.0f, 1.0f), 3.0f - 2.0f * 0.96f, 1e-3f},
        {"boxes 1 apart", StaticBox(0.0f, 20.0f, 1.0f, 1.0f), StaticBox(3.0f, 20.0f, 1.0f, 1.0f), 1.0f + 2.0f * b2ToiSlop, 1e-3f},
        {"box and circle", StaticBox(0.0f, 30.0f, 1.0f, 1.0f), StaticCircle(0.0f, 33.0f, 1.0f), 1.0f + 2.0f * b2ToiSlop, 0.011f},
        {"overlapping", StaticBox(0.0f, 40.0f, 1.0f, 1.0f), StaticBox(1.0f, 40.5f, 1.0f, 1.0f), 0.0f, 1e-5f},
    };
    for (const Case& c : cases)
    {
        b2PhysVec2 x1, x2;
        float d = b2Distance(&x1, &x2, c.a, c.b);
        EXPECT_NEAR(c.distance, d, c.tolerance) << c.name;
        // The closest points are compared only for separated cores; at zero distance the test asks
        // nothing of them.
        if (d > 0.0f)
        {
            EXPECT_NEAR(d, (x2 - x1).Length(), 1e-3f) << c.name;
        }
    }
}

TEST_F(CollisionTest, BodiesTouchOnlyBeyondTheCoreMargins)
{
    struct Case
    {
        float gap; // negative: overlap
        bool touch;
    };
    // Two margins of 0.04 must be used up first: an overlap of 0.07 leaves the cores 0.01 apart,
    // while 0.09 makes them overlap by 0.01.
    const Case cases[] = {{0.0f, false}, {-0.07f, false}, {-0.09f, true}, {-0.5f, true}};
    float y = -60.0f;
    for (const Case& c : cases)
    {
        b2PhysBody* a = AddBox(world.get(), b2PhysVec2(0.0f, y), b2PhysVec2(1.0f, 1.0f), 0.0f);
        b2PhysBody* b = AddBox(world.get(), b2PhysVec2(2.0f + c.gap, y), b2PhysVec2(1.0f, 1.0f), 0.0f);
        EXPECT_EQ(c.touch, b2TestBodiesTouch(a, b)) << c.gap;
        y += 10.0f;
    }
}
