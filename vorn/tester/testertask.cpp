/*
 * Runs the built-in tests held by the CTester singleton and logs a verdict for each. Starting the
 * task is enough: Init calls RunTests, which first switches to a throw-away working folder and
 * then walks the registry by index.
 */
#include "vorn/tester/testertask.h"

#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/tester/tester.h"
#include "vorn/tester/testfolder.h"

namespace vorn {
namespace tester {

namespace {

CTaskRegistration<CTesterTask> ourRegistration("unittest");

const char* const ourDashLine = "------------------------------------------------------------------ ";

} // namespace

CTesterTask::CTesterTask()
{
}

CTesterTask::~CTesterTask()
{
}

bool CTesterTask::Init()
{
	// The verdict is dropped here and Init returns false either way; code that needs the outcome
	// calls the static RunTests itself.
	RunTests();
	return false;
}

void CTesterTask::Update()
{
}

bool CTesterTask::RunTests()
{
	// The tests that write files write them into the folder "temp" of the
	// working folder; a run leaves nothing behind.
	const CThrowAwayWorkingFolder folder;
	CLog& log = *CLog::GetSingleton();
	log << "Vorn tester..." << std::endl;
	log << ourDashLine << std::endl;
	log.IncreaseIndent();

	bool failed = false;
	CTester* registry = CTester::GetSingleton();
	for (int i = 0; i < registry->GetTestCount(); ++i)
	{
		// Zero means the test passed. A failure is noted and the loop goes on, so one bad test
		// does not hide the results after it.
		if (registry->RunTest(i) == 0)
		{
			log << registry->GetTestName(i) << " [OK]" << std::endl;
			continue;
		}
		failed = true;
		log.Error() << registry->GetTestName(i) << " FAILED!" << std::endl;
		log.Error() << " in the file " << registry->GetTestFile(i) << ".\n" << std::endl;
		// The assert details take no test index, so they are read before the next RunTest.
		log.Error() << " on the following test assert: " << registry->GetFailedAssert() << std::endl;
		log.Error() << registry->GetFailedAssertInfo() << std::endl;
	}

	log.DecreaseIndent();
	log << ourDashLine << std::endl;
	if (failed)
		log.Error() << "Some of the tests failed miserably" << std::endl;
	else
		log << "All tests OK" << std::endl;
	log << std::endl;
	return !failed;
}

} // namespace tester
} // namespace vorn
