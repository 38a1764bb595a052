/*
 * Exercises the pair table in two ways: directly with AddPair, RemovePair and Find, and through
 * the buffered calls, whose net effect reaches the callback at Commit. The fixture gives each test
 * a fresh manager wired to a callback that counts its calls and can refuse a pair by returning
 * null. The overload flag lives outside the manager, so it is cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Collision/b2PairManager.h"

using namespace vorn::physics;

namespace {

// Hands out the address of its own token as a pair's user data, so PairRemoved can tell that the
// manager kept that pointer and passed it back unchanged.
struct RecordingCallback : public b2PairCallback
{
    void* PairAdded(void*, void*) override
    {
        ++added;
        return returnNull ? nullptr : &token;
    }
    void PairRemoved(void*, void*, void* pairUserData) override
    {
        ++removed;
        EXPECT_EQ(&token, pairUserData);
    }

    int token = 0;
    int added = 0;
    int removed = 0;
    bool returnNull = false;
};

class PairManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        b2SetWorldOverloaded(false);
        manager.reset(new b2PairManager);
        manager->Initialize(nullptr, &callback);
    }
    void TearDown() override { b2SetWorldOverloaded(false); }

    // Declared before the manager, which is given its address: members are destroyed in reverse
    // order, so the callback outlives the manager.
    RecordingCallback callback;
    std::unique_ptr<b2PairManager> manager;
};

} // namespace

TEST_F(PairManagerTest, FindIgnoresIdOrder)
{
    b2PhysPair* pair = manager->AddPair(7, 3);
    ASSERT_NE(nullptr, pair);
    EXPECT_EQ(3, pair->proxyId1);
    EXPECT_EQ(7, pair->proxyId2);
    EXPECT_EQ(pair, manager->Find(3, 7));
    EXPECT_EQ(pair, manager->Find(7, 3));
    EXPECT_EQ(pair, manager->AddPair(3, 7));
    EXPECT_EQ(1, manager->GetPairCount());
}

TEST_F(PairManagerTest, CommitReportsEachChangeOnce)
{
    manager->AddBufferedPair(1, 2);
    manager->AddBufferedPair(2, 1);
    manager->Commit();
    EXPECT_EQ(1, callback.added);
    EXPECT_TRUE(manager->Find(1, 2)->IsFinal());

    manager->RemoveBufferedPair(1, 2);
    manager->Commit();
    EXPECT_EQ(1, callback.removed);
    EXPECT_EQ(nullptr, manager->Find(1, 2));
    EXPECT_EQ(0, manager->GetPairCount());
}

TEST_F(PairManagerTest, PairThatComesAndGoesBeforeCommitIsNeverReported)
{
    manager->AddBufferedPair(4, 5);
    manager->RemoveBufferedPair(4, 5);
    manager->Commit();
    EXPECT_EQ(0, callback.added);
    EXPECT_EQ(0, callback.removed);
    EXPECT_EQ(0, manager->GetPairCount());
}

TEST_F(PairManagerTest, PairRemovedAndAddedAgainStaysFinalSilently)
{
    manager->AddBufferedPair(4, 5);
    manager->Commit();
    // Removal and addition cancel out before the Commit, so added stays at the 1 from the first
    // Commit.
    manager->RemoveBufferedPair(4, 5);
    manager->AddBufferedPair(4, 5);
    manager->Commit();
    EXPECT_EQ(1, callback.added);
    EXPECT_EQ(0, callback.removed);
    EXPECT_TRUE(manager->Find(4, 5)->IsFinal());
}

TEST_F(PairManagerTest, RemovingUnknownPairIsIgnored)
{
    manager->RemoveBufferedPair(8, 9);
    EXPECT_EQ(0, manager->GetBufferedCount());
    manager->Commit();
    EXPECT_EQ(0, callback.removed);
}

namespace {

// Listens for as long as the object lives; the destructor unregisters it so that the log singleton
// keeps no pointer to a dead local.
struct LogLines : public vorn::ILogListener
{
    LogLines() { vorn::CLog::GetSingleton()->AddListener(this); }
    ~LogLines() override { vorn::CLog::GetSingleton()->RemoveListener(this); }
    void OnLine(const std::string& line, int) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

} // namespace

TEST_F(PairManagerTest, RefusedPairIsLoggedAndOfferedAgainAtItsNextChange)
{
    LogLines log;
    callback.returnNull = true;
    manager->AddBufferedPair(1, 2);
    manager->Commit();
    EXPECT_EQ(1, callback.added);
    ASSERT_EQ(2u, log.lines.size());
    // A find result of 0 means the line starts with this text. The line number itself is left
    // unchecked, so edits to the manager's source do not break the test.
    EXPECT_EQ(0u, log.lines[0].find("Crashing in b2PairManager::Commit()"));
    EXPECT_NE(std::string::npos, log.lines[0].find(" at line "));
    EXPECT_EQ(0u, log.lines[1].find("Reason: PairAdded returned NULL"));
    EXPECT_FALSE(manager->Find(1, 2)->IsFinal());

    callback.returnNull = false;
    // The refused pair stayed in the table without being final. Buffering it again makes the next
    // Commit ask once more, and added counts both calls, the refusal included.
    manager->AddBufferedPair(1, 2);
    manager->Commit();
    EXPECT_EQ(2, callback.added);
    EXPECT_TRUE(manager->Find(1, 2)->IsFinal());
}

TEST_F(PairManagerTest, FullTableRaisesOverloadAndKeepsExistingPairsWorking)
{
    // 4096 distinct pairs of ids below 512.
    int count = 0;
    // With a from 0 to 7 this gives 511 + 510 + ... + 504 = 4060 pairs, and a = 8 gives the last
    // 36, up to (8, 44). So (0, 1) is in the table and (510, 511) is not.
    for (int a = 0; a < 512 && count < b2MaxPairs; ++a)
        for (int b = a + 1; b < 512 && count < b2MaxPairs; ++b, ++count)
            ASSERT_NE(nullptr, manager->AddPair(a, b));
    EXPECT_EQ(b2MaxPairs, manager->GetPairCount());
    EXPECT_FALSE(b2IsWorldOverloaded());

    manager->AddBufferedPair(510, 511);
    EXPECT_TRUE(b2IsWorldOverloaded());
    EXPECT_EQ(nullptr, manager->Find(510, 511));
    EXPECT_EQ(b2MaxPairs, manager->GetPairCount());

    manager->AddBufferedPair(0, 1);
    manager->Commit();
    // The pairs that filled the table were added directly and not buffered, so Commit reports just
    // (0, 1).
    EXPECT_EQ(1, callback.added);
    EXPECT_TRUE(manager->Find(0, 1)->IsFinal());
}

TEST_F(PairManagerTest, RemovingFromTheMiddleOfABucketKeepsTheOthers)
{
    // Collect pairs that hash into one bucket.
    std::vector<std::pair<int, int>> same;
    uint32 bucket = b2PairManager::Hash(0, 1) & b2_tableMask;
    for (int a = 0; a < 512 && same.size() < 3; ++a)
        for (int b = a + 1; b < 512 && same.size() < 3; ++b)
            if ((b2PairManager::Hash(a, b) & b2_tableMask) == bucket)
                same.push_back({a, b});
    ASSERT_EQ(3u, same.size());

    for (auto& p : same)
        manager->AddPair(p.first, p.second);
    // Whichever end of the bucket's chain new pairs are linked at, the second of three sits in the
    // middle.
    manager->RemovePair(same[1].first, same[1].second);
    EXPECT_EQ(nullptr, manager->Find(same[1].first, same[1].second));
    EXPECT_NE(nullptr, manager->Find(same[0].first, same[0].second));
    EXPECT_NE(nullptr, manager->Find(same[2].first, same[2].second));
    EXPECT_EQ(2, manager->GetPairCount());
}
