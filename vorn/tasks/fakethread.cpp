#include "vorn/tasks/fakethread.h"

#include <algorithm>
#include <iterator>

namespace vorn {

namespace {

typedef std::list<CFakeThread*> ThreadList;

// The thread RunFakeThreads is stepping. When it is deleted during its own
// step (its owner went away), the walk goes on at the thread that followed
// it, kept up to date here as threads are deleted.
CFakeThread* ourStepped = nullptr;
bool ourSteppedGone = false;
CFakeThread* ourResumeAt = nullptr;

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
{
	myClock.Reset();
	myClock.Pause();
}

CFakeThread::~CFakeThread()
{
	if (this == ourStepped)
	{
		ourStepped = nullptr;
		ourSteppedGone = true;
		ourResumeAt = Successor(this);
	}
	else if (ourSteppedGone && this == ourResumeAt)
	{
		ourResumeAt = Successor(this);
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
		ThreadList& threads = CFakeThread::GetList();
		ThreadList::iterator i = threads.begin();
		while (i != threads.end())
		{
			CFakeThread* thread = *i;
			if (!thread->myDead && thread->GetTime() >= thread->myNextDue)
			{
				ourStepped = thread;
				ourSteppedGone = false;
				thread->Update();
				ourStepped = nullptr;
				if (ourSteppedGone)
				{
					ourSteppedGone = false;
					if (ourResumeAt == nullptr || !CFakeThread::HasList())
						return;
					ThreadList& rest = CFakeThread::GetList();
					i = std::find(rest.begin(), rest.end(), ourResumeAt);
					continue;
				}
				thread->myNextDue = thread->GetTime() + thread->myInterval;
			}

			// The next entry is read only now, so that threads built during
			// the step are visited in this pass; deleting the last thread
			// deletes the list itself.
			ThreadList::iterator next = std::next(i);
			if (thread->myDead)
			{
				const bool wasLast = threads.size() == 1;
				delete thread;
				if (wasLast)
					return;
			}
			i = next;
		}

		if (passClock.GetTime() >= budget)
			return;
	}
}

} // namespace vorn
