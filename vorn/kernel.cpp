#include "vorn/kernel.h"

#include <algorithm>
#include <fstream>
#include <thread>

#include "vorn/tasks/fakethread.h"
#include "vorn/tasks/task.h"

namespace vorn {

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

void CKernel::Quit()
{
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

void CKernel::KillAllTasks()
{
	while (!myRunning.empty())
	{
		CTask* task = myRunning.front();
		KillTask(task);
		// Its OnKill may have changed the list; remove this task's entry,
		// not whatever is in front now.
		TaskList::iterator entry = Find(myRunning, task);
		if (entry != myRunning.end())
			EraseRunning(entry);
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
		PauseTask(task);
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

void CKernel::RunFrame()
{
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
	while (!myRunning.empty())
	{
		RunFrame();
		if (myPauseOnFocusLoss)
			std::this_thread::yield();
	}
	KillAllTasks();
	RemoveDeadTasks();
	return 0;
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
