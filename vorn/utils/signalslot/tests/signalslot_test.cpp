/*
 * Signals are tested with member functions, a free function and a ring of two objects, and then
 * with either end destroyed first. The receivers' lists show whether a connection was properly
 * taken out when its signal or the connection itself went away.
 */
#include "vorn/tester/testtable.h"
#include "vorn/utils/signalslot/signal.h"

namespace vorn {
namespace {

// Sends its value on, but only when it changes.
class Foo : public CSlotTarget
{
public:
	Foo() : value(0) {}

	void SetValue(int newValue)
	{
		if (newValue == value)
		{
			return;
		}
		// Stored before sending, so that a call coming back with the same value stops at the
		// comparison above.
		value = newValue;
		changed.Emit(value);
	}

	CSignal changed;
	int value;
};

template <typename T>
class CCoordinates : public CSlotTarget
{
public:
	CCoordinates() : x(0), y(0) {}
	virtual ~CCoordinates() {}

	virtual void SetXY(T newX, T newY)
	{
		if (newX == x && newY == y)
		{
			return;
		}
		x = newX;
		y = newY;
		changed.Emit(x, y);
	}

	CSignal changed;
	T x;
	T y;
};

class SignalTestObject : public CSlotTarget
{
public:
	SignalTestObject() : x(0), y(0), calls(0) {}
	void Store(int newX, int newY)
	{
		x = newX;
		y = newY;
		++calls;
	}
	int x, y, calls;
};

int ourFreeX = 0;
int ourFreeY = 0;

int StoreFree(int x, int y)
{
	ourFreeX = x;
	ourFreeY = y;
	return 0;
}

class SignalInheritanceTest : public CSlotTarget
{
public:
	void Slot() {}
};

int SignalSlotTest()
{
	int failures = 0;

	Foo first;
	Foo second;
	// Nothing is connected yet, so second stays at 0.
	first.SetValue(1);
	first.changed.Connect(new CSlotConnection(&second, &Foo::SetValue));
	second.changed.Connect(new CSlotConnection(&first, &Foo::SetValue));
	// First stores 2 and sends it, second goes from 0 to 2 and sends it back, and first ignores it
	// as unchanged. Without that comparison the ring would never end.
	first.SetValue(2);
	failures += first.value == 2 && second.value == 2 ? 0 : 1;

	CCoordinates<int>* coordinates = new CCoordinates<int>;
	SignalTestObject* receiver = new SignalTestObject;
	coordinates->changed.Connect(new CSlotConnection(receiver, &SignalTestObject::Store));
	// A free function has no receiver, so this connection depends on the signal alone.
	coordinates->changed.Connect(new CSlotConnection(new CSGenericEvent2<int, int, int>(&StoreFree)));
	coordinates->SetXY(5, 7);
	failures += receiver->x == 5 && receiver->y == 7 && ourFreeX == 5 && ourFreeY == 7 ? 0 : 1;

	delete receiver;
	// Only the free function is left to receive this; the deleted receiver must not be called.
	coordinates->SetXY(4, 6);
	failures += ourFreeX == 4 ? 0 : 1;

	SignalTestObject* survivor = new SignalTestObject;
	coordinates->changed.Connect(new CSlotConnection(survivor, &SignalTestObject::Store));
	delete coordinates;
	// The signal went with its owner and must have left the survivor's list empty.
	failures += survivor->HasConnections() ? 1 : 0;
	delete survivor;

	SignalInheritanceTest target;
	delete new CSlotConnection(&target, &SignalInheritanceTest::Slot);
	failures += target.HasConnections() ? 1 : 0;
	// Deleting a connection must also work when it has no receiver to leave.
	delete new CSlotConnection(static_cast<SignalInheritanceTest*>(nullptr), &SignalInheritanceTest::Slot);

	return failures;
}

VORN_REGISTER_TEST("SignalSlotTest", &SignalSlotTest);

}  // namespace
}  // namespace vorn
