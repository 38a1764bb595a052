/*
 * Checks what CreateBody makes of a body definition, how bodies and shapes are listed, and what
 * placing, freezing or sleeping does to a body. The tests fill in definitions, hand them to a
 * world and read the body's fields directly. The world owns the bodies, so the tests keep bare
 * pointers and delete none.
 */
#include <gtest/gtest.h>

#include "physics_test_helpers.h"

using namespace physics_test;

TEST(Body, MassCentreAndInertiaFromAnOffsetBox)
{
    auto world = MakeWorld();
    b2BoxDef box;
    box.density = 1.0f;
    box.localPosition.Set(2.0f, 0.0f);
    b2PhysBodyDef bd;
    bd.AddShape(&box);
    b2PhysBody* body = world->CreateBody(&bd);

    EXPECT_FLOAT_EQ(4.0f, body->m_mass);
    EXPECT_FLOAT_EQ(0.25f, body->m_invMass);
    EXPECT_EQ(b2PhysVec2(2.0f, 0.0f), body->m_center);
    // m_position is the centre of mass, not the origin: the origin stays at the default 0,0 and
    // the box sits 2 to the right.
    EXPECT_EQ(b2PhysVec2(2.0f, 0.0f), body->m_position);
    // About its centre, a 2 by 2 box of mass 4 has 4 * (2*2 + 2*2) / 12 = 8/3. Taken about the
    // origin it would gain 4 * 2*2 = 16.
    EXPECT_NEAR(8.0f / 3.0f, body->m_I, 1e-5f);
    EXPECT_FALSE(body->IsStatic());
    // The shape sits on the centre of mass.
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), body->GetShapeList()->m_localPosition);

    bd.preventRotation = true;
    b2PhysBody* fixed = world->CreateBody(&bd);
    EXPECT_EQ(0.0f, fixed->m_I);
    EXPECT_EQ(0.0f, fixed->m_invI);
}

TEST(Body, MasslessBodyIsStaticAndStill)
{
    auto world = MakeWorld();
    // No density is set, and the default gives no mass. The inverse mass must then be 0, and the
    // velocities asked for below are dropped.
    b2BoxDef box;
    b2PhysBodyDef bd;
    bd.AddShape(&box);
    bd.linearVelocity.Set(3.0f, 4.0f);
    bd.angularVelocity = 2.0f;
    b2PhysBody* body = world->CreateBody(&bd);
    EXPECT_TRUE(body->IsStatic());
    EXPECT_EQ(0.0f, body->m_invMass);
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), body->m_linearVelocity);
    EXPECT_EQ(0.0f, body->m_angularVelocity);
}

TEST(Body, DampingBecomesAPerStepFactor)
{
    struct Case
    {
        float damping;
        float factor;
    };
    // The factor is 1 - damping kept within 0 and 1: 0.1 gives 0.9, 1.5 would give -0.5 and
    // becomes 0, and -0.5 would give 1.5 and becomes 1, so damping neither reverses a body nor
    // speeds it up.
    const Case cases[] = {{0.0f, 1.0f}, {0.1f, 0.9f}, {1.5f, 0.0f}, {-0.5f, 1.0f}};
    for (const Case& c : cases)
    {
        // Zero gravity leaves damping as the only thing that changes the velocity.
        auto world = std::unique_ptr<b2PhysWorld>(new b2PhysWorld(WorldBox(), b2PhysVec2(0.0f, 0.0f), true));
        b2CircleDef circle;
        circle.density = 1.0f;
        b2PhysBodyDef bd;
        bd.AddShape(&circle);
        bd.linearDamping = c.damping;
        bd.angularDamping = c.damping;
        bd.linearVelocity.Set(2.0f, 0.0f);
        bd.angularVelocity = 1.0f;
        b2PhysBody* body = world->CreateBody(&bd);
        EXPECT_FLOAT_EQ(c.factor, body->m_linearDamping) << c.damping;
        EXPECT_FLOAT_EQ(c.factor, body->m_angularDamping) << c.damping;

        // One step scales the velocities once, whatever dt is.
        world->Step(0.5f, 10);
        EXPECT_NEAR(2.0f * c.factor, body->m_linearVelocity.x, 1e-6f) << c.damping;
        EXPECT_NEAR(1.0f * c.factor, body->m_angularVelocity, 1e-6f) << c.damping;
    }
}

TEST(Body, ShapeListRunsOppositeToDefinitionOrder)
{
    auto world = MakeWorld();
    b2CircleDef a, b, c;
    a.userData = &a;
    b.userData = &b;
    c.userData = &c;
    a.localPosition.Set(-1.0f, 0.0f);
    c.localPosition.Set(1.0f, 0.0f);
    b2PhysBodyDef bd;
    bd.AddShape(&a);
    bd.AddShape(&b);
    bd.AddShape(&c);
    b2PhysBody* body = world->CreateBody(&bd);
    b2Shape* s = body->GetShapeList();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(&c, s->GetUserData());
    EXPECT_EQ(&b, s->GetNext()->GetUserData());
    EXPECT_EQ(&a, s->GetNext()->GetNext()->GetUserData());
    EXPECT_EQ(nullptr, s->GetNext()->GetNext()->GetNext());
    EXPECT_EQ(3, body->m_shapeCount);
}

TEST(Body, BodyListRunsNewestFirst)
{
    auto world = MakeWorld();
    b2PhysBody* first = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 1.0f, 1.0f);
    b2PhysBody* second = AddCircle(world.get(), b2PhysVec2(5.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_EQ(second, world->GetBodyList());
    EXPECT_EQ(first, second->GetNext());
    // The world's own ground body was there first, so it ends the list and makes the count 3.
    EXPECT_EQ(world->GetGroundBody(), first->GetNext());
    EXPECT_EQ(3, world->GetBodyCount());
}

TEST(Body, PlacementMovesShapesAndSkipsFrozenBodies)
{
    auto world = MakeWorld(true, 10.0f);
    b2BoxDef box;
    box.density = 1.0f;
    box.localPosition.Set(1.0f, 0.0f);
    b2PhysBodyDef bd;
    bd.AddShape(&box);
    b2PhysBody* body = world->CreateBody(&bd);

    // A quarter turn takes the box's offset 1,0 to 0,1, so the centre lands at 2,3 + 0,1 = 2,4.
    // The shape sits on the centre and goes there too.
    body->SetOriginPosition(b2PhysVec2(2.0f, 3.0f), 0.5f * b2_pi);
    EXPECT_NEAR(2.0f, body->m_position.x, 1e-5f);
    EXPECT_NEAR(4.0f, body->m_position.y, 1e-5f);
    EXPECT_NEAR(2.0f, body->GetShapeList()->m_position.x, 1e-5f);
    EXPECT_NEAR(4.0f, body->GetShapeList()->m_position.y, 1e-5f);

    body->SetCenterPosition(b2PhysVec2(20.0f, 0.0f), 0.0f);
    EXPECT_TRUE(body->IsFrozen());
    EXPECT_EQ(b2_nullProxy, body->GetShapeList()->m_proxyId);
    // Taken after the freeze, as the place the body has to keep: even a move back into the world
    // must not change it.
    b2PhysVec2 frozenAt = body->m_position;
    body->SetCenterPosition(b2PhysVec2(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(frozenAt, body->m_position);
}

TEST(Body, BuiltOutsideTheWorldIsFrozenAndNeverCollides)
{
    auto world = MakeWorld(true, 10.0f);
    b2CircleDef inside, outside;
    inside.density = outside.density = 1.0f;
    // One shape at x = 30 is enough: the body freezes as a whole, and the inside shape has no
    // proxy either.
    outside.localPosition.Set(30.0f, 0.0f);
    b2PhysBodyDef bd;
    bd.AddShape(&outside);
    bd.AddShape(&inside);
    b2PhysBody* body = world->CreateBody(&bd);
    EXPECT_TRUE(body->IsFrozen());
    for (b2Shape* s = body->GetShapeList(); s; s = s->GetNext())
        EXPECT_EQ(b2_nullProxy, s->m_proxyId);
    EXPECT_EQ(0, world->GetBroadPhase()->GetProxyCount());
}

TEST(Body, MalformedShapeDefinitionsAreLeftOutOrRefuseTheBody)
{
    auto world = MakeWorld();
    b2PolyDef bad;
    bad.density = 1.0f;
    bad.vertexCount = 3;
    bad.vertices[0].Set(0.0f, 0.0f);
    bad.vertices[1].Set(0.0f, 1.0f);
    bad.vertices[2].Set(1.0f, 0.0f); // clockwise
    b2CircleDef good;
    good.density = 1.0f;

    b2PhysBodyDef onlyBad;
    onlyBad.AddShape(&bad);
    EXPECT_EQ(nullptr, world->CreateBody(&onlyBad));

    b2PhysBodyDef mixed;
    mixed.AddShape(&bad);
    mixed.AddShape(&good);
    b2PhysBody* body = world->CreateBody(&mixed);
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(1, body->m_shapeCount);
    // Pi is the mass of the unit circle alone. The triangle's signed area is -0.5, so counting it
    // would have lowered the mass.
    EXPECT_NEAR(b2_pi, body->m_mass, 1e-5f);
    EXPECT_TRUE(body->m_position.IsValid());

    b2PhysBodyDef nanPosition;
    nanPosition.AddShape(&good);
    nanPosition.position.Set(std::nanf(""), 0.0f);
    EXPECT_EQ(nullptr, world->CreateBody(&nanPosition));
}

TEST(Body, SleepingDefinitionStartsAsleepAndStill)
{
    auto world = MakeWorld();
    b2CircleDef circle;
    circle.density = 1.0f;
    b2PhysBodyDef bd;
    bd.AddShape(&circle);
    bd.isSleeping = true;
    bd.linearVelocity.Set(1.0f, 0.0f);
    b2PhysBody* body = world->CreateBody(&bd);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), body->m_linearVelocity);
    // The step must neither wake the body nor move it, hence the exact comparison of the position.
    world->Step(1.0f / 60.0f, 10);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), body->m_position);
}
