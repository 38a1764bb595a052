/*
 * Takes one fake thread through running, pausing, resuming and killing itself. The thread reports
 * through file-level variables, which can still be read after the scheduler has deleted it.
 */
#include "vorn/tasks/fakethread.h"
#include "vorn/tester/testtable.h"

namespace vorn {
namespace {

bool ourThreadAlive = false;
int ourSteps = 0;
bool ourKillSwitch = false;
unsigned int ourKillTime = 0;

class CFakeThreadTestThread : public CFakeThread
{
public:
	CFakeThreadTestThread()
	{
		ourThreadAlive = true;
		// A fake thread starts paused; without this the scheduler would not step it.
		Restart();
	}

	~CFakeThreadTestThread() override { ourThreadAlive = false; }

	void Update() override
	{
		++ourSteps;
		if (ourKillSwitch && GetTime() > ourKillTime)
			Kill();
	}
};

// Runs one fake thread through the scheduler with real time: stepped while
// running, still while paused, deleted after it kills itself.
int CFakeThreadTest()
{
	ourSteps = 0;
	ourKillSwitch = false;
	CFakeThreadTestThread* thread = new CFakeThreadTestThread;

	RunFakeThreads(100);
	const int stepsRunning = ourSteps;

	thread->Pause();
	const unsigned int pausedAt = thread->GetTime();
	RunFakeThreads(100);
	const int stepsWhilePaused = ourSteps - stepsRunning;
	const bool clockStood = thread->GetTime() == pausedAt;

	thread->Resume();
	RunFakeThreads(100);

	// The thread dies at its first step more than 100 ms ahead on its own clock, well inside the
	// 500 ms budget.
	ourKillTime = thread->GetTime() + 100;
	ourKillSwitch = true;
	RunFakeThreads(500);

	int failures = 0;
	if (stepsRunning < 1)
		++failures;
	if (stepsWhilePaused > 1 || !clockStood)
		++failures;
	// The flag is read first because the pointer dangles once the scheduler has deleted the
	// thread.
	if (ourThreadAlive)
	{
		++failures;
		delete thread;
	}
	return failures;
}

VORN_REGISTER_TEST("CFakeThreadTest", &CFakeThreadTest);

} // namespace
} // namespace vorn
