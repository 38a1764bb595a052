/*
 * Checks the pass that RunFakeThreads makes over the shared list of fake threads, stepping those
 * that are due and deleting those that were killed. Recording threads write their steps and their
 * deletion to the fixture's journal, and a fake clock is moved by hand, so a test can state
 * exactly what a pass does and in which order. One group of tests covers timing, pausing and
 * restarting. Another removes threads in the middle of a pass, through Kill, through a plain
 * delete or from another thread's destructor, and checks that the remaining ones still get their
 * step.
 */
#include "vorn/tasks/fakethread.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/taskrecorder.h"

namespace vorn {
namespace {

using test::CFakeTime;
using Journal = std::vector<std::string>;

class CJournalThread : public CFakeThread
{
public:
	CJournalThread(const std::string& name, Journal* journal)
		: myName(name)
		, myJournal(journal)
	{
		++ourAlive;
	}
	// The delete action runs before this thread's own entry is written, so the journal lists owned
	// threads ahead of their owner.
	~CJournalThread() override
	{
		// An owner takes what it owns with it before it goes itself.
		if (myOnDelete)
			myOnDelete();
		--ourAlive;
		myJournal->push_back(myName + ":deleted");
	}

	void Update() override
	{
		// The step is noted first because the action may delete this very object. For the same
		// reason nothing that touches a member may follow the action.
		myJournal->push_back(myName + ":step");
		if (myOnStep)
			myOnStep();
	}

	void SetOnStep(std::function<void()> action) { myOnStep = action; }
	void SetOnDelete(std::function<void()> action) { myOnDelete = action; }

	// Counts the objects in existence, so that the fixture can detect a thread that was neither
	// deleted by a pass nor left in the list.
	static int ourAlive;

private:
	std::string myName;
	Journal* myJournal;
	std::function<void()> myOnStep;
	std::function<void()> myOnDelete;
};

int CJournalThread::ourAlive = 0;

class FakeThreadTest : public ::testing::Test
{
protected:
	// The journal and the clock are members and still exist while this body runs, which the
	// threads need because they write to the journal when deleted. The list disappears with its
	// last thread, and that ends the loop.
	~FakeThreadTest() override
	{
		// Whatever a test left alive goes now.
		while (CFakeThread::HasList())
			delete CFakeThread::GetList().front();
		EXPECT_EQ(0, CJournalThread::ourAlive);
	}

	// Constructing a thread is enough to put it in the shared list. A pass, the test or the
	// fixture's destructor deletes it later.
	CJournalThread* Make(const std::string& name) { return new CJournalThread(name, &myJournal); }

	// Swapping leaves the journal empty, so each expectation covers only what happened since the
	// last call.
	Journal TakeJournal()
	{
		Journal journal;
		journal.swap(myJournal);
		return journal;
	}

	// The clock doesn't start at zero, which shows that a thread's own time is counted from its
	// start and not taken from the clock.
	CFakeTime myTime{ 5000 };
	Journal myJournal;
};

TEST_F(FakeThreadTest, NoThreadsMeansNothingToDo)
{
	// A pass without threads must neither fail nor create the list.
	EXPECT_FALSE(CFakeThread::HasList());
	RunFakeThreads(0);
	EXPECT_FALSE(CFakeThread::HasList());
}

TEST_F(FakeThreadTest, NewThreadIsSteppedOnceEvenThoughPaused)
{
	CJournalThread* thread = Make("T");
	EXPECT_TRUE(thread->IsPaused());
	EXPECT_EQ(0u, thread->GetTime());

	// A new thread has time 0 and due time 0, so it is due at once even while paused. The step
	// moves the due time to 10, which its stopped clock doesn't reach however far the fake time
	// advances.
	RunFakeThreads(0);
	myTime.Advance(100);
	RunFakeThreads(0);
	EXPECT_EQ((Journal{ "T:step" }), TakeJournal());
	EXPECT_EQ(10u, thread->GetNextDue());
}

TEST_F(FakeThreadTest, RunningThreadIsSteppedOncePerFrameWithoutCatchUp)
{
	CJournalThread* thread = Make("T");
	thread->Restart();
	RunFakeThreads(0);
	EXPECT_EQ(10u, thread->GetNextDue());

	// At time 16 the thread is past its due time of 10. The next one is counted from now, 16 + 10
	// = 26, and not from the old due time, which would give 20.
	myTime.Advance(16);
	RunFakeThreads(0);
	EXPECT_EQ(26u, thread->GetNextDue());

	// The time is now 1016, many intervals late, yet one step is made and the next is due at 1016
	// + 10.
	myTime.Advance(1000);
	RunFakeThreads(0);
	EXPECT_EQ((Journal{ "T:step", "T:step", "T:step" }), TakeJournal()) << "one step per pass, however late";
	EXPECT_EQ(1026u, thread->GetNextDue()) << "re-based on the clock";
}

TEST_F(FakeThreadTest, PausedThreadWaitsAndResumesWhereItsClockStopped)
{
	CJournalThread* thread = Make("T");
	thread->Restart();
	RunFakeThreads(0);
	// The pause stops the thread's clock at 5 with the next step due at 10, so the following 500
	// pass unnoticed. Five more after Resume bring it to exactly 10, and reaching the due time is
	// enough for a step.
	myTime.Advance(5);
	thread->Pause();
	myTime.Advance(500);
	RunFakeThreads(0);
	EXPECT_EQ(5u, thread->GetTime());
	EXPECT_EQ((Journal{ "T:step" }), TakeJournal());

	thread->Resume();
	myTime.Advance(5);
	EXPECT_EQ(10u, thread->GetTime());
	RunFakeThreads(0);
	EXPECT_EQ((Journal{ "T:step" }), TakeJournal());
}

TEST_F(FakeThreadTest, RestartKeepsTheOldDueTime)
{
	CJournalThread* thread = Make("T");
	thread->SetInterval(5000);
	thread->Restart();
	RunFakeThreads(0);
	EXPECT_EQ(5000u, thread->GetNextDue());
	TakeJournal();

	// Restart has an effect only on a thread that is not running, hence the pause. It sets the
	// time back to 0 but leaves the due time at 5000, so the thread waits at 4999 and steps at
	// 5000.
	thread->Pause();
	thread->Restart();
	EXPECT_EQ(0u, thread->GetTime());
	myTime.Advance(4999);
	RunFakeThreads(0);
	EXPECT_TRUE(TakeJournal().empty());
	myTime.Advance(1);
	RunFakeThreads(0);
	EXPECT_EQ((Journal{ "T:step" }), TakeJournal());
}

TEST_F(FakeThreadTest, RestartOfARunningThreadDoesNothing)
{
	CJournalThread* thread = Make("T");
	thread->Restart();
	// Had the second Restart worked, the time would be back at 0 instead of 40.
	myTime.Advance(40);
	thread->Restart();
	EXPECT_EQ(40u, thread->GetTime());
}

TEST_F(FakeThreadTest, ThreadKillingItselfIsDeletedAndTheNextIsStillVisited)
{
	CJournalThread* first = Make("First");
	Make("Second");
	// Kill only marks the thread. The pass deletes it straight after its step, before it visits
	// the next one, as the order in the journal shows.
	first->SetOnStep([first] { first->Kill(); });
	RunFakeThreads(0);
	EXPECT_EQ((Journal{ "First:step", "First:deleted", "Second:step" }), TakeJournal());
	EXPECT_EQ(1u, CFakeThread::GetList().size());
}

TEST_F(FakeThreadTest, LastThreadKillingItselfEndsThePassSafely)
{
	CJournalThread* only = Make("Only");
	only->Restart();
	// The list goes away together with its last thread, so the pass has to notice this before
	// looking for a next one.
	only->SetOnStep([only] { only->Kill(); });
	RunFakeThreads(1000);
	EXPECT_EQ((Journal{ "Only:step", "Only:deleted" }), TakeJournal());
	EXPECT_FALSE(CFakeThread::HasList());
}

// An owner that goes away during the thread's step deletes the thread (and
// maybe others) on the spot instead of killing it.
TEST_F(FakeThreadTest, ThreadDeletedDuringItsOwnStepLeavesTheOthersTheirStep)
{
	// The thread numbered self does the deleting in its step: first the threads listed in first,
	// in that order, then itself.
	struct Case { int self; std::vector<int> first; Journal expected; };
	const Case cases[] = {
		{ 0, {}, { "0:step", "0:deleted", "1:step", "2:step" } },
		{ 1, {}, { "0:step", "1:step", "1:deleted", "2:step" } },
		{ 2, {}, { "0:step", "1:step", "2:step", "2:deleted" } },
		// The next thread goes first, then the stepped one.
		{ 0, { 1 }, { "0:step", "1:deleted", "0:deleted", "2:step" } },
		// A thread already stepped goes with it.
		{ 2, { 0 }, { "0:step", "1:step", "2:step", "0:deleted", "2:deleted" } },
		// Everything goes: the list itself is deleted during the step.
		{ 1, { 0, 2 }, { "0:step", "1:step", "0:deleted", "2:deleted", "1:deleted" } },
	};
	for (const Case& c : cases)
	{
		std::vector<CJournalThread*> threads{ Make("0"), Make("1"), Make("2") };
		std::vector<CJournalThread*> goners;
		for (int i : c.first)
			goners.push_back(threads[i]);
		goners.push_back(threads[c.self]);
		threads[c.self]->SetOnStep([goners] {
			// A copy: the last deletion destroys this very function.
			const std::vector<CJournalThread*> list = goners;
			for (CJournalThread* goner : list)
				delete goner;
		});

		// With self 0 and first { 1 }, thread 0 steps, deletes 1 and then itself, and the pass
		// must carry on at 2 although both the current and the next entry are gone.
		RunFakeThreads(0);
		EXPECT_EQ(c.expected, TakeJournal()) << "thread " << c.self;

		// Survivors would be stepped in the next case as well. Deleting them writes to the
		// journal, so it is emptied once more afterwards.
		while (CFakeThread::HasList())
			delete CFakeThread::GetList().front();
		TakeJournal();
	}
}

// A killed owner (a fader owning a child animation) deletes the threads it
// owns from its destructor while the scheduler deletes it.
TEST_F(FakeThreadTest, KilledThreadWhoseDestructorDeletesOthersLeavesTheRestTheirStep)
{
	struct Case
	{
		const char* name;
		int killed;
		bool killedInItsStep;
		std::vector<std::vector<int>> owned; // per thread, the threads it deletes
		Journal expected;
	};
	// A thread killed before the pass is deleted without a step, although a new thread would be
	// due. In the owner chain, deleting 0 makes its destructor delete 1, whose destructor deletes
	// 2. Each writes its entry after its delete action, which gives 2, 1, 0.
	const Case cases[] = {
		{ "owns the next", 0, false, { { 1 }, {}, {} }, { "1:deleted", "0:deleted", "2:step" } },
		{ "owns the one before", 1, false, { {}, { 0 }, {} }, { "0:step", "0:deleted", "1:deleted", "2:step" } },
		{ "owns all the rest", 0, false, { { 1, 2 }, {}, {} }, { "1:deleted", "2:deleted", "0:deleted" } },
		{ "owner chain", 0, false, { { 1 }, { 2 }, {} }, { "2:deleted", "1:deleted", "0:deleted" } },
		{ "killed in its step", 0, true, { { 1 }, {}, {} }, { "0:step", "1:deleted", "0:deleted", "2:step" } },
		{ "last one owns the first", 2, true, { {}, {}, { 0 } }, { "0:step", "1:step", "2:step", "0:deleted", "2:deleted" } },
	};
	for (const Case& c : cases)
	{
		std::vector<CJournalThread*> threads{ Make("0"), Make("1"), Make("2") };
		for (size_t owner = 0; owner < threads.size(); ++owner)
		{
			std::vector<CJournalThread*> owned;
			for (int i : c.owned[owner])
				owned.push_back(threads[i]);
			// The vector is captured by value because the local one ends with this turn of the
			// loop, long before the destructor uses it.
			if (!owned.empty())
				threads[owner]->SetOnDelete([owned] {
					for (CJournalThread* child : owned)
						delete child;
				});
		}
		CJournalThread* killed = threads[c.killed];
		if (c.killedInItsStep)
			killed->SetOnStep([killed] { killed->Kill(); });
		else
			killed->Kill();

		RunFakeThreads(0);
		EXPECT_EQ(c.expected, TakeJournal()) << c.name;

		while (CFakeThread::HasList())
			delete CFakeThread::GetList().front();
		TakeJournal();
	}
}

TEST_F(FakeThreadTest, KilledThreadThatWasNotDueIsDeletedWithoutAStep)
{
	CJournalThread* thread = Make("T");
	thread->Restart();
	RunFakeThreads(0);
	TakeJournal();
	// Kill leaves the object in place, so it can still be asked whether it is dead. The next pass
	// deletes it, although its time is 0 and its step is due only at 10.
	EXPECT_TRUE(thread->Kill());
	EXPECT_TRUE(thread->IsDead());
	RunFakeThreads(0);
	EXPECT_EQ((Journal{ "T:deleted" }), TakeJournal());
}

TEST_F(FakeThreadTest, ThreadsAreSteppedInConstructionOrderAndNewOnesInTheSamePass)
{
	CJournalThread* first = Make("First");
	Make("Second");
	// The thread made during the step joins the end of the list and is due at once, so the same
	// pass still reaches it after Second.
	first->SetOnStep([this] { Make("Born"); });
	RunFakeThreads(0);
	EXPECT_EQ((Journal{ "First:step", "Second:step", "Born:step" }), TakeJournal());
}

struct UrgencyCase
{
	const char* name;
	bool thisDead, thisPaused;
	unsigned int thisRemaining;
	bool otherDead, otherPaused;
	unsigned int otherRemaining;
	bool isAfter;
};

// Inherits the list cleanup of the plain fixture and adds the table parameter.
class FakeThreadUrgencyTest : public FakeThreadTest, public ::testing::WithParamInterface<UrgencyCase>
{
};

TEST_P(FakeThreadUrgencyTest, IsAfter)
{
	const UrgencyCase& c = GetParam();
	CJournalThread* self = Make("Self");
	CJournalThread* other = Make("Other");
	self->SetInterval(c.thisRemaining);
	other->SetInterval(c.otherRemaining);
	self->Restart();
	other->Restart();
	RunFakeThreads(0); // both stepped at clock 0: due = their intervals
	// Pausing and killing wait until after the pass, because a pass would delete a killed thread
	// and both are still compared below.
	if (c.thisPaused)
		self->Pause();
	if (c.thisDead)
		self->Kill();
	if (c.otherPaused)
		other->Pause();
	if (c.otherDead)
		other->Kill();
	EXPECT_EQ(c.isAfter, self->IsAfter(*other));
}

// The state of the other thread decides first: if it is dead, this one comes after it even when
// dead too, and the same holds for paused. The remaining times are equal in those rows, so time
// can't be what decides. Between two running threads the later due time comes after, 50 after 20,
// and equal times put neither after the other.
INSTANTIATE_TEST_SUITE_P(Cases, FakeThreadUrgencyTest,
	::testing::Values(UrgencyCase{ "OtherDead", true, false, 10, true, false, 10, true },
		UrgencyCase{ "SelfDead", true, false, 10, false, false, 10, false },
		UrgencyCase{ "OtherPaused", false, true, 10, false, true, 10, true },
		UrgencyCase{ "SelfPaused", false, true, 10, false, false, 10, false },
		UrgencyCase{ "OtherSooner", false, false, 50, false, false, 20, true },
		UrgencyCase{ "SelfSooner", false, false, 20, false, false, 50, false },
		UrgencyCase{ "Equal", false, false, 30, false, false, 30, false }),
	[](const ::testing::TestParamInfo<UrgencyCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vorn
