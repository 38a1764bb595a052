/*
 * Tests how an application picks its script, runs it before the main loop and takes its singletons
 * down at the end. A probe task, registered under the name "appprobe", writes its lifecycle calls
 * to a journal shared by the whole file. A test writes a script to a temporary file, builds the
 * application from it and compares the journal with the expected order. The fixture empties the
 * journal first, so that entries from an earlier test cannot leak in.
 */
#include "vorn/application.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "vorn/applicationfactory.h"
#include "vorn/kernel.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {
namespace {

std::vector<std::string> ourJournal;

class CAppProbeTask : public CTask
{
public:
	using CTask::Init;
	bool Init() override
	{
		// The task name leads the entry, so two probes started by one script can be told apart.
		ourJournal.push_back(GetName() + ":init");
		return true;
	}
	void Update() override { ourJournal.push_back(GetName() + ":update"); }
	void OnKill() override { ourJournal.push_back(GetName() + ":kill"); }
};

CTaskRegistration<CAppProbeTask> ourRegistration("appprobe");

class ApplicationTest : public ::testing::Test
{
protected:
	ApplicationTest()
		: myScript(::testing::TempDir() + "application_test_script.txt")
	{
		ourJournal.clear();
	}
	~ApplicationTest() override { std::remove(myScript.c_str()); }

	void WriteScript(const std::string& text)
	{
		// Binary mode keeps the "\r\n" line ends of a script exactly as the test wrote them.
		std::ofstream file(myScript, std::ios::binary);
		file << text;
	}

	std::string myScript;
};

TEST_F(ApplicationTest, ScriptNameComesFromTheFirstArgument)
{
	WriteScript("");
	{
		CApplication application({});
		EXPECT_EQ("autoexec.txt", application.GetScriptName());
	}
	{
		CApplication application({ myScript, "ignored" });
		EXPECT_EQ(myScript, application.GetScriptName());
	}
}

TEST_F(ApplicationTest, EmptyScriptEndsAtOnce)
{
	WriteScript("");
	CApplication application({ myScript });
	EXPECT_EQ(0, application.Run());
	EXPECT_TRUE(ourJournal.empty());
}

TEST_F(ApplicationTest, MissingScriptRunsNothing)
{
	CApplication application({ myScript + ".missing" });
	EXPECT_TRUE(CKernel::GetSingleton()->GetRunningTasks().empty());
	EXPECT_FALSE(application.Update());
}

TEST_F(ApplicationTest, TasksStartedBeforeAFinalQuitRunOneFrameAndAreKilled)
{
	WriteScript("starttask(appprobe, First, 5)\r\n// a comment\r\nstarttask(appprobe, Second)\r\nquit\r\n");
	CApplication application({ myScript });
	EXPECT_EQ((std::vector<std::string>{ "First:init", "Second:init" }), ourJournal) << "the script runs before the loop";
	EXPECT_EQ(0, application.Run());
	// The quit is reached while the script runs, yet both tasks still get one update before they
	// are killed in starting order.
	EXPECT_EQ((std::vector<std::string>{ "First:init", "Second:init", "First:update", "Second:update", "First:kill", "Second:kill" }), ourJournal);
}

TEST_F(ApplicationTest, ShutDownDeletesKernelFactoryAndLog)
{
	WriteScript("");
	{
		CApplication application({ myScript });
		EXPECT_TRUE(CKernel::HasSingleton());
		EXPECT_TRUE(CApplicationFactory::HasSingleton());
		// Asking for the log here makes sure that there is one for the shutdown to delete.
		CLog::GetSingleton();
	}
	EXPECT_FALSE(CKernel::HasSingleton());
	EXPECT_FALSE(CApplicationFactory::HasSingleton());
	EXPECT_FALSE(CLog::HasSingleton());
}

} // namespace
} // namespace vorn
