// Scenes in which one body's numbers turn non-finite (a NaN force from a
// rocket, a NaN speed, a level with absurd values): the bad body is frozen
// and handed to the listener, and nothing it touches or is joined to, least
// of all the ground, inherits the NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "physics_test_helpers.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2DistanceJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PrismaticJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PulleyJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"

using namespace physics_test;

namespace {

const float kDt = 0.017f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Answers like the game: every body that left the world goes.
struct DestroyingListener : public b2WorldListener
{
    void NotifyJointDestroyed(b2Joint*) override {}
    int32 NotifyBoundaryViolated(b2PhysBody* body) override
    {
        reported.push_back(body);
        return 1;
    }
    bool Reported(const b2PhysBody* body) const
    {
        for (const b2PhysBody* b : reported)
            if (b == body)
                return true;
        return false;
    }
    std::vector<b2PhysBody*> reported;
};

struct LogLines : public vorn::ILogListener
{
    LogLines() { vorn::CLog::GetSingleton()->AddListener(this); }
    ~LogLines() override { vorn::CLog::GetSingleton()->RemoveListener(this); }
    void OnLine(const std::string& line, int) override { lines.push_back(line); }
    bool Has(const std::string& text) const
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;
};

bool InWorld(b2PhysWorld* world, const b2PhysBody* body)
{
    for (b2PhysBody* b = world->GetBodyList(); b; b = b->GetNext())
        if (b == body)
            return true;
    return false;
}

bool IsFinite(const b2PhysBody* b)
{
    return b->m_position.IsValid() && b2IsValid(b->m_rotation) && b->m_linearVelocity.IsValid() &&
           b2IsValid(b->m_angularVelocity);
}

// The ground as the world made it: at the origin, unturned, still.
void ExpectUntouchedGround(const b2PhysBody* ground)
{
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), ground->m_position);
    EXPECT_EQ(0.0f, ground->m_rotation);
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), ground->m_linearVelocity);
    EXPECT_EQ(0.0f, ground->m_angularVelocity);
}

// Every body of the list but the bad one is still in the world, not frozen,
// with finite numbers.
void ExpectOthersHealthy(b2PhysWorld* world, const std::vector<b2PhysBody*>& bodies, const b2PhysBody* bad)
{
    int lost = 0;
    for (const b2PhysBody* b : bodies)
    {
        if (b == bad)
            continue;
        if (!InWorld(world, b) || b->IsFrozen() || !IsFinite(b))
            ++lost;
    }
    EXPECT_EQ(0, lost) << "bodies lost besides the bad one";
}

class NonFiniteTest : public ::testing::Test
{
protected:
    void SetUp() override { b2SetWorldOverloaded(false); }
    void TearDown() override { b2SetWorldOverloaded(false); }
};

} // namespace

// Pins, wall pins and rope ends all join a body to the ground. One NaN force
// on a pinned body must not reach the ground through the joint, or every
// other body pinned there would be frozen and destroyed in the next step.
TEST_F(NonFiniteTest, NaNForceOnAPinnedBodyLeavesTheGroundAndTheOtherPinsAlone)
{
    enum Kind
    {
        revolute,
        prismatic,
        distance,
        pulley,
    };
    struct Case
    {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"revolute", revolute},
        {"prismatic", prismatic},
        {"distance", distance},
        {"pulley", pulley},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto world = MakeWorld(false);
        DestroyingListener listener;
        world->SetListener(&listener);
        b2PhysBody* ground = world->GetGroundBody();

        auto join = [&](b2PhysBody* body) {
            const b2PhysVec2 at = body->m_position;
            const b2PhysVec2 above(at.x, at.y - 2.0f);
            switch (test.kind)
            {
            case revolute:
            {
                b2PhysRevoluteJointDef jd;
                jd.body1 = ground;
                jd.body2 = body;
                jd.anchorPoint = above;
                return world->CreateJoint(&jd);
            }
            case prismatic:
            {
                b2PhysPrismaticJointDef jd;
                jd.body1 = ground;
                jd.body2 = body;
                jd.anchorPoint = at;
                jd.axis.Set(0.0f, 1.0f);
                jd.enableLimit = true;
                jd.lowerTranslation = -1.0f;
                jd.upperTranslation = 0.5f;
                return world->CreateJoint(&jd);
            }
            case distance:
            {
                b2PhysDistanceJointDef jd;
                jd.body1 = ground;
                jd.body2 = body;
                jd.anchorPoint1 = above;
                jd.anchorPoint2 = at;
                return world->CreateJoint(&jd);
            }
            case pulley:
            {
                b2PhysPulleyJointDef jd;
                jd.body1 = ground;
                jd.body2 = body;
                jd.groundPoint1.Set(at.x - 1.0f, at.y - 3.0f);
                jd.groundPoint2 = above;
                jd.anchorPoint1.Set(at.x - 1.0f, at.y - 1.0f);
                jd.anchorPoint2 = at;
                jd.maxLength1 = 5.0f;
                jd.maxLength2 = 5.0f;
                return world->CreateJoint(&jd);
            }
            }
            return static_cast<b2Joint*>(nullptr);
        };

        b2PhysBody* bad = AddBox(world.get(), b2PhysVec2(-3.0f, 0.0f), b2PhysVec2(0.3f, 0.3f), 1.0f);
        b2PhysBody* good = AddBox(world.get(), b2PhysVec2(3.0f, 0.0f), b2PhysVec2(0.3f, 0.3f), 1.0f);
        ASSERT_NE(nullptr, join(bad));
        ASSERT_NE(nullptr, join(good));
        for (int i = 0; i < 10; ++i)
            world->Step(kDt, 15);

        bad->ApplyForce(b2PhysVec2(kNaN, 0.0f), bad->m_position);
        for (int i = 0; i < 3; ++i)
            world->Step(kDt, 15);

        ExpectUntouchedGround(ground);
        EXPECT_TRUE(listener.Reported(bad));
        EXPECT_FALSE(InWorld(world.get(), bad));
        EXPECT_TRUE(InWorld(world.get(), good));
        EXPECT_FALSE(good->IsFrozen());
        EXPECT_TRUE(IsFinite(good));
    }
}

// One body of a resting heap turns NaN. It is frozen and reported at once;
// its neighbours get no contact points from it, so their numbers stay finite
// and nobody else is frozen.
TEST_F(NonFiniteTest, NaNBodyInAHeapIsFrozenWithoutTakingItsNeighbours)
{
    enum Shapes
    {
        circles,
        boxes,
        mixed,
    };
    enum Poison
    {
        speedX,
        speedBoth,
        turnSpeed,
        positionX,
    };
    struct Case
    {
        const char* name;
        Shapes shapes;
        Poison poison;
    };
    const Case cases[] = {
        {"circles, NaN speed along x", circles, speedX},
        {"circles, NaN speed", circles, speedBoth},
        {"circles, NaN turning speed", circles, turnSpeed},
        {"circles, NaN x position", circles, positionX},
        {"boxes, NaN speed along x", boxes, speedX},
        {"boxes, NaN turning speed", boxes, turnSpeed},
        {"circles and boxes, NaN speed along x", mixed, speedX},
        {"circles and boxes, NaN x position", mixed, positionX},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto world = MakeWorld(false);
        DestroyingListener listener;
        world->SetListener(&listener);
        AddBox(world.get(), b2PhysVec2(0.0f, 5.5f), b2PhysVec2(6.0f, 0.5f), 0.0f);
        AddBox(world.get(), b2PhysVec2(-4.5f, 2.0f), b2PhysVec2(0.5f, 4.0f), 0.0f);
        AddBox(world.get(), b2PhysVec2(4.5f, 2.0f), b2PhysVec2(0.5f, 4.0f), 0.0f);

        // 40 bodies in 5 rows of 8 between the walls.
        std::vector<b2PhysBody*> heap;
        for (int i = 0; i < 40; ++i)
        {
            b2PhysVec2 at(-3.5f + (i % 8) * 1.0f, 4.5f - (i / 8) * 1.0f);
            bool round = test.shapes == circles || (test.shapes == mixed && i % 2 == 0);
            heap.push_back(round ? AddCircle(world.get(), at, 0.5f, 1.0f)
                                 : AddBox(world.get(), at, b2PhysVec2(0.48f, 0.48f), 1.0f));
        }
        for (int i = 0; i < 60; ++i)
            world->Step(kDt, 15);
        ASSERT_TRUE(listener.reported.empty());

        b2PhysBody* bad = heap[19]; // inside the heap, neighbours all round
        switch (test.poison)
        {
        case speedX:
            bad->m_linearVelocity.x = kNaN;
            break;
        case speedBoth:
            bad->m_linearVelocity.Set(kNaN, kNaN);
            break;
        case turnSpeed:
            bad->m_angularVelocity = kNaN;
            break;
        case positionX:
            bad->m_position.x = kNaN;
            break;
        }
        for (int i = 0; i < 3; ++i)
            world->Step(kDt, 15);

        EXPECT_TRUE(listener.Reported(bad));
        EXPECT_FALSE(InWorld(world.get(), bad));
        ExpectOthersHealthy(world.get(), heap, bad);
        ExpectUntouchedGround(world->GetGroundBody());
    }
}

// A time step that is not a finite number would integrate every awake body to
// NaN; the world refuses it, says so once, and the next good step works as
// usual.
TEST_F(NonFiniteTest, NonFiniteTimeStepIsRefusedAndLogged)
{
    const float steps[] = {kNaN, kInf, -kInf};
    for (float dt : steps)
    {
        SCOPED_TRACE(dt);
        auto world = MakeWorld(false);
        DestroyingListener listener;
        world->SetListener(&listener);
        AddBox(world.get(), b2PhysVec2(0.0f, 2.0f), b2PhysVec2(5.0f, 0.5f), 0.0f);
        b2PhysBody* box = AddBox(world.get(), b2PhysVec2(0.0f, 1.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
        b2PhysBody* ball = AddCircle(world.get(), b2PhysVec2(3.0f, -2.0f), 0.5f, 1.0f);
        ball->m_linearVelocity.Set(1.0f, 0.0f);
        world->Step(kDt, 15);
        const b2PhysVec2 boxAt = box->m_position, ballAt = ball->m_position, ballSpeed = ball->m_linearVelocity;

        LogLines log;
        world->Step(dt, 15);
        world->Step(dt, 15);
        // Once for the run of refused steps, not once per frame.
        EXPECT_EQ(1u, log.lines.size());
        EXPECT_TRUE(log.Has("b2PhysWorld::Step() - refused a time step that is not finite"));
        EXPECT_EQ(boxAt, box->m_position);
        EXPECT_EQ(ballAt, ball->m_position);
        EXPECT_EQ(ballSpeed, ball->m_linearVelocity);

        world->Step(kDt, 15);
        EXPECT_TRUE(listener.reported.empty());
        EXPECT_TRUE(IsFinite(box));
        EXPECT_TRUE(IsFinite(ball));
        EXPECT_GT(ball->m_position.y, ballAt.y);
    }
}

// A density so large that the mass overflows would make a body at a NaN
// position; such a shape is refused like any other unusable one, and so is a
// body whose shapes' masses only overflow together.
TEST_F(NonFiniteTest, ShapesWhoseMassIsNotFiniteAreRefused)
{
    auto world = MakeWorld();
    LogLines log;

    b2BoxDef heavy;
    heavy.extents.Set(1.0f, 1.0f);
    heavy.density = 1e38f;
    b2PhysBodyDef onlyHeavy;
    onlyHeavy.AddShape(&heavy);
    EXPECT_EQ(nullptr, world->CreateBody(&onlyHeavy));
    EXPECT_TRUE(log.Has("b2PhysWorld::CreateBody() - refused shape definition 0: mass is not finite"));

    b2CircleDef light;
    light.density = 1.0f;
    b2PhysBodyDef mixed;
    mixed.AddShape(&heavy);
    mixed.AddShape(&light);
    b2PhysBody* body = world->CreateBody(&mixed);
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(1, body->m_shapeCount);
    EXPECT_TRUE(IsFinite(body));

    // Each of these is finite; the two together are not.
    b2BoxDef half;
    half.extents.Set(1.0f, 1.0f);
    half.density = 0.6e38f;
    b2BoxDef otherHalf = half;
    otherHalf.localPosition.Set(2.0f, 0.0f);
    b2PhysBodyDef pair;
    pair.AddShape(&half);
    pair.AddShape(&otherHalf);
    log.lines.clear();
    EXPECT_EQ(nullptr, world->CreateBody(&pair));
    EXPECT_TRUE(log.Has("b2PhysWorld::CreateBody() - refused a body whose mass is not finite"));

    // Huge but finite masses still make bodies.
    b2BoxDef dense;
    dense.extents.Set(0.5f, 0.5f);
    dense.density = 0.5e38f;
    b2PhysBodyDef fine;
    fine.AddShape(&dense);
    b2PhysBody* denseBody = world->CreateBody(&fine);
    ASSERT_NE(nullptr, denseBody);
    EXPECT_TRUE(IsFinite(denseBody));
    EXPECT_GT(denseBody->m_invMass, 0.0f);
}

// A finite but absurd speed into the floor makes the contact impulse
// overflow to infinity; the floor's share of it, 0 times infinity, would be
// NaN. The floor takes nothing, and the box resting beside the fast one stays.
TEST_F(NonFiniteTest, ImpulseOverflowAgainstTheFloorLeavesTheFloorAlone)
{
    auto world = MakeWorld(false);
    DestroyingListener listener;
    world->SetListener(&listener);
    b2PhysBody* floor = AddBox(world.get(), b2PhysVec2(0.0f, 2.0f), b2PhysVec2(10.0f, 0.5f), 0.0f);
    b2PhysBody* fast = AddBox(world.get(), b2PhysVec2(-3.0f, 0.5f), b2PhysVec2(1.0f, 1.0f), 1.0f);
    b2PhysBody* resting = AddBox(world.get(), b2PhysVec2(3.0f, 0.5f), b2PhysVec2(1.0f, 1.0f), 1.0f);
    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 15);
    const b2PhysVec2 floorAt = floor->m_position;

    fast->m_linearVelocity.Set(0.0f, 2e38f);
    for (int i = 0; i < 3; ++i)
        world->Step(kDt, 15);

    EXPECT_EQ(floorAt, floor->m_position);
    EXPECT_EQ(0.0f, floor->m_rotation);
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), floor->m_linearVelocity);
    EXPECT_EQ(0.0f, floor->m_angularVelocity);
    EXPECT_TRUE(listener.Reported(fast));
    EXPECT_TRUE(InWorld(world.get(), resting));
    EXPECT_FALSE(resting->IsFrozen());
    EXPECT_TRUE(IsFinite(resting));
}
