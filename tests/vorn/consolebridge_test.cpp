/*
 * Runs console lines through the bridge against a live kernel and task factory: a line with a
 * namespace prefix goes to the task of that name, and the answer, the log or a call count shows
 * what became of it. Each fixture case starts with a new kernel and ends by quitting, running and
 * deleting it. The command library cases at the end work on plain consoles and check when commands
 * reach a console and when they leave it.
 */
#include "vorn/consolebridge.h"

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/applicationfactory.h"
#include "vorn/cmdlib.h"
#include "vorn/commandfactory.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {
namespace {

using test::CLogCapture;

class CAnswerCommand : public CConsoleCommand
{
public:
	explicit CAnswerCommand(const std::string& answer) : myAnswer(answer) {}
	std::string Execute() override
	{
		++calls;
		return myAnswer;
	}
	int calls = 0;

private:
	std::string myAnswer;
};

// A task with a private console, as the engine's tasks with commands have.
class CConsoleTask : public CTask
{
public:
	// Static, so a case can read the call count without a pointer to the task the factory made.
	// Each task's console gets only its address, so the command has to outlive them.
	static CAnswerCommand ourPing;

	using CTask::Init;
	bool Init() override
	{
		myConsole = CApplicationFactory::GetSingleton()->CreateConsole();
		myConsole->RegisterCommand("Ping", &ourPing);
		return true;
	}
	void Update() override {}
	// Frees the console made in Init. The null left behind makes a later HandleConsoleCommand skip
	// the line instead of using a deleted console.
	void OnKill() override
	{
		delete myConsole;
		myConsole = nullptr;
	}
	// Drops the answer of Execute and reports the line as handled even without a console, so
	// "pong" never gets back to the caller.
	bool HandleConsoleCommand(const std::string& line) override
	{
		if (myConsole != nullptr)
			myConsole->Execute(line, false);
		return true;
	}

private:
	CConsole* myConsole = nullptr;
};

CAnswerCommand CConsoleTask::ourPing("pong");

// Constructed with the program's static objects, so the name is registered before a case calls
// StartTask with it.
CTaskRegistration<CConsoleTask> ourConsoleTaskRegistration("bridgeconsoletask");

class ConsoleBridgeTest : public ::testing::Test
{
protected:
	ConsoleBridgeTest()
	{
		// A kernel left by an earlier test would bring its state along, so it is deleted before
		// the next call makes a new one.
		if (CKernel::HasSingleton())
			delete CKernel::GetSingleton();
		CKernel::GetSingleton();
	}
	~ConsoleBridgeTest() override
	{
		// Quit comes first so that Run ends instead of looping on. Dead tasks are removed while
		// the kernel still exists, and the kernel goes last.
		CKernel::GetSingleton()->Quit();
		CKernel::GetSingleton()->Run();
		CTaskFactory::GetSingleton()->RemoveDeadTasks();
		delete CKernel::GetSingleton();
	}

	CConsoleBridge myConsole;
};

TEST_F(ConsoleBridgeTest, NamespaceLineReachesTheTasksPrivateConsoleAndAnswersNothing)
{
	ASSERT_TRUE(CTaskFactory::GetSingleton()->StartTask("bridgeconsoletask", "Pinger", 10, nullptr));
	// The command is static and its count is never reset, so the case checks the difference and
	// not the total.
	const int before = CConsoleTask::ourPing.calls;
	EXPECT_EQ("", myConsole.Execute("Pinger::Ping()", false)) << "the command's answer does not come back";
	EXPECT_EQ(before + 1, CConsoleTask::ourPing.calls);
}

TEST_F(ConsoleBridgeTest, UnknownNamespaceAnswersFixedTextAndLogsTheName)
{
	CLogCapture log;
	EXPECT_EQ("No namespace named space\n", myConsole.Execute("Nowhere::Foo()", false));
	EXPECT_TRUE(log.Contains("[ERROR] Sorry the namespace or task Nowhere doesn't exist."));
}

TEST_F(ConsoleBridgeTest, TaskWithoutCommandsAnswersTheSameTextWithoutLogLine)
{
	// Leaves HandleConsoleCommand to the base class, so the task is found but does not take the
	// line. The empty log tells this case from an unknown name.
	class CSilentTask : public CTask
	{
	public:
		void Update() override {}
	};
	CTaskFactory::GetSingleton()->GetMakers().Register<CSilentTask>("bridgesilenttask");
	ASSERT_TRUE(CTaskFactory::GetSingleton()->StartTask("bridgesilenttask", "Silent", 10, nullptr));
	CLogCapture log;
	EXPECT_EQ("No namespace named space\n", myConsole.Execute("Silent::Foo()", false));
	EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ConsoleBridgeTest, EchoLogsTheLineAndANonEmptyResult)
{
	CAnswerCommand hello("hi there");
	CAnswerCommand quiet("");
	myConsole.RegisterCommand("hello", &hello);
	myConsole.RegisterCommand("quiet", &quiet);

	// Of the three calls, the first logs its line and its answer, the second only its line because
	// the answer is empty, and the third nothing because echo is off.
	CLogCapture log;
	EXPECT_EQ("hi there", myConsole.Execute("hello()", true));
	EXPECT_EQ("", myConsole.Execute("quiet()", true));
	EXPECT_EQ("hi there", myConsole.Execute("hello()", false));
	EXPECT_EQ((std::vector<std::string>{ "hello()", "hi there", "quiet()" }), log.Texts());
}

TEST(CmdLibTest, AttachingCopiesCommandsAndTheFirstCommandOfANameStays)
{
	CAnswerCommand first("first");
	CAnswerCommand second("second");
	CCmdLib library("testlib");
	library.AddCommand(&first, "twice");
	library.AddCommand(&second, "twice");

	CConsole console;
	library.AddConsole(&console);
	// Attaching twice does not stack: the single RemoveConsole below takes the library off again.
	library.AddConsole(&console);
	EXPECT_EQ(&first, console.FindCommand("TWICE"));
	EXPECT_TRUE(library.HasConsole(&console));

	library.RemoveConsole(&console);
	EXPECT_EQ(nullptr, console.FindCommand("twice"));
	EXPECT_FALSE(library.HasConsole(&console));
	library.RemoveConsole(&console);
	EXPECT_EQ("unknown", CCmdLib().GetName());
}

TEST(CmdLibTest, CommandAddedAfterAttachingNeedsAReattach)
{
	// Libraries live as long as the process and never delete their
	// commands; every run of this test gets a namespace of its own.
	static int run = 0;
	// Repeated runs in one process get latetest1, latetest2 and so on. With a fixed name the
	// library would already hold "late" at the first attach, and the check before the reattach
	// would fail.
	const std::string space = "latetest" + std::to_string(++run);
	static CAnswerCommand early("early");
	static CAnswerCommand late("late");
	CCommandFactory* factory = CCommandFactory::GetSingleton();
	factory->RegisterCommand(space, "early", &early);
	CConsole console;
	factory->AttachConsole(space, &console);
	factory->RegisterCommand(space, "late", &late);
	EXPECT_EQ("late()", console.Execute("late()", false));

	factory->AttachConsole(space, &console);
	EXPECT_EQ("late", console.Execute("late()", false));

	factory->AttachConsole("nolibraryhere", &console);
	factory->DetachConsole(&console);
	EXPECT_EQ(nullptr, console.FindCommand("early"));
}

} // namespace
} // namespace vorn
