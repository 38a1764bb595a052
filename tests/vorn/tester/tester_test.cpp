/*
 * Checks the registry of built-in tests and the run that works through it. The tests register
 * small functions with fixed return codes through local CTester objects, then read the registry
 * back through the singleton or let CTesterTask::RunTests run it. The functions count their calls
 * in ourRuns, and CLogCapture holds the logged lines for comparison in exact order. The last test
 * reaches the same run through the task factory and the kernel.
 */
#include "vorn/tester/tester.h"

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/kernel.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/tester/testertask.h"

namespace vorn {
namespace tester {
namespace {

using test::CLogCapture;
using Line = std::pair<std::string, int>;
using Lines = std::vector<Line>;

int ourRuns = 0;

int Passing()
{
	++ourRuns;
	return 0;
}

int Failing()
{
	++ourRuns;
	return 1;
}

int FailingNegative()
{
	++ourRuns;
	// Any result but 0 is a failure, so a negative code must be reported just as 1 is.
	return -1;
}

const std::string ourDashes = "------------------------------------------------------------------ ";

// Every test starts with an empty registry of its own.
class TesterTest : public ::testing::Test
{
protected:
	TesterTest()
	{
		// Drops whatever was registered before; the next GetSingleton call starts a new, empty
		// registry.
		delete CTester::GetSingleton();
		ourRuns = 0;
	}
	~TesterTest() override { delete CTester::GetSingleton(); }
};

TEST_F(TesterTest, RegistrationAppendsInOrderAndLogsTheName)
{
	// Made before the registrations because the constructor of CTester logs; the other tests that
	// register do so first, which keeps those lines out of their capture.
	CLogCapture log;
	CTester first(&Passing, "FirstTest", "vorn/first_test");
	CTester second(&Failing, "SecondTest", "vorn/second_test");

	CTester* registry = CTester::GetSingleton();
	ASSERT_EQ(2, registry->GetTestCount());
	EXPECT_EQ("FirstTest", registry->GetTestName(0));
	EXPECT_EQ("vorn/second_test", registry->GetTestFile(1));
	EXPECT_EQ(1, registry->RunTest(1));
	EXPECT_EQ(0, first.GetTestCount()) << "a registration keeps no list of its own";
	EXPECT_EQ((Lines{ { "Registered test: FirstTest", CLog::LINE_NORMAL }, { "Registered test: SecondTest", CLog::LINE_NORMAL } }), log.Lines());
	// Failing returns 1 without going through a test assert, so a failed run can leave both texts
	// empty.
	EXPECT_EQ("", registry->GetFailedAssert());
	EXPECT_EQ("", registry->GetFailedAssertInfo());
}

TEST_F(TesterTest, EmptyRunReportsAllTestsOk)
{
	CLogCapture log;
	EXPECT_TRUE(CTesterTask::RunTests());
	const Lines expected = {
		{ "Vorn tester...", CLog::LINE_NORMAL },
		{ ourDashes, CLog::LINE_NORMAL },
		{ "", CLog::LINE_INDENT },
		{ "", CLog::LINE_UNINDENT },
		{ ourDashes, CLog::LINE_NORMAL },
		{ "All tests OK", CLog::LINE_NORMAL },
		{ "", CLog::LINE_NORMAL },
	};
	EXPECT_EQ(expected, log.Lines());
}

TEST_F(TesterTest, FailuresAreReportedAndTheRunGoesOn)
{
	CTester bad(&Failing, "BadTest", "vorn/utils/bad_test");
	CTester negative(&FailingNegative, "NegativeTest", "vorn/negative_test");
	CTester good(&Passing, "GoodTest", "vorn/good_test");

	CLogCapture log;
	EXPECT_FALSE(CTesterTask::RunTests());
	EXPECT_EQ(3, ourRuns);
	// A failure takes five lines; the assert text and the line after it are empty here, as these
	// functions only return a code.
	const Lines expected = {
		{ "Vorn tester...", CLog::LINE_NORMAL },
		{ ourDashes, CLog::LINE_NORMAL },
		{ "", CLog::LINE_INDENT },
		{ "BadTest FAILED!", CLog::LINE_ERROR },
		{ " in the file vorn/utils/bad_test.", CLog::LINE_ERROR },
		{ "", CLog::LINE_NORMAL },
		{ " on the following test assert: ", CLog::LINE_ERROR },
		{ "", CLog::LINE_ERROR },
		{ "NegativeTest FAILED!", CLog::LINE_ERROR },
		{ " in the file vorn/negative_test.", CLog::LINE_ERROR },
		{ "", CLog::LINE_NORMAL },
		{ " on the following test assert: ", CLog::LINE_ERROR },
		{ "", CLog::LINE_ERROR },
		{ "GoodTest [OK]", CLog::LINE_NORMAL },
		{ "", CLog::LINE_UNINDENT },
		{ ourDashes, CLog::LINE_NORMAL },
		{ "Some of the tests failed miserably", CLog::LINE_ERROR },
		{ "", CLog::LINE_NORMAL },
	};
	EXPECT_EQ(expected, log.Lines());
}

TEST_F(TesterTest, UnittestTaskRunsTheTestsOnEveryStartAndStaysPaused)
{
	CTester good(&Passing, "GoodTest", "vorn/good_test");
	// Tasks of an earlier kernel would upset the counts below.
	if (CKernel::HasSingleton())
		delete CKernel::GetSingleton();
	CKernel* kernel = CKernel::GetSingleton();

	CLogCapture log;
	ASSERT_TRUE(CTaskFactory::GetSingleton()->StartTask("unittest", "Tests1", 10, nullptr));
	ASSERT_TRUE(CTaskFactory::GetSingleton()->StartTask("unittest", "Tests2", 10, nullptr));
	// One registered test times two starts; the runs happen within StartTask, before the kernel
	// runs.
	EXPECT_EQ(2, ourRuns);
	EXPECT_TRUE(log.Contains("GoodTest [OK]"));
	EXPECT_TRUE(kernel->GetRunningTasks().empty());
	EXPECT_EQ(3u, kernel->GetPausedTasks().size()) << "two test tasks and the idle scheduler";
	EXPECT_EQ(0, kernel->Run());
	CTaskFactory::GetSingleton()->StopTask("Tests1");
	CTaskFactory::GetSingleton()->StopTask("Tests2");
	CTaskFactory::GetSingleton()->RemoveDeadTasks();
	delete kernel;
}

} // namespace
} // namespace tester
} // namespace vorn
