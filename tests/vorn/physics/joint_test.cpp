/*
 * Exercises the physics engine's joints by building a small world, disturbing a body and reading
 * back joint impulses, limit states, anchors and body motion. The scenes run in one of two ways:
 * through world steps of kDt, or by calling CheckBreak, PrepareVelocitySolver and
 * SolvePositionConstraints by hand to look at a single phase of the solver. Y grows downward and
 * gravity is 10 in the worlds that have it, so a falling body gains y and a body hanging from a
 * pin has the larger y. Joints and bodies are handled as raw pointers that belong to their world,
 * so none may be used once that world is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_test_helpers.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2DistanceJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2GearJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2MouseJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PrismaticJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PulleyJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"

using namespace physics_test;

namespace {

// Step counts turn into seconds through this value: 30 steps are half a second and 60 are one.
// Several expected positions below are worked out from it.
const float kDt = 1.0f / 60.0f;

// Without gravity, a change in a free body's velocity can only come from joints or contacts, so
// speeds and positions can be compared with plain arithmetic.
std::unique_ptr<b2PhysWorld> ZeroGravityWorld()
{
    return std::unique_ptr<b2PhysWorld>(new b2PhysWorld(WorldBox(), b2PhysVec2(0.0f, 0.0f), false));
}

// The anchor is a world point at the moment of creation, so both bodies must already stand where
// they are meant to be joined. The downcast holds because the definition passed in is a revolute
// one.
b2RevoluteJoint* Pin(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b, b2PhysVec2 anchor, bool breakable = false)
{
    b2PhysRevoluteJointDef jd;
    jd.body1 = a;
    jd.body2 = b;
    jd.anchorPoint = anchor;
    jd.breakable = breakable;
    return static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd));
}

// Two boxes hanging 3 below a pulley whose wheels are 4 apart: both ropes are
// 3 long, and the second may grow up to 100 (the joint caps it).
b2PulleyJoint* TwoBoxPulley(b2PhysWorld* world, float maxLength1, b2PhysBody** left, b2PhysBody** right)
{
    *left = AddBox(world, b2PhysVec2(-2.0f, 3.0f), b2PhysVec2(0.3f, 0.3f), 1.0f);
    *right = AddBox(world, b2PhysVec2(2.0f, 3.0f), b2PhysVec2(0.3f, 0.3f), 1.0f);
    // With a ratio of 1 and both ropes 3 long, the pulley's constant is 3 + 1 * 3 = 6, and the
    // tests below rely on that sum.
    b2PhysPulleyJointDef jd;
    jd.body1 = *left;
    jd.body2 = *right;
    jd.groundPoint1.Set(-2.0f, 0.0f);
    jd.groundPoint2.Set(2.0f, 0.0f);
    jd.anchorPoint1.Set(-2.0f, 3.0f);
    jd.anchorPoint2.Set(2.0f, 3.0f);
    // Only the first rope's limit varies between callers. 100 is far above what the constant
    // allows, so passing it lets the joint's own cap decide, while 4 or 4.5 lies below that cap
    // and stands as given.
    jd.maxLength1 = maxLength1;
    jd.maxLength2 = 100.0f;
    jd.ratio = 1.0f;
    return static_cast<b2PulleyJoint*>(world->CreateJoint(&jd));
}

class JointTest : public ::testing::Test
{
protected:
    // The overload flag is set by a free function and so is shared between worlds. Clearing it
    // before each test keeps one test's setting from changing how the next one steps.
    void SetUp() override { b2SetWorldOverloaded(false); }
};

} // namespace

// Where a coordinate stands against its limits, and which impulse each state
// lets through: the revolute and prismatic joints share both rules.
TEST(JointLimits, StateAndImpulseFollowTheLimit)
{
    // One call of the limit update: the state before and after, and whether the accumulated
    // impulse survives. An impulse built up against one limit means nothing at another, so a
    // change to a lower, upper or inactive state must clear it.
    struct StateCase
    {
        float value, lower, upper;
        int32 before;
        int32 after;
        bool impulseKept;
    };
    // The first row's value of 0.5 lies below its lower limit of 1, yet the narrow range is judged
    // first and gives e_equalLimits. The rows with values 0 and 1 sit exactly on a limit, which
    // shows that both bounds count as reached.
    const StateCase states[] = {
        {0.5f, 1.0f, 1.0f + b2LinearSlop, e_inactiveLimit, e_equalLimits, true},  // limits closer than 2 slops
        {-1.0f, 0.0f, 1.0f, e_inactiveLimit, e_atLowerLimit, false},             // entering the lower limit
        {0.0f, 0.0f, 1.0f, e_atLowerLimit, e_atLowerLimit, true},                // staying there keeps the impulse
        {1.0f, 0.0f, 1.0f, e_atLowerLimit, e_atUpperLimit, false},               // jumping to the other side
        {0.5f, 0.0f, 1.0f, e_atUpperLimit, e_inactiveLimit, false},              // free between the limits
    };
    for (const StateCase& c : states)
    {
        int32 state = c.before;
        // Any nonzero start would do: it makes a kept impulse (3) distinguishable from a cleared
        // one (0).
        float impulse = 3.0f;
        b2UpdateLimitState(c.value, c.lower, c.upper, b2LinearSlop, &state, &impulse);
        EXPECT_EQ(c.after, state) << c.value << " in " << c.lower << ".." << c.upper;
        EXPECT_EQ(c.impulseKept ? 3.0f : 0.0f, impulse) << c.value << " in " << c.lower << ".." << c.upper;
    }

    // One step of impulse accumulation: the running total, the new impulse, the part that may
    // really be applied, and the total afterwards. The clamp acts on the total, so what is applied
    // is the new total minus the old one.
    struct ImpulseCase
    {
        int32 state;
        float accumulated, impulse;
        float applied, total;
    };
    // At the lower limit the total may not go below 0: 1 + (-3) = -2 is clamped to 0, so 0 - 1 =
    // -1 is applied. The upper limit mirrors this with totals of at most 0. Equal limits hold in
    // both directions, so nothing is clamped there and 1 - 3 = -2 stands.
    const ImpulseCase impulses[] = {
        {e_equalLimits, 1.0f, -3.0f, -3.0f, -2.0f},
        {e_atLowerLimit, 1.0f, 2.0f, 2.0f, 3.0f},
        {e_atLowerLimit, 1.0f, -3.0f, -1.0f, 0.0f},  // may not pull towards the limit
        {e_atUpperLimit, -1.0f, -2.0f, -2.0f, -3.0f},
        {e_atUpperLimit, -1.0f, 3.0f, 1.0f, 0.0f},
    };
    for (const ImpulseCase& c : impulses)
    {
        float accumulated = c.accumulated;
        // The return value is what the solver should apply to the bodies, while the total is
        // updated in place. Small whole numbers are exact in float, so strict equality is fine.
        EXPECT_EQ(c.applied, b2AccumulateLimitImpulse(c.state, &accumulated, c.impulse)) << c.state << " " << c.impulse;
        EXPECT_EQ(c.total, accumulated) << c.state << " " << c.impulse;
    }
}

TEST_F(JointTest, BreakCheckCountsConsecutiveStretchedChecks)
{
    // A sequence of anchor gaps fed to one joint, with the break state and counter expected at the
    // end. A check counts when the gap is above 0.25, and a joint breaks when the counter passes
    // 10.
    struct Case
    {
        const char* name;
        bool breakable;
        std::vector<float> gaps;
        bool broken;
        int counter;
    };
    const std::vector<float> ten(10, 0.3f);
    std::vector<float> eleven(11, 0.3f);
    // Ten gaps of 0.3 bring the counter to 10, the gap of exactly 0.25 puts it back to 0, and the
    // last 0.3 makes it 1. Without the reset, the twelfth check would have found a broken joint.
    std::vector<float> tenThenExact = ten;
    tenThenExact.push_back(0.25f);
    tenThenExact.push_back(0.3f);
    const Case cases[] = {
        {"ten stretched checks", true, ten, false, 10},
        {"eleventh check breaks", true, eleven, true, 11},
        {"0.25 itself resets", true, tenThenExact, false, 1},
        {"not breakable", false, eleven, false, 0},
        {"slack", true, std::vector<float>(20, 0.1f), false, 0},
    };
    for (const Case& c : cases)
    {
        auto world = ZeroGravityWorld();
        b2PhysBody* a = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
        b2PhysBody* b = AddCircle(world.get(), b2PhysVec2(1.0f, 0.0f), 0.5f, 1.0f);
        b2RevoluteJoint* joint = Pin(world.get(), a, b, b2PhysVec2(0.5f, 0.0f), c.breakable);
        for (float gap : c.gaps)
        {
            // Both anchors start at x = 0.5, so moving b to 1 + gap pulls them exactly that far
            // apart. The position is written directly and no step is run, because the solver would
            // close the gap before the check could see it.
            b->m_position.Set(1.0f + gap, 0.0f);
            joint->CheckBreak();
        }
        EXPECT_EQ(c.broken, joint->IsBroken()) << c.name;
        EXPECT_EQ(c.counter, joint->GetBreakCounter()) << c.name;
        // Breaking is recorded on both bodies as well as on the joint, so code that holds only a
        // body can tell.
        EXPECT_EQ(c.broken, a->IsJointBroken()) << c.name;
        EXPECT_EQ(c.broken, b->IsJointBroken()) << c.name;
    }
}

TEST_F(JointTest, BrokenJointConstrainsNothingButKeepsItsAnchors)
{
    auto world = ZeroGravityWorld();
    b2PhysBody* a = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 0.5f, 1.0f);
    b2PhysBody* b = AddCircle(world.get(), b2PhysVec2(1.0f, 0.0f), 0.5f, 1.0f);
    b2RevoluteJoint* joint = Pin(world.get(), a, b, b2PhysVec2(0.5f, 0.0f), true);
    // The anchors are now 1 apart, well over 0.25, so eleven checks in a row are just enough to
    // break the joint.
    b->m_position.Set(2.0f, 0.0f);
    for (int i = 0; i < 11; ++i)
        joint->CheckBreak();
    ASSERT_TRUE(joint->IsBroken());

    // The anchors are still 1 apart, yet the broken joint reports its position as solved, so it
    // cannot hold up the island's position iterations.
    EXPECT_TRUE(joint->SolvePositionConstraints());
    b->m_linearVelocity.Set(3.0f, 0.0f);
    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 15);
    EXPECT_NEAR(3.0f, b->m_linearVelocity.x, 1e-4f);
    // Free flight from x = 2 at speed 3 for 30 steps: 2 + 3 * 30 / 60 = 3.5. Any pull left in the
    // joint would slow b down and miss this.
    EXPECT_NEAR(3.5f, b->m_position.x, 1e-3f);
    // Each anchor goes on following its own body: the first stays 0.5 right of the resting a, and
    // the second stays 0.5 left of the moving b.
    EXPECT_NEAR(0.5f, joint->GetAnchor1().x, 1e-5f);
    EXPECT_NEAR(b->m_position.x - 0.5f, joint->GetAnchor2().x, 1e-5f);
    // Still there, and still keeping its bodies apart.
    EXPECT_EQ(1, world->GetJointCount());
    EXPECT_TRUE(b->IsConnected(a));
}

TEST_F(JointTest, CalmIslandMakesNoBreakCheck)
{
    auto world = MakeWorld(false);
    // The bob starts straight below the pin at rest, so gravity pulls along the joint and nothing
    // swings.
    b2PhysBody* bob = AddCircle(world.get(), b2PhysVec2(0.0f, 2.0f), 0.2f, 1.0f);
    b2RevoluteJoint* joint = Pin(world.get(), world->GetGroundBody(), bob, b2PhysVec2(0.0f, 0.0f), true);
    // Starting from 5 makes both outcomes visible: a stretched check would raise the counter and a
    // slack one would set it to 0, so an unchanged 5 proves that no check ran.
    joint->m_breakCounter = 5;
    for (int i = 0; i < 10; ++i)
        world->Step(kDt, 15);
    // Positions settle early every step, so the counter neither grows nor resets.
    EXPECT_EQ(5, joint->GetBreakCounter());
}

TEST_F(JointTest, OverloadedJointBreaksAfterElevenStretchedSteps)
{
    // A heavy body tears sideways at the end of a light rod pinned to the
    // ground. The check runs right after the link's own correction, which
    // closes the gap only as far as the rod's turning allows.
    auto world = ZeroGravityWorld();
    // Extents are half sizes, so the rod reaches from x = 0 to x = 2, with the ground pin at one
    // end and the link at the other. Its mass is 2 * 0.1 = 0.2, against about 283 for the heavy
    // circle, and that mismatch is what the solver cannot overcome.
    b2PhysBody* rod = AddBox(world.get(), b2PhysVec2(1.0f, 0.0f), b2PhysVec2(1.0f, 0.05f), 1.0f);
    b2PhysBody* heavy = AddCircle(world.get(), b2PhysVec2(2.5f, 0.0f), 0.3f, 1000.0f);
    b2RevoluteJoint* pin = Pin(world.get(), world->GetGroundBody(), rod, b2PhysVec2(0.0f, 0.0f));
    b2RevoluteJoint* link = Pin(world.get(), rod, heavy, b2PhysVec2(2.0f, 0.0f), true);
    heavy->m_linearVelocity.Set(0.0f, 60.0f);

    int steps = 0;
    int lastCounter = 0;
    // The bound of 40 steps turns a link that never breaks into a failed assertion below instead
    // of an endless loop.
    while (!link->IsBroken() && steps < 40)
    {
        world->Step(kDt, 15);
        ++steps;
        if (!link->IsBroken())
        {
            // At most one check per step.
            EXPECT_LE(link->GetBreakCounter(), lastCounter + 1);
            // Recorded only while the link holds, so after the loop it is the count just before
            // the breaking check. That must be 10, as the eleventh check in a row breaks the
            // joint.
            lastCounter = link->GetBreakCounter();
        }
    }
    ASSERT_TRUE(link->IsBroken());
    // With at most one check per step, eleven counted checks need at least eleven steps. More are
    // allowed, since early steps may not stretch the link enough.
    EXPECT_GE(steps, 11);
    EXPECT_EQ(10, lastCounter);
    EXPECT_TRUE(rod->IsJointBroken());
    EXPECT_TRUE(heavy->IsJointBroken());
    EXPECT_FALSE(pin->IsBroken());

    // From now on the heavy body flies on freely and the rod stays pinned.
    b2PhysVec2 velocity = heavy->m_linearVelocity;
    for (int i = 0; i < 10; ++i)
        world->Step(kDt, 15);
    EXPECT_NEAR(velocity.x, heavy->m_linearVelocity.x, 1e-3f);
    EXPECT_NEAR(velocity.y, heavy->m_linearVelocity.y, 1e-3f);
    // The unbreakable ground pin must recover once the load is gone, so its two anchors meet again
    // within 0.01.
    EXPECT_LT((pin->GetAnchor1() - pin->GetAnchor2()).Length(), 0.01f);
}

TEST_F(JointTest, PendulumPeriodMatchesItsLength)
{
    struct Case
    {
        float length;
        float amplitude;
    };
    // Small angles keep the period close to the simple formula, and two lengths show that it
    // really grows with the length.
    const Case cases[] = {{2.0f, 0.1f}, {5.0f, 0.05f}};
    for (const Case& c : cases)
    {
        auto world = MakeWorld(false);
        // The bob starts at rest on the circle around the pin, turned by the amplitude from
        // straight down. Its y is positive because down is positive.
        float x0 = c.length * std::sin(c.amplitude);
        float y0 = c.length * std::cos(c.amplitude);
        b2PhysBody* bob = AddCircle(world.get(), b2PhysVec2(x0, y0), 0.05f, 1.0f);
        Pin(world.get(), world->GetGroundBody(), bob, b2PhysVec2(0.0f, 0.0f));

        // Times at which the bob passes x = 0, interpolated within a step.
        std::vector<float> crossings;
        float t = 0.0f;
        float prevX = bob->m_position.x;
        // Eleven crossings span ten half swings, that is five full periods. The limit of 60
        // simulated seconds ends the loop if the bob stops swinging.
        while (crossings.size() < 11 && t < 60.0f)
        {
            world->Step(kDt, 15);
            t += kDt;
            float x = bob->m_position.x;
            // A sign change between two steps marks a crossing, and linear interpolation places it
            // inside the step. With prevX = 0.02 and x = -0.01 the fraction is -0.01 / -0.03 =
            // 1/3, so the crossing lies a third of a step before t.
            if ((prevX > 0.0f) != (x > 0.0f))
                crossings.push_back(t - kDt * x / (x - prevX));
            prevX = x;
        }
        ASSERT_EQ(11u, crossings.size());
        // Averaging over five periods spreads the remaining timing error, which a single period
        // would carry in full.
        float measured = (crossings.back() - crossings.front()) / 5.0f;

        // A compound pendulum: the bob's own inertia counts too; the small
        // amplitude adds (1 + a^2 / 16).
        float m = bob->m_mass;
        // The parallel axis theorem moves the bob's inertia from its centre to the pin: I + m *
        // L^2.
        float pivotInertia = bob->m_I + m * c.length * c.length;
        float expected = 2.0f * b2_pi * std::sqrt(pivotInertia / (m * 10.0f * c.length)) *
                         (1.0f + c.amplitude * c.amplitude / 16.0f);
        EXPECT_NEAR(expected, measured, 0.01f * expected) << "length " << c.length;
    }
}

TEST_F(JointTest, RopeHangsAndSwingsWithoutBlowingUp)
{
    auto world = MakeWorld(false);
    const int pieces = 20;
    const float pieceLength = 0.4f;
    std::vector<b2PhysBody*> rope;
    std::vector<b2RevoluteJoint*> links;
    b2PhysBody* previous = world->GetGroundBody();
    for (int i = 0; i < pieces; ++i)
    {
        // Laid out sideways so that it swings down.
        float x = (i + 0.5f) * pieceLength;
        b2PhysBody* piece = AddBox(world.get(), b2PhysVec2(x, 0.0f), b2PhysVec2(0.5f * pieceLength, 0.05f), 1.0f);
        b2PhysVec2 anchor(i * pieceLength, 0.0f);
        // Each link is two identical breakable joints, as the game builds them.
        links.push_back(Pin(world.get(), previous, piece, anchor, i > 0));
        // The first piece gets a single unbreakable pin to the ground, so the rope cannot drop as
        // a whole. The other 19 get a breakable pair each, which makes 1 + 2 * 19 = 39 joints.
        if (i > 0)
            links.push_back(Pin(world.get(), previous, piece, anchor, true));
        rope.push_back(piece);
        previous = piece;
    }
    const float ropeLength = pieces * pieceLength;
    float lowestEnergy = 0.0f; // all of it hanging straight down, at rest
    // Height energy is -m * 10 * y because y points down. Each piece weighs 0.4 * 0.1 = 0.04, so
    // 20 pieces counted at depth 8 give -64, the scale for the energy bound below.
    for (b2PhysBody* b : rope)
        lowestEnergy -= b->m_mass * 10.0f * ropeLength;

    float lowestEnd = 0.0f;
    for (int step = 0; step < 600; ++step)
    {
        world->Step(kDt, 15);
        // The largest y is the lowest point reached, since y grows downward.
        lowestEnd = b2Max(lowestEnd, rope.back()->m_position.y);
        // The rope starts at rest at height 0 (energy 0); it may lose energy
        // but never gain much.
        float energy = 0.0f;
        for (b2PhysBody* b : rope)
        {
            ASSERT_TRUE(b->m_position.IsValid()) << "step " << step;
            // Never farther from the pin than the rope is long.
            ASSERT_LT(b->m_position.Length(), ropeLength + 0.2f) << "step " << step;
            energy += 0.5f * b->m_mass * b2Dot(b->m_linearVelocity, b->m_linearVelocity) +
                      0.5f * b->m_I * b->m_angularVelocity * b->m_angularVelocity - b->m_mass * 10.0f * b->m_position.y;
        }
        // Allows a gain of 0.05 * 64 = 3.2 above the starting energy of 0. A solver that feeds
        // energy into the long chain would pass this long before positions turn invalid.
        ASSERT_LT(energy, 0.05f * -lowestEnergy) << "step " << step;
    }
    for (b2RevoluteJoint* j : links)
    {
        EXPECT_FALSE(j->IsBroken());
        EXPECT_LT((j->GetAnchor1() - j->GetAnchor2()).Length(), 0.05f);
    }
    // It swung down: the free end came well below the pin.
    EXPECT_GT(lowestEnd, 0.8f * ropeLength);
}

TEST_F(JointTest, RevoluteLimitAndMotor)
{
    // Equal limits lock the relative angle and skip the motor.
    auto world = ZeroGravityWorld();
    b2PhysBody* wheel = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(1.0f, 0.2f), 1.0f);
    b2PhysRevoluteJointDef jd;
    jd.body1 = world->GetGroundBody();
    jd.body2 = wheel;
    jd.anchorPoint.Set(0.0f, 0.0f);
    jd.enableLimit = true;
    // The range is only 0.02 wide, narrow enough to be treated as equal limits, so the joint acts
    // as a weld although the motor asks for speed 5.
    jd.lowerAngle = -0.01f;
    jd.upperAngle = 0.01f;
    jd.enableMotor = true;
    jd.motorSpeed = 5.0f;
    jd.motorTorque = 1000.0f;
    b2RevoluteJoint* locked = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd));
    wheel->m_angularVelocity = 2.0f;
    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 15);
    EXPECT_EQ(e_equalLimits, locked->m_limitState);
    EXPECT_NEAR(0.0f, wheel->m_rotation, 0.02f);

    // A free motor turns the wheel at its speed.
    world->DestroyJoint(locked);
    // The definition is reused, so the motor settings above still apply. The old joint has to be
    // destroyed first, or its lock would go on fighting the new motor.
    jd.enableLimit = false;
    b2RevoluteJoint* motor = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd));
    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 15);
    EXPECT_NEAR(5.0f, motor->GetJointSpeed(), 1e-3f);

    // A lower limit only pushes.
    world->DestroyJoint(motor);
    jd.enableMotor = false;
    jd.enableLimit = true;
    jd.lowerAngle = 0.0f;
    jd.upperAngle = 1.0f;
    // The motor has turned the wheel well away from zero. The angle and its matrix m_R must be
    // reset together, since anchors and axes are computed from the matrix, and before the joint is
    // created, so that its limits start from angle 0.
    wheel->m_rotation = 0.0f;
    wheel->m_R.Set(0.0f);
    wheel->m_angularVelocity = -3.0f;
    b2RevoluteJoint* limited = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd));
    for (int i = 0; i < 30; ++i)
    {
        world->Step(kDt, 15);
        // A positive impulse pushes the wheel away from the lower limit, and a negative one would
        // glue it there. Unhindered, a speed of -3 would turn the wheel to -1.5 in these 30 steps,
        // so the bound of -0.1 shows that the limit works.
        EXPECT_GE(limited->m_limitImpulse, 0.0f);
        EXPECT_GT(wheel->m_rotation, -0.1f);
    }
}

TEST_F(JointTest, PrismaticSlidesAlongItsAxisOnly)
{
    auto world = ZeroGravityWorld();
    b2PhysBody* base = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(1.0f, 1.0f), 1.0f);
    b2PhysBody* slider = AddBox(world.get(), b2PhysVec2(3.0f, 0.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    b2PhysPrismaticJointDef jd;
    jd.body1 = base;
    jd.body2 = slider;
    jd.anchorPoint.Set(3.0f, 0.0f);
    jd.axis.Set(1.0f, 0.0f);
    jd.enableMotor = true;
    jd.motorSpeed = 1.0f;
    jd.motorForce = 1000.0f;
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(world->CreateJoint(&jd));

    // A torque on the slider turns both together.
    slider->ApplyTorque(50.0f);
    for (int i = 0; i < 60; ++i)
        world->Step(kDt, 15);
    EXPECT_NEAR(1.0f, joint->GetJointSpeed(), 1e-2f);
    EXPECT_NEAR(base->m_rotation, slider->m_rotation, 1e-3f);
    EXPECT_GT(b2Abs(base->m_rotation), 0.01f);
    // One second at motor speed 1 gives a slide of about 1. The tolerance leaves room for the
    // motor's start and for the turning pair.
    EXPECT_NEAR(1.0f, joint->GetJointTranslation(), 0.05f);
    // The motor's impulse is not part of the reaction force.
    b2PhysVec2 reaction = joint->GetReactionForce(60.0f);
    // The axes are stored in the base's local frame, and the base has turned by now, so its matrix
    // must carry them into world space before they can be compared.
    b2PhysVec2 expected = 60.0f * (joint->m_linearImpulse * b2Mul(base->m_R, joint->m_localYAxis1) +
                                   joint->m_limitImpulse * b2Mul(base->m_R, joint->m_localXAxis1));
    EXPECT_NEAR(expected.x, reaction.x, 1e-4f);
    EXPECT_NEAR(expected.y, reaction.y, 1e-4f);
}

TEST_F(JointTest, PrismaticEqualLimitsHoldTheTranslation)
{
    auto world = ZeroGravityWorld();
    b2PhysBody* base = world->GetGroundBody();
    b2PhysBody* slider = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    b2PhysPrismaticJointDef jd;
    jd.body1 = base;
    jd.body2 = slider;
    jd.anchorPoint.Set(0.0f, 0.0f);
    jd.axis.Set(0.0f, 1.0f);
    jd.enableLimit = true;
    jd.lowerTranslation = 0.0f;
    // A range this small counts as equal limits. The starting speed of 2 would carry a free slider
    // 2 units in the 60 steps, so staying within 0.01 can only be the joint's doing.
    jd.upperTranslation = 0.005f;
    jd.enableMotor = true;
    jd.motorSpeed = 3.0f;
    jd.motorForce = 1000.0f;
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(world->CreateJoint(&jd));
    slider->m_linearVelocity.Set(0.0f, 2.0f);
    for (int i = 0; i < 60; ++i)
        world->Step(kDt, 15);
    EXPECT_EQ(e_equalLimits, joint->m_limitState);
    EXPECT_NEAR(0.0f, joint->GetJointTranslation(), 0.01f);
    // Exactly zero: with equal limits the motor is skipped altogether, not merely overpowered.
    EXPECT_EQ(0.0f, joint->m_motorImpulse);
}

TEST_F(JointTest, PrismaticLimitImpulsesKeepTheirSign)
{
    struct Case
    {
        float velocity;
        int32 state;
    };
    // At speed 2 the slider covers 2 / 60 per step and meets the limit at 0.5 after about 15 of
    // the 60 steps.
    const Case cases[] = {{-2.0f, e_atLowerLimit}, {2.0f, e_atUpperLimit}};
    for (const Case& c : cases)
    {
        auto world = ZeroGravityWorld();
        b2PhysBody* slider = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
        b2PhysPrismaticJointDef jd;
        jd.body1 = world->GetGroundBody();
        jd.body2 = slider;
        jd.anchorPoint.Set(0.0f, 0.0f);
        jd.axis.Set(1.0f, 0.0f);
        jd.enableLimit = true;
        jd.lowerTranslation = -0.5f;
        jd.upperTranslation = 0.5f;
        b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(world->CreateJoint(&jd));
        slider->m_linearVelocity.Set(c.velocity, 0.0f);
        bool reached = false;
        for (int i = 0; i < 60; ++i)
        {
            world->Step(kDt, 15);
            // Latched, because the limit may become inactive again after the first contact and the
            // state in the last step alone would not tell.
            reached = reached || joint->m_limitState == c.state;
            if (c.state == e_atLowerLimit)
            {
                EXPECT_GE(joint->m_limitImpulse, 0.0f);
            }
            else
            {
                EXPECT_LE(joint->m_limitImpulse, 0.0f);
            }
            // The limit acts only once it has been reached, so a small overshoot of up to 0.05 is
            // accepted.
            EXPECT_LT(b2Abs(joint->GetJointTranslation()), 0.5f + 0.05f);
        }
        EXPECT_TRUE(reached) << c.velocity;
    }
}

TEST_F(JointTest, DistanceJointKeepsItsLength)
{
    auto world = MakeWorld(false);
    b2PhysBody* a = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(0.3f, 0.3f), 1.0f);
    b2PhysBody* b = AddCircle(world.get(), b2PhysVec2(2.0f, 0.0f), 0.3f, 2.0f);
    // Spin on one body and upward speed on the other make the pair tumble, so the rod is tested
    // while its direction keeps changing.
    a->m_angularVelocity = 4.0f;
    b->m_linearVelocity.Set(0.0f, -5.0f);
    b2PhysDistanceJointDef jd;
    jd.body1 = a;
    jd.body2 = b;
    jd.anchorPoint1.Set(0.0f, 0.0f);
    jd.anchorPoint2.Set(2.0f, 0.0f);
    b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&jd));
    // The definition gives no length here: the joint takes it from the distance between the two
    // anchors at creation.
    EXPECT_FLOAT_EQ(2.0f, joint->m_length);
    for (int i = 0; i < 120; ++i)
    {
        world->Step(kDt, 15);
        ASSERT_NEAR(2.0f, (joint->GetAnchor2() - joint->GetAnchor1()).Length(), 0.01f) << "step " << i;
    }
    // Guards against a pass in which nothing moved. In two seconds the pair's centre falls about
    // 14, as gravity's 20 is reduced by b's upward start, and a stays within 2 of that centre.
    EXPECT_GT(a->m_position.y, 5.0f); // it fell meanwhile
}

TEST_F(JointTest, PulleyTradesOneRopeForTheOther)
{
    auto world = MakeWorld(false);
    b2PhysBody* left = nullptr;
    b2PhysBody* right = nullptr;
    b2PulleyJoint* joint = TwoBoxPulley(world.get(), 100.0f, &left, &right);
    EXPECT_FLOAT_EQ(6.0f, joint->m_constant);
    // Capped by the other rope's shortest length, raised to the current one.
    EXPECT_FLOAT_EQ(5.0f, joint->m_maxLength1);
    // The cap is (constant - 1) / ratio = (6 - 1) / 1 = 5, which is above the current length of 3
    // and below the requested 100.
    EXPECT_FLOAT_EQ(5.0f, joint->m_maxLength2);

    // Pull the left body down: the right one rises by as much.
    for (int i = 0; i < 60; ++i)
    {
        // Twice its weight on top of its own makes the left box pull three times as hard as the
        // right one. The force is applied anew before every step to keep the pull constant.
        left->ApplyForce(b2PhysVec2(0.0f, 2.0f * left->m_mass * 10.0f), left->m_position);
        world->Step(kDt, 15);
        ASSERT_NEAR(6.0f, joint->GetLength1() + joint->GetLength2(), 0.02f) << "step " << i;
    }
    EXPECT_GT(left->m_position.y, 3.5f);
    // What one rope gains the other loses: with the left box at 5, the right one must be at 3 - (5
    // - 3) = 1.
    EXPECT_NEAR(3.0f - (left->m_position.y - 3.0f), right->m_position.y, 0.03f);
}

// A rope at its greatest length holds its body however hard it is pulled,
// and the other rope stays as short as the pulley's constant leaves it.
TEST_F(JointTest, PulleyRopeStopsAtItsGreatestLength)
{
    // Both values lie below the cap of 5 that the constant would allow, so the stop comes from the
    // requested length and not from the other rope running out.
    for (float maxLength : {4.0f, 4.5f})
    {
        auto world = MakeWorld(false);
        b2PhysBody* left = nullptr;
        b2PhysBody* right = nullptr;
        b2PulleyJoint* joint = TwoBoxPulley(world.get(), maxLength, &left, &right);
        ASSERT_FLOAT_EQ(maxLength, joint->m_maxLength1);

        for (int i = 0; i < 180; ++i)
        {
            left->ApplyForce(b2PhysVec2(0.0f, 3.0f * left->m_mass * 10.0f), left->m_position);
            world->Step(kDt, 15);
            // The box arrives at speed, so a brief overshoot is tolerated here, and the final
            // checks demand a closer fit.
            ASSERT_LT(joint->GetLength1(), maxLength + 0.1f) << "step " << i;
        }
        EXPECT_NEAR(maxLength, joint->GetLength1(), 0.05f);
        // The sum is still 6 at the stop, so the second rope settles at 2 for a limit of 4 and at
        // 1.5 for a limit of 4.5.
        EXPECT_NEAR(6.0f - maxLength, joint->GetLength2(), 0.05f);
        EXPECT_NEAR(0.0f, left->m_linearVelocity.y, 0.2f);
        EXPECT_NEAR(0.0f, right->m_linearVelocity.y, 0.2f);
    }
}

TEST_F(JointTest, PulleyLengthsAreClampedAtCreation)
{
    auto world = MakeWorld(false);
    b2PhysBody* a = AddCircle(world.get(), b2PhysVec2(-2.0f, 0.2f), 0.1f, 1.0f);
    b2PhysBody* b = AddCircle(world.get(), b2PhysVec2(2.0f, 3.0f), 0.1f, 1.0f);
    b2PhysPulleyJointDef jd;
    jd.body1 = a;
    jd.body2 = b;
    jd.groundPoint1.Set(-2.0f, 0.0f);
    jd.groundPoint2.Set(2.0f, 0.0f);
    jd.anchorPoint1.Set(-2.0f, 0.2f); // 0.2 long: counts as 0.5
    jd.anchorPoint2.Set(2.0f, 3.0f);
    jd.maxLength1 = 0.1f; // below the current length: raised to it
    jd.maxLength2 = 100.0f;
    jd.ratio = 2.0f;
    b2PulleyJoint* joint = static_cast<b2PulleyJoint*>(world->CreateJoint(&jd));
    // The constant is length1 + ratio * length2, using the raised 0.5 and not the real 0.2: 0.5 +
    // 2 * 3 = 6.5.
    EXPECT_FLOAT_EQ(0.5f + 2.0f * 3.0f, joint->m_constant);
    EXPECT_FLOAT_EQ(0.5f, joint->m_maxLength1);
    // (constant - 1) / ratio = 2.75 is below the current 3: raised to it.
    EXPECT_FLOAT_EQ(3.0f, joint->m_maxLength2);
}

TEST_F(JointTest, MouseJointPullsWithBoundedForce)
{
    auto world = ZeroGravityWorld();
    b2PhysBody* body = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    body->m_angularVelocity = 1.0f;
    b2PhysMouseJointDef jd;
    jd.body1 = world->GetGroundBody();
    jd.body2 = body;
    // The target at creation fixes the point by which the body is held, here its centre. SetTarget
    // later moves only the place it is drawn to.
    jd.target.Set(0.0f, 0.0f);
    jd.maxForce = 10.0f;
    jd.frequency = 5.0f;
    jd.dampingRatio = 0.7f;
    // The spring's softness is worked out for this step length, so the world must be stepped with
    // the same kDt.
    jd.timeStep = kDt;
    b2MouseJoint* joint = static_cast<b2MouseJoint*>(world->CreateJoint(&jd));

    joint->PrepareVelocitySolver();
    // Preparing the solver damps the held body's spin by 2 percent, from 1 to 0.98. Calling it by
    // hand shows that effect without any pull mixed in.
    EXPECT_FLOAT_EQ(0.98f, body->m_angularVelocity);

    joint->SetTarget(b2PhysVec2(5.0f, 0.0f));
    for (int i = 1; i <= 30; ++i)
    {
        world->Step(kDt, 15);
        // The impulse of one step may not exceed force times time, 10 / 60. The extra factor only
        // absorbs rounding.
        EXPECT_LE(joint->m_impulse.Length(), kDt * 10.0f * 1.0001f);
    }
    // No farther than a force of 10 on a mass of 1 carries it in 30 steps.
    EXPECT_NEAR(1.0f, body->m_mass, 1e-6f);
    // Velocity is updated before position, so step k moves the body by k * 10 / 3600 at most. Over
    // 30 steps the sum 1 + ... + 30 = 465 gives about 1.29.
    EXPECT_LE(body->m_position.x, 10.0f * kDt * kDt * 30.0f * 31.0f / 2.0f * 1.001f);
    EXPECT_GT(body->m_position.x, 0.5f);

    // With force to spare the spring settles on its target.
    auto strong = ZeroGravityWorld();
    b2PhysBody* dragged = AddBox(strong.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    // The definition is reused, but each world has its own ground body, so both body pointers must
    // be replaced before the next CreateJoint.
    jd.body1 = strong->GetGroundBody();
    jd.body2 = dragged;
    jd.maxForce = 1000.0f;
    b2MouseJoint* spring = static_cast<b2MouseJoint*>(strong->CreateJoint(&jd));
    spring->SetTarget(b2PhysVec2(1.0f, 0.5f));
    for (int i = 0; i < 120; ++i)
        strong->Step(kDt, 15);
    EXPECT_NEAR(1.0f, dragged->m_position.x, 0.05f);
    EXPECT_NEAR(0.5f, dragged->m_position.y, 0.05f);

    // No force, no pull.
    auto still = ZeroGravityWorld();
    b2PhysBody* idle = AddBox(still.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    jd.body1 = still->GetGroundBody();
    jd.body2 = idle;
    jd.maxForce = 0.0f;
    jd.target.Set(0.0f, 0.0f);
    b2MouseJoint* slack = static_cast<b2MouseJoint*>(still->CreateJoint(&jd));
    slack->SetTarget(b2PhysVec2(5.0f, 0.0f));
    for (int i = 0; i < 30; ++i)
        still->Step(kDt, 15);
    // Strict equality works because a force bound of zero leaves no impulse at all, and nothing
    // else acts on the body.
    EXPECT_EQ(b2PhysVec2(0.0f, 0.0f), idle->m_position);
}

TEST_F(JointTest, GearCouplesTwoRevoluteJoints)
{
    auto world = ZeroGravityWorld();
    b2PhysBody* ground = world->GetGroundBody();
    b2PhysBody* wheel1 = AddCircle(world.get(), b2PhysVec2(0.0f, 0.0f), 1.0f, 1.0f);
    b2PhysBody* wheel2 = AddCircle(world.get(), b2PhysVec2(5.0f, 0.0f), 1.0f, 1.0f);
    b2RevoluteJoint* axle1 = Pin(world.get(), ground, wheel1, b2PhysVec2(0.0f, 0.0f));
    b2RevoluteJoint* axle2 = Pin(world.get(), ground, wheel2, b2PhysVec2(5.0f, 0.0f));
    b2PhysGearJointDef gd;
    // These are placeholders: the gear takes the bodies it turns from the two joints, as the
    // GetBody checks below confirm. Pin was given the ground first, so each wheel is the second
    // body of its axle.
    gd.body1 = ground;
    gd.body2 = ground;
    gd.joint1 = axle1;
    gd.joint2 = axle2;
    gd.ratio = 2.0f;
    b2GearJoint* gear = static_cast<b2GearJoint*>(world->CreateJoint(&gd));
    ASSERT_NE(nullptr, gear);
    EXPECT_EQ(wheel1, gear->GetBody1());
    EXPECT_EQ(wheel2, gear->GetBody2());

    // Turning the first wheel by 0.2 turns the second by -0.1.
    wheel1->m_rotation = 0.2f;
    wheel1->m_R.Set(0.2f);
    // Must come before the position solver, which uses the directions and effective mass worked
    // out here.
    gear->PrepareVelocitySolver();
    EXPECT_TRUE(gear->SolvePositionConstraints()); // even while violated
    for (int i = 0; i < 20; ++i)
        gear->SolvePositionConstraints();
    // Only the weighted sum is fixed, so both wheels may share the correction: 0.16 and -0.08
    // satisfy it as well as 0.2 and -0.1.
    EXPECT_NEAR(0.0f, wheel1->m_rotation + 2.0f * wheel2->m_rotation, 1e-4f);

    // These speeds break the gear's rule, as 2 + 2 * 0 is not 0, so the velocity solver has to
    // redistribute them.
    wheel1->m_angularVelocity = 2.0f;
    wheel2->m_angularVelocity = 0.0f;
    for (int i = 0; i < 30; ++i)
        world->Step(kDt, 15);
    EXPECT_NEAR(0.0f, wheel1->m_angularVelocity + 2.0f * wheel2->m_angularVelocity, 1e-3f);
    EXPECT_NEAR(0.0f, wheel1->m_rotation + 2.0f * wheel2->m_rotation, 1e-3f);
}

TEST_F(JointTest, PrismaticEqualLimitsReportTheAngularErrorOnly)
{
    // With equal limits the reported error is the angular one, so a slide
    // along the axis alone counts as solved while it is being corrected.
    auto world = ZeroGravityWorld();
    b2PhysBody* slider = AddBox(world.get(), b2PhysVec2(0.0f, 0.0f), b2PhysVec2(0.5f, 0.5f), 1.0f);
    b2PhysPrismaticJointDef jd;
    jd.body1 = world->GetGroundBody();
    jd.body2 = slider;
    jd.anchorPoint.Set(0.0f, 0.0f);
    jd.axis.Set(1.0f, 0.0f);
    // The limits themselves are left at their defaults, which are equal, and the assertion on the
    // limit state below confirms it.
    jd.enableLimit = true;
    b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(world->CreateJoint(&jd));
    // The limit state is set while preparing, so the position solver must not be called before
    // this.
    joint->PrepareVelocitySolver();
    ASSERT_EQ(e_equalLimits, joint->m_limitState);

    slider->m_position.Set(0.1f, 0.0f);
    EXPECT_TRUE(joint->SolvePositionConstraints());
    // The call that returned true also moved the slider back: the slide of 0.1 is corrected
    // although it is not reported.
    EXPECT_NEAR(0.0f, joint->GetJointTranslation(), 1e-5f);

    // A turn is reported.
    slider->m_rotation = 0.1f;
    // The matrix has to follow the angle written above, or the solver would see a turned body with
    // unturned axes.
    slider->m_R.Set(0.1f);
    EXPECT_FALSE(joint->SolvePositionConstraints());
}
