/*
 * Drives the kernel's frame loop on a fake clock and checks the order of what happens by reading a
 * journal. The fixture makes a fresh kernel singleton for each test and owns the recording tasks,
 * while the kernel only gets plain pointers to them. Tasks write entries such as "A:update" or
 * "A:kill" into one shared journal, which a test empties after its setup and then compares with
 * the exact sequence it expects. Hooks set on a task run kernel calls from inside a pass, which is
 * where pausing, killing, adding and quitting are hardest to get right. A test that deletes the
 * kernel must fetch a new one into the fixture before it goes on.
 */
#include "vorn/kernel.h"

#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/eventbridge.h"
#include "vorn/tasks/fakethread.h"

namespace vorn {
namespace {

using test::CFakeTime;
using test::CLogCapture;
using test::CRecordingTask;
using Journal = std::vector<std::string>;

// Counts its updates in an int owned by the test, so the thread has to be killed and cleared away
// before that int leaves scope.
class CCountingThread : public CFakeThread
{
public:
	explicit CCountingThread(int* steps) : mySteps(steps) { Restart(); }
	void Update() override { ++*mySteps; }

private:
	int* mySteps;
};

class KernelTest : public ::testing::Test
{
protected:
	// The singleton may survive from earlier code in the same process, so it is dropped first.
	// HasSingleton is asked because GetSingleton would create a kernel just to have it deleted.
	KernelTest()
	{
		if (CKernel::HasSingleton())
			delete CKernel::GetSingleton();
		myKernel = CKernel::GetSingleton();
	}
	// This body runs before the members are destroyed, so the kernel goes first and the tasks in
	// myTasks outlive it.
	~KernelTest() override { delete CKernel::GetSingleton(); }

	CRecordingTask* MakeTask(const std::string& name, int priority, bool initResult = true)
	{
		// The journal's address goes into every task made here, so the journal has to outlive
		// them. The unique_ptr keeps a task at a fixed address when the vector grows, so pointers
		// handed out earlier stay good.
		myTasks.emplace_back(new CRecordingTask(name, priority, &myJournal, initResult));
		return myTasks.back().get();
	}

	CRecordingTask* StartTask(const std::string& name, int priority, bool initResult = true)
	{
		CRecordingTask* task = MakeTask(name, priority, initResult);
		myKernel->AddTask(task);
		return task;
	}

	// Hands over the entries so far and leaves the journal empty, so the next expectation sees
	// only what happened since. Tests also call it with the result ignored, to drop the init
	// entries of their setup.
	Journal TakeJournal()
	{
		Journal journal;
		journal.swap(myJournal);
		return journal;
	}

	// Gives the names in the order of the kernel's running list, which is also the order of
	// updates. Paused tasks do not appear.
	std::vector<std::string> RunningNames() const
	{
		std::vector<std::string> names;
		for (CTask* task : myKernel->GetRunningTasks())
			names.push_back(task->GetName());
		return names;
	}

	// Declared first, so the fake time is in place before the constructor body creates the kernel,
	// and is the last member to go.
	CFakeTime myTime;
	Journal myJournal;
	// Owns the tasks. A test may reset a slot to destroy its task early, so entries can be null.
	// Declared after the journal, so the tasks are destroyed while the journal still exists.
	std::vector<std::unique_ptr<CRecordingTask>> myTasks;
	CKernel* myKernel;
};

TEST_F(KernelTest, RunWithoutRunningTaskReturnsAtOnce)
{
	// A failed init puts the task on the paused list, which leaves Run with nothing to update: the
	// journal shows init and kill but no update.
	StartTask("Idle", 10, false);
	EXPECT_EQ(0, myKernel->Run());
	EXPECT_EQ((Journal{ "Idle:init", "Idle:kill" }), TakeJournal()) << "the end kills the paused task too";
}

TEST_F(KernelTest, UpdatesInPriorityOrderLastInsertedFirstAmongEquals)
{
	StartTask("A", 100);
	StartTask("B", 100);
	StartTask("C", 1000);
	StartTask("D", -1);
	TakeJournal();

	EXPECT_TRUE(myKernel->Update());
	// Lower numbers go first, negative ones included: D at -1 leads and C at 1000 is last. B was
	// added after A at the same 100 and so stands ahead of it.
	EXPECT_EQ((Journal{ "D:update", "B:update", "A:update", "C:update" }), TakeJournal());
}

TEST_F(KernelTest, ResumingReordersAmongEqualPriorities)
{
	CRecordingTask* a = StartTask("A", 100);
	StartTask("B", 100);
	// The list starts as B, A. Resuming inserts A anew, ahead of its equals, which turns it into
	// A, B.
	myKernel->PauseTask(a);
	myKernel->ResumeTask(a);
	EXPECT_EQ((std::vector<std::string>{ "A", "B" }), RunningNames());
}

TEST_F(KernelTest, TaskKilledEarlierInThePassIsSkippedAndUnlinkedNextFrame)
{
	CRecordingTask* first = StartTask("First", 1);
	CRecordingTask* victim = StartTask("Victim", 2);
	// The victim stands behind the killer in the same pass, so its own update must be skipped
	// although the list still held it when the pass began.
	first->SetOnUpdate([&] { myKernel->KillTask(victim); });
	TakeJournal();

	myKernel->Update();
	EXPECT_EQ((Journal{ "First:update", "Victim:kill" }), TakeJournal());
	EXPECT_TRUE(victim->IsDead());

	first->SetOnUpdate([&] { myKernel->KillTask(victim); });
	myKernel->Update();
	EXPECT_EQ((Journal{ "First:update" }), TakeJournal()) << "killing again runs no second OnKill";
	EXPECT_EQ((std::vector<std::string>{ "First" }), RunningNames());
}

TEST_F(KernelTest, QuitFinishesThePassThenKillsInOrderAndSkipsFakeThreads)
{
	int steps = 0;
	// Nobody keeps the pointer: the thread is reached again further down through
	// CFakeThread::GetList.
	new CCountingThread(&steps);
	CRecordingTask* quitter = StartTask("Quitter", 1);
	StartTask("Behind", 2);
	quitter->SetOnUpdate([&] { myKernel->Quit(); });
	TakeJournal();

	// Quit comes from the first task of the pass, yet Behind still updates. The kills follow the
	// whole pass, and false tells the caller that no further frame is due.
	EXPECT_FALSE(myKernel->Update());
	EXPECT_EQ((Journal{ "Quitter:update", "Behind:update", "Quitter:kill", "Behind:kill" }), TakeJournal());
	EXPECT_EQ(0, steps) << "no fake thread runs once the running list is empty";

	// Run by hand, the thread steps at once. That proves it was due all along and that the kernel
	// held it back.
	RunFakeThreads(0);
	EXPECT_EQ(1, steps);
	// The pass after these Kill calls clears the threads away, so none is left pointing at the
	// local counter.
	for (CFakeThread* thread : CFakeThread::GetList())
		thread->Kill();
	RunFakeThreads(0);
}

// A thread made with new and let go, that notes when it goes.
class CLetGoThread : public CFakeThread
{
public:
	CLetGoThread(Journal* journal, bool leftToScheduler) : myJournal(journal)
	{
		if (leftToScheduler)
			LeaveToTheScheduler();
		// The interval is far longer than the test runs, so the thread never comes due and only
		// its deletion shows in the journal.
		SetInterval(100000);
		Restart();
	}
	~CLetGoThread() override { myJournal->push_back("thread:deleted"); }
	void Update() override {}

private:
	Journal* myJournal;
};

TEST_F(KernelTest, QuitDeletesThreadsLeftToTheSchedulerBeforeEachTaskGoes)
{
	new CLetGoThread(&myJournal, true);
	// The counterpart that was not left to the scheduler: the kernel must not delete it, or the
	// unique_ptr would delete it a second time.
	std::unique_ptr<CLetGoThread> owned(new CLetGoThread(&myJournal, false));
	CRecordingTask* first = StartTask("First", 1);
	StartTask("Second", 2);
	// The first task's end lets go of another one.
	first->SetOnKill([&] { new CLetGoThread(&myJournal, true); });
	myKernel->Quit();
	TakeJournal();

	EXPECT_FALSE(myKernel->Update());
	// The second "thread:deleted" is the thread made in First's kill hook. A single sweep ahead of
	// all kills would miss it, so the sweep has to be repeated before each task ends.
	EXPECT_EQ((Journal{ "First:update", "Second:update", "thread:deleted", "First:kill", "thread:deleted", "Second:kill" }), TakeJournal());
	ASSERT_TRUE(CFakeThread::HasList());
	EXPECT_EQ(1u, CFakeThread::GetList().size()) << "a thread with an owner stays with it";
	owned.reset();
	EXPECT_EQ((Journal{ "thread:deleted" }), TakeJournal());
}

TEST_F(KernelTest, TaskWhoseInitFailsWaitsPausedUntilResumed)
{
	CRecordingTask* window = StartTask("Window", 5, false);
	StartTask("Other", 10);
	TakeJournal();

	myKernel->Update();
	// Window has the lower number and would update first if it were running. Its absence shows
	// that a failed init parks the task without dropping it, since FindTask still finds it.
	EXPECT_EQ((Journal{ "Other:update" }), TakeJournal());
	EXPECT_EQ(window, myKernel->FindTask("Window"));
	EXPECT_EQ(nullptr, myKernel->FindTask("window")) << "names are case-sensitive";

	myKernel->ResumeTask(window);
	myKernel->Update();
	EXPECT_EQ((Journal{ "Window:resume", "Window:update", "Other:update" }), TakeJournal()) << "Init is not called again";
}

// A game paused while the window had no focus still saves at the end, and
// the end order is that of the priorities whatever the pause state: a task
// ends before the tasks whose things it holds.
TEST_F(KernelTest, QuitKillsEveryTaskInPriorityOrderPausedOrNot)
{
	StartTask("Window", 1000, false);
	CRecordingTask* game = StartTask("Game", 35);
	game->SetPausesOnFocusLoss(true);
	CRecordingTask* byHand = StartTask("ByHand", 50);
	StartTask("Ui", 40);
	StartTask("Events", 10);
	myKernel->PauseTask(byHand);
	// Focus has to go before Quit is called, because a kernel that is quitting no longer pauses
	// tasks on focus loss.
	myKernel->GetFocusHandler()->OnFocus(false);
	myKernel->Quit();
	TakeJournal();

	EXPECT_EQ(0, myKernel->Run());
	// Three tasks are paused for three reasons: Window by its failed init, Game by the focus and
	// ByHand by a call. Only Events and Ui update, but the kills run through all five by priority:
	// 10, 35, 40, 50, 1000.
	EXPECT_EQ((Journal{ "Events:update", "Ui:update", "Events:kill", "Game:kill", "Ui:kill", "ByHand:kill", "Window:kill" }),
		TakeJournal());
	EXPECT_TRUE(myKernel->GetPausedTasks().empty());
	// Game was paused by the focus loss, so the kernel would resume an ended task here if it still
	// remembered it.
	myKernel->GetFocusHandler()->OnFocus(true);
	EXPECT_TRUE(TakeJournal().empty()) << "focus coming back resumes no task that ended";
}

TEST_F(KernelTest, PausingAPausedTaskOrResumingARunningOneChangesNothing)
{
	CRecordingTask* a = StartTask("A", 1);
	CRecordingTask* b = StartTask("B", 2);
	myKernel->PauseTask(a);
	TakeJournal();

	myKernel->PauseTask(a);
	myKernel->ResumeTask(b);
	EXPECT_TRUE(TakeJournal().empty());
	EXPECT_EQ((std::vector<std::string>{ "B" }), RunningNames());
	EXPECT_EQ(2u, myKernel->GetPausedTasks().size()) << "A and the idle scheduler";
}

TEST_F(KernelTest, TaskPausingItselfDoesNotStopThePass)
{
	CRecordingTask* a = StartTask("A", 1);
	CRecordingTask* b = StartTask("B", 2);
	StartTask("C", 3);
	// The current entry leaves the running list while the pass stands on it. The walk has to go on
	// to C all the same.
	b->SetOnUpdate([&] { myKernel->PauseTask(b); });
	a->SetOnUpdate([&] {});
	TakeJournal();

	myKernel->Update();
	EXPECT_EQ((Journal{ "A:update", "B:update", "B:pause", "C:update" }), TakeJournal());
	EXPECT_EQ((std::vector<std::string>{ "A", "C" }), RunningNames());
}

TEST_F(KernelTest, TaskDestroyedDuringThePassLeavesNoDanglingEntry)
{
	CRecordingTask* front = StartTask("Front", 1);
	CRecordingTask* destroyer = StartTask("Destroyer", 2);
	CRecordingTask* behind = StartTask("Behind", 3);
	StartTask("Last", 4);
	// One destroyed task has already had its turn and the other is still to come, so the pass must
	// cope with entries vanishing on both sides of its position.
	destroyer->SetOnUpdate([this, front, behind] {
		// Slots are reset and not erased, which keeps this loop over the vector valid.
		for (auto& task : myTasks)
			if (task.get() == front || task.get() == behind)
				task.reset();
	});
	TakeJournal();

	myKernel->Update();
	EXPECT_EQ((Journal{ "Front:update", "Destroyer:update", "Last:update" }), TakeJournal());
	EXPECT_EQ((std::vector<std::string>{ "Destroyer", "Last" }), RunningNames());
	EXPECT_EQ(nullptr, myKernel->FindTask("Behind"));
}

TEST_F(KernelTest, TaskInsertedBehindTheCurrentOneRunsInTheSamePass)
{
	CRecordingTask* starter = StartTask("Starter", 10);
	CRecordingTask* late = MakeTask("Late", 20);
	CRecordingTask* early = MakeTask("Early", 5);
	// Late at 20 lands behind the running Starter at 10 and still gets its turn in this pass.
	// Early at 5 lands ahead of it, in the part already walked, and has to wait for the next
	// frame.
	starter->SetOnUpdate([&] {
		myKernel->AddTask(late);
		myKernel->AddTask(early);
		// Without this the second pass would add both tasks again.
		starter->SetOnUpdate(nullptr);
	});
	TakeJournal();

	myKernel->Update();
	EXPECT_EQ((Journal{ "Starter:update", "Late:init", "Early:init", "Late:update" }), TakeJournal());
	myKernel->Update();
	EXPECT_EQ((Journal{ "Early:update", "Starter:update", "Late:update" }), TakeJournal());
}

TEST_F(KernelTest, FocusLossPausesAskingTasksAndGainResumesThemInOrder)
{
	CRecordingTask* menu = StartTask("Menu", 10);
	CRecordingTask* events = StartTask("Events", 20);
	CRecordingTask* game = StartTask("Game", 30);
	CRecordingTask* manual = StartTask("Manual", 40);
	menu->SetPausesOnFocusLoss(true);
	game->SetPausesOnFocusLoss(true);
	manual->SetPausesOnFocusLoss(true);
	// Paused before the focus goes, so the focus loss does not count it among the tasks it paused
	// itself, and the gain leaves it alone.
	myKernel->PauseTask(manual);
	TakeJournal();

	myKernel->GetFocusHandler()->OnFocus(false);
	EXPECT_EQ((Journal{ "Menu:pause", "Game:pause" }), TakeJournal());
	EXPECT_EQ((std::vector<std::string>{ "Events" }), RunningNames());
	EXPECT_FALSE(myKernel->GetFocusHandler()->IsFocused());

	myKernel->Update();
	EXPECT_EQ((Journal{ "Events:update" }), TakeJournal()) << "running tasks still update without focus";

	myKernel->GetFocusHandler()->OnFocus(true);
	EXPECT_EQ((Journal{ "Menu:resume", "Game:resume" }), TakeJournal());
	EXPECT_EQ((std::vector<std::string>{ "Menu", "Events", "Game" }), RunningNames());
	EXPECT_EQ(manual, myKernel->GetPausedTasks().back()) << "the task paused by hand stays paused";
	(void)events;
}

TEST_F(KernelTest, FocusLossInsideTheEventTasksUpdateStopsThePausedTasksAtOnce)
{
	CRecordingTask* menu = StartTask("Menu", 5);
	CRecordingTask* events = StartTask("Events", 10);
	CRecordingTask* game = StartTask("Game", 20);
	StartTask("Gfx", 30);
	menu->SetPausesOnFocusLoss(true);
	game->SetPausesOnFocusLoss(true);
	// Menu at 5 has updated by now and is merely paused. Game at 20 is paused before its turn and
	// loses this frame's update, while Gfx, which did not ask to be paused, still gets its own.
	events->SetOnUpdate([this] { myKernel->GetFocusHandler()->OnFocus(false); });
	TakeJournal();

	myKernel->Update();
	EXPECT_EQ((Journal{ "Menu:update", "Events:update", "Menu:pause", "Game:pause", "Gfx:update" }), TakeJournal());
}

TEST_F(KernelTest, SecondFocusLossPausesOnlyTasksThatJoinedSince)
{
	CRecordingTask* first = StartTask("First", 10);
	first->SetPausesOnFocusLoss(true);
	myKernel->OnFocusLost();
	CRecordingTask* second = StartTask("Second", 20);
	second->SetPausesOnFocusLoss(true);
	TakeJournal();

	// A repeated loss with no gain between. First is paused already and gets no second pause, but
	// it must stay remembered next to Second, so that one gain resumes both.
	myKernel->OnFocusLost();
	EXPECT_EQ((Journal{ "Second:pause" }), TakeJournal());

	myKernel->OnFocusGained();
	EXPECT_EQ((Journal{ "First:resume", "Second:resume" }), TakeJournal());
}

// One row of the focus switch test: the first two flags are the setup, pauses is the expected
// outcome.
struct FocusSwitchCase
{
	// Becomes part of the test's name, so GoogleTest wants it unique and made of letters, digits
	// or underscores.
	const char* name;
	bool pauseOnFocusLoss;
	bool quitFirst;
	bool pauses;
};

class KernelFocusSwitchTest : public KernelTest, public ::testing::WithParamInterface<FocusSwitchCase>
{
};

TEST_P(KernelFocusSwitchTest, FocusLossPausesOnlyWhenSwitchedOnAndNotQuitting)
{
	const FocusSwitchCase& c = GetParam();
	CRecordingTask* task = StartTask("Game", 10);
	task->SetPausesOnFocusLoss(true);
	myKernel->SetPauseOnFocusLoss(c.pauseOnFocusLoss);
	if (c.quitFirst)
		myKernel->Quit();
	TakeJournal();

	myKernel->GetFocusHandler()->OnFocus(false);
	EXPECT_EQ(c.pauses, TakeJournal() == Journal{ "Game:pause" });
	// Game is the only running task, because the idle scheduler is paused. An empty running list
	// therefore means that Game was paused, and after Quit it is still listed since no frame has
	// ended yet.
	EXPECT_EQ(c.pauses, myKernel->GetRunningTasks().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KernelFocusSwitchTest,
	::testing::Values(FocusSwitchCase{ "On", true, false, true }, FocusSwitchCase{ "Off", false, false, false },
		FocusSwitchCase{ "Quitting", true, true, false }),
	[](const ::testing::TestParamInfo<FocusSwitchCase>& param) { return std::string(param.param.name); });

TEST_F(KernelTest, FakeThreadsStandStillWithoutFocus)
{
	int steps = 0;
	CCountingThread* thread = new CCountingThread(&steps);
	// Keeps the kernel alive: with no running task Update would set quit. It does not ask to be
	// paused, so it runs on without focus.
	StartTask("A", 10);

	myKernel->Update();
	EXPECT_EQ(1, steps);
	myKernel->GetFocusHandler()->OnFocus(false);
	myTime.Advance(100);
	myKernel->Update();
	myKernel->Update();
	EXPECT_EQ(1, steps);
	myKernel->GetFocusHandler()->OnFocus(true);
	myKernel->Update();
	// Exactly one more step: the two frames and 100 ms without focus are not made up for.
	EXPECT_EQ(2, steps);

	thread->Kill();
	RunFakeThreads(0);
	EXPECT_FALSE(CFakeThread::HasList());
}

TEST_F(KernelTest, FocusChangesArriveThroughTheEventBridge)
{
	CRecordingTask* game = StartTask("Game", 10);
	game->SetPausesOnFocusLoss(true);
	// The clock lives for the whole process; start it afresh on this
	// test's time.
	CGlobalAppTimer::GetSingleton()->Reset();
	CTimer onAppClock(*CGlobalAppTimer::GetSingleton());
	TakeJournal();

	myTime.Advance(30);
	CEventBridge::GetSingleton()->OnFocusChange(false);
	myTime.Advance(500);
	EXPECT_EQ((Journal{ "Game:pause" }), TakeJournal());
	// The 30 ms before the loss count, the 500 ms after it do not.
	EXPECT_EQ(30u, onAppClock.GetTime()) << "the application clock stands still too";

	CEventBridge::GetSingleton()->OnFocusChange(true);
	EXPECT_EQ((Journal{ "Game:resume" }), TakeJournal());

	// A deleted kernel no longer listens.
	delete CKernel::GetSingleton();
	CEventBridge::GetSingleton()->OnFocusChange(false);
	CEventBridge::GetSingleton()->OnFocusChange(true);
	EXPECT_TRUE(TakeJournal().empty());
	// The fixture's pointer still names the deleted kernel, so it is set to a new one.
	myKernel = CKernel::GetSingleton();
}

TEST_F(KernelTest, UpdateWithNothingRunningSetsQuit)
{
	// A fresh kernel holds only its scheduler, and that one is paused, so the very first frame
	// already ends the loop.
	EXPECT_FALSE(myKernel->Update());
	EXPECT_TRUE(myKernel->IsQuitting());
}

TEST_F(KernelTest, SchedulerWaitsPausedUntilItsFirstTimedTask)
{
	CTaskTimedTasks& scheduler = myKernel->GetTimedTasks();
	EXPECT_EQ(&scheduler, myKernel->FindTask("TimedTasks"));
	EXPECT_TRUE(myKernel->GetRunningTasks().empty());

	CRecordingTask* timed = MakeTask("Timed", 10);
	// The interval is what makes AddTask hand the task to the scheduler and not to the running
	// list, so it must be set before adding. The scheduler wakes, and its name alone shows among
	// the running ones.
	timed->SetInterval(50);
	myKernel->AddTask(timed);
	EXPECT_EQ((std::vector<std::string>{ "TimedTasks" }), RunningNames());
	EXPECT_EQ(100, scheduler.GetPriority());
}

TEST_F(KernelTest, TimedTaskIsKilledWithTheSchedulerOnQuit)
{
	CRecordingTask* timed = MakeTask("Timed", 10);
	timed->SetInterval(50);
	myKernel->AddTask(timed);
	myKernel->Quit();
	TakeJournal();
	EXPECT_EQ(0, myKernel->Run());
	// The fake time stands still, so the 50 ms never pass and the task ends without a single
	// update.
	EXPECT_EQ((Journal{ "Timed:kill" }), TakeJournal());
	EXPECT_TRUE(myKernel->GetTimedTasks().GetSchedule().empty());
}

// Stands in for the event layer between frames: notes how long the kernel
// lets it wait and runs what the test says input does.
class CScriptedInputWaiter : public IInputWaiter
{
public:
	// Returns at once without sleeping. The hook runs after the wait is noted, so it may end the
	// wait by a wake request or a quit.
	void WaitForInput(unsigned int microseconds) override
	{
		waits.push_back(microseconds);
		if (onInput)
			onInput();
	}

	std::vector<unsigned int> waits;
	std::function<void()> onInput;
};

// A task that asks for the next frame within the given milliseconds every
// update, as the graphics task does, and quits after the given frames.
CRecordingTask* PacedTask(CRecordingTask* task, CKernel* kernel, unsigned int wakeIn, int frames)
{
	// The hook captures by value, so the count sits behind a shared pointer: it outlives this
	// function and copies of the hook share it.
	auto updates = std::make_shared<int>(0);
	task->SetOnUpdate([=]() {
		// With frames at 2, the first update asks for a wake and the second quits, which leaves
		// one gap between frames to measure.
		if (++*updates >= frames)
			kernel->Quit();
		else
			kernel->RequestWake(wakeIn);
	});
	return task;
}

TEST_F(KernelTest, FrameWaitsForTheEarliestDueTimeWhileTheInputWaiterListens)
{
	CFakeTime time(5000);
	CScriptedInputWaiter input;
	myKernel->SetInputWaiter(&input);

	struct CCase
	{
		const char* what;
		unsigned int timedInterval; // 0: no timed task
		unsigned int fakeThreadDueIn; // 0: no fake thread
		// The wait may fall up to a millisecond short of the upper bound. A wish for 30 ms gives
		// 29000 to 30000, and a timed task at 5 ms gives 5000 to 6000 because it runs only once
		// its due time is past.
		unsigned int longest; // expected bounds of the first wait, in microseconds
		unsigned int shortest;
	};
	const CCase cases[] = {
		{ "the frame asked for", 0, 0, 30000, 29000 },
		// Timed tasks run once the global time is past their due time.
		{ "a timed task due sooner", 5, 0, 6000, 5000 },
		{ "a fake thread due sooner", 0, 4, 4000, 3000 },
	};
	for (const CCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		input.waits.clear();
		PacedTask(StartTask(std::string("Paced ") + c.what, 10), myKernel, 30, 2);
		std::unique_ptr<CRecordingTask> timed;
		if (c.timedInterval)
		{
			timed.reset(new CRecordingTask("Timed", 10, &myJournal));
			timed->SetInterval(c.timedInterval);
			myKernel->AddTask(timed.get());
		}
		int steps = 0;
		CCountingThread* thread = nullptr;
		if (c.fakeThreadDueIn)
		{
			thread = new CCountingThread(&steps);
			thread->SetInterval(c.fakeThreadDueIn);
		}
		// The fake time stands still, so only what input does ends a wait.
		input.onInput = [&]() { myKernel->RequestWake(0); };

		EXPECT_EQ(0, myKernel->Run());
		ASSERT_FALSE(input.waits.empty());
		EXPECT_GE(c.longest, input.waits.front());
		EXPECT_LE(c.shortest, input.waits.front());
		if (thread)
			thread->Kill();
		// Clears the killed thread before the counter it points at leaves scope.
		RunFakeThreads(0);
		if (timed)
			myKernel->ForgetTask(timed.get());
		// The old kernel has quit, so the next case gets a new one, and that one needs the waiter
		// set again.
		delete CKernel::GetSingleton();
		myKernel = CKernel::GetSingleton();
		myKernel->SetInputWaiter(&input);
	}
	// The waiter is a local object and the kernel lives until the fixture ends, so the pointer is
	// taken back here.
	myKernel->SetInputWaiter(nullptr);
}

TEST_F(KernelTest, FramesFollowAtOnceWhenNoTaskAsksForAWait)
{
	// A wish for the next frame at once, and no wish at all: no waiting.
	for (unsigned int wakeIn : { 0u, 1000u })
	{
		CScriptedInputWaiter input;
		myKernel->SetInputWaiter(&input);
		int updates = 0;
		// The value 1000 is never passed on: a nonzero wakeIn just means that the task requests
		// nothing.
		StartTask("Counting", 10)->SetOnUpdate([&]() {
			if (++updates == 3)
				myKernel->Quit();
			else if (wakeIn == 0)
				myKernel->RequestWake(0);
		});
		EXPECT_EQ(0, myKernel->Run());
		EXPECT_EQ(3, updates);
		EXPECT_TRUE(input.waits.empty());
		// The kernel goes while the waiter it points at still exists, so the pointer need not be
		// taken back first.
		delete CKernel::GetSingleton();
		myKernel = CKernel::GetSingleton();
	}
}

TEST_F(KernelTest, QuitFromInputDuringTheWaitEndsItAndTheNextFrameIsTheLast)
{
	CFakeTime time(100);
	CScriptedInputWaiter input;
	myKernel->SetInputWaiter(&input);
	int updates = 0;
	CRecordingTask* paced = StartTask("Paced", 10);
	paced->SetOnUpdate([&]() { ++updates; myKernel->RequestWake(50); });
	// The window's close button, heard while the loop waits.
	input.onInput = [&]() { myKernel->Quit(); };
	TakeJournal();
	EXPECT_EQ(0, myKernel->Run());
	// As when the event task reads the close at the start of a frame: that
	// frame still runs, then every task is killed.
	EXPECT_EQ(1u, input.waits.size());
	// The first update leads to the wait, the quit arrives in it, and the second update is the
	// last frame. The wake asked for there starts no second wait, hence one wait for two updates.
	EXPECT_EQ(2, updates);
	EXPECT_EQ((Journal{ "Paced:update", "Paced:update", "Paced:kill" }), TakeJournal());
	myKernel->SetInputWaiter(nullptr);
}

TEST_F(KernelTest, ExitStatusIsWhatRunReturns)
{
	// The status is only stored. The loop runs on until Quit, and Run then returns the 1.
	StartTask("A", 10)->SetOnUpdate([&]() { myKernel->SetExitStatus(1); myKernel->Quit(); });
	EXPECT_EQ(1, myKernel->Run());
}

// Every end of the frame loop says why in the log, once: a quit with its
// reason, the last task gone, or a terminate signal, which ends the loop as
// a quit does instead of ending the program where it stands.
TEST_F(KernelTest, EveryEndOfTheProgramSaysWhyOnce)
{
	{
		// Each ending has a capture of its own, so a line from one cannot be counted in the next.
		CLogCapture log;
		// The first reason stands; the second Quit neither replaces it nor adds a line.
		StartTask("A", 10)->SetOnUpdate([&]() { myKernel->Quit("the test asked"); myKernel->Quit("again"); });
		EXPECT_EQ(0, myKernel->Run());
		EXPECT_EQ((std::vector<std::string>{ "The program ends: the test asked" }), log.Texts());
	}
	delete CKernel::GetSingleton();
	myKernel = CKernel::GetSingleton();
	{
		CLogCapture log;
		CRecordingTask* last = StartTask("Last", 10);
		last->SetOnUpdate([&]() { myKernel->KillTask(last); });
		EXPECT_EQ(0, myKernel->Run());
		EXPECT_EQ((std::vector<std::string>{ "The program ends: no task is left running" }), log.Texts());
	}
	delete CKernel::GetSingleton();
	myKernel = CKernel::GetSingleton();
	{
		CLogCapture log;
		int frames = 0;
		// raise returns only after the handler has run, so the signal lands inside frame 2. The
		// loop takes it up afterwards and still runs frame 3 as the last one.
		StartTask("Signalled", 10)->SetOnUpdate([&]() {
			if (++frames == 2)
				std::raise(SIGTERM);
		});
		EXPECT_EQ(0, myKernel->Run());
		EXPECT_EQ(3, frames) << "the frame after the signal is the last";
		ASSERT_EQ(1u, log.Texts().size());
		// Only the start is compared, up to the opening bracket; what follows the number is left
		// open.
		EXPECT_EQ(0u, log.Texts()[0].find("The program ends: the signal 15 (")) << log.Texts()[0];
	}
	// Signal handling belongs to the whole process, so the default is put back for the tests that
	// come after.
	std::signal(SIGTERM, SIG_DFL);
}

TEST_F(KernelTest, DestroyingTheKernelCreatesNoNewOne)
{
	CRecordingTask* task = StartTask("A", 10);
	delete CKernel::GetSingleton();
	EXPECT_FALSE(CKernel::HasSingleton());
	// The task still exists after its kernel. Its destructor must not reach for GetSingleton
	// unasked, as that call creates a kernel when there is none.
	for (auto& owned : myTasks)
		if (owned.get() == task)
			owned.reset();
	EXPECT_FALSE(CKernel::HasSingleton()) << "a task destroyed after the kernel must not create a new one";
	myKernel = CKernel::GetSingleton();
}

// The file is emptied by the first line of a process, so the check runs in a
// child process of its own: a repeated or reordered run of this program sees
// the same first line.
TEST(KernelDumpTest, FirstLineOfARunEmptiesTheFileLaterLinesAppend)
{
	char previous[4096];
	ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
	// The dump is looked up by a relative name, so the test moves to the temporary directory and
	// keeps the old path to return to.
	ASSERT_EQ(0, chdir(::testing::TempDir().c_str()));
	{
		// The inner scope closes the stream, so the stale text is in the file before the child
		// process starts.
		std::ofstream stale("debug_kerneldump.log");
		stale << "from an earlier run\n";
	}
	EXPECT_EXIT(
		{
			WriteKernelDump("first");
			WriteKernelDump("second");
			std::stringstream content;
			content << std::ifstream("debug_kerneldump.log").rdbuf();
			std::fprintf(stderr, "[%s]", content.str().c_str());
			std::exit(content.str() == "first\nsecond\n" ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
	// Removed before moving back, since the relative name only fits while the temporary directory
	// is current.
	std::remove("debug_kerneldump.log");
	ASSERT_EQ(0, chdir(previous));
}

} // namespace
} // namespace vorn
