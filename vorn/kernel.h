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

// Waits between frames on the kernel's behalf for the platform's input,
// handing whatever arrives to the engine's listeners at once.
class IInputWaiter
{
public:
	virtual ~IInputWaiter() {}
	// Returns when input was handled or the time (microseconds) is up.
	virtual void WaitForInput(unsigned int microseconds) = 0;
};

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
	// Ends the frame loop after this frame; the first call logs why the
	// program ends ("The program ends: <reason>").
	void Quit(const std::string& reason = "a task asked to quit");
	bool IsQuitting() const { return myQuit; }
	// What Run returns; 0 unless something failed that the program cannot
	// run without (the display).
	void SetExitStatus(int status) { myExitStatus = status; }
	int GetExitStatus() const { return myExitStatus; }
	void PauseTask(CTask* task);
	void ResumeTask(CTask* task);
	void RemoveDeadTasks();
	// Kills every task, running or paused, in priority order.
	void KillAllTasks();
	CTask* FindTask(const std::string& name) const;

	// Drops every reference to a task that is being destroyed.
	void ForgetTask(CTask* task);

	void OnFocusLost();
	void OnFocusGained();
	void SetPauseOnFocusLoss(bool pause) { myPauseOnFocusLoss = pause; }
	bool GetPauseOnFocusLoss() const { return myPauseOnFocusLoss; }

	// Asks for the next frame within the given milliseconds of the global
	// time. After a frame in which some task asked, Run waits until the
	// earliest time asked for, the next timed task or the next fake thread
	// is due, handling input meanwhile, instead of starting the next frame
	// at once. A frame in which nobody asks is followed at once by the next.
	void RequestWake(unsigned int milliseconds);
	// Set by the event layer; without one the wait is a plain sleep.
	void SetInputWaiter(IInputWaiter* waiter) { myInputWaiter = waiter; }
	IInputWaiter* GetInputWaiter() const { return myInputWaiter; }

	// The frame loop; returns the exit status when no task is left running.
	// While it runs, an interrupt, terminate or hang-up signal ends the
	// program as a quit does, with the signal named in the log; a loop that
	// ends because its last task went says so too.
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
	// The wait after a frame; false when no task asked for one.
	bool WaitForNextDue();
	void EraseRunning(TaskList::iterator entry);
	// The running or paused task of the lowest priority; null for none.
	CTask* NextToKill() const;
	static TaskList::iterator Find(TaskList& list, CTask* task);

	TaskList myRunning;
	TaskList myPaused;
	TaskList myFocusPaused;
	CWindowFocusHandler* myFocusHandler;
	bool myDeadTasksPending;
	bool myQuit;
	std::string myQuitReason;
	CTaskTimedTasks myTimedTasks;
	bool myPauseOnFocusLoss;

	// The update pass walks the running list with this cursor; removing the
	// entry under it moves it on, so a task may leave the list (pause
	// itself, be destroyed) during its own update.
	TaskList::iterator myUpdateCursor;
	bool myInUpdatePass;
	bool myCursorMoved;
	bool myShuttingDown;

	int myExitStatus;
	IInputWaiter* myInputWaiter;
	bool myWakeRequested;
	unsigned int myWakeAt;
	bool myWaiting;
	bool myWakeNow;
};

// Writes a line to "debug_kerneldump.log" in the working folder; the first
// call of a run empties the file.
void WriteKernelDump(const std::string& line);

} // namespace vorn

#endif
