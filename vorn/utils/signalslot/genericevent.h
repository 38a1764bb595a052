#ifndef VORN_UTILS_SIGNALSLOT_GENERICEVENT_H
#define VORN_UTILS_SIGNALSLOT_GENERICEVENT_H

#include <type_traits>
#include <typeinfo>

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/signalslot/icssobject.h"

namespace vorn {

// A slot functor: a function, and for member functions the object it is
// called on. Callers need not know its signature: a call with another number
// of values than the function takes does nothing.
class CGenericEventBase
{
public:
	CGenericEventBase() : m_argumentCount(0) {}
	virtual ~CGenericEventBase() {}

	virtual void Call(const CAnyContainer&, const CAnyContainer&, const CAnyContainer&) {}
	virtual void Call(const CAnyContainer&, const CAnyContainer&) {}
	virtual void Call(const CAnyContainer&) {}
	virtual void Call() {}

	// The functor's own class, hence its receiving class and signature.
	virtual const std::type_info& GetType() const = 0;
	virtual void* GetTarget() const = 0;
	virtual void SetTarget(void*) {}
	// Rebinds to a named object; a functor of a class the object is not
	// gets no receiver and so ignores every call.
	virtual void SetCSSTarget(ICCSSObject*) {}
	// The receiver as a named object, when its class is one; null otherwise.
	virtual ICCSSObject* GetCSSObject() const { return nullptr; }
	// Same functor class and same function; the receiver is not compared, so
	// a prototype without receiver finds the connections made from it.
	virtual bool Equals(const CGenericEventBase& other) const = 0;
	virtual CGenericEventBase* Clone() const = 0;

	int GetArgumentCount() const { return m_argumentCount; }

protected:
	int m_argumentCount;
};

namespace signalslot_detail {

template <typename A>
typename std::decay<A>::type Unbox(const CAnyContainer& value)
{
	return CAnyContainerCast<typename std::decay<A>::type>(value);
}

// The member-function functors share receiver handling and equality.
template <typename Derived, typename T, typename Function>
class CMemberEvent : public CGenericEventBase
{
public:
	CMemberEvent(T* receiver, Function function) : m_receiver(receiver), m_function(function) {}

	const std::type_info& GetType() const override { return typeid(Derived); }
	void* GetTarget() const override { return m_receiver; }
	void SetTarget(void* target) override { m_receiver = static_cast<T*>(target); }

	// A checked cast, also across to a base beside the named-object part.
	void SetCSSTarget(ICCSSObject* object) override { m_receiver = dynamic_cast<T*>(object); }

	ICCSSObject* GetCSSObject() const override
	{
		if constexpr (std::is_base_of<ICCSSObject, T>::value)
		{
			return m_receiver;
		}
		else if constexpr (std::is_polymorphic<T>::value)
		{
			return dynamic_cast<ICCSSObject*>(m_receiver);
		}
		else
		{
			return nullptr;
		}
	}

	bool Equals(const CGenericEventBase& other) const override
	{
		return other.GetType() == GetType() && static_cast<const Derived&>(other).m_function == m_function;
	}

	CGenericEventBase* Clone() const override { return new Derived(m_receiver, m_function); }

protected:
	T* m_receiver;
	Function m_function;
};

template <typename Derived, typename Function>
class CFreeEvent : public CGenericEventBase
{
public:
	explicit CFreeEvent(Function function) : m_function(function) {}

	const std::type_info& GetType() const override { return typeid(Derived); }
	void* GetTarget() const override { return nullptr; }

	bool Equals(const CGenericEventBase& other) const override
	{
		return other.GetType() == GetType() && static_cast<const Derived&>(other).m_function == m_function;
	}

	CGenericEventBase* Clone() const override { return new Derived(m_function); }

protected:
	Function m_function;
};

}  // namespace signalslot_detail

// A member function without argument. A functor without receiver (a
// prototype) ignores every call.
template <typename T, typename R>
class CGenericEvent0 : public signalslot_detail::CMemberEvent<CGenericEvent0<T, R>, T, R (T::*)()>
{
	typedef signalslot_detail::CMemberEvent<CGenericEvent0<T, R>, T, R (T::*)()> Base;

public:
	CGenericEvent0(T* receiver, R (T::*function)()) : Base(receiver, function) { this->m_argumentCount = 0; }

	using CGenericEventBase::Call;
	void Call() override
	{
		T* const receiver = this->m_receiver;
		const auto function = this->m_function;
		if (receiver != nullptr)
		{
			(receiver->*function)();
		}
	}
};

template <typename T, typename R, typename A1>
class CGenericEvent1 : public signalslot_detail::CMemberEvent<CGenericEvent1<T, R, A1>, T, R (T::*)(A1)>
{
	typedef signalslot_detail::CMemberEvent<CGenericEvent1<T, R, A1>, T, R (T::*)(A1)> Base;

public:
	CGenericEvent1(T* receiver, R (T::*function)(A1)) : Base(receiver, function) { this->m_argumentCount = 1; }

	using CGenericEventBase::Call;
	void Call(const CAnyContainer& a1) override
	{
		T* const receiver = this->m_receiver;
		const auto function = this->m_function;
		if (receiver != nullptr)
		{
			(receiver->*function)(signalslot_detail::Unbox<A1>(a1));
		}
	}
};

template <typename T, typename R, typename A1, typename A2>
class CGenericEvent2 : public signalslot_detail::CMemberEvent<CGenericEvent2<T, R, A1, A2>, T, R (T::*)(A1, A2)>
{
	typedef signalslot_detail::CMemberEvent<CGenericEvent2<T, R, A1, A2>, T, R (T::*)(A1, A2)> Base;

public:
	CGenericEvent2(T* receiver, R (T::*function)(A1, A2)) : Base(receiver, function) { this->m_argumentCount = 2; }

	using CGenericEventBase::Call;
	void Call(const CAnyContainer& a1, const CAnyContainer& a2) override
	{
		T* const receiver = this->m_receiver;
		const auto function = this->m_function;
		if (receiver != nullptr)
		{
			(receiver->*function)(signalslot_detail::Unbox<A1>(a1), signalslot_detail::Unbox<A2>(a2));
		}
	}
};

template <typename R>
class CSGenericEvent0 : public signalslot_detail::CFreeEvent<CSGenericEvent0<R>, R (*)()>
{
	typedef signalslot_detail::CFreeEvent<CSGenericEvent0<R>, R (*)()> Base;

public:
	explicit CSGenericEvent0(R (*function)()) : Base(function) { this->m_argumentCount = 0; }

	using CGenericEventBase::Call;
	void Call() override
	{
		if (this->m_function != nullptr)
		{
			this->m_function();
		}
	}
};

template <typename R, typename A1, typename A2>
class CSGenericEvent2 : public signalslot_detail::CFreeEvent<CSGenericEvent2<R, A1, A2>, R (*)(A1, A2)>
{
	typedef signalslot_detail::CFreeEvent<CSGenericEvent2<R, A1, A2>, R (*)(A1, A2)> Base;

public:
	explicit CSGenericEvent2(R (*function)(A1, A2)) : Base(function) { this->m_argumentCount = 2; }

	using CGenericEventBase::Call;
	void Call(const CAnyContainer& a1, const CAnyContainer& a2) override
	{
		if (this->m_function != nullptr)
		{
			this->m_function(signalslot_detail::Unbox<A1>(a1), signalslot_detail::Unbox<A2>(a2));
		}
	}
};

}  // namespace vorn

#endif
