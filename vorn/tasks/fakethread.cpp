#include "vorn/tasks/fakethread.h"

#include <algorithm>
#include <iterator>

namespace vorn {

namespace {

typedef std::list<CFakeThread*> ThreadList;

// The thread a pass of RunFakeThreads is at. A step or a destructor may
// delete any thread, the one at the cursor included (an owner going away
// takes the threads it owns with it); a thread deleted while it is the cursor
// moves the cursor on to the thread that followed it, so the walk never
// touches a freed list node.
CFakeThread* ourCursor = nullptr;
bool ourCursorMoved = false;

// The list node of a live thread.
ThreadList::iterator Find(CFakeThread* thread)
{
	ThreadList& threads = CFakeThread::GetList();
	return std::find(threads.begin(), threads.end(), thread);
}

CFakeThread* Successor(CFakeThread* thread)
{
	ThreadList& threads = CFakeThread::GetList();
	ThreadList::iterator at = std::find(threads.begin(), threads.end(), thread);
	return at == threads.end() || std::next(at) == threads.end() ? nullptr : *std::next(at);
}

} // namespace

CFakeThread::CFakeThread()
	: myPaused(true)
	, myInterval(10)
	, myNextDue(0)
	, myDead(false)
	, myLeftToScheduler(false)
{
	myClock.Reset();
	myClock.Pause();
}

CFakeThread::~CFakeThread()
{
	// Still in the list here: the auto-list's destructor runs after this one.
	if (this == ourCursor)
	{
		ourCursor = Successor(this);
		ourCursorMoved = true;
	}
}

bool CFakeThread::IsAfter(const CFakeThread& other) const
{
	if (other.myDead)
		return true;
	if (myDead)
		return false;
	if (other.myPaused)
		return true;
	if (myPaused)
		return false;
	const unsigned int otherRemaining = other.myNextDue - other.GetTime();
	const unsigned int remaining = myNextDue - GetTime();
	return otherRemaining < remaining;
}

void CFakeThread::Restart()
{
	if (!myPaused)
		return;
	myPaused = false;
	myClock.Reset();
	myClock.Resume();
}

bool CFakeThread::Kill()
{
	myPaused = true;
	myDead = true;
	return true;
}

void CFakeThread::Pause()
{
	myPaused = true;
	myClock.Pause();
}

void CFakeThread::Resume()
{
	myPaused = false;
	myClock.Resume();
}

unsigned int CFakeThread::GetTime() const
{
	return myClock.GetTime();
}

void RunFakeThreads(unsigned int budget)
{
	if (!CFakeThread::HasList())
		return;

	CTimer passClock;
	for (;;)
	{
		if (CFakeThread::GetList().empty())
			return;
		// The cursor's list node; looked up again only after the cursor
		// moved, which a deletion does.
		ThreadList::iterator at = CFakeThread::GetList().begin();
		ourCursor = *at;
		while (ourCursor != nullptr)
		{
			CFakeThread* thread = ourCursor;
			ourCursorMoved = false;
			if (!thread->myDead && thread->GetTime() >= thread->myNextDue)
			{
				thread->Update();
				if (ourCursorMoved)
				{
					// The thread went during its own step.
					if (ourCursor != nullptr)
						at = Find(ourCursor);
					continue;
				}
				thread->myNextDue = thread->GetTime() + thread->myInterval;
			}

			if (thread->myDead)
			{
				// Its destructor moves the cursor on, past whatever else the
				// deletion takes with it.
				delete thread;
				if (ourCursor != nullptr)
					at = Find(ourCursor);
				continue;
			}
			// The next node is read only now, so that threads built during
			// the step are visited in this pass.
			++at;
			ourCursor = at == CFakeThread::GetList().end() ? nullptr : *at;
		}

		if (!CFakeThread::HasList() || passClock.GetTime() >= budget)
			return;
	}
}

void DeleteThreadsLeftToTheScheduler()
{
	if (!CFakeThread::HasList())
		return;
	// A destructor may delete other threads: look for the next one afresh
	// after each deletion.
	for (;;)
	{
		ThreadList& threads = CFakeThread::GetList();
		ThreadList::iterator at = std::find_if(threads.begin(), threads.end(),
			[](const CFakeThread* thread) { return thread->IsLeftToTheScheduler(); });
		if (at == threads.end())
			return;
		delete *at;
		if (!CFakeThread::HasList())
			return;
	}
}

bool GetFakeThreadsDueIn(unsigned int& milliseconds)
{
	if (!CFakeThread::HasList())
		return false;
	bool found = false;
	for (const CFakeThread* thread : CFakeThread::GetList())
	{
		if (thread->IsDead() || thread->IsPaused())
			continue;
		const unsigned int time = thread->GetTime();
		const unsigned int dueIn = thread->GetNextDue() > time ? thread->GetNextDue() - time : 0;
		if (!found || dueIn < milliseconds)
			milliseconds = dueIn;
		found = true;
	}
	return found;
}

} // namespace vorn
