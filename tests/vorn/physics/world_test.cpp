#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "physics_test_helpers.h"
#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2ContactSolver.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"

using namespace physics_test;

namespace {

const float kDt = 1.0f / 60.0f;

struct RecordingListener : public b2WorldListener
{
    void NotifyJointDestroyed(b2Joint* joint) override { destroyedJoints.push_back(joint); }
    int32 NotifyBoundaryViolated(b2PhysBody* body) override
    {
        violations.push_back(body);
        return answer;
    }

    std::vector<b2Joint*> destroyedJoints;
    std::vector<b2PhysBody*> violations;
    int32 answer = 1;
};

bool Contains(b2PhysWorld* world, b2PhysBody* body)
{
    for (b2PhysBody* b = world->GetBodyList(); b; b = b->GetNext())
        if (b == body)
            return true;
    return false;
}

// Touching contacts between the two bodies that are not about to go.
int TouchingContacts(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b)
{
    int count = 0;
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext())
    {
        if (c->m_flags & b2Contact::e_destroyFlag)
            continue;
        b2PhysBody* b1 = c->GetShape1()->GetBody();
        b2PhysBody* b2 = c->GetShape2()->GetBody();
        if (((b1 == a && b2 == b) || (b1 == b && b2 == a)) && c->GetManifoldCount() > 0)
            ++count;
    }
    return count;
}

b2Joint* RemoveCollision(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b, bool collideConnected = false)
{
    b2PhysJointDef jd;
    jd.type = e_removeCollisionJoint;
    jd.body1 = a;
    jd.body2 = b;
    jd.collideConnected = collideConnected;
    return world->CreateJoint(&jd);
}

class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override { b2SetWorldOverloaded(false); }
    void TearDown() override { b2SetWorldOverloaded(false); }
};

// A ball of radius 0.5 and density 1 at (0, y) on a static floor whose top
// is at y = 0.5.
b2PhysBody* AddBallOnFloor(b2PhysWorld* world, float y, float rotation, bool preventRotation)
{
    AddBox(world, b2PhysVec2(0.0f, 1.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
    b2CircleDef circle;
    circle.radius = 0.5f;
    circle.density = 1.0f;
    b2PhysBodyDef bd;
    bd.AddShape(&circle);
    bd.position.Set(0.0f, y);
    bd.rotation = rotation;
    bd.preventRotation = preventRotation;
    return world->CreateBody(&bd);
}

} // namespace

// A row of boxes that lands in one step makes hundreds of contacts at once:
// they come from the blocks the world keeps for them, and the step's scratch
// memory takes the heap only in the first step that needs more than its
// buffer, not in the steps after it.
TEST_F(WorldTest, ARowLandingTogetherTakesNoNewMemoryInTheStep)
{
    auto world = MakeWorld(true, 200.0f);
    AddBox(world.get(), b2PhysVec2(0.0f, 10.5f), b2PhysVec2(150.0f, 0.5f), 0.0f); // the floor
    const int count = 300;
    for (int i = 0; i < count; ++i)
        AddBox(world.get(), b2PhysVec2(-120.0f + 0.8f * i, 9.0f), b2PhysVec2(0.25f, 0.25f), 1.0f);

    const int32 chunks = world->m_blockPool.GetChunkCount();
    int landingStep = -1;
    for (int i = 0; i < 120 && landingStep < 0; ++i)
    {
        world->Step(kDt, 10);
        if (world->GetContactCount() > 0)
        {
            EXPECT_EQ(count, world->GetContactCount());
            landingStep = i;
        }
    }
    ASSERT_GE(landingStep, 0);
    EXPECT_EQ(chunks, world->m_blockPool.GetChunkCount());

    // Every box rests on the floor; the boxes are 0.3 apart and touch no
    // other box, so each one is an island of its own.
    for (int i = 0; i < 60; ++i)
        world->Step(kDt, 10);
    EXPECT_EQ(chunks, world->m_blockPool.GetChunkCount());
    EXPECT_EQ(0, world->m_frameStack.GetHeapCount());
}

// A pile whose island needs more scratch memory than the step's buffer.
TEST_F(WorldTest, ADeepIslandTakesTheHeapOnlyUntilTheSpillBlockHoldsIt)
{
    auto world = MakeWorld(false, 200.0f);
    AddBox(world.get(), b2PhysVec2(0.0f, 10.5f), b2PhysVec2(40.0f, 0.5f), 0.0f); // the floor
    // Columns of boxes standing on each other and side by side: one island
    // of some 800 touching contacts, past the buffer's 400 or so constraints.
    for (int column = 0; column < 40; ++column)
        for (int row = 0; row < 12; ++row)
            AddBox(world.get(), b2PhysVec2(-20.0f + 0.5f * column, 9.75f - 0.5f * row), b2PhysVec2(0.25f, 0.25f), 1.0f);

    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 10);
    const int32 heap = world->m_frameStack.GetHeapCount();
    EXPECT_GT(heap, 0);
    EXPECT_GT(world->m_frameStack.GetSpillSize(), 0);
    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 10);
    EXPECT_EQ(heap, world->m_frameStack.GetHeapCount());
}

TEST_F(WorldTest, FreeFallFollowsTheIntegrator)
{
    auto world = MakeWorld();
    b2PhysBody* ball = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    for (int i = 0; i < 60; ++i)
        world->Step(kDt, 15);
    // v_n = n g dt; the position adds dt * v after each update, so the drop
    // is g dt^2 (1 + 2 + ... + 60).
    EXPECT_NEAR(10.0f, ball->m_linearVelocity.y, 1e-3f);
    EXPECT_NEAR(10.0f * kDt * kDt * 1830.0f, ball->m_position.y, 1e-3f);
    EXPECT_EQ(0.0f, ball->m_position.x);
    EXPECT_FALSE(ball->IsSleeping());
}

TEST_F(WorldTest, ZeroTimeStepMovesNothing)
{
    auto world = MakeWorld();
    b2PhysBody* ball = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    ball->m_linearVelocity.Set(1.0f, 2.0f);
    world->Step(0.0f, 15);
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), ball->m_position);
    EXPECT_EQ(b2PhysVec2(1.0f, 2.0f), ball->m_linearVelocity);
}

TEST_F(WorldTest, BoxComesToRestAndSleepsByTheSleepRules)
{
    auto world = MakeWorld();
    AddBox(world.get(), b2PhysVec2(0.0f, 5.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
    b2PhysBody* box = AddBox(world.get(), b2PhysVec2(0.0f, 4.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);

    // Follow the rules alongside the engine: a step at rest adds dt to the
    // resting time, any faster step clears it; at 0.5 s the body sleeps.
    float restingTime = 0.0f;
    int steps = 0;
    bool predictedSleep = false;
    while (!box->IsSleeping() && steps < 300)
    {
        ASSERT_FALSE(predictedSleep) << "should have slept after step " << steps;
        world->Step(kDt, 15);
        ++steps;
        float v2 = b2Dot(box->m_linearVelocity, box->m_linearVelocity);
        float w = box->m_angularVelocity;
        if (v2 > b2LinearSleepTolerance * b2LinearSleepTolerance || w * w > b2AngularSleepTolerance * b2AngularSleepTolerance)
            restingTime = 0.0f;
        else
            restingTime += kDt;
        predictedSleep = restingTime >= b2TimeToSleep;
    }
    EXPECT_TRUE(predictedSleep);
    EXPECT_TRUE(box->IsSleeping());
    // It landed at once and slept about half a second later.
    EXPECT_LE(steps, 36);
    EXPECT_GE(steps, 30);
    EXPECT_NEAR(4.0f, box->m_position.y, 2.0f * b2LinearSlop);
    EXPECT_NEAR(0.0f, box->m_position.x, 1e-4f);

    // A sleeping body stays put.
    b2PhysVec2 at = box->m_position;
    for (int i = 0; i < 10; ++i)
        world->Step(kDt, 15);
    EXPECT_EQ(at, box->m_position);
}

TEST_F(WorldTest, BodyThatMayNotSleepKeepsItsIslandAwake)
{
    auto world = MakeWorld();
    AddBox(world.get(), b2PhysVec2(0.0f, 5.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
    b2PhysBody* lower = AddBox(world.get(), b2PhysVec2(0.0f, 4.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    b2PhysBody* upper = AddBox(world.get(), b2PhysVec2(0.0f, 3.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    upper->AllowSleeping(false);
    for (int i = 0; i < 120; ++i)
        world->Step(kDt, 15);
    EXPECT_FALSE(lower->IsSleeping());
    EXPECT_FALSE(upper->IsSleeping());

    auto noSleepWorld = MakeWorld(false);
    AddBox(noSleepWorld.get(), b2PhysVec2(0.0f, 5.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
    b2PhysBody* box = AddBox(noSleepWorld.get(), b2PhysVec2(0.0f, 4.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    for (int i = 0; i < 120; ++i)
        noSleepWorld->Step(kDt, 15);
    EXPECT_FALSE(box->IsSleeping());
}

TEST_F(WorldTest, TenBoxStackSettlesWithoutDrifting)
{
    auto world = MakeWorld();
    AddBox(world.get(), b2PhysVec2(0.0f, 0.5f), b2PhysVec2(20.0f, 0.5f), 0.0f);
    std::vector<b2PhysBody*> boxes;
    for (int i = 0; i < 10; ++i)
        boxes.push_back(AddBox(world.get(), b2PhysVec2(0.0f, -0.5f - 1.0f * i), b2PhysVec2(0.5f, 0.5f), 1.0f, 0.6f));

    // The sequential solver sways a tall stack a little while it settles;
    // the sway must stay small and die out, never build into a walk.
    int steps = 0;
    for (; steps < 1800 && !boxes.back()->IsSleeping(); ++steps)
    {
        world->Step(kDt, 15);
        for (int i = 0; i < 10; ++i)
        {
            ASSERT_LT(b2Abs(boxes[i]->m_position.x), 0.1f) << "box " << i << " step " << steps;
            ASSERT_LT(b2Abs(boxes[i]->m_rotation), 0.02f) << "box " << i << " step " << steps;
        }
    }
    ASSERT_TRUE(boxes.back()->IsSleeping()) << "the stack never came to rest";

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_TRUE(boxes[i]->IsSleeping()) << "box " << i;
        // Each box sinks into the one below by about the slop.
        EXPECT_NEAR(-0.5f - 1.0f * i, boxes[i]->m_position.y, (i + 1) * 2.0f * b2LinearSlop) << "box " << i;
    }
    std::vector<b2PhysVec2> rest;
    for (b2PhysBody* b : boxes)
        rest.push_back(b->m_position);
    for (int i = 0; i < 120; ++i)
        world->Step(kDt, 15);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rest[i], boxes[i]->m_position) << "box " << i;
}

TEST_F(WorldTest, RestitutionOnlyAboveTheVelocityThreshold)
{
    auto world = MakeWorld(false);
    AddBox(world.get(), b2PhysVec2(0.0f, 5.5f), b2PhysVec2(10.0f, 0.5f), 0.0f, 0.2f, 0.0f);
    b2PhysBody* ball = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f, 0.2f, 0.5f);

    // Falls about 4.5 units: reaches roughly 9.5 units per second.
    float impact = 0.0f;
    float rebound = 0.0f;
    for (int i = 0; i < 120 && rebound == 0.0f; ++i)
    {
        float before = ball->m_linearVelocity.y;
        world->Step(kDt, 15);
        if (before > 0.0f && ball->m_linearVelocity.y < 0.0f)
        {
            impact = before + 10.0f * kDt; // speed at the contact, after gravity
            rebound = -ball->m_linearVelocity.y;
        }
    }
    ASSERT_GT(impact, b2VelocityThreshold);
    EXPECT_NEAR(0.5f * impact, rebound, 0.05f * impact);

    // Without gravity the approach speed is exact: restitution applies only
    // below a relative velocity of -1.
    struct Case
    {
        float speed;
        float rebound;
    };
    const Case cases[] = {{0.9f, 0.0f}, {0.99f, 0.0f}, {1.2f, 1.2f}, {3.0f, 3.0f}};
    for (const Case& c : cases)
    {
        auto still = std::unique_ptr<b2PhysWorld>(new b2PhysWorld(WorldBox(), b2PhysVec2(0.0f, 0.0f), false));
        AddBox(still.get(), b2PhysVec2(0.0f, 1.0f), b2PhysVec2(10.0f, 0.5f), 0.0f, 0.2f, 0.0f);
        b2PhysBody* bouncer = AddCircle(still.get(), b2PhysVec2(0.0f, -0.1f), 0.5f, 1.0f, 0.2f, 1.0f);
        bouncer->m_linearVelocity.Set(0.0f, c.speed);
        for (int i = 0; i < 30; ++i)
            still->Step(kDt, 15);
        EXPECT_NEAR(-c.rebound, bouncer->m_linearVelocity.y, 0.02f) << c.speed;
    }
}

TEST_F(WorldTest, FrictionHoldsBelowItsSlopeAndSlidesAbove)
{
    // A box on a static slope stays when tan(angle) < friction and slides
    // with a = g (sin - mu cos) otherwise.
    struct Case
    {
        float angle;
        float friction;
        bool slides;
    };
    const Case cases[] = {{0.3f, 0.6f, false}, {0.5f, 0.2f, true}};
    for (const Case& c : cases)
    {
        auto world = MakeWorld(false);
        b2BoxDef slope;
        slope.extents.Set(20.0f, 0.5f);
        slope.friction = c.friction;
        b2PhysBodyDef sd;
        sd.rotation = c.angle;
        sd.AddShape(&slope);
        world->CreateBody(&sd);

        b2BoxDef box;
        box.extents.Set(0.5f, 0.5f);
        box.density = 1.0f;
        box.friction = c.friction;
        b2PhysBodyDef bd;
        bd.rotation = c.angle;
        b2PhysMat22 R(c.angle);
        bd.position = b2Mul(R, b2PhysVec2(0.0f, -1.0f));
        bd.AddShape(&box);
        b2PhysBody* body = world->CreateBody(&bd);

        for (int i = 0; i < 60; ++i)
            world->Step(kDt, 15);

        // Motion along the slope's downhill direction (+x rotated).
        b2PhysVec2 along = b2Mul(R, b2PhysVec2(1.0f, 0.0f));
        float v = b2Dot(body->m_linearVelocity, along);
        float expected = 10.0f * (std::sin(c.angle) - c.friction * std::cos(c.angle));
        if (c.slides)
        {
            EXPECT_NEAR(expected, v, 0.1f * expected) << c.angle;
        }
        else
        {
            EXPECT_NEAR(0.0f, v, 0.02f) << c.angle;
        }
    }
}

TEST_F(WorldTest, PairLimitIsReachedExactlyAtTheTableSize)
{
    auto world = MakeWorld();
    // 90 overlapping shapes give 4005 pairs, 14 more elsewhere 91: 4096.
    for (int i = 0; i < 90; ++i)
        ASSERT_NE(nullptr, AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 1.0f, 0.0f));
    for (int i = 0; i < 14; ++i)
        ASSERT_NE(nullptr, AddCircle(world.get(), b2PhysVec2(50.0f, 50.0f), 1.0f, 0.0f));
    const b2PairManager& pairs = world->GetBroadPhase()->GetPairManager();
    EXPECT_EQ(b2MaxPairs, pairs.GetPairCount());
    EXPECT_FALSE(b2IsWorldOverloaded());

    b2PhysBody* dynamic = AddCircle(world.get(), b2PhysVec2(-50.0f, -50.0f), 1.0f, 1.0f);
    world->Step(kDt, 15);
    EXPECT_GT(dynamic->m_position.y, -50.0f);

    AddCircle(world.get(), b2PhysVec2(50.0f, 50.0f), 1.0f, 0.0f);
    EXPECT_TRUE(b2IsWorldOverloaded());
    EXPECT_EQ(b2MaxPairs, pairs.GetPairCount());

    // Overloaded: nothing moves any more.
    b2PhysVec2 at = dynamic->m_position;
    b2PhysVec2 v = dynamic->m_linearVelocity;
    world->Step(kDt, 15);
    EXPECT_EQ(at, dynamic->m_position);
    EXPECT_EQ(v, dynamic->m_linearVelocity);

    // A new world starts without the flag.
    auto fresh = MakeWorld();
    EXPECT_FALSE(b2IsWorldOverloaded());
}

TEST_F(WorldTest, PairsOfOneBodysShapesCountTowardsTheLimit)
{
    auto world = MakeWorld();
    b2CircleDef circles[3];
    b2PhysBodyDef bd;
    for (b2CircleDef& c : circles)
    {
        c.density = 1.0f;
        bd.AddShape(&c);
    }
    world->CreateBody(&bd);
    EXPECT_EQ(3, world->GetBroadPhase()->GetPairManager().GetPairCount());
    EXPECT_EQ(0, world->GetContactCount());
}

TEST_F(WorldTest, BodyLeavingTheWorldIsReportedAndDestroyedNextStep)
{
    auto world = MakeWorld(true, 10.0f);
    RecordingListener listener;
    world->SetListener(&listener);
    b2PhysBody* anchor = AddCircle(world.get(), b2PhysVec2(0.0f, -5.0f), 0.5f, 0.0f);
    b2PhysBody* leaver = AddCircle(world.get(), b2PhysVec2(0.0f, 9.0f), 0.5f, 1.0f);
    leaver->m_linearVelocity.Set(0.0f, 120.0f);
    b2Joint* joint = RemoveCollision(world.get(), anchor, leaver);

    // The first step's swept box still reaches into the world.
    world->Step(kDt, 15);
    EXPECT_FALSE(leaver->IsFrozen());
    world->Step(kDt, 15);
    EXPECT_TRUE(leaver->IsFrozen());
    ASSERT_FALSE(listener.violations.empty());
    EXPECT_EQ(leaver, listener.violations.front());
    // Queued: out of the body list, but its joint lives until the next step.
    EXPECT_FALSE(Contains(world.get(), leaver));
    EXPECT_EQ(1, world->GetJointCount());
    EXPECT_TRUE(listener.destroyedJoints.empty());

    world->Step(kDt, 15);
    ASSERT_EQ(1u, listener.destroyedJoints.size());
    EXPECT_EQ(joint, listener.destroyedJoints[0]);
    EXPECT_EQ(0, world->GetJointCount());
    EXPECT_EQ(nullptr, anchor->GetJointList());
    EXPECT_EQ(2, world->GetBodyCount());
}

TEST_F(WorldTest, FrozenBodyReachedThroughAJointIsAskedTwice)
{
    auto world = MakeWorld(true, 10.0f);
    RecordingListener listener;
    listener.answer = 0;
    world->SetListener(&listener);
    b2PhysBody* mover = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    b2PhysBody* frozen = AddCircle(world.get(), b2PhysVec2(5.0f, 0.0f), 0.5f, 1.0f);
    RemoveCollision(world.get(), mover, frozen);
    frozen->Freeze();

    world->Step(kDt, 15);
    EXPECT_EQ(2, std::count(listener.violations.begin(), listener.violations.end(), frozen));
    EXPECT_TRUE(Contains(world.get(), frozen));
}

TEST_F(WorldTest, DestroyingABodyTwiceOrNullIsHarmless)
{
    auto world = MakeWorld();
    b2PhysBody* a = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    b2PhysBody* b = AddCircle(world.get(), b2PhysVec2(0.0f, 0.5f), 0.5f, 1.0f);
    world->Step(kDt, 15);
    EXPECT_EQ(1, world->GetContactCount());
    world->DestroyBody(a);
    world->DestroyBody(a);
    world->DestroyBody(nullptr);
    EXPECT_EQ(2, world->GetBodyCount());
    // Until the next step the queued body still collides.
    EXPECT_EQ(1, world->GetContactCount());
    world->Step(kDt, 15);
    EXPECT_EQ(2, world->GetBodyCount());
    EXPECT_EQ(0, world->GetContactCount());
    EXPECT_EQ(nullptr, b->GetContactList());
    EXPECT_FALSE(b->IsSleeping());
}

TEST_F(WorldTest, JointWithoutCollisionRemovesAndRestoresContacts)
{
    auto world = MakeWorld(false);
    AddBox(world.get(), b2PhysVec2(0.0f, 5.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
    b2PhysBody* a = AddBox(world.get(), b2PhysVec2(0.0f, 4.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    b2PhysBody* b = AddBox(world.get(), b2PhysVec2(0.0f, 3.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    for (int i = 0; i < 10; ++i)
        world->Step(kDt, 15);
    ASSERT_EQ(1, TouchingContacts(world.get(), a, b));

    // The joint only flags the old contact; the next step removes it.
    int contactsBefore = world->GetContactCount();
    b2Joint* joint = RemoveCollision(world.get(), a, b);
    EXPECT_EQ(0, TouchingContacts(world.get(), a, b));
    EXPECT_EQ(contactsBefore, world->GetContactCount());
    world->Step(kDt, 15);
    EXPECT_EQ(contactsBefore - 1, world->GetContactCount());
    EXPECT_EQ(0, TouchingContacts(world.get(), a, b));

    world->DestroyJoint(joint);
    world->Step(kDt, 15);
    EXPECT_EQ(1, TouchingContacts(world.get(), a, b));
}

TEST_F(WorldTest, OverlappingBodiesPassThroughEachOtherOnlyWhenJoinedWithoutCollision)
{
    for (bool collideConnected : {false, true})
    {
        auto world = std::unique_ptr<b2PhysWorld>(new b2PhysWorld(WorldBox(), b2PhysVec2(0.0f, 0.0f), false));
        b2PhysBody* a = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 1.0f, 1.0f);
        b2PhysBody* b = AddCircle(world.get(), b2PhysVec2(1.0f, 0.0f), 1.0f, 1.0f);
        RemoveCollision(world.get(), a, b, collideConnected);
        for (int i = 0; i < 30; ++i)
            world->Step(kDt, 15);
        float gap = (b->m_position - a->m_position).Length();
        if (collideConnected)
        {
            EXPECT_GT(gap, 1.9f);
        }
        else
        {
            EXPECT_FLOAT_EQ(1.0f, gap);
        }
    }
}

TEST_F(WorldTest, JointFactoryRefusesUnknownKinds)
{
    auto world = MakeWorld();
    b2PhysBody* a = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 1.0f, 1.0f);
    for (int32 type : {0, 8, -1})
    {
        b2PhysJointDef jd;
        jd.type = type;
        jd.body1 = a;
        jd.body2 = world->GetGroundBody();
        EXPECT_EQ(nullptr, world->CreateJoint(&jd)) << type;
    }
    EXPECT_EQ(0, world->GetJointCount());
}

TEST_F(WorldTest, CollisionGroupsOverrideTheBits)
{
    struct Case
    {
        int16 group1, group2;
        uint16 category2, mask1;
        bool collide;
    };
    const Case cases[] = {
        {-1, -1, 0x0001, 0xFFFF, false},
        {2, 2, 0x0002, 0x0001, true},
        {0, 0, 0x0002, 0x0001, false},
        {0, 0, 0x0002, 0x0003, true},
        {-1, -2, 0x0001, 0xFFFF, true},
    };
    for (const Case& c : cases)
    {
        auto world = MakeWorld();
        b2CircleDef s1, s2;
        s1.density = s2.density = 1.0f;
        s1.groupIndex = c.group1;
        s2.groupIndex = c.group2;
        s2.categoryBits = c.category2;
        s1.maskBits = c.mask1;
        b2PhysBodyDef bd1, bd2;
        bd1.AddShape(&s1);
        bd2.AddShape(&s2);
        bd2.position.Set(0.5f, 0.0f);
        world->CreateBody(&bd1);
        world->CreateBody(&bd2);
        EXPECT_EQ(c.collide ? 1 : 0, world->GetContactCount()) << c.group1 << " " << c.group2;
    }
}

TEST_F(WorldTest, PolygonComesFirstInACircleContactAndStaticFirstOtherwise)
{
    auto world = MakeWorld();
    AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 1.0f, 1.0f);
    AddBox(world.get(), b2PhysVec2(1.0f, 0.0f), b2PhysVec2(1.0f, 1.0f), 1.0f);
    ASSERT_EQ(1, world->GetContactCount());
    EXPECT_EQ(e_polyShape, world->GetContactList()->GetShape1()->GetType());

    auto world2 = MakeWorld();
    b2PhysBody* dynamic = AddBox(world2.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(1.0f, 1.0f), 1.0f);
    b2PhysBody* floor = AddBox(world2.get(), b2PhysVec2(1.0f, 0.0f), b2PhysVec2(1.0f, 1.0f), 0.0f);
    ASSERT_EQ(1, world2->GetContactCount());
    EXPECT_EQ(floor, world2->GetContactList()->GetShape1()->GetBody());
    EXPECT_EQ(dynamic, world2->GetContactList()->GetShape2()->GetBody());
}

TEST_F(WorldTest, FastBodyIsStoppedAtAStaticFloorInsteadOfPassingThrough)
{
    auto world = MakeWorld(false);
    b2PhysBody* floor = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(10.0f, 0.1f), 0.0f);
    b2PhysBody* bullet = AddCircle(world.get(), b2PhysVec2(0.0f, -3.0f), 0.2f, 1.0f);
    bullet->m_linearVelocity.Set(0.0f, 200.0f); // 3.3 units per step
    for (int i = 0; i < 5; ++i)
        world->Step(kDt, 15);
    EXPECT_LT(bullet->m_position.y, floor->m_position.y);

    // Two ordinary dynamic bodies get no such care.
    auto world2 = std::unique_ptr<b2PhysWorld>(new b2PhysWorld(WorldBox(), b2PhysVec2(0.0f, 0.0f), false));
    b2PhysBody* wall = AddBox(world2.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(10.0f, 0.1f), 1000.0f);
    b2PhysBody* ghost = AddCircle(world2.get(), b2PhysVec2(0.0f, -3.0f), 0.2f, 1.0f);
    ghost->m_linearVelocity.Set(0.0f, 200.0f);
    for (int i = 0; i < 3; ++i)
        world2->Step(kDt, 15);
    EXPECT_GT(ghost->m_position.y, wall->m_position.y);
}

// A static floor that boxes land on in the steps' impact searches stays
// exactly where it was made: it is never held at an impact's fraction, nor
// moved back along a motion it does not have.
TEST_F(WorldTest, StaticFloorStaysExactlyPutWhileBoxesLandOnIt)
{
    auto world = MakeWorld(false);
    b2PhysBody* floor = AddBox(world.get(), b2PhysVec2(0.3f, 10.7f), b2PhysVec2(30.0f, 0.5f), 0.0f);
    floor->m_rotation = 0.0f;
    const b2PhysVec2 at = floor->m_position;
    const b2PhysMat22 R = floor->m_R;
    std::vector<b2PhysBody*> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(AddBox(world.get(), b2PhysVec2(-20.0f + 1.0f * i, 9.5f - 0.37f * (i % 5)),
                               b2PhysVec2(0.25f, 0.25f), 1.0f));
    for (b2PhysBody* b : boxes)
        b->m_linearVelocity.Set(0.0f, 40.0f + 3.0f * (b->m_position.x - floor->m_position.x));

    int heldSteps = 0;
    for (int step = 0; step < 20; ++step)
    {
        world->Step(kDt, 15);
        bool held = false;
        for (b2PhysBody* b : boxes)
            held = held || b->m_toiFraction < 1.0f;
        heldSteps += held ? 1 : 0;
        ASSERT_EQ(0, std::memcmp(&at, &floor->m_position, sizeof at)) << step;
        ASSERT_EQ(0, std::memcmp(&R, &floor->m_R, sizeof R)) << step;
        EXPECT_EQ(1.0f, floor->m_toiFraction) << step;
    }
    EXPECT_GE(heldSteps, 2) << "the boxes should land in steps of their own, held at their impacts";
    for (b2PhysBody* b : boxes)
        EXPECT_LT(b->m_position.y, floor->m_position.y);
}

namespace {

// Folds the bits of a float into an FNV-1a hash.
uint64_t HashFloat(uint64_t hash, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
    {
        hash ^= (bits >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct LandingRun
{
    uint64_t hash = 14695981039346656037ull;
    int heldBodies = 0; // bodies moved back to an impact, summed over the steps
};

b2PhysBody* AddFast(b2PhysWorld* world, b2PhysVec2 at, b2PhysVec2 velocity, b2ShapeDef* shape)
{
    b2PhysBodyDef bd;
    bd.AddShape(shape);
    bd.position = at;
    bd.linearVelocity = velocity;
    bd.continuousCollision = true;
    return world->CreateBody(&bd);
}

// Boxes and circles landing on a floor in the same steps at slightly
// different heights, fast continuous balls shot through them from both sides,
// a body asleep on the floor, and off to the side a body whose hold is moved
// earlier after it was first held: many impacts per step, resolved one after
// the other.
LandingRun RunLanding()
{
    LandingRun run;
    auto world = MakeWorld(false);
    AddBox(world.get(), b2PhysVec2(0.0f, 5.5f), b2PhysVec2(40.0f, 0.5f), 0.0f);
    for (int i = 0; i < 60; ++i)
    {
        b2PhysVec2 at(-30.0f + i * 1.0f, -3.0f - 0.013f * static_cast<float>(i % 7));
        if (i % 3 == 0)
            AddCircle(world.get(), at, 0.3f, 1.0f);
        else
            AddBox(world.get(), at, b2PhysVec2(0.3f, 0.25f), 1.0f);
    }

    b2CircleDef ball;
    ball.radius = 0.15f;
    ball.density = 2.0f;
    for (int i = 0; i < 24; ++i)
    {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        b2PhysVec2 at(-28.0f + 2.3f * i + 3.0f * side, -8.0f + 0.4f * static_cast<float>(i % 5));
        b2PhysVec2 velocity(-side * (60.0f + 7.0f * static_cast<float>(i % 4)),
                            140.0f + 11.0f * static_cast<float>(i % 3));
        AddFast(world.get(), at, velocity, &ball);
    }

    b2BoxDef asleep;
    asleep.extents.Set(0.5f, 0.5f);
    asleep.density = 1.0f;
    b2PhysBodyDef sleeper;
    sleeper.AddShape(&asleep);
    sleeper.position.Set(15.5f, 4.5f);
    sleeper.isSleeping = true;
    world->CreateBody(&sleeper);

    // In the first step a fast box hits a wall about halfway through the
    // step and is held there. A ball dropping past the wall misses the moving
    // box but meets it where it is held, earlier, so the box's hold moves
    // back; a faster ball chasing the box then reaches it sooner than at the
    // first hold. Made in this order, the chaser's contact comes before the
    // dropper's in the contact list, so the chaser's result is stale unless
    // the moved hold counts as a change.
    AddBox(world.get(), b2PhysVec2(60.5f, 0.0f), b2PhysVec2(0.5f, 10.0f), 0.0f);
    AddFast(world.get(), b2PhysVec2(40.0f, 0.0f), b2PhysVec2(1500.0f, 0.0f), &ball);
    b2BoxDef fastBox;
    fastBox.extents.Set(0.25f, 0.25f);
    fastBox.density = 1.0f;
    AddFast(world.get(), b2PhysVec2(55.0f, 0.0f), b2PhysVec2(600.0f, 0.0f), &fastBox);
    AddFast(world.get(), b2PhysVec2(59.85f, -8.0f), b2PhysVec2(0.0f, 1200.0f), &ball);

    for (int step = 0; step < 90; ++step)
    {
        world->Step(kDt, 15);
        for (b2PhysBody* b = world->GetBodyList(); b; b = b->GetNext())
        {
            run.hash = HashFloat(run.hash, b->m_position.x);
            run.hash = HashFloat(run.hash, b->m_position.y);
            run.hash = HashFloat(run.hash, b->m_rotation);
            run.heldBodies += b->m_toiFraction < 1.0f ? 1 : 0;
        }
    }
    return run;
}

} // namespace

// The time-of-impact pre-pass keeps each contact's last result while its
// bodies stay as they were; every body must end exactly where the full search
// of every contact in every round puts it.
TEST_F(WorldTest, KeptImpactResultsGiveTheSameStepsAsSearchingEveryContactEachRound)
{
    ASSERT_EQ(1, b2PhysWorld::s_toiCacheEnabled);
    const LandingRun kept = RunLanding();
    b2PhysWorld::s_toiCacheEnabled = 0;
    const LandingRun searched = RunLanding();
    b2PhysWorld::s_toiCacheEnabled = 1;

    EXPECT_GT(searched.heldBodies, 60) << "the scene should have many impacts";
    EXPECT_EQ(searched.heldBodies, kept.heldBodies);
    EXPECT_EQ(searched.hash, kept.hash);
}

TEST_F(WorldTest, QueryFindsShapesByTheirBoxes)
{
    auto world = MakeWorld();
    b2PhysBody* a = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 1.0f, 1.0f);
    AddCircle(world.get(), b2PhysVec2(10.0f, 0.0f), 1.0f, 1.0f);
    b2PhysAABB box;
    box.minVertex.Set(-0.5f, -0.5f);
    box.maxVertex.Set(0.5f, 0.5f);
    b2Shape* shapes[4];
    ASSERT_EQ(1, world->Query(box, shapes, 4));
    EXPECT_EQ(a, shapes[0]->GetBody());
    EXPECT_EQ(0, world->Query(box, shapes, 0));
}

TEST_F(WorldTest, WithoutThePositionPassNothingIsMovedBack)
{
    b2PhysWorld::s_positionPassEnabled = 0;
    auto world = MakeWorld(false);
    b2PhysBody* floor = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(10.0f, 0.1f), 0.0f);
    b2PhysBody* bullet = AddCircle(world.get(), b2PhysVec2(0.0f, -3.0f), 0.2f, 1.0f);
    bullet->m_linearVelocity.Set(0.0f, 200.0f);
    for (int i = 0; i < 3; ++i)
        world->Step(kDt, 15);
    b2PhysWorld::s_positionPassEnabled = 1;
    EXPECT_GT(bullet->m_position.y, floor->m_position.y);
}

// The position pass turns a corrected body's matrix by each small change
// instead of taking a new sine and cosine; the matrix must still be the one of
// the body's rotation after every iteration, to the last bit, since the joints and the sleep
// test read it directly. The cases turn the box by tiny, medium and large
// steps, at small, large and negative angles.
TEST_F(WorldTest, PositionCorrectionLeavesEveryTurnedBodyWithItsCurrentMatrix)
{
    struct Case
    {
        const char* name;
        float halfSize;
        float sink;
        float rotation;
        float minTurn; // the first iteration's turn lies in [minTurn, maxTurn)
        float maxTurn;
    };
    const Case cases[] = {
        {"tiny turns of a big box", 2.0f, 0.02f, 0.3f, 0.0f, 0.0009765625f},
        {"medium turns", 0.5f, 0.05f, 0.3f, 0.0009765625f, 0.015625f},
        {"large turns of a small box", 0.1f, 0.05f, 0.3f, 0.015625f, 0.125f},
        {"very large turns of a tiny box", 0.03f, 0.1f, 0.3f, 0.125f, 10.0f},
        {"far from zero", 0.5f, 0.05f, 1000.0f * b2_pi + 0.3f, 0.0009765625f, 0.015625f},
        {"negative angle", 0.5f, 0.05f, -0.3f, 0.0009765625f, 0.015625f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto world = MakeWorld(false);
        AddBox(world.get(), b2PhysVec2(0.0f, 1.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
        b2BoxDef box;
        box.extents.Set(test.halfSize, test.halfSize);
        box.density = 1.0f;
        b2PhysBodyDef bd;
        bd.AddShape(&box);
        // A tilted box whose lowest corner is sunk into the floor's top at y = 0.5.
        const float reach = test.halfSize * (std::fabs(std::cos(test.rotation)) + std::fabs(std::sin(test.rotation)));
        bd.position.Set(0.0f, 0.5f - reach + test.sink);
        bd.rotation = test.rotation;
        b2PhysBody* tilted = world->CreateBody(&bd);

        b2PhysTimeStep still = {0.0f, 0.0f, 15};
        world->m_contactManager.Collide(still);
        b2Contact* contact = world->GetContactList();
        ASSERT_NE(nullptr, contact);

        b2ContactSolverPass solver(&contact, 1, &world->m_frameStack);
        for (int iteration = 0; iteration < 15; ++iteration)
        {
            const float before = tilted->m_rotation;
            solver.SolvePositionConstraints();
            if (iteration == 0)
            {
                const float turn = std::fabs(tilted->m_rotation - before);
                EXPECT_GE(turn, test.minTurn);
                EXPECT_LT(turn, test.maxTurn);
                EXPECT_NE(0.0f, turn) << "the correction should have turned the box";
            }
            // The float sine and cosine rounded from double ones: the pass is
            // that precise, a little more than the float library functions.
            const double angle = tilted->m_rotation;
            const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
            const b2PhysMat22 expected(b2PhysVec2(c, s), b2PhysVec2(-s, c));
            EXPECT_EQ(expected.col1.x, tilted->m_R.col1.x) << "iteration " << iteration;
            EXPECT_EQ(expected.col1.y, tilted->m_R.col1.y) << "iteration " << iteration;
            EXPECT_EQ(expected.col2.x, tilted->m_R.col2.x) << "iteration " << iteration;
            EXPECT_EQ(expected.col2.y, tilted->m_R.col2.y) << "iteration " << iteration;
        }
    }
}

// A push through a circle's centre leaves its angle as it was; its matrix is
// still remade from the precise cosine and sine, as a turn would make it,
// whatever the float functions had made of that angle before.
TEST_F(WorldTest, PositionCorrectionThroughTheCentreKeepsTheAngleAndRemakesTheMatrix)
{
    // Angles whose float cosine or sine differs from the rounded precise one.
    const float rotations[] = {0.301015884f, 0.401025057f, -0.301015884f};
    for (float rotation : rotations)
    {
        SCOPED_TRACE(rotation);
        auto world = MakeWorld(false);
        // 0.05 into the floor's top at y = 0.5
        b2PhysBody* ball = AddBallOnFloor(world.get(), 0.05f, rotation, false);

        b2PhysTimeStep still = {0.0f, 0.0f, 15};
        world->m_contactManager.Collide(still);
        b2Contact* contact = world->GetContactList();
        ASSERT_NE(nullptr, contact);

        b2ContactSolverPass solver(&contact, 1, &world->m_frameStack, true);
        for (int iteration = 0; iteration < 3; ++iteration)
        {
            const float y = ball->m_position.y;
            solver.SolvePositionConstraints();
            EXPECT_LT(ball->m_position.y, y) << "iteration " << iteration;
            EXPECT_EQ(rotation, ball->m_rotation) << "iteration " << iteration;
            const double angle = rotation;
            const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
            EXPECT_EQ(c, ball->m_R.col1.x) << "iteration " << iteration;
            EXPECT_EQ(s, ball->m_R.col1.y) << "iteration " << iteration;
            EXPECT_EQ(-s, ball->m_R.col2.x) << "iteration " << iteration;
            EXPECT_EQ(c, ball->m_R.col2.y) << "iteration " << iteration;
        }
    }
}

TEST_F(WorldTest, PositionCorrectionRemovesAFifthOfThePenetrationBeyondTheSlop)
{
    auto world = MakeWorld(false);
    // 0.05 into the floor's top at y = 0.5
    b2PhysBody* ball = AddBallOnFloor(world.get(), 0.05f, 0.0f, true);

    b2PhysTimeStep still = {0.0f, 0.0f, 15};
    world->m_contactManager.Collide(still);
    b2Contact* contact = world->GetContactList();
    ASSERT_NE(nullptr, contact);
    ASSERT_EQ(1, contact->GetManifoldCount());
    EXPECT_NEAR(-0.05f, contact->GetManifolds()[0].points[0].separation, 1e-5f);

    b2ContactSolverPass solver(&contact, 1, &world->m_frameStack);
    EXPECT_FALSE(solver.SolvePositionConstraints());
    EXPECT_NEAR(0.05f - 0.2f * (0.05f - b2LinearSlop), ball->m_position.y, 1e-5f);
    EXPECT_EQ(0.0f, ball->m_position.x);
}

// The pass is done once the deepest point met lies within one slop; it
// still pushes that point out by a fifth of what lies beyond the slop.
TEST_F(WorldTest, PositionPassIsDoneOnceThePenetrationIsWithinOneSlop)
{
    struct Case
    {
        float depth; // of the ball in the floor
        bool done;
    };
    const Case cases[] = {
        {0.0f, true},
        {0.5f * b2LinearSlop, true},
        {0.9f * b2LinearSlop, true},
        {b2LinearSlop, true}, // exactly on the boundary: within one slop
        {1.1f * b2LinearSlop, false},
        {2.0f * b2LinearSlop, false},
        {2.9f * b2LinearSlop, false},
        {10.0f * b2LinearSlop, false},
    };
    for (const Case& c : cases)
    {
        // The ball touches the floor, and the contact is given the depth:
        // a depth worked out from positions would come rounded, and the
        // boundary row needs exactly one slop.
        auto world = MakeWorld(false);
        b2PhysBody* ball = AddBallOnFloor(world.get(), 0.0f, 0.0f, true);

        b2PhysTimeStep still = {0.0f, 0.0f, 15};
        world->m_contactManager.Collide(still);
        b2Contact* contact = world->GetContactList();
        ASSERT_NE(nullptr, contact) << c.depth;
        ASSERT_EQ(1, contact->GetManifoldCount()) << c.depth;
        ASSERT_EQ(0.0f, contact->GetManifolds()[0].points[0].separation) << c.depth;
        contact->GetManifolds()[0].points[0].separation = -c.depth;

        b2ContactSolverPass solver(&contact, 1, &world->m_frameStack, true);
        EXPECT_EQ(c.done, solver.SolvePositionConstraints()) << c.depth;
        EXPECT_NEAR(-0.2f * b2Max(c.depth - b2LinearSlop, 0.0f), ball->m_position.y, 1e-6f) << c.depth;
    }
}

// The bias that closes a gap is a fixed rate per unit of separation, with no
// time step in it; an approach faster than the threshold adds the bounce.
TEST_F(WorldTest, VelocityBiasPullsGapsClosedAtSixtyPerUnitAndAddsTheBounce)
{
    struct Case
    {
        float separation;
        float approach; // downward speed of the ball
        float restitution;
        float bias;
    };
    const Case cases[] = {
        {-0.05f, 0.0f, 0.0f, 0.0f},    // overlap: no bias, the position pass mends it
        {0.0f, 0.0f, 0.0f, 0.0f},      // touching exactly
        {0.01f, 0.0f, 0.0f, -0.6f},    // gap: -60 x separation
        {0.02f, 0.0f, 0.5f, -1.2f},    // restitution needs an approach
        {0.0f, 0.9f, 1.0f, 0.0f},      // approach below the threshold does not bounce
        {0.0f, 2.0f, 0.5f, 1.0f},      // -restitution x relative velocity
        {0.01f, 3.0f, 1.0f, 2.4f},     // both together
    };
    for (const Case& c : cases)
    {
        auto world = std::unique_ptr<b2PhysWorld>(new b2PhysWorld(WorldBox(), b2PhysVec2(0.0f, 0.0f), false));
        AddBox(world.get(), b2PhysVec2(0.0f, 1.0f), b2PhysVec2(10.0f, 0.5f), 0.0f, 0.2f, c.restitution);
        b2PhysBody* ball = AddCircle(world.get(), b2PhysVec2(0.0f, 0.05f), 0.5f, 1.0f, 0.2f, c.restitution);
        ball->m_linearVelocity.Set(0.0f, c.approach);

        b2PhysTimeStep still = {0.0f, 0.0f, 15};
        world->m_contactManager.Collide(still);
        b2Contact* contact = world->GetContactList();
        ASSERT_NE(nullptr, contact);
        ASSERT_EQ(1, contact->GetManifoldCount());
        contact->GetManifolds()[0].points[0].separation = c.separation;

        b2ContactSolverPass solver(&contact, 1, &world->m_frameStack);
        ASSERT_EQ(1, solver.GetConstraintCount());
        EXPECT_NEAR(c.bias, solver.GetConstraints()[0].points[0].velocityBias, 1e-4f)
            << "separation " << c.separation << ", approach " << c.approach;
    }
}

TEST_F(WorldTest, RestingContactKeepsItsImpulsesFromStepToStep)
{
    auto world = MakeWorld(false);
    AddBox(world.get(), b2PhysVec2(0.0f, 5.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
    b2PhysBody* box = AddBox(world.get(), b2PhysVec2(0.0f, 4.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 15);
    b2Contact* contact = world->GetContactList();
    ASSERT_NE(nullptr, contact);
    ASSERT_EQ(1, contact->GetManifoldCount());
    const b2PhysManifold& m = contact->GetManifolds()[0];
    ASSERT_EQ(2, m.pointCount);
    // Together the two points carry the box's weight for one step.
    float total = m.points[0].normalImpulse + m.points[1].normalImpulse;
    EXPECT_NEAR(box->m_mass * 10.0f * kDt, total, 0.05f * box->m_mass * 10.0f * kDt);
    float before = m.points[0].normalImpulse;
    world->Step(kDt, 15);
    EXPECT_NEAR(before, contact->GetManifolds()[0].points[0].normalImpulse, 0.1f * before);
}

// Warm starting applies last step's impulses before the first iteration;
// switched off, the solver starts from zero and the bodies are left alone.
TEST_F(WorldTest, WarmStartSwitchDecidesWhetherLastStepsImpulsesApply)
{
    for (int32 warmStart : {1, 0})
    {
        auto world = MakeWorld(false);
        AddBox(world.get(), b2PhysVec2(0.0f, 5.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
        b2PhysBody* box = AddBox(world.get(), b2PhysVec2(0.0f, 4.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
        for (int i = 0; i < 30; ++i)
            world->Step(kDt, 15);
        b2Contact* contact = world->GetContactList();
        ASSERT_NE(nullptr, contact);
        ASSERT_EQ(2, contact->GetManifolds()[0].pointCount);
        const float stored = contact->GetManifolds()[0].points[0].normalImpulse;
        ASSERT_GT(stored, 0.0f);

        b2PhysWorld::s_warmStartEnabled = warmStart;
        box->m_linearVelocity.SetZero();
        box->m_angularVelocity = 0.0f;
        {
            b2ContactSolverPass solver(&contact, 1, &world->m_frameStack);
            solver.PreSolve();
            const b2PhysContactConstraintPoint& point = solver.GetConstraints()[0].points[0];
            if (warmStart)
            {
                EXPECT_EQ(stored, point.normalImpulse);
                // The floor's normal points down the y axis into the box: the
                // stored push moves the box up.
                EXPECT_LT(box->m_linearVelocity.y, 0.0f);
            }
            else
            {
                EXPECT_EQ(0.0f, point.normalImpulse);
                EXPECT_EQ(0.0f, point.tangentImpulse);
                EXPECT_EQ(0.0f, box->m_linearVelocity.y);
                EXPECT_EQ(0.0f, box->m_angularVelocity);
            }
        }
        b2PhysWorld::s_warmStartEnabled = 1;
    }
}

TEST_F(WorldTest, BodyGetsFrozenWhenNoProxyIsLeft)
{
    auto world = MakeWorld(true, 100.0f);
    for (int i = 0; i < b2MaxProxies; ++i)
    {
        float x = -95.0f + (i % 23) * 8.5f;
        float y = -95.0f + (i / 23) * 8.5f;
        b2PhysBody* b = AddCircle(world.get(), b2PhysVec2(x, y), 0.5f, 0.0f);
        ASSERT_NE(nullptr, b);
        ASSERT_FALSE(b->IsFrozen()) << i;
    }
    EXPECT_EQ(b2MaxProxies, world->GetBroadPhase()->GetProxyCount());

    b2PhysBody* late = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    ASSERT_NE(nullptr, late);
    EXPECT_TRUE(late->IsFrozen());
    EXPECT_EQ(b2_nullProxy, late->GetShapeList()->m_proxyId);
    EXPECT_TRUE(world->GetBroadPhase()->Validate());
    world->Step(kDt, 15);
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), late->m_position);
}

TEST_F(WorldTest, QueuedBodyReachedThroughJointsStillFitsItsIsland)
{
    // The frozen body is queued by the boundary check and so no longer
    // counted, yet the position pass reaches it through its joint, together
    // with the ground reached through a pin: the island must hold all three.
    auto world = MakeWorld(true, 10.0f);
    RecordingListener listener;
    world->SetListener(&listener);
    b2PhysBody* mover = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    b2PhysBody* frozen = AddCircle(world.get(), b2PhysVec2(3.0f, 0.0f), 0.5f, 1.0f);
    b2PhysRevoluteJointDef pin;
    pin.body1 = world->GetGroundBody();
    pin.body2 = mover;
    pin.anchorPoint.Set(0.0f, -1.0f);
    world->CreateJoint(&pin);
    RemoveCollision(world.get(), mover, frozen);
    frozen->Freeze();

    world->Step(kDt, 15);
    EXPECT_EQ(2, std::count(listener.violations.begin(), listener.violations.end(), frozen));
    EXPECT_FALSE(Contains(world.get(), frozen));
    EXPECT_TRUE(mover->m_position.IsValid());

    world->Step(kDt, 15);
    EXPECT_EQ(1u, listener.destroyedJoints.size());
    EXPECT_EQ(2, world->GetBodyCount());
    EXPECT_EQ(1, world->GetJointCount());
}

TEST_F(WorldTest, EveryFrozenBodyIsOfferedEvenWhenAnEarlierOneIsQueued)
{
    auto world = MakeWorld();
    RecordingListener listener;
    world->SetListener(&listener);
    b2PhysBody* first = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    b2PhysBody* second = AddCircle(world.get(), b2PhysVec2(5.0f, 0.0f), 0.5f, 1.0f);
    b2PhysBody* third = AddCircle(world.get(), b2PhysVec2(10.0f, 0.0f), 0.5f, 1.0f);
    first->Freeze();
    second->Freeze();
    third->Freeze();
    world->Step(kDt, 15);
    EXPECT_EQ(3u, listener.violations.size());
    EXPECT_EQ(1, world->GetBodyCount());
    EXPECT_EQ(world->GetGroundBody(), world->GetBodyList());
    world->Step(kDt, 15);
    EXPECT_EQ(1, world->GetBodyCount());
}
