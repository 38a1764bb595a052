/*
 * Runs the basic console commands as text lines on the main console and compares their answers
 * word for word, along with the effect on kernel and tasks. Every test gets a new kernel, while
 * the console comes from the application factory and lives on when a kernel is deleted. Tasks are
 * started through a small probe type, registered by name, that records the parameters it receives.
 * Many failures show up only in the answer or only in the log, so tests look at the one that
 * applies or at both.
 */
#include "vorn/basiccommands.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/applicationfactory.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {
namespace {

using test::CLogCapture;

// Remembers the start parameters it was given.
class CBasicProbeTask : public CTask
{
public:
	using CTask::Init;
	// The using line above keeps the other Init overloads visible, which this override would hide.
	// The record is cleared first, so a null args leaves an empty list.
	bool Init(const CConsoleArgs* args) override
	{
		ourLastArguments.clear();
		for (int i = 0; args != nullptr && i < args->Count(); ++i)
			ourLastArguments.push_back(args->GetString(i));
		return true;
	}
	void Update() override {}

	// Static because the command creates the task by its type name; the record is shared by all
	// probes and holds the arguments of the latest Init.
	static std::vector<std::string> ourLastArguments;
};

std::vector<std::string> CBasicProbeTask::ourLastArguments;

// Constructed with the other globals before the tests run, so starttask can find "basicprobe" from
// the first test on.
CTaskRegistration<CBasicProbeTask> ourRegistration("basicprobe");

class BasicCommandsTest : public ::testing::Test
{
protected:
	BasicCommandsTest()
	{
		// GetSingleton makes a kernel when there is none, so HasSingleton is asked first; a kernel
		// left from elsewhere is then deleted and a new one made.
		if (CKernel::HasSingleton())
			delete CKernel::GetSingleton();
		myKernel = CKernel::GetSingleton();
		myConsole = CApplicationFactory::GetSingleton()->GetConsole();
	}
	~BasicCommandsTest() override
	{
		// Quit has to come before Run, or Run would have no reason to return. Dead tasks are
		// removed while the kernel still exists, and the kernel goes last.
		myKernel->Quit();
		myKernel->Run();
		CTaskFactory::GetSingleton()->RemoveDeadTasks();
		delete CKernel::GetSingleton();
	}

	std::string Run(const std::string& line) { return myConsole->Execute(line, false); }

	CKernel* myKernel;
	CConsole* myConsole;
};

struct AnswerCase
{
	const char* line;
	const char* answer;
};

TEST_F(BasicCommandsTest, UsageTextsOnMissingOrWrongArguments)
{
	// Missing parentheses, an empty list and a value of the wrong type all get the same usage
	// text. "stoptask(,)" has a comma but no usable value, so it counts as missing.
	const AnswerCase cases[] = {
		{ "load()", "Error: Load() You need to give a filename as a parameter." },
		{ "load(5)", "Error: Load() You need to give a filename as a parameter." },
		{ "load", "Error: Load() You need to give a filename as a parameter." },
		{ "taskload()", "Error: TaskLoad() You need to give a task library name as a parameter." },
		{ "TaskLoad(1)", "Error: TaskLoad() You need to give a task library name as a parameter." },
		{ "starttask()", "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter." },
		{ "starttask(5)", "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter." },
		{ "starttask", "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter." },
		{ "pausetask()", "Error: PauseTask( taskname ) requires atleast one parameter." },
		{ "pausetask(3)", "Error: PauseTask( taskname ) requires atleast one parameter." },
		{ "resumetask()", "Error: ResumeTask( taskname ) requires atleast one parameter." },
		{ "stoptask(,)", "Error: StopTask( taskname ) requires atleast one parameter." },
		{ "not()", "Error: Not( value ) requires at least one parameter." },
		{ "not", "Error: Not( value ) requires at least one parameter." },
		{ "setfocuslose()", "Error: SetFocusLose( boolean ) requires atleast one parameter." },
	};
	CLogCapture log;
	for (const AnswerCase& c : cases)
		EXPECT_EQ(c.answer, Run(c.line)) << c.line;
	EXPECT_TRUE(log.Lines().empty()) << "usage texts are answers, not log lines";
	EXPECT_TRUE(myKernel->GetRunningTasks().empty());
}

TEST_F(BasicCommandsTest, NotAnswers)
{
	// A number counts as true unless it is 0. It is not cut to a whole number first, or -0.5 would
	// become 0 and answer 1. The words true and false must be in lower case, quoted or not.
	const AnswerCase cases[] = {
		{ "not(0)", "1" },
		{ "not(1)", "0" },
		{ "not(-0.5)", "0" },
		{ "not(true)", "0" },
		{ "not(false)", "1" },
		{ "not(TRUE)", "Error - Couldn't figure out the whole thing" },
		{ "not(yes)", "Error - Couldn't figure out the whole thing" },
		{ "Not(\"false\")", "1" },
	};
	for (const AnswerCase& c : cases)
		EXPECT_EQ(c.answer, Run(c.line)) << c.line;
}

TEST_F(BasicCommandsTest, NotOfAValueOfTypeNoneIsOne)
{
	// The argument list is built by hand and given straight to the command, without the console's
	// parser. It holds one value, so the usage text for an empty list does not apply.
	CConsoleArgs args;
	args.AddEmpty();
	EXPECT_EQ("1", CConsoleCmdNot().Execute(&args));
}

TEST_F(BasicCommandsTest, QuitInEveryFormSaysByeBye)
{
	for (const char* line : { "quit", "quit()", "Quit(1)", "QUIT" })
	{
		// The quit state of one round would make the next check pass by itself, so each form gets
		// a new kernel. The member is updated too, because the destructor uses it.
		delete CKernel::GetSingleton();
		myKernel = CKernel::GetSingleton();
		EXPECT_EQ("bye bye", Run(line)) << line;
		EXPECT_TRUE(myKernel->IsQuitting()) << line;
	}
}

TEST_F(BasicCommandsTest, SetFocusLoseSwitchesPausingOnFocusLoss)
{
	// Both directions are tested, so at least one of the two calls really changes the setting,
	// whatever it was before.
	EXPECT_EQ("", Run("setfocuslose(0)"));
	EXPECT_FALSE(myKernel->GetPauseOnFocusLoss());
	EXPECT_EQ("", Run("SetFocusLose(1)"));
	EXPECT_TRUE(myKernel->GetPauseOnFocusLoss());
}

struct StartCase
{
	const char* line;
	const char* answer;
	const char* name;
	int priority;
	std::vector<std::string> arguments;
};

TEST_F(BasicCommandsTest, StartTaskTakesTypeNamePriorityAndParameters)
{
	// Priorities are cut towards zero, 2.9 to 2 and -2.9 to -2, and 99999999999 is limited to
	// 2147483647. A number in second place is the priority, and the type then serves as the name.
	// A third value that is not read as a number, like abc or 1e12, becomes the first task
	// parameter and leaves the priority at 100.
	const StartCase cases[] = {
		{ "starttask(basicprobe)", "basicprobe started", "basicprobe", 100, {} },
		{ "starttask(basicprobe, Probe1, 2.9)", "basicprobe started", "Probe1", 2, {} },
		{ "StartTask(basicprobe, Probe2, -2.9)", "basicprobe started", "Probe2", -2, {} },
		{ "starttask(basicprobe, 50)", "basicprobe started", "basicprobe", 50, {} },
		{ "starttask(basicprobe, Probe3, abc)", "basicprobe started", "Probe3", 100, { "abc" } },
		{ "starttask(basicprobe, Probe4, 10, Menu, 7)", "basicprobe started", "Probe4", 10, { "Menu", "7" } },
		{ "starttask(basicprobe, Probe5, 1e12)", "basicprobe started", "Probe5", 100, { "1e12" } },
		{ "starttask(basicprobe, Probe6, 99999999999)", "basicprobe started", "Probe6", 2147483647, {} },
	};
	for (const StartCase& c : cases)
	{
		// The marker makes the comparison fail if Init does not run, which rows expecting no
		// arguments would not notice otherwise.
		CBasicProbeTask::ourLastArguments = { "untouched" };
		EXPECT_EQ(c.answer, Run(c.line)) << c.line;
		CTask* task = myKernel->FindTask(c.name);
		ASSERT_NE(nullptr, task) << c.line;
		EXPECT_EQ(c.priority, task->GetPriority()) << c.line;
		EXPECT_EQ(c.arguments, CBasicProbeTask::ourLastArguments) << c.line;
		// Every case starts afresh; "basicprobe" is started twice by name.
		CTaskFactory::GetSingleton()->RemoveTask(task);
		// Once it is taken out of the factory the task belongs to the test, so it is deleted here.
		delete task;
	}
}

TEST_F(BasicCommandsTest, StartTaskOfAnUnknownTypeFails)
{
	CLogCapture log;
	EXPECT_EQ("failed to start nosuchtype", Run("starttask(nosuchtype, Whatever)"));
	EXPECT_TRUE(log.Contains("[ERROR] Trying to start a task nosuchtype that doesn't exist."));
}

TEST_F(BasicCommandsTest, PauseResumeAndStopByInstanceName)
{
	ASSERT_EQ("basicprobe started", Run("starttask(basicprobe, Lifecycle, 5)"));
	CTask* task = myKernel->FindTask("Lifecycle");
	EXPECT_EQ("", Run("pausetask(Lifecycle)"));
	// The paused list also holds the idle scheduler, so a size of 2 is what passes.
	EXPECT_EQ(1u, myKernel->GetPausedTasks().size() - 1) << "besides the idle scheduler";
	EXPECT_EQ("", Run("resumetask(Lifecycle)"));
	EXPECT_EQ(task, myKernel->GetRunningTasks().front());
	EXPECT_EQ("", Run("stoptask(Lifecycle)"));
	// A stopped task is marked dead but not deleted yet, so the pointer can still be read here.
	EXPECT_TRUE(task->IsDead());

	CLogCapture log;
	// The answer is empty just as on success; an unknown name is reported in the log alone.
	EXPECT_EQ("", Run("pausetask(NoSuchName)"));
	EXPECT_TRUE(log.Contains("[ERROR] Trying to pause a task NoSuchName that doesn't exist."));
}

TEST_F(BasicCommandsTest, LoadRunsAScriptOnTheMainConsoleAndMissingFilesRunNothing)
{
	const std::string path = ::testing::TempDir() + "basiccommands_load.txt";
	{
		// The inner block closes the stream, so the script is completely written before load reads
		// it.
		std::ofstream script(path);
		// One line ends in CR LF and the other in LF; both have to run without a stray CR in the
		// value.
		script << "setfocuslose(0)\r\nloaded = yes\n";
	}
	EXPECT_EQ("", Run("load(\"" + path + "\")"));
	EXPECT_FALSE(myKernel->GetPauseOnFocusLoss());
	EXPECT_EQ("yes", myConsole->GetVariable("loaded"));
	std::remove(path.c_str());

	CLogCapture log;
	// The same path is loaded again after the file was removed, and neither the answer nor the log
	// tells of it.
	EXPECT_EQ("", Run("load(\"" + path + "\")"));
	EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BasicCommandsTest, MainConsoleIsMadeOnceAndPrivateConsolesKnowNoBasicCommands)
{
	CApplicationFactory* factory = CApplicationFactory::GetSingleton();
	CConsoleCommand* quit = myConsole->FindCommand("quit");
	ASSERT_NE(nullptr, quit);
	// Registering again must not replace the commands; the unchanged pointer for "QUIT" shows that
	// the first object is still in use.
	RegisterBasicCommands();
	EXPECT_EQ(myConsole, factory->GetConsole());
	EXPECT_EQ(quit, myConsole->FindCommand("QUIT"));

	// Each call makes a new console that belongs to the caller, hence the two deletes at the end.
	CConsole* first = factory->CreateConsole();
	CConsole* second = factory->CreateConsole();
	EXPECT_NE(first, second);
	EXPECT_NE(myConsole, first);
	EXPECT_EQ(nullptr, first->FindCommand("quit"));
	// An exact match is turned into an empty text, so on a failure the output shows "not a bridge"
	// in place of the console's answer.
	EXPECT_EQ("", first->Execute("Nowhere::Foo()", false) == "No namespace named space\n" ? "" : "not a bridge");
	delete first;
	delete second;
}

} // namespace
} // namespace vorn
