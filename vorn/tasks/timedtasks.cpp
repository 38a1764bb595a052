/*
 * Keeps timed tasks sorted by due time and runs those that are due from its own Update. Killing
 * only marks a task, and Update drops the marked entries before it picks the next one. Task
 * callbacks may change the lists, so entries are looked up again after each callback.
 */
#include "vorn/tasks/timedtasks.h"

#include <algorithm>

#include "vorn/kernel.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

CTaskTimedTasks::CTaskTimedTasks(CKernel* kernel)
	: CTask(100, "TimedTasks")
	, myDeadTasksPending(false)
	, myKernel(kernel)
{
}

CTaskTimedTasks::~CTaskTimedTasks()
{
}

bool CTaskTimedTasks::Init()
{
	return !mySchedule.empty();
}

std::vector<CTaskTimedTasks::SEntry>::iterator CTaskTimedTasks::FindEntry(CTask* task)
{
	return std::find_if(mySchedule.begin(), mySchedule.end(), [task](const SEntry& entry) { return entry.task == task; });
}

void CTaskTimedTasks::SortSchedule()
{
	// The stable sort keeps tasks with equal due times in their present order.
	std::stable_sort(mySchedule.begin(), mySchedule.end(), [](const SEntry& a, const SEntry& b) { return a.due < b.due; });
}

void CTaskTimedTasks::Update()
{
	while (!mySchedule.empty())
	{
		if (myDeadTasksPending)
		{
			RemoveDeadTasks();
			if (mySchedule.empty())
				break;
		}

		// The front is the earliest, so if it is not due, none is. The test is strict: an entry
		// due at 1000 runs from 1001 on.
		if (!(mySchedule.front().due < GetGlobalTime()))
			break;

		CTask* task = mySchedule.front().task;
		task->Update();

		// The update may have paused, killed or rescheduled tasks; advance
		// this task's own entry, if it is still scheduled.
		std::vector<SEntry>::iterator entry = FindEntry(task);
		if (entry == mySchedule.end())
			continue;
		if (task->GetInterval() == 0)
		{
			// No longer timed: it would be due forever. Leave it for the
			// next update instead of spinning here.
			break;
		}
		// Counts from the old due time, not from now, so a late task catches up without drifting.
		// With interval 50, due 100 and the clock at 175, it runs for 100 and 150 and is next due
		// at 200.
		entry->due += task->GetInterval();
		SortSchedule();
	}
}

// Marked tasks may still sit in the schedule, so they are skipped. The argument is untouched when
// the result is false.
bool CTaskTimedTasks::GetNextDue(unsigned int& due) const
{
	for (const SEntry& entry : mySchedule)
	{
		if (!entry.task->IsDead())
		{
			due = entry.due;
			return true;
		}
	}
	return false;
}

void CTaskTimedTasks::OnKill()
{
	KillAllTasks();
}

// A task whose Init returns false waits in the paused list until ResumeTask schedules it.
void CTaskTimedTasks::AddTask(CTask* task)
{
	if (task->Init())
		ScheduleTask(task);
	else
		myPaused.push_back(task);
}

void CTaskTimedTasks::ScheduleTask(CTask* task)
{
	// Tested before the push: the first entry has to wake this scheduler as well.
	if (mySchedule.empty() && myKernel != nullptr)
		myKernel->ResumeTask(this);
	mySchedule.push_back(SEntry{ task, GetGlobalTime() + task->GetInterval() });
	SortSchedule();
}

// A task that is already dead gets no second OnKill.
void CTaskTimedTasks::KillTask(CTask* task)
{
	if (!task->IsDead())
		task->OnKill();
	task->SetDead(true);
	myDeadTasksPending = true;
}

void CTaskTimedTasks::RemoveDeadTasks()
{
	// Drops the entries only; the task objects are not deleted here.
	mySchedule.erase(std::remove_if(mySchedule.begin(), mySchedule.end(), [](const SEntry& entry) { return entry.task->IsDead(); }),
		mySchedule.end());
	myDeadTasksPending = false;
}

// The time left until the due time is not kept; resuming starts a full interval.
void CTaskTimedTasks::PauseTask(CTask* task)
{
	if (FindEntry(task) == mySchedule.end())
		return;
	task->OnPause();
	std::vector<SEntry>::iterator entry = FindEntry(task);
	if (entry != mySchedule.end())
		mySchedule.erase(entry);
	myPaused.push_back(task);
}

void CTaskTimedTasks::ResumeTask(CTask* task)
{
	std::vector<CTask*>::iterator paused = std::find(myPaused.begin(), myPaused.end(), task);
	if (paused == myPaused.end())
		return;
	task->OnResume();
	paused = std::find(myPaused.begin(), myPaused.end(), task);
	if (paused != myPaused.end())
		myPaused.erase(paused);
	ScheduleTask(task);
}

void CTaskTimedTasks::KillAllTasks()
{
	while (!mySchedule.empty())
	{
		CTask* task = mySchedule.front().task;
		KillTask(task);
		// Erased at once rather than left marked, since the loop ends only when the schedule is
		// empty.
		std::vector<SEntry>::iterator entry = FindEntry(task);
		if (entry != mySchedule.end())
			mySchedule.erase(entry);
	}
}

void CTaskTimedTasks::ForgetTask(CTask* task)
{
	// Only compares pointers and calls nothing on the task, which may be halfway through its
	// destructor.
	mySchedule.erase(std::remove_if(mySchedule.begin(), mySchedule.end(), [task](const SEntry& entry) { return entry.task == task; }),
		mySchedule.end());
	myPaused.erase(std::remove(myPaused.begin(), myPaused.end(), task), myPaused.end());
}

} // namespace vorn
