/*
 * Checks that a timer's reading is the time its base has run since the timer's start, less the
 * spans in which the timer stood paused. The base is the global time source by default, or another
 * timer, so pausing one timer also halts those chained to it. The fixture tests drive a fake clock
 * by hand, which makes the expected readings exact sums. The source tests replace or read the
 * global source directly, and the XML tests pass a timer's state through one node shared by
 * writing and reading.
 */
#include "vorn/utils/timer/timer.h"

#include <gtest/gtest.h>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace {

using test::CFakeTime;

class TimerTest : public ::testing::Test
{
protected:
	// Starts at 1000 rather than 0, so a new timer reads 0 only if it takes its start from the
	// base. Times are in milliseconds: 100 reads as 0.1 seconds.
	CFakeTime myTime{ 1000 };
};

TEST_F(TimerTest, NewTimerReadsZeroAndFollowsItsBase)
{
	CTimer timer;
	EXPECT_EQ(0u, timer.GetTime());
	myTime.Advance(100);
	EXPECT_EQ(100u, timer.GetTime());
	EXPECT_FLOAT_EQ(0.1f, timer.GetSeconds());
}

TEST_F(TimerTest, PauseFreezesAndResumeContinuesWithoutJump)
{
	CTimer timer;
	myTime.Advance(100);
	EXPECT_EQ(100u, timer.Pause());
	myTime.Advance(100);
	EXPECT_EQ(100u, timer.GetTime());
	EXPECT_TRUE(timer.IsPaused());
	EXPECT_EQ(0u, timer.Pause()) << "a second pause returns 0";
	EXPECT_EQ(100u, timer.GetTime()) << "and keeps the paused time";

	timer.Resume();
	myTime.Advance(50);
	EXPECT_EQ(150u, timer.GetTime());
	EXPECT_EQ(0u, timer.Resume()) << "resuming a running timer returns 0";
}

TEST_F(TimerTest, SetTimeRunsOnFromTheNewTime)
{
	CTimer timer;
	timer.SetTime(10);
	// The second call replaces the first: the timer reads 100, not 110.
	timer.SetTime(100);
	EXPECT_EQ(100u, timer.GetTime());
	myTime.Advance(5);
	EXPECT_EQ(105u, timer.GetTime());
}

TEST_F(TimerTest, SetTimeAheadOfTheBaseReadsThatTime)
{
	// Early in a run the base reads little; a timer set to a larger time
	// must still read it rather than 0.
	CTimer timer;
	EXPECT_EQ(static_cast<unsigned int>(1000 - 1234), timer.SetTime(1234)) << "the low 32 bits of the start";
	EXPECT_EQ(1234u, timer.GetTime());
	myTime.Advance(16);
	EXPECT_EQ(1250u, timer.GetTime());
}

TEST_F(TimerTest, SubtractingFromAPausedTimerLowersItsReading)
{
	CTimer timer;
	myTime.Advance(120);
	timer.Pause();
	timer -= 50u;
	EXPECT_EQ(70u, timer.GetTime());
	// The paused time is now 70 - 100 = -30, which is read as 0.
	timer -= 100u;
	EXPECT_EQ(0u, timer.GetTime()) << "a negative paused time reads 0";
}

TEST_F(TimerTest, SubtractingPastTheStartOfARunningTimerReadsZero)
{
	CTimer timer;
	myTime.Advance(30);
	timer -= 50u;
	EXPECT_EQ(0u, timer.GetTime());
	myTime.Advance(40);
	// The shortfall is kept, not cut off at 0: 30 - 50 = -20, and 40 more gives 20.
	EXPECT_EQ(20u, timer.GetTime());
}

TEST_F(TimerTest, DeltaMeasuresSinceTheLastMark)
{
	CTimer timer;
	myTime.Advance(200);
	EXPECT_EQ(200u, timer.UpdateDelta());
	myTime.Advance(16);
	// Reading the delta leaves the mark where UpdateDelta put it, so the call in seconds below
	// still measures the same 16.
	EXPECT_EQ(16u, timer.GetDelta());
	EXPECT_FLOAT_EQ(0.016f, timer.GetDeltaSeconds());
}

TEST_F(TimerTest, ResetKeepsThePausedFlag)
{
	CTimer timer;
	myTime.Advance(300);
	timer.Pause();
	timer.Reset();
	EXPECT_TRUE(timer.IsPaused());
	EXPECT_EQ(0u, timer.GetTime());
	myTime.Advance(100);
	timer.Resume();
	myTime.Advance(25);
	EXPECT_EQ(25u, timer.GetTime()) << "resumes from 0";
}

TEST_F(TimerTest, AssignmentCopiesStateButKeepsTheBase)
{
	CTimer frozenBase;
	frozenBase.Pause();
	// Its base stands at 0 and is never resumed, so this timer can change only by being assigned
	// or set.
	CTimer onFrozen(frozenBase);

	CTimer other;
	myTime.Advance(70);
	other.Pause();
	onFrozen = other;
	EXPECT_TRUE(onFrozen.IsPaused());
	EXPECT_EQ(70u, onFrozen.GetTime());

	onFrozen.Resume();
	other.Resume();
	myTime.Advance(100);
	EXPECT_EQ(170u, other.GetTime());
	EXPECT_EQ(70u, onFrozen.GetTime()) << "still measured against its own, frozen base";
}

TEST_F(TimerTest, ChainedTimerStandsStillWithItsBase)
{
	CTimer base;
	CTimer child(base);
	myTime.Advance(50);
	base.Pause();
	myTime.Advance(1000);
	EXPECT_EQ(50u, child.GetTime());
	base.Resume();
	myTime.Advance(10);
	EXPECT_EQ(60u, child.GetTime());
}

TEST_F(TimerTest, SubtractionOperatorsGiveReducedCopies)
{
	CTimer timer;
	myTime.Advance(100);
	CTimer earlier = timer - 30u;
	EXPECT_EQ(70u, earlier.GetTime());
	EXPECT_EQ(100u, timer.GetTime());
	myTime.Advance(10);
	EXPECT_EQ(80u, earlier.GetTime()) << "the copy runs on the same base";
}

TEST(TimerSourceTest, ReplacingTheSourceMovesEveryChainAtOnce)
{
	unsigned int first = 500;
	unsigned int second = 10000;
	SetGlobalTimerImpl(new test::CFakeTimeSource(&first));
	CTimer timer;
	SetGlobalTimerImpl(new test::CFakeTimeSource(&second));
	// The timer keeps its start of 500 but reads the new source: 10000 - 500 = 9500.
	EXPECT_EQ(9500u, timer.GetTime());
	EXPECT_EQ(10000u, GetGlobalTime());
	SetGlobalTimerImpl(nullptr);
	EXPECT_EQ(0u, GetGlobalTime()) << "no source installed";
	EXPECT_EQ(0u, timer.GetTime());
	// The fake sources read local variables of this test, so a real clock must be in place before
	// it returns. The next test also needs one that moves.
	SetGlobalTimerImpl(new CGlobalTimerImplTimeH);
}

TEST(TimerSourceTest, MonotonicSourceIsInstalledBeforeMain)
{
	// Without the initialiser every timer would read 0 and fake threads
	// would never advance.
	const unsigned int before = GetGlobalTime();
	const unsigned int start = CGlobalTimerImplTimeH().GetTime();
	// Waits on clock objects of its own, not the installed source, so the loop ends even if none
	// is installed and the check below can fail.
	while (CGlobalTimerImplTimeH().GetTime() - start < 3)
	{
	}
	EXPECT_GT(GetGlobalTime(), before);
}

TEST_F(TimerTest, ApplicationClockStopsWithoutFocus)
{
	CGlobalAppTimer* clock = CGlobalAppTimer::GetSingleton();
	clock->Reset(); // it lives for the whole process; start it on this test's time
	CTimer onClock(*clock);
	myTime.Advance(40);
	clock->GetFocusHandler()->OnFocus(false);
	EXPECT_FALSE(clock->GetFocusHandler()->IsFocused());
	myTime.Advance(1000);
	EXPECT_EQ(40u, onClock.GetTime());
	// The clock outlives the test, so it must also get its focus back for later users.
	clock->GetFocusHandler()->OnFocus(true);
	myTime.Advance(10);
	EXPECT_EQ(50u, onClock.GetTime()) << "continues without a jump";
}


class TimerXmlTest : public TimerTest
{
protected:
	~TimerXmlTest() override { ReleaseXmlNode(myNode); }

	void Write(CTimer& timer)
	{
		CXmlSerializer writer(myNode, CXmlSerializer::MODE_WRITE);
		timer.Serialize(writer);
	}

	void Read(CTimer& timer)
	{
		CXmlSerializer reader(myNode, CXmlSerializer::MODE_READ);
		timer.Serialize(reader);
	}

	// Gives the first child of that name; the marker tells a missing child from one with empty
	// content.
	std::string ChildContent(const std::string& name) const
	{
		for (int i = 0; i < myNode->GetChildCount(); ++i)
			if (myNode->GetChild(i)->GetName() == name)
				return myNode->GetChild(i)->GetContent();
		return "(absent)";
	}

	CXmlNode* myNode = CXmlNode::Create();
};

TEST_F(TimerXmlTest, PausedTimerRoundTripsItsTimeAndFlag)
{
	CTimer timer;
	timer.SetTime(1234);
	timer.Pause();
	Write(timer);
	EXPECT_EQ("1234", ChildContent("time"));
	EXPECT_EQ("1", ChildContent("pause"));

	myTime.Advance(5000);
	CTimer loaded;
	Read(loaded);
	EXPECT_TRUE(loaded.IsPaused());
	EXPECT_EQ(1234u, loaded.GetTime());
	loaded.Resume();
	myTime.Advance(6);
	EXPECT_EQ(1240u, loaded.GetTime());
}

TEST_F(TimerXmlTest, RunningTimerLoadedEarlyInARunReadsTheStoredTime)
{
	CTimer timer;
	timer.SetTime(4000);
	Write(timer);
	// The flag is written only for a paused timer, so its absence stands for a running one.
	EXPECT_EQ("(absent)", ChildContent("pause"));

	myTime.Set(10); // a fresh run: the base is still below the stored time
	CTimer loaded;
	Read(loaded);
	EXPECT_FALSE(loaded.IsPaused());
	EXPECT_EQ(4000u, loaded.GetTime());
	myTime.Advance(16);
	EXPECT_EQ(4016u, loaded.GetTime());
}

TEST_F(TimerXmlTest, MissingChildrenLeaveTheTimerAsItWas)
{
	CTimer timer;
	myTime.Advance(70);
	timer.Pause();
	// Nothing was written, so the node has no children to read from.
	Read(timer);
	EXPECT_TRUE(timer.IsPaused());
	EXPECT_EQ(70u, timer.GetTime());
}

} // namespace
} // namespace vorn
