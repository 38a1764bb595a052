/*
 * Checks section profiling by opening CProfileScope objects inside braces and reading the records
 * they leave. The fixture installs a clock that reads m_now and makes m_handler the global
 * handler, so elapsed time is whatever a test adds to m_now before the closing brace. The handler
 * files sections twice, as a tree by nesting and as a flat table by name, and the tests compare
 * the two. Two tests replace the handler, with none or with a recorder, to watch the scope itself.
 */
#include "vorn/utils/profiler/profilehandler.h"

#include <gtest/gtest.h>

#include <string>

#include "vorn/utils/profiler/profiler.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace {

// Reads the time through a pointer, so a test moves the clock by changing the number; that number
// must outlive the clock.
class CFakeClock : public IGlobalTimerImpl
{
public:
	explicit CFakeClock(unsigned int* now) : m_now(now) {}
	unsigned int GetTime() override { return *m_now; }

private:
	unsigned int* m_now;
};

class ProfilerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_now = 1000;
		SetGlobalTimerImpl(new CFakeClock(&m_now));
		SetProfileHandler(&m_handler);
	}

	void TearDown() override
	{
		// Both globals reach into the fixture, so they are replaced before m_handler and m_now are
		// destroyed.
		SetProfileHandler(nullptr);
		SetGlobalTimerImpl(new CGlobalTimerImplTimeH);
	}

	// Gives the first record with this name, or nullptr when there is none.
	static const CProfileHandler::Record* Named(const std::list<CProfileHandler::Record*>& records,
												const std::string& name)
	{
		for (const CProfileHandler::Record* record : records)
		{
			if (record->sectionName == name)
			{
				return record;
			}
		}
		return nullptr;
	}

	unsigned int m_now;
	CProfileHandler m_handler;
};

TEST_F(ProfilerTest, NestedSectionsMakeATreeAndAFlatTable)
{
	{
		// Locals are destroyed in reverse order, so B closes before A and becomes its child.
		CProfileScope a("A");
		CProfileScope b("B");
	}
	{
		CProfileScope b("B");
	}

	ASSERT_EQ(2u, m_handler.GetRootRecords().size());
	const CProfileHandler::Record* a = m_handler.GetRootRecords().front();
	EXPECT_EQ("A", a->sectionName);
	ASSERT_EQ(1u, a->children.size());
	EXPECT_EQ("B", a->children.front()->sectionName);
	EXPECT_EQ(a, a->children.front()->parent);
	EXPECT_EQ("B", m_handler.GetRootRecords().back()->sectionName);

	ASSERT_EQ(2u, m_handler.GetFlatRecords().size());
	EXPECT_EQ("A", m_handler.GetFlatRecords().front()->sectionName);
	const CProfileHandler::Record* flatB = Named(m_handler.GetFlatRecords(), "B");
	ASSERT_NE(nullptr, flatB);
	EXPECT_EQ(2u, flatB->frame.entries);
	// Two roots, one child and two flat records make 5: B has two places in the tree but one flat
	// record.
	EXPECT_EQ(5u, m_handler.GetRecordsUsed());
}

TEST_F(ProfilerTest, InnerSectionTimeIsNotOwnTime)
{
	{
		CProfileScope a("A");
		m_now += 10;
		{
			CProfileScope b("B");
			m_now += 20;
		}
		m_now += 5;
	}
	const CProfileHandler::Record* a = Named(m_handler.GetRootRecords(), "A");
	ASSERT_NE(nullptr, a);
	EXPECT_EQ(35u, a->frame.time);
	EXPECT_EQ(20u, a->frame.innerTime);
	// Own time is the total less the nested part: 10 + 20 + 5 = 35, and 35 - 20 = 15.
	EXPECT_EQ(15u, a->ownTimer.GetTime());

	const CProfileHandler::Record* b = a->children.front();
	EXPECT_EQ(20u, b->frame.time);
	EXPECT_EQ(0u, b->frame.innerTime);

	const CProfileHandler::Record* flatA = Named(m_handler.GetFlatRecords(), "A");
	EXPECT_EQ(35u, flatA->frame.time);
	EXPECT_EQ(20u, flatA->frame.innerTime);
}

TEST_F(ProfilerTest, FramesFoldIntoStatistics)
{
	for (int i = 0; i < 2; ++i)
	{
		CProfileScope a("A");
		m_now += 3;
	}
	const CProfileHandler::Record* a = Named(m_handler.GetFlatRecords(), "A");
	EXPECT_EQ(2u, a->frame.entries);
	EXPECT_EQ(0u, a->total.entries);
	// Before a frame is folded in, the minimum holds the largest unsigned value, so that a first
	// real count is lower.
	EXPECT_EQ(0xFFFFFFFFu, a->minimum.entries);

	m_handler.NextFrame();
	{
		CProfileScope again("A");
	}
	// Once A runs in the new frame, the old one is folded: 2 entries and 2 * 3 = 6 time units,
	// while frame counts just the new entry.
	EXPECT_EQ(2u, a->minimum.entries);
	EXPECT_EQ(2u, a->maximum.entries);
	EXPECT_EQ(2u, a->total.entries);
	EXPECT_EQ(6u, a->total.time);
	EXPECT_EQ(1u, a->frame.entries);
	EXPECT_EQ(1, a->frameNumber);
}

TEST_F(ProfilerTest, SectionInsideItselfUnwindsTheFlatTable)
{
	{
		CProfileScope outer("A");
		CProfileScope inner("A");
	}
	{
		CProfileScope b("B");
	}
	// Both runs of A share a flat record, while the tree nests one in the other. B becomes a
	// second root, which shows that closing the two scopes led back to the top level.
	EXPECT_EQ(2u, m_handler.GetFlatRecords().size());
	const CProfileHandler::Record* a = Named(m_handler.GetRootRecords(), "A");
	ASSERT_EQ(1u, a->children.size());
	EXPECT_EQ(2u, m_handler.GetRootRecords().size());
	EXPECT_EQ(2u, Named(m_handler.GetFlatRecords(), "A")->frame.entries);
}

TEST_F(ProfilerTest, UnnamedScopeTakesTheLastName)
{
	{
		CProfileScope named("Named", "extra text");
	}
	{
		CProfileScope unnamed;
	}
	EXPECT_EQ(1u, m_handler.GetFlatRecords().size());
	EXPECT_EQ(2u, m_handler.GetFlatRecords().front()->frame.entries);
}

TEST_F(ProfilerTest, ManySectionsKeepEarlierRecordsInPlace)
{
	const CProfileHandler::Record* first = nullptr;
	for (int i = 0; i < 300; ++i)
	{
		CProfileScope scope("S" + std::to_string(i));
		if (i == 0)
		{
			first = m_handler.GetRootRecords().front();
		}
	}
	// Each of the 300 names takes one tree record and one flat record. The pointer saved in the
	// first pass must still be valid after that growth.
	EXPECT_EQ(600u, m_handler.GetRecordsUsed());
	EXPECT_EQ("S0", first->sectionName);
	EXPECT_EQ("S299", m_handler.GetFlatRecords().back()->sectionName);
}

TEST_F(ProfilerTest, UnbalancedOrMissingHandlerIsHarmless)
{
	m_handler.End(0, 0, 5);
	EXPECT_TRUE(m_handler.GetFlatRecords().empty());

	SetProfileHandler(nullptr);
	{
		CProfileScope scope("Unseen");
	}
	EXPECT_TRUE(m_handler.GetFlatRecords().empty());
	EXPECT_EQ(nullptr, GetProfileHandler());
}

// Records what it is given and answers the line as the handle.
class CRecordingHandler : public IProfileHandler
{
public:
	int Begin(const std::string& fileName, int line, const std::string& sectionName, const std::string& extra) override
	{
		lastSection = sectionName;
		lastExtra = extra;
		return line + 7;
	}
	void End(int handle, int unused, int elapsedMs) override
	{
		lastHandle = handle;
		lastUnused = unused;
		lastElapsed = elapsedMs;
	}

	std::string lastSection, lastExtra;
	int lastHandle = -1, lastUnused = -1, lastElapsed = -1;
};

TEST_F(ProfilerTest, ScopeHandsItsHandleAndTimeBack)
{
	CRecordingHandler recorder;
	SetProfileHandler(&recorder);
	{
		CProfileScope scope("CProfilerTest()", "step 3");
		EXPECT_EQ("CProfilerTest()", recorder.lastSection);
		EXPECT_EQ("step 3", recorder.lastExtra);
		m_now += 42;
	}
	EXPECT_EQ(7, recorder.lastHandle);
	EXPECT_EQ(0, recorder.lastUnused);
	EXPECT_EQ(42, recorder.lastElapsed);
	SetProfileHandler(nullptr);
}

}  // namespace
}  // namespace vorn
