#ifndef VORN_UTILS_SIGNALSLOT_SLOTCONNECTION_H
#define VORN_UTILS_SIGNALSLOT_SLOTCONNECTION_H

#include <type_traits>

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/signalslot/cssobject.h"
#include "vorn/utils/signalslot/genericevent.h"
#include "vorn/utils/signalslot/slottarget.h"

namespace vorn {

class CSignal;

// One connection from a signal to a slot. It is made against its receiver
// (and enters the receiver's target list at once), then handed to one signal
// with CSignal::Connect, which owns it from then on. It ends when its signal
// or its receiver is destroyed, or when it is deleted itself.
class CSlotConnection
{
public:
	// A member function of the receiver's class (or of a base of it) taking
	// no, one or two values. A null receiver makes a prototype. Connections
	// on a class with registered named slots may be written to XML.
	template <typename U, typename T, typename R>
	CSlotConnection(U* receiver, R (T::*function)())
	{
		Init(new CGenericEvent0<T, R>(receiver, function), receiver, css::CSSObject<U>::GetSingleton()->registered);
	}

	template <typename U, typename T, typename R, typename A1>
	CSlotConnection(U* receiver, R (T::*function)(A1))
	{
		Init(new CGenericEvent1<T, R, A1>(receiver, function), receiver, css::CSSObject<U>::GetSingleton()->registered);
	}

	template <typename U, typename T, typename R, typename A1, typename A2>
	CSlotConnection(U* receiver, R (T::*function)(A1, A2))
	{
		Init(new CGenericEvent2<T, R, A1, A2>(receiver, function), receiver,
			 css::CSSObject<U>::GetSingleton()->registered);
	}

	// Free functions: no receiver, never written to XML.
	template <typename R>
	explicit CSlotConnection(R (*function)())
	{
		Init(new CSGenericEvent0<R>(function), static_cast<CSlotTarget*>(nullptr), false);
	}

	template <typename R, typename A1, typename A2>
	explicit CSlotConnection(R (*function)(A1, A2))
	{
		Init(new CSGenericEvent2<R, A1, A2>(function), static_cast<CSlotTarget*>(nullptr), false);
	}

	// Takes the functor over; the connection has no target until one is set.
	explicit CSlotConnection(CGenericEventBase* functor);

	// Takes the functor over, enters the connection in the receiver's target
	// list, and is written to XML when the class registered named slots.
	template <typename U, typename T>
	CSlotConnection(CGenericEventBase* functor, U* receiver, const css::CSSObject<T>* cssObject)
	{
		Init(functor, receiver, cssObject != nullptr && cssObject->registered);
	}

	// Deletes the functor and leaves the target list and the signal.
	~CSlotConnection();

	CSlotConnection(const CSlotConnection&) = delete;
	CSlotConnection& operator=(const CSlotConnection&) = delete;

	// Each value is boxed for this call only. A slot that takes another
	// number of values is not called; a debug line in the log says so.
	void Call();
	template <typename A1>
	void Call(const A1& a1)
	{
		if (!TakesValues(1))
		{
			return;
		}
		const CAnyContainer box1(a1);
		m_functor->Call(box1);
	}
	template <typename A1, typename A2>
	void Call(const A1& a1, const A2& a2)
	{
		if (!TakesValues(2))
		{
			return;
		}
		const CAnyContainer box1(a1);
		const CAnyContainer box2(a2);
		m_functor->Call(box1, box2);
	}
	template <typename A1, typename A2, typename A3>
	void Call(const A1&, const A2&, const A3&)
	{
		// No slot takes three values.
		TakesValues(3);
	}

	CGenericEventBase* GetFunctor() const { return m_functor; }
	CSlotTarget* GetTarget() const { return m_target; }
	CSlotTarget* GetOwner() const { return m_owner; }
	CSignal* GetSignal() const { return m_signal; }
	bool IsSerializable() const { return m_serializable; }

	// Enters the connection in the target's list and remembers it as the
	// list to leave on destruction.
	void SetTarget(CSlotTarget* target);
	void SetSerializable(bool serializable) { m_serializable = serializable; }

private:
	friend class CSlotTarget;
	friend class CSignal;

	// Whether the slot takes that many values; logs the skipped call when
	// it does not.
	bool TakesValues(int count) const;

	template <typename U>
	void Init(CGenericEventBase* functor, U* receiver, bool serializable)
	{
		static_assert(std::is_base_of<CSlotTarget, U>::value || std::is_same<U, CSlotTarget>::value,
					  "a slot's receiver must derive from CSlotTarget");
		m_functor = functor;
		m_target = nullptr;
		m_owner = nullptr;
		m_signal = nullptr;
		m_serializable = serializable;
		if (receiver != nullptr)
		{
			SetTarget(static_cast<CSlotTarget*>(receiver));
		}
	}

	CGenericEventBase* m_functor;
	CSlotTarget* m_target;
	CSlotTarget* m_owner;
	CSignal* m_signal;
	bool m_serializable;
};

}  // namespace vorn

#endif
