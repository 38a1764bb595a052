#ifndef VORN_KERNEL_H
#define VORN_KERNEL_H

#include <list>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/eventbridge.h"
#include "vorn/tasks/timedtasks.h"

namespace vorn {

class CConsoleArgs;
class CTask;

// The cooperative scheduler: keeps every started task in the running list
// (ascending priority, the last inserted first among equals), the paused list
// or the list of tasks it paused itself on focus loss, and runs the frames.
class CKernel : public CStaticSingleton<CKernel>
{
public:
	// Learns about window focus from the event layer.
	class CWindowFocusHandler : public IWindowListener
	{
	public:
		CWindowFocusHandler();
		~CWindowFocusHandler() override;
		void OnResize(int width, int height) override {}
		void OnFocus(bool focused) override;

		bool IsFocused() const { return myFocused; }
		void SetKernel(CKernel* kernel) { myKernel = kernel; }

	private:
		bool myFocused;
		CKernel* myKernel;
	};

	CKernel();
	~CKernel() override;

	// The kernel when one exists; never creates one.
	static CKernel* GetExistingSingleton();

	void AddTask(CTask* task, const CConsoleArgs* args = nullptr);
	void InsertTask(CTask* task);
	void KillTask(CTask* task);
	void Quit();
	bool IsQuitting() const { return myQuit; }
	void PauseTask(CTask* task);
	void ResumeTask(CTask* task);
	void RemoveDeadTasks();
	void KillAllTasks();
	CTask* FindTask(const std::string& name) const;

	// Drops every reference to a task that is being destroyed.
	void ForgetTask(CTask* task);

	void OnFocusLost();
	void OnFocusGained();
	void SetPauseOnFocusLoss(bool pause) { myPauseOnFocusLoss = pause; }
	bool GetPauseOnFocusLoss() const { return myPauseOnFocusLoss; }

	// The frame loop; returns when no task is left running.
	int Run();
	// One frame for a caller that drives frames itself; returns whether
	// running tasks remain.
	bool Update();

	CWindowFocusHandler* GetFocusHandler() { return myFocusHandler; }
	CTaskTimedTasks& GetTimedTasks() { return myTimedTasks; }
	const std::list<CTask*>& GetRunningTasks() const { return myRunning; }
	const std::list<CTask*>& GetPausedTasks() const { return myPaused; }

private:
	typedef std::list<CTask*> TaskList;

	void RunFrame();
	void EraseRunning(TaskList::iterator entry);
	static TaskList::iterator Find(TaskList& list, CTask* task);

	TaskList myRunning;
	TaskList myPaused;
	TaskList myFocusPaused;
	CWindowFocusHandler* myFocusHandler;
	bool myDeadTasksPending;
	bool myQuit;
	CTaskTimedTasks myTimedTasks;
	bool myPauseOnFocusLoss;

	// The update pass walks the running list with this cursor; removing the
	// entry under it moves it on, so a task may leave the list (pause
	// itself, be destroyed) during its own update.
	TaskList::iterator myUpdateCursor;
	bool myInUpdatePass;
	bool myCursorMoved;
	bool myShuttingDown;
};

// Writes a line to "debug_kerneldump.log" in the working folder; the first
// call of a run empties the file.
void WriteKernelDump(const std::string& line);

} // namespace vorn

#endif
