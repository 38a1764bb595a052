#ifndef VORN_TESTER_TESTERTASK_H
#define VORN_TESTER_TESTERTASK_H

#include "vorn/tasks/task.h"

namespace vorn {
namespace tester {

// The task "unittest": runs every registered built-in test when it starts,
// logs each result, and then waits paused.
class CTesterTask : public CTask
{
public:
	CTesterTask();
	~CTesterTask() override;

	using CTask::Init;
	bool Init() override;
	void Update() override;

	// Returns whether every test passed. The tests run in a throw-away
	// working folder (CThrowAwayWorkingFolder).
	static bool RunTests();
};

} // namespace tester
} // namespace vorn

#endif
