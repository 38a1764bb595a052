#ifndef VORN_TASKS_FAKETHREAD_H
#define VORN_TASKS_FAKETHREAD_H

#include "vorn/designpatterns/singleton/autolist.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

// A cooperative periodic job on the main thread. Constructing one makes it
// known to RunFakeThreads; a thread ends by calling Kill, after which the
// scheduler deletes it.
class CFakeThread : public CAutoList<CFakeThread>
{
public:
	// Starts paused with its clock at 0 and due at 0.
	CFakeThread();
	~CFakeThread() override;

	// Ordering by urgency: dead threads last, then paused ones, then by
	// remaining time.
	virtual bool IsAfter(const CFakeThread& other) const;
	virtual void Update() = 0;
	// Only when paused: runs again on a clock reset to 0. The due time
	// stays.
	virtual void Restart();
	virtual bool Kill();
	virtual void Pause();
	virtual void Resume();
	virtual unsigned int GetTime() const;

	void SetInterval(unsigned int interval) { myInterval = interval; }
	unsigned int GetInterval() const { return myInterval; }
	unsigned int GetNextDue() const { return myNextDue; }
	bool IsPaused() const { return myPaused; }
	bool IsDead() const { return myDead; }
	bool IsLeftToTheScheduler() const { return myLeftToScheduler; }

protected:
	// For a thread that nobody else points to (made with new and let go): the
	// end of the program deletes it before the tasks go, so that what it
	// still holds is released while its owners' managers are there.
	void LeaveToTheScheduler() { myLeftToScheduler = true; }

private:
	friend void RunFakeThreads(unsigned int budget);

	CTimer myClock;
	bool myPaused;
	unsigned int myInterval;
	unsigned int myNextDue;
	bool myDead;
	bool myLeftToScheduler;
};

// How many milliseconds until the first running fake thread is due (0 when
// one is due now); false when none is running.
bool GetFakeThreadsDueIn(unsigned int& milliseconds);

// Steps every due fake thread, in passes, until the time budget (ms) is used
// up; always at least one pass. Dead threads are deleted.
void RunFakeThreads(unsigned int budget);

// Deletes every thread left to the scheduler, running or not; the others
// stay with their owners.
void DeleteThreadsLeftToTheScheduler();

} // namespace vorn

#endif
