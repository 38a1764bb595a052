/*
 * Checks how the task factory builds tasks from registered type names, gives them to the kernel,
 * and later finds, pauses, stops and removes them by instance name. Probe tasks write their calls
 * to a journal and count how many were built and deleted, while a log capture collects the
 * messages. The journal, the counters and the factory are shared by the tests. The fixture
 * therefore empties the journal, starts with a new kernel and clears the remaining tasks at the
 * end.
 */
#include "vorn/tasks/taskfactory.h"

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/consoleargs.h"
#include "vorn/kernel.h"

namespace vorn {
namespace {

using test::CLogCapture;
using Journal = std::vector<std::string>;

Journal ourJournal;
// The counters are not reset between tests, so a test remembers the value at its start and checks
// the difference.
int ourProbesBuilt = 0;
int ourProbesDeleted = 0;

class CProbeTask : public CTask
{
public:
	CProbeTask() { ++ourProbesBuilt; }
	~CProbeTask() override { ++ourProbesDeleted; }
	using CTask::Init;
	// This override would hide the base overload without arguments, which is why the using line
	// precedes it. A null argument list is noted as -1 to keep it apart from an empty one, which
	// gives 0.
	bool Init(const CConsoleArgs* args) override
	{
		ourJournal.push_back(GetName() + ":init(" + std::to_string(args != nullptr ? args->Count() : -1) + ")");
		return true;
	}
	void Update() override { ourJournal.push_back(GetName() + ":update"); }
	void OnKill() override { ourJournal.push_back(GetName() + ":kill"); }
	void OnPause() override { ourJournal.push_back(GetName() + ":pause"); }
};

class CSleepyProbeTask : public CProbeTask
{
public:
	// Returning false puts the started task in the kernel's paused list instead of the running
	// one.
	bool Init(const CConsoleArgs*) override { return false; }
};

// Behaves like its base and differs only in type, so that a cast can tell which maker built a
// task.
class COtherProbeTask : public CProbeTask
{
};

// Objects at namespace scope are built before the tests run, so the types are known to every
// fixture and their log lines come too early for any capture.
CTaskRegistration<CProbeTask> ourProbeRegistration("probe");
CTaskRegistration<CSleepyProbeTask> ourSleepyRegistration("sleepyprobe");

class TaskFactoryTest : public ::testing::Test
{
protected:
	TaskFactoryTest()
	{
		if (CKernel::HasSingleton())
			delete CKernel::GetSingleton();
		myKernel = CKernel::GetSingleton();
		myFactory = CTaskFactory::GetSingleton();
		ourJournal.clear();
	}
	// The order matters. Quit followed by Run kills the tasks still running, RemoveDeadTasks
	// deletes them, and the kernel goes last. Quitting passes over paused tasks, so a test that
	// leaves one paused has to stop it itself.
	~TaskFactoryTest() override
	{
		myKernel->Quit();
		myKernel->Run();
		myFactory->RemoveDeadTasks();
		delete CKernel::GetSingleton();
	}

	Journal TakeJournal()
	{
		Journal journal;
		journal.swap(ourJournal);
		return journal;
	}

	CKernel* myKernel;
	CTaskFactory* myFactory;
	CLogCapture myLog;
};

TEST_F(TaskFactoryTest, RegistrationLogsADebugLineAndAddsTheMaker)
{
	const int built = ourProbesBuilt;
	CTaskRegistration<CProbeTask> registration("probe_registered_here");
	EXPECT_EQ(CLog::LINE_DEBUG, myLog.TypeOf("Registered task: probe_registered_here"));
	EXPECT_TRUE(myFactory->GetMakers().IsRegistered("probe_registered_here"));
	EXPECT_EQ(built, ourProbesBuilt) << "registering builds no task";

	EXPECT_TRUE(myFactory->StartTask("probe_registered_here", "Built", 5, nullptr));
	EXPECT_EQ(built + 1, ourProbesBuilt);
}

TEST_F(TaskFactoryTest, StartsATypeUnderAnInstanceNameAndPriority)
{
	// The single argument shows up in the journal as init(1), which proves that the list reached
	// the task.
	CConsoleArgs args;
	args.AddString("Menu");
	EXPECT_TRUE(myFactory->StartTask("probe", "ProbeStarted", 5, &args));
	EXPECT_EQ((Journal{ "ProbeStarted:init(1)" }), TakeJournal());
	EXPECT_TRUE(myLog.Lines().empty());

	CTask* task = myFactory->FindTask("ProbeStarted");
	ASSERT_NE(nullptr, task);
	EXPECT_EQ(5, task->GetPriority());
	EXPECT_EQ(task, myKernel->FindTask("ProbeStarted"));
	EXPECT_EQ(nullptr, myFactory->FindTask("probe")) << "the type name is no instance name";
	myKernel->KillTask(task);
}

TEST_F(TaskFactoryTest, UnknownTypeIsLoggedAndAddsNothing)
{
	// An unknown type must leave no trace in either place: the kernel runs nothing and the factory
	// doesn't know the instance name.
	EXPECT_FALSE(myFactory->StartTask("nosuchtype", "X", 10, nullptr));
	EXPECT_EQ(CLog::LINE_NORMAL, myLog.TypeOf("[ERROR] Trying to start a task nosuchtype that doesn't exist."));
	EXPECT_TRUE(myKernel->GetRunningTasks().empty());
	EXPECT_EQ(nullptr, myFactory->FindTask("X"));
}

TEST_F(TaskFactoryTest, TypeNamesAreCaseSensitive)
{
	EXPECT_FALSE(myFactory->StartTask("Probe", "CaseProbe", 10, nullptr));
}

TEST_F(TaskFactoryTest, DuplicateInstanceNameRunsBothButNameReachesTheFirst)
{
	const int built = ourProbesBuilt;
	const int deleted = ourProbesDeleted;
	ASSERT_TRUE(myFactory->StartTask("probe", "Twin", 1, nullptr));
	CTask* first = myFactory->FindTask("Twin");
	ASSERT_TRUE(myFactory->StartTask("probe", "Twin", 2, nullptr));
	EXPECT_EQ(2u, myKernel->GetRunningTasks().size());
	EXPECT_EQ(first, myFactory->FindTask("Twin"));
	TakeJournal();

	// The name leads to the first task, so pausing it leaves only the second in the running list.
	// That list is the way to get hold of the second, as a lookup by name returns the first.
	myFactory->PauseTask("Twin");
	EXPECT_EQ((Journal{ "Twin:pause" }), TakeJournal());
	EXPECT_EQ(1u, myKernel->GetRunningTasks().size());
	CTask* second = myKernel->GetRunningTasks().front();
	EXPECT_NE(first, second);
	myFactory->StopTask("Twin"); // the paused first one; quitting passes it by
	myKernel->Quit();
	myKernel->Run();
	// The factory deletes both, the one started under a taken name too.
	myFactory->RemoveDeadTasks();
	// Both counts are differences from the start of the test. Two built and two deleted means that
	// the task hidden behind the taken name was not leaked.
	EXPECT_EQ(2, ourProbesBuilt - built);
	EXPECT_EQ(2, ourProbesDeleted - deleted);
}

TEST_F(TaskFactoryTest, StoppingTwiceKillsOnce)
{
	ASSERT_TRUE(myFactory->StartTask("probe", "StopMe", 1, nullptr));
	TakeJournal();
	myFactory->StopTask("StopMe");
	// The second call finds a dead task. It is logged like the first but doesn't call OnKill
	// again.
	myFactory->StopTask("StopMe");
	EXPECT_EQ((Journal{ "StopMe:kill" }), TakeJournal());
	EXPECT_EQ((std::vector<std::string>{ "CTaskFactory::StopTask() called", "CTaskFactory::StopTask() called" }), myLog.Texts());
	CTask* task = myFactory->FindTask("StopMe");
	ASSERT_NE(nullptr, task) << "a stopped task stays known as a dead task";
	EXPECT_TRUE(task->IsDead());
}

TEST_F(TaskFactoryTest, CommandToATaskWithoutConsoleIsRefusedSilently)
{
	ASSERT_TRUE(myFactory->StartTask("probe", "Mute", 1, nullptr));
	// The false result is the only sign of refusal here, whereas a name that doesn't exist is
	// logged as well.
	EXPECT_FALSE(myFactory->SendCommand("Mute", "Foo()"));
	EXPECT_TRUE(myLog.Lines().empty());
	myKernel->KillTask(myFactory->FindTask("Mute"));
}

struct MissingNameCase
{
	const char* operation;
	// The call returns nothing, so the case for sending a command checks its result inside its own
	// function.
	std::function<void(CTaskFactory*)> call;
	const char* message;
};

TEST_F(TaskFactoryTest, OperationsOnUnknownNamesAreLogged)
{
	// The task in the remove case lives on the stack and was never started through the factory, so
	// the factory can't know it.
	const MissingNameCase cases[] = {
		{ "pause", [](CTaskFactory* f) { f->PauseTask("Ghost"); }, "[ERROR] Trying to pause a task Ghost that doesn't exist." },
		{ "resume", [](CTaskFactory* f) { f->ResumeTask("Ghost"); }, "[ERROR] Trying to resume a task Ghost that doesn't exist." },
		{ "stop", [](CTaskFactory* f) { f->StopTask("Ghost"); }, "[ERROR] Trying to stop a task Ghost that doesn't exist." },
		{ "send", [](CTaskFactory* f) { EXPECT_FALSE(f->SendCommand("Ghost", "Foo()")); }, "[ERROR] Sorry the namespace or task Ghost doesn't exist." },
		{ "remove", [](CTaskFactory* f) { COtherProbeTask stray; f->RemoveTask(&stray); }, "[ERROR] You tried to remove a task that doesn't exist." },
	};
	for (const MissingNameCase& c : cases)
	{
		// Without this, a message left by an earlier case could be taken for the current one.
		myLog.Clear();
		c.call(myFactory);
		EXPECT_TRUE(myLog.Contains(c.message)) << c.operation;
	}
}

TEST_F(TaskFactoryTest, SecondMakerUnderATakenNameIsDiscarded)
{
	myFactory->GetMakers().Register<COtherProbeTask>("probe");
	CTask* made = myFactory->GetMakers().Create("probe");
	// COtherProbeTask derives from CProbeTask, so this check would pass for either maker. The next
	// one shows that the first maker was kept.
	EXPECT_NE(nullptr, dynamic_cast<CProbeTask*>(made));
	EXPECT_EQ(nullptr, dynamic_cast<COtherProbeTask*>(made));
	// The task came straight from the maker and not through StartTask, so the test has to delete
	// it.
	delete made;
}

TEST_F(TaskFactoryTest, RemovingDeadTasksLeavesTheKernelWithoutDanglingEntries)
{
	ASSERT_TRUE(myFactory->StartTask("sleepyprobe", "Sleeper", 1, nullptr));
	// The paused count is 1 here and again at the end, but for different tasks. The lookups by
	// name are what show that Sleeper is gone.
	ASSERT_EQ(1u, myKernel->GetPausedTasks().size());
	myFactory->StopTask("Sleeper");
	myFactory->RemoveDeadTasks();
	EXPECT_EQ(nullptr, myFactory->FindTask("Sleeper"));
	EXPECT_EQ(nullptr, myKernel->FindTask("Sleeper"));
	EXPECT_TRUE(myKernel->GetPausedTasks().size() == 1u) << "only the idle scheduler is left";
}

TEST_F(TaskFactoryTest, RemoveTaskForgetsTheNameWithoutDeleting)
{
	ASSERT_TRUE(myFactory->StartTask("probe", "Removable", 1, nullptr));
	CTask* task = myFactory->FindTask("Removable");
	// Only the factory forgets the task; the kernel still finds it, and the object stays alive for
	// the test to delete.
	myFactory->RemoveTask(task);
	EXPECT_EQ(nullptr, myFactory->FindTask("Removable"));
	EXPECT_EQ(task, myKernel->FindTask("Removable"));
	// Deleting the task also takes it out of the kernel, so no entry is left pointing at it when
	// the fixture runs the kernel once more.
	delete task;
	EXPECT_EQ(nullptr, myKernel->FindTask("Removable"));
}

} // namespace
} // namespace vorn
