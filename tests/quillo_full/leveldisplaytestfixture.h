#ifndef TESTS_QUILLO_FULL_LEVELDISPLAYTESTFIXTURE_H
#define TESTS_QUILLO_FULL_LEVELDISPLAYTESTFIXTURE_H

#include "quillo_full/physicstask.h"
#include "tests/quillo_full/displaytestfixture.h"

namespace quillo {
namespace test {

// A level's physics task on the display: its pieces drawn on the paper
// through the level camera.
class CLevelDisplayTest : public CDisplayTest
{
protected:
	void SetUpScene() override
	{
		UseLevelCamera();
		LayPaper();
		task = new CPhysicsTask;
	}

	void TearDown() override
	{
		delete task;
		task = nullptr;
		CDisplayTest::TearDown();
	}

	CPhysicsTask* task = nullptr;
};

} // namespace test
} // namespace quillo

#endif
