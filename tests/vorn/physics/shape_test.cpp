/*
 * Follows shapes from definition to finished body. The first two tests need only definitions: mass
 * data for each kind, and which malformed ones are refused with a reason. The others create bodies
 * in a world and inspect the resulting shape: its vertices relative to the body, the core outline
 * set in by b2ToiSlop, the oriented box, and the point and support queries. Poly and Circle from
 * the helper header give access to the concrete shape.
 */
#include <gtest/gtest.h>

#include "physics_test_helpers.h"

using namespace physics_test;

TEST(ShapeMass, OfEachDefinitionKind)
{
    b2BoxDef defaultBox;
    b2BoxDef denseBox;
    denseBox.density = 1.0f;
    b2CircleDef circle;
    circle.density = 1.0f;
    b2PolyDef square; // the unit box as a polygon, off the origin
    square.density = 2.0f;
    square.vertexCount = 4;
    square.vertices[0].Set(1.0f, 1.0f);
    square.vertices[1].Set(3.0f, 1.0f);
    square.vertices[2].Set(3.0f, 3.0f);
    square.vertices[3].Set(1.0f, 3.0f);
    // A bare base definition has a density but no known kind, so its mass data is expected to be
    // all zero.
    b2ShapeDef plain;
    plain.density = 1.0f;

    struct Case
    {
        const char* name;
        const b2ShapeDef* def;
        float mass, cx, cy, I;
    };
    // Inertia is taken about the shape's own centre: 4 * (1 + 1) / 3 = 8/3 for the box and m * r *
    // r / 2 for the circle. The polygon has area 4 and density 2, hence mass 8, and its centre at
    // (2, 2) adds nothing to I. The default box has no mass because its density is 0.
    const Case cases[] = {
        {"default box", &defaultBox, 0.0f, 0.0f, 0.0f, 0.0f},
        {"box of density 1", &denseBox, 4.0f, 0.0f, 0.0f, 8.0f / 3.0f},
        {"unit circle", &circle, 3.1415927f, 0.0f, 0.0f, 1.5707964f},
        {"polygon square", &square, 8.0f, 2.0f, 2.0f, 8.0f * (4.0f + 4.0f) / 12.0f},
        {"plain definition", &plain, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        b2PhysMassData md;
        c.def->ComputeMass(&md);
        EXPECT_NEAR(c.mass, md.mass, 1e-5f) << c.name;
        EXPECT_NEAR(c.cx, md.center.x, 1e-5f) << c.name;
        EXPECT_NEAR(c.cy, md.center.y, 1e-5f) << c.name;
        EXPECT_NEAR(c.I, md.I, 1e-4f) << c.name;
    }
}

TEST(ShapeDefinition, MalformedDefinitionsAreRefused)
{
    // The same three corners as the valid triangle below, in the opposite order: the cross product
    // of the first two edges is negative here and positive there.
    b2PolyDef clockwise;
    clockwise.vertexCount = 3;
    clockwise.vertices[0].Set(0.0f, 0.0f);
    clockwise.vertices[1].Set(0.0f, 1.0f);
    clockwise.vertices[2].Set(1.0f, 0.0f);
    b2PolyDef collinear;
    collinear.vertexCount = 3;
    collinear.vertices[0].Set(0.0f, 0.0f);
    collinear.vertices[1].Set(1.0f, 0.0f);
    collinear.vertices[2].Set(2.0f, 0.0f);
    b2PolyDef twoCorners;
    twoCorners.vertexCount = 2;
    twoCorners.vertices[0].Set(0.0f, 0.0f);
    twoCorners.vertices[1].Set(1.0f, 0.0f);
    b2PolyDef nanCorner;
    nanCorner.vertexCount = 3;
    nanCorner.vertices[0].Set(0.0f, 0.0f);
    nanCorner.vertices[1].Set(1.0f, 0.0f);
    // Most comparisons with NaN are false, so a check that only rejects values below a limit would
    // let this corner through.
    nanCorner.vertices[2].Set(std::nanf(""), 1.0f);
    b2PolyDef reflex;
    reflex.vertexCount = 4;
    reflex.vertices[0].Set(0.0f, 0.0f);
    reflex.vertices[1].Set(2.0f, 0.0f);
    // The outline turns the wrong way at this corner: the cross product of the edges meeting here
    // is -1.8. The total area is still positive (1.1), so a test of the area's sign alone would
    // not catch it.
    reflex.vertices[2].Set(1.0f, 0.2f);
    reflex.vertices[3].Set(1.0f, 2.0f);
    b2PolyDef triangle;
    triangle.vertexCount = 3;
    triangle.vertices[0].Set(0.0f, 0.0f);
    triangle.vertices[1].Set(1.0f, 0.0f);
    triangle.vertices[2].Set(0.0f, 1.0f);
    b2CircleDef noRadius;
    noRadius.radius = 0.0f;
    b2CircleDef circle;
    b2BoxDef flatBox;
    flatBox.extents.Set(1.0f, 0.0f);
    b2BoxDef infiniteBox;
    infiniteBox.extents.Set(INFINITY, 1.0f);
    b2BoxDef negativeDensity;
    negativeDensity.density = -1.0f;
    b2BoxDef box;
    b2ShapeDef plain;

    struct Case
    {
        const char* name;
        const b2ShapeDef* def;
        bool valid;
    };
    const Case cases[] = {
        {"clockwise", &clockwise, false},   {"collinear", &collinear, false},
        {"two corners", &twoCorners, false}, {"nan corner", &nanCorner, false},
        {"reflex", &reflex, false},          {"triangle", &triangle, true},
        {"zero radius", &noRadius, false},   {"circle", &circle, true},
        {"flat box", &flatBox, false},       {"infinite box", &infiniteBox, false},
        {"negative density", &negativeDensity, false}, {"box", &box, true},
        {"unknown type", &plain, false},
    };
    for (const Case& c : cases)
    {
        // Reset for each case, so that a reason left by an earlier refusal cannot satisfy the
        // check below.
        const char* reason = nullptr;
        EXPECT_EQ(c.valid, b2IsShapeDefValid(c.def, &reason)) << c.name;
        if (!c.valid)
        {
            EXPECT_NE(nullptr, reason) << c.name;
        }
    }
}

TEST(PolyShape, DefaultBoxVertices)
{
    auto world = MakeWorld();
    b2PhysBody* body = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(1.0f, 1.0f), 1.0f);
    b2PolyShape* poly = Poly(body);
    ASSERT_EQ(4, poly->m_vertexCount);
    // Vertex order matters as well as position: it starts at (1, 1) and runs counterclockwise with
    // y taken as up.
    const b2PhysVec2 expected[] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], poly->m_vertices[i]) << i;
    EXPECT_NEAR(1.0f - b2ToiSlop, poly->m_minRadius, 1e-6f);
}

TEST(PolyShape, TriangleIsCentredAndHasItsCoreInside)
{
    auto world = MakeWorld();
    b2PolyDef triangle;
    triangle.density = 1.0f;
    triangle.vertexCount = 3;
    triangle.vertices[0].Set(0.0f, 0.0f);
    triangle.vertices[1].Set(1.0f, 0.0f);
    triangle.vertices[2].Set(0.0f, 1.0f);
    b2PhysBodyDef bd;
    bd.AddShape(&triangle);
    b2PhysBody* body = world->CreateBody(&bd);
    b2PolyShape* poly = Poly(body);

    // The definition leaves the position at its default, yet the body ends up at the triangle's
    // centroid, (0 + 1 + 0) / 3 on each axis. The vertices are then stored relative to that point,
    // so corner (0, 0) becomes (-1/3, -1/3).
    EXPECT_NEAR(1.0f / 3.0f, body->m_position.x, 1e-6f);
    EXPECT_NEAR(1.0f / 3.0f, body->m_position.y, 1e-6f);
    const b2PhysVec2 expected[] = {{-1.0f / 3.0f, -1.0f / 3.0f}, {2.0f / 3.0f, -1.0f / 3.0f}, {-1.0f / 3.0f, 2.0f / 3.0f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(expected[i].x, poly->m_vertices[i].x, 1e-6f);
        EXPECT_NEAR(expected[i].y, poly->m_vertices[i].y, 1e-6f);
        // Each core vertex lies b2ToiSlop inside both edges that meet there.
        for (int e = 0; e < 3; ++e)
        {
            float d = b2Dot(poly->m_normals[e], poly->m_coreVertices[i] - poly->m_vertices[e]);
            EXPECT_LE(d, -b2ToiSlop + 1e-5f) << "vertex " << i << " edge " << e;
        }
        // Normal i belongs to the edge from vertex i to the next one, so the edges meeting at
        // vertex i are i and the one before it; for vertex 0 that is edge 2. On these two the
        // inset is exactly b2ToiSlop, while the third edge is further away.
        int prev = (i + 2) % 3;
        EXPECT_NEAR(-b2ToiSlop, b2Dot(poly->m_normals[prev], poly->m_coreVertices[i] - poly->m_vertices[prev]), 1e-5f);
        EXPECT_NEAR(-b2ToiSlop, b2Dot(poly->m_normals[i], poly->m_coreVertices[i] - poly->m_vertices[i]), 1e-5f);
    }
}

TEST(PolyShape, RotatedBoxWidensItsOrientedBox)
{
    struct Case
    {
        float angle;
        float extent;
    };
    // The oriented box stays aligned with the body's axes, so a square of half size 1 turned by an
    // angle needs a half size of |cos| + |sin|: 1 at a quarter turn, and sqrt(2) at an eighth.
    const Case cases[] = {{0.0f, 1.0f}, {0.5f * b2_pi, 1.0f}, {0.25f * b2_pi, std::sqrt(2.0f)}};
    for (const Case& c : cases)
    {
        auto world = MakeWorld();
        b2BoxDef box;
        box.localRotation = c.angle;
        b2PhysBodyDef bd;
        bd.AddShape(&box);
        b2PolyShape* poly = Poly(world->CreateBody(&bd));
        EXPECT_NEAR(c.extent, poly->m_localOBB.extents.x, 1e-5f) << c.angle;
        EXPECT_NEAR(c.extent, poly->m_localOBB.extents.y, 1e-5f) << c.angle;
    }
}

TEST(ShapeQueries, TestPointAndSupport)
{
    auto world = MakeWorld();
    b2PhysBody* box = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(1.0f, 1.0f), 1.0f);
    // Points on the boundary count as inside, for the box here and for the circle below.
    EXPECT_TRUE(Poly(box)->TestPoint(b2PhysVec2(1.0f, 0.5f)));
    EXPECT_FALSE(Poly(box)->TestPoint(b2PhysVec2(1.001f, 0.5f)));
    EXPECT_TRUE(Poly(box)->TestPoint(b2PhysVec2(0.0f, 0.0f)));

    // Along (1, 0.2) the corner (1, 1) scores 1.2 against 0.8 for (1, -1), so the support point is
    // the core vertex near (1, 1).
    b2PhysVec2 s = Poly(box)->Support(b2PhysVec2(1.0f, 0.2f));
    EXPECT_NEAR(1.0f - b2ToiSlop, s.x, 1e-5f);
    EXPECT_NEAR(1.0f - b2ToiSlop, s.y, 1e-5f);

    b2PhysBody* ball = AddCircle(world.get(), b2PhysVec2(5.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_TRUE(Circle(ball)->TestPoint(b2PhysVec2(6.0f, 0.0f)));
    EXPECT_FALSE(Circle(ball)->TestPoint(b2PhysVec2(6.01f, 0.0f)));
    // The direction has length 2 on purpose: the result must depend on where it points and not on
    // how long it is.
    b2PhysVec2 cs = Circle(ball)->Support(b2PhysVec2(0.0f, 2.0f));
    EXPECT_NEAR(5.0f, cs.x, 1e-6f);
    EXPECT_NEAR(1.0f - b2ToiSlop, cs.y, 1e-6f);

    // A circle smaller than the core margin has its whole core at the centre.
    b2PhysBody* tiny = AddCircle(world.get(), b2PhysVec2(-5.0f, 0.0f), 0.03f, 1.0f);
    // The zero direction is included because it cannot be normalised. The comparison is exact, so
    // a NaN from dividing by its length would fail the test.
    for (b2PhysVec2 d : {b2PhysVec2(1.0f, 0.0f), b2PhysVec2(-3.0f, 4.0f), b2PhysVec2(0.0f, 0.0f)})
    {
        b2PhysVec2 p = Circle(tiny)->Support(d);
        EXPECT_EQ(b2PhysVec2(-5.0f, 0.0f), p);
    }
}
