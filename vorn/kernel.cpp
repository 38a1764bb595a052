#include "vorn/kernel.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>

#include "vorn/log.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/tasks/task.h"

namespace vorn {

namespace {

// The last end signal that came while the frame loop ran; 0 for none.
volatile std::sig_atomic_t ourEndSignal = 0;

extern "C" void RecordEndSignal(int signal)
{
	ourEndSignal = signal;
}

// The end signals come to the frame loop instead of ending the program
// where it stands (or being turned into a window close by the window
// layer): it quits at the next frame and logs which signal it was.
void WatchEndSignals()
{
	struct sigaction action;
	std::memset(&action, 0, sizeof action);
	action.sa_handler = &RecordEndSignal;
	sigemptyset(&action.sa_mask);
	for (int signal : { SIGINT, SIGTERM, SIGHUP })
		sigaction(signal, &action, nullptr);
}

} // namespace

CKernel::CWindowFocusHandler::CWindowFocusHandler()
	: myFocused(true)
	, myKernel(nullptr)
{
}

CKernel::CWindowFocusHandler::~CWindowFocusHandler()
{
}

void CKernel::CWindowFocusHandler::OnFocus(bool focused)
{
	myFocused = focused;
	if (myKernel == nullptr)
		return;
	if (focused)
		myKernel->OnFocusGained();
	else
		myKernel->OnFocusLost();
}

CKernel::CKernel()
	: myFocusHandler(new CWindowFocusHandler)
	, myDeadTasksPending(false)
	, myQuit(false)
	, myTimedTasks(this)
	, myPauseOnFocusLoss(true)
	, myUpdateCursor(myRunning.end())
	, myInUpdatePass(false)
	, myCursorMoved(false)
	, myShuttingDown(false)
	, myExitStatus(0)
	, myInputWaiter(nullptr)
	, myWakeRequested(false)
	, myWakeAt(0)
	, myWaiting(false)
	, myWakeNow(false)
{
	myFocusHandler->SetKernel(this);
	// The scheduler waits in the paused list until its first timed task.
	AddTask(&myTimedTasks);
	CEventBridge::GetSingleton()->AddWindowListener(myFocusHandler);
}

CKernel::~CKernel()
{
	myShuttingDown = true;
	delete myFocusHandler;
	myFocusHandler = nullptr;
	myRunning.clear();
	myPaused.clear();
	myFocusPaused.clear();
}

CKernel* CKernel::GetExistingSingleton()
{
	return HasSingleton() ? GetSingleton() : nullptr;
}

CKernel::TaskList::iterator CKernel::Find(TaskList& list, CTask* task)
{
	return std::find(list.begin(), list.end(), task);
}

void CKernel::EraseRunning(TaskList::iterator entry)
{
	if (myInUpdatePass && entry == myUpdateCursor)
	{
		myUpdateCursor = myRunning.erase(entry);
		myCursorMoved = true;
	}
	else
	{
		myRunning.erase(entry);
	}
}

void CKernel::AddTask(CTask* task, const CConsoleArgs* args)
{
	if (task->IsTimed())
	{
		myTimedTasks.AddTask(task);
		return;
	}

	const bool running = args != nullptr ? task->Init(args) : task->Init();
	if (running)
		InsertTask(task);
	else
		myPaused.push_back(task);
}

void CKernel::InsertTask(CTask* task)
{
	TaskList::iterator i = myRunning.begin();
	while (i != myRunning.end() && **i < *task)
		++i;
	myRunning.insert(i, task);
}

void CKernel::KillTask(CTask* task)
{
	if (myShuttingDown)
		return;
	if (task->IsTimed())
	{
		myTimedTasks.KillTask(task);
		return;
	}
	if (!task->IsDead())
		task->OnKill();
	task->SetDead(true);
	myDeadTasksPending = true;
}

void CKernel::Quit(const std::string& reason)
{
	if (!myQuit)
	{
		myQuitReason = reason;
		CLog::GetSingleton()->Print("The program ends: " + reason + "\n");
	}
	myQuit = true;
}

void CKernel::PauseTask(CTask* task)
{
	if (Find(myRunning, task) == myRunning.end())
	{
		myTimedTasks.PauseTask(task);
		return;
	}
	task->OnPause();
	TaskList::iterator entry = Find(myRunning, task);
	if (entry != myRunning.end())
		EraseRunning(entry);
	myPaused.push_back(task);
}

void CKernel::ResumeTask(CTask* task)
{
	if (Find(myPaused, task) == myPaused.end())
	{
		myTimedTasks.ResumeTask(task);
		return;
	}
	task->OnResume();
	InsertTask(task);
	TaskList::iterator entry = Find(myPaused, task);
	if (entry != myPaused.end())
		myPaused.erase(entry);
}

void CKernel::RemoveDeadTasks()
{
	TaskList::iterator i = myRunning.begin();
	while (i != myRunning.end())
	{
		TaskList::iterator next = std::next(i);
		if ((*i)->IsDead())
			EraseRunning(i);
		i = next;
	}
	myDeadTasksPending = false;
}

CTask* CKernel::NextToKill() const
{
	// The running list is in order; among equal priorities it goes first.
	CTask* next = myRunning.empty() ? nullptr : myRunning.front();
	for (CTask* task : myPaused)
		if (next == nullptr || *task < *next)
			next = task;
	return next;
}

void CKernel::KillAllTasks()
{
	// Every task ends, a paused one too: the game that the kernel paused
	// when the window lost its focus still has the player's progress to
	// save. They end in the order of their priorities, whatever their state,
	// so that a task that owns things of another ends before that one.
	while (CTask* task = NextToKill())
	{
		// What the program let go (a task's end may let go more) still holds
		// pictures and sounds: they go before the tasks that keep them.
		DeleteThreadsLeftToTheScheduler();
		KillTask(task);
		// Its OnKill may have changed the lists; remove this task's entries,
		// not whatever is in front now.
		TaskList::iterator entry = Find(myRunning, task);
		if (entry != myRunning.end())
			EraseRunning(entry);
		myPaused.remove(task);
		myFocusPaused.remove(task);
	}
}

CTask* CKernel::FindTask(const std::string& name) const
{
	for (CTask* task : myRunning)
		if (task->GetName() == name)
			return task;
	for (CTask* task : myPaused)
		if (task->GetName() == name)
			return task;
	return nullptr;
}

void CKernel::ForgetTask(CTask* task)
{
	if (myShuttingDown)
		return;
	for (TaskList::iterator i = Find(myRunning, task); i != myRunning.end(); i = Find(myRunning, task))
		EraseRunning(i);
	myPaused.remove(task);
	myFocusPaused.remove(task);
	myTimedTasks.ForgetTask(task);
}

void CKernel::OnFocusLost()
{
	if (!myPauseOnFocusLoss || myQuit)
		return;
	for (CTask* task : myRunning)
		if (task->PauseOnFocusLoss())
			myFocusPaused.push_back(task);
	// Entries left from an earlier loss are paused already; pausing them
	// again does nothing.
	const TaskList toPause = myFocusPaused;
	for (CTask* task : toPause)
	{
		if (Find(myRunning, task) != myRunning.end())
			CLog::GetSingleton()->Debug() << "CKernel - paused on focus loss: " << task->GetName() << std::endl;
		PauseTask(task);
	}
}

void CKernel::OnFocusGained()
{
	while (!myFocusPaused.empty())
	{
		CTask* task = myFocusPaused.front();
		myFocusPaused.pop_front();
		ResumeTask(task);
	}
}

void CKernel::RequestWake(unsigned int milliseconds)
{
	// Whoever asks while the loop waits (a listener of the input handled
	// meanwhile) ends the wait.
	if (myWaiting)
	{
		myWakeNow = true;
		return;
	}
	const unsigned int at = GetGlobalTime() + milliseconds;
	if (!myWakeRequested || static_cast<std::int32_t>(at - myWakeAt) < 0)
		myWakeAt = at;
	myWakeRequested = true;
}

bool CKernel::WaitForNextDue()
{
	if (!myWakeRequested || myQuit || myRunning.empty())
		return false;

	// Earliest of what was asked, the next timed task (updated once the
	// global time has passed its due time) and the next fake thread.
	const unsigned int now = GetGlobalTime();
	std::int32_t wait = static_cast<std::int32_t>(myWakeAt - now);
	unsigned int due = 0;
	if (myTimedTasks.GetNextDue(due) && Find(myRunning, &myTimedTasks) != myRunning.end())
		wait = std::min(wait, static_cast<std::int32_t>(due + 1 - now));
	unsigned int fakeThreadDueIn = 0;
	if (myFocusHandler->IsFocused() && GetFakeThreadsDueIn(fakeThreadDueIn))
		wait = std::min(wait, static_cast<std::int32_t>(fakeThreadDueIn));
	// A frame is never put off longer than this, whatever was asked.
	const std::int32_t longestWait = 100;
	wait = std::min(wait, longestWait);
	if (wait <= 0)
		return true;

	typedef std::chrono::steady_clock CClock;
	const CClock::time_point deadline = CClock::now() + std::chrono::milliseconds(wait);
	myWaiting = true;
	myWakeNow = false;
	while (!myQuit && !myWakeNow)
	{
		const CClock::time_point at = CClock::now();
		if (at >= deadline)
			break;
		const unsigned int left = static_cast<unsigned int>(
			std::chrono::duration_cast<std::chrono::microseconds>(deadline - at).count());
		if (myInputWaiter)
			myInputWaiter->WaitForInput(std::max(left, 1u));
		else
			std::this_thread::sleep_for(std::chrono::microseconds(left));
	}
	myWaiting = false;
	return true;
}

void CKernel::RunFrame()
{
	myWakeRequested = false;
	if (myDeadTasksPending)
		RemoveDeadTasks();

	myInUpdatePass = true;
	myUpdateCursor = myRunning.begin();
	while (myUpdateCursor != myRunning.end())
	{
		myCursorMoved = false;
		CTask* task = *myUpdateCursor;
		if (!task->IsDead())
			task->Update();
		if (!myCursorMoved)
			++myUpdateCursor;
	}
	myInUpdatePass = false;

	if (myQuit)
		KillAllTasks();

	if (!myRunning.empty() && myFocusHandler->IsFocused())
		RunFakeThreads(0);
}

int CKernel::Run()
{
	WatchEndSignals();
	while (!myRunning.empty())
	{
		if (ourEndSignal != 0 && !myQuit)
		{
			const int signal = ourEndSignal;
			ourEndSignal = 0;
			const char* name = strsignal(signal);
			Quit(std::string("the signal ") + std::to_string(signal) + " (" + (name ? name : "unknown") + ") asked it to end");
		}
		RunFrame();
		if (!WaitForNextDue() && myPauseOnFocusLoss)
			std::this_thread::yield();
	}
	if (!myQuit)
		Quit("no task is left running");
	KillAllTasks();
	RemoveDeadTasks();
	return myExitStatus;
}

bool CKernel::Update()
{
	if (myRunning.empty())
	{
		myQuit = true;
		RemoveDeadTasks();
		return false;
	}
	RunFrame();
	return !myRunning.empty();
}

void WriteKernelDump(const std::string& line)
{
	static bool truncated = false;
	std::ofstream file("debug_kerneldump.log", truncated ? std::ios::app : std::ios::trunc);
	truncated = true;
	file << line << "\n";
}

} // namespace vorn
