#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"

using namespace vorn::physics;

namespace {

// Keeps the set of reported pairs, keyed by the proxies' user data (ints).
struct PairSet : public b2PairCallback
{
    void* PairAdded(void* a, void* b) override
    {
        intptr_t x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
        EXPECT_TRUE(pairs.insert({std::min(x, y), std::max(x, y)}).second);
        return this;
    }
    void PairRemoved(void* a, void* b, void*) override
    {
        intptr_t x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
        EXPECT_EQ(1u, pairs.erase({std::min(x, y), std::max(x, y)}));
    }
    std::set<std::pair<intptr_t, intptr_t>> pairs;
};

b2PhysAABB Box(float x0, float y0, float x1, float y1)
{
    b2PhysAABB box;
    box.minVertex.Set(x0, y0);
    box.maxVertex.Set(x1, y1);
    return box;
}

void* Tag(intptr_t i)
{
    return reinterpret_cast<void*>(i);
}

class BroadPhaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        b2SetWorldOverloaded(false);
        broadPhase.reset(new b2SweepBroadPhase(Box(-50.0f, -50.0f, 50.0f, 50.0f), &pairs));
    }

    PairSet pairs;
    std::unique_ptr<b2SweepBroadPhase> broadPhase;
};

} // namespace

TEST_F(BroadPhaseTest, QuantizationGivesEvenLowerAndOddUpperBounds)
{
    EXPECT_FLOAT_EQ(655.35f, broadPhase->GetQuantizationFactor().x);
    EXPECT_FLOAT_EQ(655.35f, broadPhase->GetQuantizationFactor().y);

    // A box thinner than one quantum still gets lower < upper.
    uint16 id = broadPhase->CreateProxy(Box(1.0f, 1.0f, 1.0f, 1.0f), Tag(1));
    b2PhysProxy* p = broadPhase->GetProxy(id);
    ASSERT_NE(nullptr, p);
    for (int axis = 0; axis < 2; ++axis)
    {
        const b2PhysBound* bounds = broadPhase->GetBounds(axis);
        EXPECT_EQ(0, bounds[p->lowerBounds[axis]].value & 1);
        EXPECT_EQ(1, bounds[p->upperBounds[axis]].value & 1);
        EXPECT_LT(bounds[p->lowerBounds[axis]].value, bounds[p->upperBounds[axis]].value);
    }
    EXPECT_TRUE(broadPhase->Validate());
}

TEST_F(BroadPhaseTest, InRangeRejectsOnlyBoxesWhollyOutside)
{
    const float nan = std::nanf("");
    struct Case
    {
        b2PhysAABB box;
        bool inRange;
    };
    const Case cases[] = {
        {Box(-1.0f, -1.0f, 1.0f, 1.0f), true},
        {Box(40.0f, 40.0f, 60.0f, 60.0f), true},    // partly outside: clipped
        {Box(50.0f, 0.0f, 51.0f, 1.0f), false},     // touches the edge from outside
        {Box(-52.0f, 0.0f, -50.0f, 1.0f), false},
        {Box(60.0f, 60.0f, 61.0f, 61.0f), false},
        // A NaN anywhere is out of range, whichever coordinate it is in.
        {Box(nan, 0.0f, 1.0f, 1.0f), false},
        {Box(0.0f, nan, 1.0f, 1.0f), false},
        {Box(0.0f, 0.0f, nan, 1.0f), false},
        {Box(0.0f, 0.0f, 1.0f, nan), false},
        {Box(nan, nan, nan, nan), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inRange, broadPhase->InRange(c.box)) << c.box.minVertex.x << "," << c.box.minVertex.y;

    uint16 id = broadPhase->CreateProxy(Box(40.0f, 40.0f, 60.0f, 60.0f), Tag(1));
    b2PhysProxy* p = broadPhase->GetProxy(id);
    EXPECT_EQ(0xFFFF, broadPhase->GetBounds(0)[p->upperBounds[0]].value);
}

TEST_F(BroadPhaseTest, SharedEdgeCountsAsOverlap)
{
    broadPhase->CreateProxy(Box(0.0f, 0.0f, 1.0f, 1.0f), Tag(1));
    broadPhase->CreateProxy(Box(1.0f, 0.0f, 2.0f, 1.0f), Tag(2));
    EXPECT_EQ(1u, pairs.pairs.size());
}

TEST_F(BroadPhaseTest, MovingAcrossAndBackBeforeCommitReportsNothing)
{
    broadPhase->CreateProxy(Box(0.0f, 0.0f, 1.0f, 1.0f), Tag(1));
    uint16 mover = broadPhase->CreateProxy(Box(-5.0f, 0.0f, -4.0f, 1.0f), Tag(2));
    ASSERT_TRUE(pairs.pairs.empty());

    broadPhase->MoveProxy(mover, Box(0.5f, 0.0f, 1.5f, 1.0f));
    broadPhase->MoveProxy(mover, Box(5.0f, 0.0f, 6.0f, 1.0f));
    broadPhase->Commit();
    EXPECT_TRUE(pairs.pairs.empty());
    EXPECT_EQ(0, broadPhase->GetPairManager().GetPairCount());
    EXPECT_TRUE(broadPhase->Validate());
}

TEST_F(BroadPhaseTest, MoveIgnoresBadIdsAndInvalidBoxes)
{
    uint16 id = broadPhase->CreateProxy(Box(0.0f, 0.0f, 1.0f, 1.0f), Tag(1));
    broadPhase->MoveProxy(b2_nullProxy, Box(2.0f, 2.0f, 3.0f, 3.0f));
    broadPhase->MoveProxy(600, Box(2.0f, 2.0f, 3.0f, 3.0f));
    broadPhase->MoveProxy(id + 1, Box(2.0f, 2.0f, 3.0f, 3.0f)); // a free proxy
    broadPhase->MoveProxy(id, Box(3.0f, 3.0f, 2.0f, 2.0f));
    EXPECT_TRUE(broadPhase->Validate());
    void* found[4];
    EXPECT_EQ(1, broadPhase->Query(Box(0.2f, 0.2f, 0.3f, 0.3f), found, 4));
}

TEST_F(BroadPhaseTest, QueryWithCapacityAndAfterTimeStampWrap)
{
    broadPhase->CreateProxy(Box(0.0f, 0.0f, 1.0f, 1.0f), Tag(1));
    broadPhase->CreateProxy(Box(0.5f, 0.5f, 2.0f, 2.0f), Tag(2));
    broadPhase->CreateProxy(Box(10.0f, 10.0f, 11.0f, 11.0f), Tag(3));

    void* found[4];
    EXPECT_EQ(0, broadPhase->Query(Box(0.0f, 0.0f, 3.0f, 3.0f), found, 0));
    EXPECT_EQ(1, broadPhase->Query(Box(0.0f, 0.0f, 3.0f, 3.0f), found, 1));
    EXPECT_EQ(2, broadPhase->Query(Box(0.0f, 0.0f, 3.0f, 3.0f), found, 4));

    broadPhase->SetTimeStamp(0xFFFF);
    EXPECT_EQ(2, broadPhase->Query(Box(0.0f, 0.0f, 3.0f, 3.0f), found, 4));
    EXPECT_EQ(1, broadPhase->GetTimeStamp());
    ASSERT_EQ(1, broadPhase->Query(Box(10.5f, 10.5f, 12.0f, 12.0f), found, 4));
    EXPECT_EQ(Tag(3), found[0]);
}

TEST_F(BroadPhaseTest, NoProxyLeftGivesNullProxy)
{
    for (int i = 0; i < b2MaxProxies; ++i)
    {
        float x = -49.0f + (i % 20) * 4.5f;
        float y = -49.0f + (i / 20) * 3.5f;
        ASSERT_NE(b2_nullProxy, broadPhase->CreateProxy(Box(x, y, x + 0.5f, y + 0.5f), Tag(i)));
    }
    EXPECT_EQ(b2_nullProxy, broadPhase->CreateProxy(Box(0.0f, 0.0f, 1.0f, 1.0f), Tag(999)));
    EXPECT_EQ(b2MaxProxies, broadPhase->GetProxyCount());
    EXPECT_TRUE(broadPhase->Validate());
}

// The incremental sweep must agree with a plain all-pairs test. Quantization
// widens boxes by up to one quantum, so pairs whose gap is within a small
// margin are not judged.
TEST_F(BroadPhaseTest, AgreesWithBruteForceOnRandomScenes)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-48.0f, 46.0f);
    std::uniform_real_distribution<float> size(0.1f, 3.0f);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    const float margin = 0.01f;

    const int count = 120;
    std::vector<b2PhysAABB> boxes(count);
    std::vector<uint16> ids(count);
    std::vector<bool> alive(count, true);
    for (int i = 0; i < count; ++i)
    {
        float x = pos(rng), y = pos(rng);
        boxes[i] = Box(x, y, x + size(rng), y + size(rng));
        ids[i] = broadPhase->CreateProxy(boxes[i], Tag(i));
    }

    auto check = [&](int round) {
        ASSERT_TRUE(broadPhase->Validate()) << round;
        for (int i = 0; i < count; ++i)
        {
            for (int j = i + 1; j < count; ++j)
            {
                if (!alive[i] || !alive[j])
                {
                    EXPECT_EQ(0u, pairs.pairs.count({i, j}));
                    continue;
                }
                const b2PhysAABB& a = boxes[i];
                const b2PhysAABB& b = boxes[j];
                float gap = std::max(std::max(a.minVertex.x - b.maxVertex.x, b.minVertex.x - a.maxVertex.x),
                                     std::max(a.minVertex.y - b.maxVertex.y, b.minVertex.y - a.maxVertex.y));
                if (gap < -margin)
                {
                    EXPECT_EQ(1u, pairs.pairs.count({i, j})) << "missing pair " << i << "," << j << " round " << round;
                }
                else if (gap > margin)
                {
                    EXPECT_EQ(0u, pairs.pairs.count({i, j})) << "extra pair " << i << "," << j << " round " << round;
                }
            }
        }
    };

    check(0);
    for (int round = 1; round <= 40; ++round)
    {
        for (int i = 0; i < count; ++i)
        {
            if (!alive[i])
                continue;
            b2PhysVec2 d(step(rng), step(rng));
            b2PhysAABB moved = Box(boxes[i].minVertex.x + d.x, boxes[i].minVertex.y + d.y,
                                   boxes[i].maxVertex.x + d.x, boxes[i].maxVertex.y + d.y);
            if (moved.minVertex.x < -49.0f || moved.maxVertex.x > 49.0f || moved.minVertex.y < -49.0f ||
                moved.maxVertex.y > 49.0f)
                continue;
            boxes[i] = moved;
            broadPhase->MoveProxy(ids[i], boxes[i]);
        }
        broadPhase->Commit();

        // Now and then a proxy leaves and another comes back.
        int victim = static_cast<int>(rng() % count);
        if (alive[victim])
        {
            broadPhase->DestroyProxy(ids[victim]);
            alive[victim] = false;
        }
        else
        {
            ids[victim] = broadPhase->CreateProxy(boxes[victim], Tag(victim));
            alive[victim] = true;
        }
        check(round);

        // Queries agree with the same brute force.
        b2PhysAABB q = Box(-10.0f, -10.0f, 10.0f, 10.0f);
        void* found[b2MaxProxies];
        int n = broadPhase->Query(q, found, b2MaxProxies);
        std::set<intptr_t> got;
        for (int k = 0; k < n; ++k)
            got.insert(reinterpret_cast<intptr_t>(found[k]));
        for (int i = 0; i < count; ++i)
        {
            if (!alive[i])
            {
                EXPECT_EQ(0u, got.count(i));
                continue;
            }
            const b2PhysAABB& a = boxes[i];
            float gap = std::max(std::max(a.minVertex.x - q.maxVertex.x, q.minVertex.x - a.maxVertex.x),
                                 std::max(a.minVertex.y - q.maxVertex.y, q.minVertex.y - a.maxVertex.y));
            if (gap < -margin)
            {
                EXPECT_EQ(1u, got.count(i)) << "query missed " << i;
            }
            else if (gap > margin)
            {
                EXPECT_EQ(0u, got.count(i)) << "query found " << i;
            }
        }
    }
}

namespace {

// The pairs a brute-force test of every two live proxies' stored bounds
// finds, keyed by user data like PairSet.
std::set<std::pair<intptr_t, intptr_t>> BruteForcePairs(b2SweepBroadPhase* broadPhase, const std::vector<uint16>& ids,
                                                        const std::vector<bool>& alive)
{
    struct Stored
    {
        intptr_t tag;
        uint16 lower[2], upper[2];
    };
    std::vector<Stored> stored;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (!alive[i])
            continue;
        b2PhysProxy* p = broadPhase->GetProxy(ids[i]);
        Stored s;
        s.tag = static_cast<intptr_t>(i);
        for (int axis = 0; axis < 2; ++axis)
        {
            s.lower[axis] = broadPhase->GetBounds(axis)[p->lowerBounds[axis]].value;
            s.upper[axis] = broadPhase->GetBounds(axis)[p->upperBounds[axis]].value;
        }
        stored.push_back(s);
    }
    std::set<std::pair<intptr_t, intptr_t>> pairs;
    for (size_t a = 0; a < stored.size(); ++a)
    {
        for (size_t b = a + 1; b < stored.size(); ++b)
        {
            bool overlap = true;
            for (int axis = 0; axis < 2; ++axis)
                overlap = overlap && stored[a].lower[axis] <= stored[b].upper[axis] &&
                          stored[b].lower[axis] <= stored[a].upper[axis];
            if (overlap)
                pairs.insert({stored[a].tag, stored[b].tag});
        }
    }
    return pairs;
}

b2PhysAABB Moved(const b2PhysAABB& box, float dx, float dy)
{
    return Box(box.minVertex.x + dx, box.minVertex.y + dy, box.maxVertex.x + dx, box.maxVertex.y + dy);
}

// A layout of boxes and how they move in one round: every box that moves
// gets its new box from move(round, index, box).
struct Layout
{
    const char* name;
    std::vector<b2PhysAABB> boxes;
    std::function<b2PhysAABB(int, int, const b2PhysAABB&)> move;
};

std::vector<Layout> Layouts()
{
    std::vector<Layout> layouts;
    auto rng = std::make_shared<std::mt19937>(77);
    auto uniform = [rng](float low, float high) { return std::uniform_real_distribution<float>(low, high)(*rng); };

    Layout random{"random", {}, nullptr};
    for (int i = 0; i < 150; ++i)
    {
        float x = uniform(-45.0f, 43.0f), y = uniform(-45.0f, 43.0f);
        random.boxes.push_back(Box(x, y, x + uniform(0.05f, 2.5f), y + uniform(0.05f, 2.5f)));
    }
    random.move = [uniform](int, int, const b2PhysAABB& b) {
        return Moved(b, uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
    };
    layouts.push_back(random);

    // Equal bounds: 80 copies of one box (3160 pairs, within the table),
    // moving together, then some apart and back.
    Layout equal{"equal bounds", std::vector<b2PhysAABB>(80, Box(1.0f, 1.0f, 2.0f, 2.0f)), nullptr};
    equal.move = [uniform](int round, int i, const b2PhysAABB& b) {
        if (round % 3 == 0)
            return Moved(b, 0.37f, -0.21f);
        if (i % 2 == round % 2)
            return Box(1.0f, 1.0f, 2.0f, 2.0f);
        return Moved(b, uniform(-0.02f, 0.02f), uniform(-3.0f, 3.0f));
    };
    layouts.push_back(equal);

    // One row: 300 boxes side by side at one height, each overlapping its
    // neighbours; they fall together, then settle with jitter.
    Layout row{"one row", {}, nullptr};
    for (int i = 0; i < 300; ++i)
        row.boxes.push_back(Box(-45.0f + i * 0.3f, -20.0f, -45.0f + i * 0.3f + 0.35f, -19.5f));
    row.move = [uniform](int round, int, const b2PhysAABB& b) {
        if (round < 8)
            return Moved(b, 0.0f, 0.8f);
        return Moved(b, uniform(-0.004f, 0.004f), uniform(-0.004f, 0.004f));
    };
    layouts.push_back(row);

    // One column: 200 boxes stacked with shared edges, swaying together and
    // jittering sideways.
    Layout column{"one column", {}, nullptr};
    for (int i = 0; i < 200; ++i)
        column.boxes.push_back(Box(-0.5f, -45.0f + i * 0.4f, 0.5f, -45.0f + (i + 1) * 0.4f));
    column.move = [uniform](int round, int i, const b2PhysAABB& b) {
        if (round % 2 == 0)
            return Moved(b, 0.001f * i * (round % 4 == 0 ? 1.0f : -1.0f), 0.0f);
        return Moved(b, uniform(-0.006f, 0.006f), uniform(-0.002f, 0.002f));
    };
    layouts.push_back(column);

    // Everything at one point: 85 boxes of no size (3570 pairs), moving away
    // from it and back.
    Layout point{"one point", std::vector<b2PhysAABB>(85, Box(3.0f, -7.0f, 3.0f, -7.0f)), nullptr};
    point.move = [uniform](int round, int i, const b2PhysAABB&) {
        if ((round + i) % 3 == 0)
            return Box(3.0f, -7.0f, 3.0f, -7.0f);
        float x = 3.0f + uniform(-0.01f, 0.01f), y = -7.0f + uniform(-0.01f, 0.01f);
        return Box(x, y, x, y);
    };
    layouts.push_back(point);
    return layouts;
}

} // namespace

// After every commit the reported pairs, and the pair table, are exactly
// the pairs of proxies whose stored bounds overlap, whatever the layout:
// also when bounds are equal, in one row or column, or all at one point.
// Each layout is judged on its own, so a fault shows in every layout it
// touches, not only in the first one that meets it.
class BroadPhaseLayoutTest : public BroadPhaseTest
{
protected:
    // False, after reporting, when the pairs differ: the layout stops there
    // and the next one runs.
    bool ExpectBruteForcePairs(const std::string& when)
    {
        EXPECT_FALSE(b2IsWorldOverloaded()) << when;
        if (!broadPhase->Validate())
        {
            ADD_FAILURE() << "bounds out of order " << when;
            return false;
        }
        std::set<std::pair<intptr_t, intptr_t>> expected = BruteForcePairs(broadPhase.get(), ids, alive);
        EXPECT_EQ(expected, pairs.pairs) << when;
        EXPECT_EQ(static_cast<int32>(expected.size()), broadPhase->GetPairManager().GetPairCount()) << when;
        return !b2IsWorldOverloaded() && expected == pairs.pairs &&
               static_cast<int32>(expected.size()) == broadPhase->GetPairManager().GetPairCount();
    }

    void Run(const Layout& layout)
    {
        SetUp();
        pairs.pairs.clear();

        std::vector<b2PhysAABB> boxes = layout.boxes;
        const int count = static_cast<int>(boxes.size());
        ids.assign(count, b2_nullProxy);
        alive.assign(count, true);
        for (int i = 0; i < count; ++i)
            ids[i] = broadPhase->CreateProxy(boxes[i], Tag(i));
        if (!ExpectBruteForcePairs("after creation"))
            return;

        std::mt19937 rng(5);
        for (int round = 1; round <= 30; ++round)
        {
            for (int i = 0; i < count; ++i)
            {
                if (!alive[i])
                    continue;
                b2PhysAABB moved = layout.move(round, i, boxes[i]);
                if (!broadPhase->InRange(moved))
                    continue;
                boxes[i] = moved;
                broadPhase->MoveProxy(ids[i], boxes[i]);
            }

            // A proxy leaves or comes back now and then, before the commit,
            // while other moves are still to be sorted in.
            if (round % 4 == 0)
            {
                int victim = static_cast<int>(rng() % count);
                if (alive[victim])
                    broadPhase->DestroyProxy(ids[victim]);
                else
                    ids[victim] = broadPhase->CreateProxy(boxes[victim], Tag(victim));
                alive[victim] = !alive[victim];
            }
            broadPhase->Commit();

            if (!ExpectBruteForcePairs("after moves of round " + std::to_string(round)))
                return;
        }

        // Then the proxies leave in an order unrelated to their places, in
        // bursts with the bounds already sorted, down to none: the last
        // ones leave a layout that has been thinned out, the way a level
        // is cleared.
        std::vector<int> order;
        for (int i = 0; i < count; ++i)
            if (alive[i])
                order.push_back(i);
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t k = 0; k < order.size(); ++k)
        {
            broadPhase->DestroyProxy(ids[order[k]]);
            alive[order[k]] = false;
            if (k % 7 == 6 || k + 1 == order.size())
            {
                if (!ExpectBruteForcePairs("after " + std::to_string(k + 1) + " removals"))
                    return;
            }
        }
        EXPECT_EQ(0, broadPhase->GetProxyCount());
        EXPECT_TRUE(pairs.pairs.empty());
    }

    std::vector<uint16> ids;
    std::vector<bool> alive;
};

TEST_F(BroadPhaseLayoutTest, PairsAreThoseOfBruteForceOverRandomAndDegenerateLayouts)
{
    for (const Layout& layout : Layouts())
    {
        SCOPED_TRACE(layout.name);
        Run(layout);
    }
}

// Moves are put in order before a query, a new proxy or a removal sees the
// bounds, so none of them works on arrays left out of order.
TEST_F(BroadPhaseTest, QueriesAndNewProxiesSeeMovesNotYetCommitted)
{
    uint16 a = broadPhase->CreateProxy(Box(0.0f, 0.0f, 1.0f, 1.0f), Tag(1));
    uint16 b = broadPhase->CreateProxy(Box(5.0f, 5.0f, 6.0f, 6.0f), Tag(2));
    broadPhase->MoveProxy(a, Box(20.0f, 20.0f, 21.0f, 21.0f));
    broadPhase->MoveProxy(b, Box(-20.0f, -20.0f, -19.0f, -19.0f));

    void* found[4];
    ASSERT_EQ(1, broadPhase->Query(Box(20.5f, 20.5f, 22.0f, 22.0f), found, 4));
    EXPECT_EQ(Tag(1), found[0]);
    EXPECT_EQ(0, broadPhase->Query(Box(0.0f, 0.0f, 1.0f, 1.0f), found, 4));
    EXPECT_TRUE(broadPhase->Validate());

    // The new proxy lands on b's new place and pairs with it at once.
    broadPhase->CreateProxy(Box(-19.5f, -19.5f, -18.0f, -18.0f), Tag(3));
    EXPECT_EQ(1u, pairs.pairs.size());
    EXPECT_EQ(1u, pairs.pairs.count({2, 3}));
    EXPECT_TRUE(broadPhase->Validate());
}
