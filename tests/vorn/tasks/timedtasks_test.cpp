/*
 * Drives the kernel's timed-task scheduler with a fake clock and checks which tasks run, in what
 * order, and when they are due next. A test adds recording tasks through the kernel, moves the
 * clock and in most cases updates the scheduler directly. The tasks write into one shared journal;
 * taking it also empties it, so tests take it after the set-up to drop the init entries.
 */
#include "vorn/tasks/timedtasks.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/kernel.h"

namespace vorn {
namespace {

using test::CFakeTime;
using test::CRecordingTask;
using Journal = std::vector<std::string>;

// The fixture owns the tasks and the kernel gets plain pointers to them. The destructor deletes
// the kernel first; the members then go in reverse order, so the tasks go before the journal they
// write to, and the fake clock goes last.
class TimedTasksTest : public ::testing::Test
{
protected:
	TimedTasksTest()
		: myTime(1000)
	{
		// A kernel left from earlier would bring its own tasks and schedule along; the new one is
		// made with the clock already at 1000.
		if (CKernel::HasSingleton())
			delete CKernel::GetSingleton();
		myKernel = CKernel::GetSingleton();
		myScheduler = &myKernel->GetTimedTasks();
	}
	~TimedTasksTest() override { delete CKernel::GetSingleton(); }

	CRecordingTask* AddTimed(const std::string& name, unsigned int interval, bool initResult = true)
	{
		myTasks.emplace_back(new CRecordingTask(name, 10, &myJournal, initResult));
		// Set before AddTask, which works out the first due time from it: 1000 + 100 gives 1100.
		myTasks.back()->SetInterval(interval);
		myKernel->AddTask(myTasks.back().get());
		return myTasks.back().get();
	}

	Journal TakeJournal()
	{
		Journal journal;
		journal.swap(myJournal);
		return journal;
	}

	// Gives 0 for a task that is not scheduled. A wrapped due time could also be 0, so compare
	// with other values.
	unsigned int DueOf(const CTask* task) const
	{
		for (const CTaskTimedTasks::SEntry& entry : myScheduler->GetSchedule())
			if (entry.task == task)
				return entry.due;
		return 0;
	}

	CFakeTime myTime;
	Journal myJournal;
	std::vector<std::unique_ptr<CRecordingTask>> myTasks;
	CKernel* myKernel;
	CTaskTimedTasks* myScheduler;
};

TEST_F(TimedTasksTest, DueTimeMustBeStrictlyPassed)
{
	CRecordingTask* task = AddTimed("T", 100);
	TakeJournal();

	myTime.Set(1100);
	myScheduler->Update();
	EXPECT_TRUE(TakeJournal().empty()) << "not at exactly the due time";

	myTime.Set(1101);
	myScheduler->Update();
	EXPECT_EQ((Journal{ "T:update" }), TakeJournal());
	// Counted from the old due time, 1100 + 100, not from the 1101 at which the update came.
	EXPECT_EQ(1200u, DueOf(task));
}

TEST_F(TimedTasksTest, SlowFrameCatchesUpFromThePreviousDueTime)
{
	CRecordingTask* task = AddTimed("T", 100);
	TakeJournal();
	myTime.Set(1350);
	myScheduler->Update();
	// At 1350 the due times 1100, 1200 and 1300 have passed, one update for each; 1400 has not.
	EXPECT_EQ((Journal{ "T:update", "T:update", "T:update" }), TakeJournal());
	EXPECT_EQ(1400u, DueOf(task));
}

TEST_F(TimedTasksTest, EqualDueTimesAreServedInSchedulingOrder)
{
	AddTimed("First", 100);
	AddTimed("Second", 100);
	TakeJournal();
	myTime.Set(1101);
	myScheduler->Update();
	EXPECT_EQ((Journal{ "First:update", "Second:update" }), TakeJournal());
}

TEST_F(TimedTasksTest, ShorterIntervalRunsFirst)
{
	AddTimed("Slow", 300);
	AddTimed("Fast", 100);
	TakeJournal();
	myTime.Set(1301);
	myScheduler->Update();
	// Both tasks are due at 1300, and the third run of Fast still comes before Slow, although Slow
	// was added first.
	EXPECT_EQ((Journal{ "Fast:update", "Fast:update", "Fast:update", "Slow:update" }), TakeJournal());
}

TEST_F(TimedTasksTest, FailedInitWaitsPausedAndResumeSchedulesWithoutInit)
{
	CRecordingTask* task = AddTimed("T", 100, false);
	EXPECT_EQ((Journal{ "T:init" }), TakeJournal());
	EXPECT_TRUE(myScheduler->GetSchedule().empty());
	EXPECT_TRUE(myKernel->GetRunningTasks().empty()) << "the scheduler stays paused with nothing scheduled";

	myTime.Set(2000);
	myKernel->ResumeTask(task);
	EXPECT_EQ((Journal{ "T:resume" }), TakeJournal());
	// A full interval from the resume: 2000 + 100.
	EXPECT_EQ(2100u, DueOf(task));
	EXPECT_EQ(1u, myKernel->GetRunningTasks().size());
}

TEST_F(TimedTasksTest, PauseLosesTheRemainingTimeAndResumeTwiceChangesNothing)
{
	CRecordingTask* task = AddTimed("T", 100);
	myTime.Set(1050);
	myKernel->PauseTask(task);
	EXPECT_TRUE(myScheduler->GetSchedule().empty());

	myTime.Set(1080);
	myKernel->ResumeTask(task);
	// 50 ms were left at the pause, but the resume starts a whole interval: 1080 + 100, not 1080 +
	// 50.
	EXPECT_EQ(1180u, DueOf(task));
	myKernel->ResumeTask(task);
	EXPECT_EQ(1u, myScheduler->GetSchedule().size());
	EXPECT_EQ((Journal{ "T:init", "T:pause", "T:resume" }), TakeJournal());
}

TEST_F(TimedTasksTest, PausingTheOnlyTaskLeavesTheSchedulerRunningIdle)
{
	CRecordingTask* task = AddTimed("T", 100);
	myKernel->PauseTask(task);
	TakeJournal();
	// The one running task is the scheduler itself, which does not pause again when its schedule
	// empties.
	EXPECT_EQ(1u, myKernel->GetRunningTasks().size());
	myTime.Set(5000);
	EXPECT_TRUE(myKernel->Update());
	EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(TimedTasksTest, KilledTaskGetsOnKillAtOnceAndLeavesTheSchedule)
{
	CRecordingTask* task = AddTimed("T", 100);
	TakeJournal();
	myKernel->KillTask(task);
	EXPECT_EQ((Journal{ "T:kill" }), TakeJournal());
	EXPECT_EQ(1u, myScheduler->GetSchedule().size()) << "the entry stays until the next update";

	// Well past the due time of 1100, so the update would run the task if its leftover entry still
	// counted.
	myTime.Set(5000);
	myScheduler->Update();
	EXPECT_TRUE(TakeJournal().empty());
	EXPECT_TRUE(myScheduler->GetSchedule().empty());
}

TEST_F(TimedTasksTest, TaskKillingItselfIsNotCaughtUpAfterwards)
{
	CRecordingTask* task = AddTimed("T", 100);
	task->SetOnUpdate([&] { myKernel->KillTask(task); });
	TakeJournal();
	myTime.Set(1550);
	myScheduler->Update();
	// Five due times, 1100 to 1500, have passed by 1550, but the kill during the first update ends
	// the catching up.
	EXPECT_EQ((Journal{ "T:update", "T:kill" }), TakeJournal());
	EXPECT_TRUE(myScheduler->GetSchedule().empty());
}

TEST_F(TimedTasksTest, TaskPausingItselfInItsUpdateIsNotAdvanced)
{
	CRecordingTask* task = AddTimed("T", 100);
	AddTimed("Other", 100);
	task->SetOnUpdate([&] { myKernel->PauseTask(task); });
	TakeJournal();
	myTime.Set(1250);
	myScheduler->Update();
	// Both tasks have missed 1100 and 1200. T drops out of the schedule within its own update, and
	// the scheduler must neither run it again nor skip Other.
	EXPECT_EQ((Journal{ "T:update", "T:pause", "Other:update", "Other:update" }), TakeJournal());
	ASSERT_EQ(1u, myScheduler->GetSchedule().size());
	EXPECT_EQ(1300u, myScheduler->GetSchedule().front().due);
}

// Overrides both forms of Init, so that the flag shows which one was called.
class CArgumentTask : public CTask
{
public:
	bool Init(const CConsoleArgs*) override
	{
		sawArguments = true;
		return true;
	}
	bool Init() override { return true; }
	void Update() override {}
	bool sawArguments = false;
};

TEST_F(TimedTasksTest, ArgumentsAreNotPassedToTimedTasks)
{
	CArgumentTask task;
	task.SetInterval(10);
	CConsoleArgs args;
	args.AddString("Menu");
	myKernel->AddTask(&task, &args);
	EXPECT_FALSE(task.sawArguments);
	EXPECT_EQ(1u, myScheduler->GetSchedule().size());
}

TEST_F(TimedTasksTest, DueTimesWrapAroundWithTheClock)
{
	myTime.Set(4294967200u);
	CRecordingTask* task = AddTimed("T", 100);
	// 4294967200 + 100 is 4294967300, which is 4 past 2^32.
	EXPECT_EQ(4u, DueOf(task)) << "unsigned 32-bit arithmetic";
}

} // namespace
} // namespace vorn
