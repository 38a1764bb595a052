#include "vorn/tasks/fakethread.h"

#include <iterator>

namespace vorn {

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
	typedef std::list<CFakeThread*> ThreadList;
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
				thread->Update();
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
