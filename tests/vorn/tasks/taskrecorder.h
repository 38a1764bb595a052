#ifndef TESTS_VORN_TASKS_TASKRECORDER_H
#define TESTS_VORN_TASKS_TASKRECORDER_H

#include <functional>
#include <string>
#include <vector>

#include "vorn/tasks/task.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace test {

// A global time source that only moves when told to.
class CFakeTimeSource : public IGlobalTimerImpl
{
public:
	explicit CFakeTimeSource(unsigned int* now) : myNow(now) {}
	unsigned int GetTime() override { return *myNow; }

private:
	unsigned int* myNow;
};

// Installs a fake global time for its lifetime and puts the real clock back
// afterwards.
class CFakeTime
{
public:
	explicit CFakeTime(unsigned int start = 0) : myNow(start) { SetGlobalTimerImpl(new CFakeTimeSource(&myNow)); }
	~CFakeTime() { SetGlobalTimerImpl(new CGlobalTimerImplTimeH); }
	void Set(unsigned int now) { myNow = now; }
	void Advance(unsigned int ms) { myNow += ms; }
	unsigned int Now() const { return myNow; }

private:
	unsigned int myNow;
};

// A task that writes what happens to it into a shared journal, e.g.
// "A:update", "A:kill", and can run an action inside its update or end.
class CRecordingTask : public CTask
{
public:
	CRecordingTask(const std::string& name, int priority, std::vector<std::string>* journal, bool initResult = true)
		: CTask(priority, name)
		, myJournal(journal)
		, myInitResult(initResult)
		, myPausesOnFocusLoss(false)
	{
	}

	using CTask::Init;
	bool Init() override
	{
		Record("init");
		return myInitResult;
	}
	void Update() override
	{
		Record("update");
		if (myOnUpdate)
			myOnUpdate();
	}
	void OnKill() override
	{
		Record("kill");
		if (myOnKill)
			myOnKill();
	}
	void OnPause() override { Record("pause"); }
	void OnResume() override { Record("resume"); }
	bool PauseOnFocusLoss() const override { return myPausesOnFocusLoss; }

	void SetOnUpdate(std::function<void()> action) { myOnUpdate = action; }
	void SetOnKill(std::function<void()> action) { myOnKill = action; }
	void SetPausesOnFocusLoss(bool pauses) { myPausesOnFocusLoss = pauses; }

private:
	void Record(const std::string& what) { myJournal->push_back(GetName() + ":" + what); }

	std::vector<std::string>* myJournal;
	bool myInitResult;
	bool myPausesOnFocusLoss;
	std::function<void()> myOnUpdate;
	std::function<void()> myOnKill;
};

} // namespace test
} // namespace vorn

#endif
