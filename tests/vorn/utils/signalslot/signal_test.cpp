/*
 * Exercises signals, slot connections and their receivers, above all the clean-up when one of them
 * goes away. A connection is listed by its signal and by its receiver, and deleting any of the
 * three must take it out of the lists that remain. Emission walks the connections in order and
 * calls those whose argument count matches, converting values where needed. Most receivers write
 * to a log that the fixture owns, so a test compares the calls as text. The later tests use slots
 * that delete or add things while the signal is still emitting.
 */
#include "vorn/utils/signalslot/signal.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"

namespace vorn {
namespace {

// Sends its value on, but only when it changes.
class Foo : public CSlotTarget
{
public:
	Foo() : value(0), received(0) {}

	void SetValue(int newValue)
	{
		// Counted before the comparison, so a call that changes nothing is still seen by the test.
		++received;
		if (newValue == value)
		{
			return;
		}
		// Stored before emitting: if the value comes back through a cycle, the comparison above
		// finds it equal and ends the recursion.
		value = newValue;
		changed.Emit(value);
	}

	CSignal changed;
	int value;
	int received;
};

// Points at the running test's log between SetUp and TearDown and is null otherwise, so the
// receivers below may log just within a test.
std::vector<std::string>* g_log = nullptr;

class Recorder : public CSlotTarget
{
public:
	explicit Recorder(const std::string& name_ = "r") : name(name_) {}

	void Ping() { Log("ping"); }
	void TakeInt(int v) { Log("int " + std::to_string(v)); }
	void TakeFloat(float v) { Log("float " + std::to_string(v)); }
	void TakeString(const std::string& v) { Log("string " + v); }
	void TakePair(int x, int y) { Log("pair " + std::to_string(x) + "," + std::to_string(y)); }

	void Log(const std::string& what) { g_log->push_back(name + ": " + what); }

	std::string name;
};

// Ping is not virtual, so this one hides the base version. The two are separate functions, which
// the equality test relies on.
class DerivedRecorder : public Recorder
{
public:
	void Ping() { Log("derived ping"); }
};

void FreePair(int x, int y)
{
	g_log->push_back("free " + std::to_string(x) + "," + std::to_string(y));
}

class SignalSlotTest : public ::testing::Test
{
protected:
	void SetUp() override { g_log = &m_log; }
	void TearDown() override { g_log = nullptr; }

	std::vector<std::string> m_log;
};

TEST_F(SignalSlotTest, EmitCallsSlotsInConnectionOrderWithConvertedValues)
{
	Recorder a("a");
	Recorder b("b");
	CSignal signal;
	// Connect returns something to chain on, and the null at the end is ignored: six calls, five
	// connections.
	signal.Connect(new CSlotConnection(&a, &Recorder::TakeInt))
		->Connect(new CSlotConnection(&b, &Recorder::TakeFloat))
		->Connect(new CSlotConnection(&a, &Recorder::TakeString))
		->Connect(new CSlotConnection(&b, &Recorder::Ping))
		->Connect(new CSlotConnection(&a, &Recorder::TakePair))
		->Connect(nullptr);
	EXPECT_EQ(5u, signal.GetConnectionCount());

	signal.Emit(7);
	// The one value is converted for each one-argument slot: 7 becomes 7, 7.0f and "7". Ping and
	// TakePair do not match and are skipped.
	EXPECT_EQ((std::vector<std::string>{"a: int 7", "b: float 7.000000", "a: string 7"}), m_log);

	m_log.clear();
	signal.Emit();
	EXPECT_EQ((std::vector<std::string>{"b: ping"}), m_log);

	m_log.clear();
	signal.Emit(3, 4);
	// No slot takes three values, so this adds nothing to the log.
	signal.Emit(1, 2, 3);
	EXPECT_EQ((std::vector<std::string>{"a: pair 3,4"}), m_log);
}

// A slot of another arity is not called, and the debug log tells why: a
// button whose slot takes no value stays dead when it is clicked.
TEST_F(SignalSlotTest, ASlotOfAnotherAritySkipsTheCallWithADebugLine)
{
	Recorder a("a");
	CSignal signal;
	signal.Connect(new CSlotConnection(&a, &Recorder::Ping))->Connect(new CSlotConnection(&a, &Recorder::TakeInt));
	test::CLogCapture log;
	signal.Emit(7);
	EXPECT_EQ((std::vector<std::string>{"a: int 7"}), m_log);
	ASSERT_EQ(1u, log.Lines().size());
	EXPECT_EQ(CLog::LINE_DEBUG, log.Lines()[0].second);
	// Finding the text at position 0 checks the start of the line; the rest contains a type name,
	// which is searched separately.
	EXPECT_EQ(0u, log.Lines()[0].first.find("CSlotConnection::Call - a slot taking 0 values skipped a signal of 1 ("))
		<< log.Lines()[0].first;
	EXPECT_NE(std::string::npos, log.Lines()[0].first.find("Recorder")) << "names the receiving class";

	log.Clear();
	signal.Emit();
	signal.Emit(1, 2, 3);
	EXPECT_EQ((std::vector<std::string>{"a: int 7", "a: ping"}), m_log);
	// The empty emission skips TakeInt, one line, and the one with three values skips both slots,
	// two more.
	EXPECT_EQ(3u, log.Lines().size()) << log.Joined();
}

TEST_F(SignalSlotTest, ConnectionFromAFunctorAndItsReceiver)
{
	Recorder receiver("made");
	CSignal signal;
	// Here the functor is built by hand, so the receiver and its class object are passed beside
	// it. The receiver must still list the connection.
	signal.Connect(new CSlotConnection(new CGenericEvent2<Recorder, void, int, int>(&receiver, &Recorder::TakePair),
									   &receiver, css::CSSObject<Recorder>::GetSingleton()));
	EXPECT_EQ(1u, receiver.GetConnections().size());
	EXPECT_FALSE(signal.GetConnections().front()->IsSerializable());
	signal.Emit(8, 9);
	EXPECT_EQ((std::vector<std::string>{"made: pair 8,9"}), m_log);
}

TEST_F(SignalSlotTest, SameSlotConnectedTwiceRunsTwice)
{
	Recorder a("a");
	CSignal signal;
	signal.Connect(new CSlotConnection(&a, &Recorder::Ping));
	signal.Connect(new CSlotConnection(&a, &Recorder::Ping));
	signal.Emit();
	EXPECT_EQ(2u, m_log.size());
	EXPECT_EQ(2u, a.GetConnections().size());
}

TEST_F(SignalSlotTest, FreeFunctionSlot)
{
	CSignal signal;
	signal.Connect(new CSlotConnection(&FreePair));
	signal.Connect(new CSlotConnection(new CSGenericEvent2<void, int, int>(&FreePair)));
	signal.Emit(5, 7);
	EXPECT_EQ((std::vector<std::string>{"free 5,7", "free 5,7"}), m_log);
}

TEST_F(SignalSlotTest, ACycleStopsWhenTheValueComesBackUnchanged)
{
	Foo first;
	Foo second;
	first.SetValue(1);  // into an empty signal
	EXPECT_EQ(1, first.value);
	EXPECT_EQ(0, second.value);

	first.changed.Connect(new CSlotConnection(&second, &Foo::SetValue));
	second.changed.Connect(new CSlotConnection(&first, &Foo::SetValue));
	first.received = second.received = 0;
	// first takes 42 and emits; second takes it and emits back; first counts a second call, sees
	// no change and stops. That makes 2 calls for first and 1 for second.
	first.SetValue(42);
	EXPECT_EQ(42, first.value);
	EXPECT_EQ(42, second.value);
	EXPECT_EQ(2, first.received);
	EXPECT_EQ(1, second.received);
}

TEST_F(SignalSlotTest, DestroyedReceiverIsNoLongerCalled)
{
	CSignal signal;
	Recorder staying("staying");
	Recorder* leaving = new Recorder("leaving");
	signal.Connect(new CSlotConnection(leaving, &Recorder::TakePair));
	signal.Connect(new CSlotConnection(&staying, &Recorder::TakePair));
	signal.Emit(5, 7);
	EXPECT_EQ(2u, m_log.size());

	// The receiver's destructor takes its connection out of the signal, so the next emission
	// cannot reach freed memory.
	delete leaving;
	EXPECT_EQ(1u, signal.GetConnectionCount());
	m_log.clear();
	signal.Emit(4, 6);
	EXPECT_EQ((std::vector<std::string>{"staying: pair 4,6"}), m_log);
}

TEST_F(SignalSlotTest, DestroyedSignalLeavesReceiversWithEmptyTargets)
{
	Recorder receiver;
	CSignal* signal = new CSignal;
	signal->Connect(new CSlotConnection(&receiver, &Recorder::Ping));
	signal->Connect(new CSlotConnection(&receiver, &Recorder::TakeInt));
	ASSERT_EQ(2u, receiver.GetConnections().size());
	// The signal deletes its connections, which is why those given to it are made with new; the
	// receiver's list empties with them.
	delete signal;
	EXPECT_FALSE(receiver.HasConnections());
}

TEST_F(SignalSlotTest, ConnectionsWithoutSignal)
{
	Recorder receiver;
	CSlotConnection* unconnected = new CSlotConnection(&receiver, &Recorder::Ping);
	EXPECT_EQ(&receiver, static_cast<Recorder*>(unconnected->GetTarget()));
	EXPECT_EQ(unconnected->GetTarget(), unconnected->GetOwner());
	delete unconnected;
	EXPECT_FALSE(receiver.HasConnections());

	// The cast gives the null pointer a class, which the constructor needs to match the member
	// function.
	CSlotConnection* prototype = new CSlotConnection(static_cast<Recorder*>(nullptr), &Recorder::Ping);
	EXPECT_EQ(nullptr, prototype->GetTarget());
	prototype->Call();  // no receiver: nothing happens
	delete prototype;
	EXPECT_TRUE(m_log.empty());

	// A receiver destroyed while it still holds an unconnected connection.
	Recorder* owner = new Recorder;
	// Nobody keeps this pointer: the owner's destructor has to deal with a connection that has no
	// signal.
	new CSlotConnection(owner, &Recorder::Ping);
	delete owner;
}

TEST_F(SignalSlotTest, DeletingAConnectionDisconnectsIt)
{
	Recorder receiver;
	CSignal signal;
	CSlotConnection* connection = new CSlotConnection(&receiver, &Recorder::Ping);
	signal.Connect(connection);
	signal.Connect(new CSlotConnection(&receiver, &Recorder::TakeInt));
	delete connection;
	EXPECT_EQ(1u, signal.GetConnectionCount());
	EXPECT_EQ(1u, receiver.GetConnections().size());
	signal.Emit();
	// The remaining slot takes one value, so an emission without values logs nothing.
	EXPECT_TRUE(m_log.empty());
}

TEST_F(SignalSlotTest, FunctorEqualityIgnoresTheReceiver)
{
	Recorder a;
	Recorder b;
	DerivedRecorder derived;
	// These connections are not given to a signal, so they can live on the stack. They are
	// declared after the receivers and therefore destroyed before them.
	CSlotConnection onA(&a, &Recorder::Ping);
	CSlotConnection onB(&b, &Recorder::Ping);
	CSlotConnection otherFunction(&a, &Recorder::TakeInt);
	CSlotConnection otherInt(&a, &Recorder::TakeFloat);
	CSlotConnection derivedPing(&derived, &DerivedRecorder::Ping);
	CSlotConnection basePingOnDerived(&derived, &Recorder::Ping);

	EXPECT_TRUE(onA.GetFunctor()->Equals(*onB.GetFunctor()));
	EXPECT_FALSE(onA.GetFunctor()->Equals(*otherFunction.GetFunctor()));
	// The same number of arguments is not enough; the parameter types must match too.
	EXPECT_FALSE(otherFunction.GetFunctor()->Equals(*otherInt.GetFunctor()));
	EXPECT_FALSE(onA.GetFunctor()->Equals(*derivedPing.GetFunctor()));
	// The function is Recorder::Ping in both, so the derived receiver makes no difference.
	EXPECT_TRUE(onA.GetFunctor()->Equals(*basePingOnDerived.GetFunctor()));

	CGenericEventBase* clone = onA.GetFunctor()->Clone();
	EXPECT_TRUE(clone->Equals(*onA.GetFunctor()));
	EXPECT_EQ(onA.GetFunctor()->GetTarget(), clone->GetTarget());
	// The clone starts with the same target, can be pointed at another object, and belongs to the
	// caller.
	clone->SetTarget(static_cast<Recorder*>(&b));
	clone->Call();
	delete clone;
	EXPECT_EQ((std::vector<std::string>{"r: ping"}), m_log);
	EXPECT_EQ(0, onA.GetFunctor()->GetArgumentCount());
	EXPECT_EQ(1, otherFunction.GetFunctor()->GetArgumentCount());
}

// Slots that change the signal they are called from.
class Saboteur : public CSlotTarget
{
public:
	Saboteur() : signal(nullptr), victim(nullptr), ownConnection(nullptr), calls(0) {}

	void DeleteSignal()
	{
		++calls;
		delete signal;
		signal = nullptr;
	}
	void DeleteVictim()
	{
		++calls;
		delete victim;
		// Cleared so that a second call deletes a null pointer, which does nothing; the nested
		// emission test calls this twice.
		victim = nullptr;
	}
	void DeleteSelf()
	{
		// Counted first, since no member may be touched after the delete. The object must come
		// from new.
		++calls;
		delete this;
	}
	void DeleteOwnConnection()
	{
		++calls;
		delete ownConnection;
		ownConnection = nullptr;
	}
	void ConnectAnother()
	{
		++calls;
		// Without this limit a connection would be added on every call, and as the running
		// emission reaches new ones, it would not end.
		if (calls == 1)
		{
			signal->Connect(new CSlotConnection(this, &Saboteur::ConnectAnother));
		}
	}

	CSignal* signal;
	Recorder* victim;
	CSlotConnection* ownConnection;
	int calls;
};

TEST_F(SignalSlotTest, SlotMayDestroyTheEmittingSignal)
{
	Saboteur saboteur;
	Recorder after;
	saboteur.signal = new CSignal;
	saboteur.signal->Connect(new CSlotConnection(&saboteur, &Saboteur::DeleteSignal));
	saboteur.signal->Connect(new CSlotConnection(&after, &Recorder::Ping));
	// The first slot destroys the signal in the middle of this call. Emit must then return without
	// touching its members or the next connection, so after is not pinged.
	saboteur.signal->Emit();
	EXPECT_EQ(1, saboteur.calls);
	EXPECT_EQ(nullptr, saboteur.signal);
	EXPECT_TRUE(m_log.empty());
	EXPECT_FALSE(after.HasConnections());
	EXPECT_FALSE(saboteur.HasConnections());
}

TEST_F(SignalSlotTest, SlotMayDestroyItsOwnReceiver)
{
	CSignal signal;
	Recorder after("after");
	Saboteur* saboteur = new Saboteur;
	signal.Connect(new CSlotConnection(saboteur, &Saboteur::DeleteSelf));
	signal.Connect(new CSlotConnection(&after, &Recorder::Ping));
	// The saboteur is gone after this, along with its connection, yet the emission goes on to the
	// next one. The local pointer must not be used again.
	signal.Emit();
	EXPECT_EQ((std::vector<std::string>{"after: ping"}), m_log);
	EXPECT_EQ(1u, signal.GetConnectionCount());
	signal.Emit();
	EXPECT_EQ(2u, m_log.size());
}

TEST_F(SignalSlotTest, SlotMayDeleteItsOwnConnection)
{
	CSignal signal;
	Recorder before("before");
	Recorder after("after");
	Saboteur saboteur;
	signal.Connect(new CSlotConnection(&before, &Recorder::Ping));
	// Stored before the emission so that the slot can find the connection it is called through.
	saboteur.ownConnection = new CSlotConnection(&saboteur, &Saboteur::DeleteOwnConnection);
	signal.Connect(saboteur.ownConnection);
	signal.Connect(new CSlotConnection(&after, &Recorder::Ping));

	signal.Emit();
	EXPECT_EQ((std::vector<std::string>{"before: ping", "after: ping"}), m_log);
	EXPECT_EQ(2u, signal.GetConnectionCount());
	EXPECT_FALSE(saboteur.HasConnections());

	signal.Emit();
	EXPECT_EQ(1, saboteur.calls);
	// Two emissions with two pings each; the deleted connection did not run again.
	EXPECT_EQ(4u, m_log.size());
}

TEST_F(SignalSlotTest, ReceiverRemovedDuringEmissionIsNotCalled)
{
	CSignal signal;
	Saboteur saboteur;
	saboteur.victim = new Recorder("victim");
	Recorder after("after");
	// Must come before the victim's connection, so that the victim is deleted before its turn.
	signal.Connect(new CSlotConnection(&saboteur, &Saboteur::DeleteVictim));
	signal.Connect(new CSlotConnection(saboteur.victim, &Recorder::Ping));
	signal.Connect(new CSlotConnection(&after, &Recorder::Ping));
	signal.Emit();
	EXPECT_EQ((std::vector<std::string>{"after: ping"}), m_log);
	EXPECT_EQ(2u, signal.GetConnectionCount());
}

TEST_F(SignalSlotTest, ConnectionAppendedDuringEmissionIsReached)
{
	Saboteur saboteur;
	CSignal signal;
	saboteur.signal = &signal;
	signal.Connect(new CSlotConnection(&saboteur, &Saboteur::ConnectAnother));
	signal.Emit();
	// The first call appends a connection, the same emission reaches it, and the second call adds
	// no more.
	EXPECT_EQ(2, saboteur.calls);
	EXPECT_EQ(2u, signal.GetConnectionCount());
	// The saboteur is declared first and outlives the signal, so the pointer is dropped before it
	// can dangle.
	saboteur.signal = nullptr;
}

// Emits its own signal again from inside an emission, once.
class Reemitter : public CSlotTarget
{
public:
	Reemitter() : signal(nullptr), depth(0), calls(0) {}
	void Slot()
	{
		++calls;
		// Raised before the inner emission, so the nested call sees 1 and does not emit again. It
		// is not lowered, so this happens once per object.
		if (depth++ == 0)
		{
			signal->Emit();
		}
	}
	CSignal* signal;
	int depth;
	int calls;
};

TEST_F(SignalSlotTest, NestedEmissionOfTheSameSignalSurvivesRemovals)
{
	CSignal signal;
	Reemitter reemitter;
	reemitter.signal = &signal;
	Saboteur saboteur;
	saboteur.victim = new Recorder("victim");
	Recorder after("after");
	signal.Connect(new CSlotConnection(&reemitter, &Reemitter::Slot));
	signal.Connect(new CSlotConnection(saboteur.victim, &Recorder::Ping));
	signal.Connect(new CSlotConnection(&saboteur, &Saboteur::DeleteVictim));
	signal.Connect(new CSlotConnection(&after, &Recorder::Ping));
	signal.Emit();
	// The inner emission calls the victim once, then deletes it; the outer
	// one skips it and the saboteur runs there on a victim already gone.
	EXPECT_EQ((std::vector<std::string>{"victim: ping", "after: ping", "after: ping"}), m_log);
	EXPECT_EQ(2, reemitter.calls);
	EXPECT_EQ(2, saboteur.calls);
	EXPECT_EQ(3u, signal.GetConnectionCount());
	// The list itself holds 3 entries, so no emptied place is left behind once the outermost
	// emission has ended.
	EXPECT_EQ(3u, signal.GetConnections().size());
}

TEST_F(SignalSlotTest, CopiesStartWithoutConnections)
{
	Recorder receiver;
	CSignal signal;
	signal.Connect(new CSlotConnection(&receiver, &Recorder::Ping));
	// A copied signal or receiver starts with an empty list, and the original keeps its
	// connection.
	const CSignal copy(signal);
	EXPECT_TRUE(copy.IsEmpty());
	const Recorder receiverCopy(receiver);
	EXPECT_FALSE(receiverCopy.HasConnections());
	EXPECT_EQ(1u, receiver.GetConnections().size());
}

}  // namespace
}  // namespace vorn
