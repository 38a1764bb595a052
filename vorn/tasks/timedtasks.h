#ifndef VORN_TASKS_TIMEDTASKS_H
#define VORN_TASKS_TIMEDTASKS_H

#include <vector>

#include "vorn/tasks/task.h"

namespace vorn {

class CKernel;

// The kernel's scheduler of timed tasks: itself an ordinary task that updates
// every timed task whose due time (global milliseconds) has passed.
class CTaskTimedTasks : public CTask
{
public:
	struct SEntry
	{
		CTask* task;
		unsigned int due;
	};

	explicit CTaskTimedTasks(CKernel* kernel);
	~CTaskTimedTasks() override;

	using CTask::Init;
	// Runs only while something is scheduled.
	bool Init() override;
	void Update() override;
	void OnKill() override;

	void AddTask(CTask* task);
	void ScheduleTask(CTask* task);
	void KillTask(CTask* task);
	void RemoveDeadTasks();
	void PauseTask(CTask* task);
	void ResumeTask(CTask* task);
	void KillAllTasks();

	// Drops every reference to a task that is being destroyed.
	void ForgetTask(CTask* task);

	// The due time of the first live entry; false when none is scheduled.
	bool GetNextDue(unsigned int& due) const;

	const std::vector<SEntry>& GetSchedule() const { return mySchedule; }
	const std::vector<CTask*>& GetPausedTasks() const { return myPaused; }

private:
	std::vector<SEntry>::iterator FindEntry(CTask* task);
	void SortSchedule();

	std::vector<SEntry> mySchedule;
	std::vector<CTask*> myPaused;
	bool myDeadTasksPending;
	CKernel* myKernel;
};

} // namespace vorn

#endif
