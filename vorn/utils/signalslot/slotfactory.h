#ifndef VORN_UTILS_SIGNALSLOT_SLOTFACTORY_H
#define VORN_UTILS_SIGNALSLOT_SLOTFACTORY_H

#include <list>
#include <map>
#include <string>
#include <utility>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/utils/signalslot/cssobject.h"
#include "vorn/utils/signalslot/icssobject.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {
namespace css {

// The registry of named slots: per class name, the slot names with their
// prototype connections (a functor without receiver) in order of
// registration. Prototypes live until the process ends.
class CCSSSlotFactory : public CStaticSingleton<CCSSSlotFactory>
{
public:
	typedef std::pair<std::string, CSlotConnection*> NamedSlot;

	~CCSSSlotFactory() override {}

	// Duplicates are kept; FindSlot answers the last of them.
	void RegisterSlot(const std::string& className, const std::string& slotName, CSlotConnection* prototype);
	// The prototype, or null.
	CSlotConnection* FindSlot(const std::string& className, const std::string& slotName) const;
	// (class name, slot name) of the first prototype, in class-name order and
	// then registration order, whose functor equals the connection's; two
	// empty texts when there is none.
	std::pair<std::string, std::string> GetSlotNames(const CSlotConnection* connection) const;

private:
	std::map<std::string, std::list<NamedSlot>> m_slots;
};

// Registers a member function of T as the slot slotName of the class
// className. Meant for static initialisers, once per slot.
template <typename T, typename Function>
bool RegisterNamedSlot(const std::string& className, const std::string& slotName, Function function)
{
	CSSObject<T>* object = CSSObject<T>::GetSingleton();
	object->className = className;
	object->registered = true;
	CSlotConnection* prototype = new CSlotConnection(static_cast<T*>(nullptr), function);
	CCSSSlotFactory::GetSingleton()->RegisterSlot(className, slotName, prototype);
	return true;
}

}  // namespace css

// GetSlotNames, with the class name replaced by the receiver's instance name
// when the connection has a named receiver.
std::pair<std::string, std::string> GetConnectionNames(const CSlotConnection* connection);

// The base of a class T with named slots; T derives from it.
template <typename T>
class CCSSObject : public ICCSSObject
{
public:
	std::string GetClassName() const override { return css::CSSObject<T>::GetSingleton()->className; }

	CSlotConnection* CreateSlot(const std::string& slotName) override
	{
		const CSlotConnection* prototype =
			css::CCSSSlotFactory::GetSingleton()->FindSlot(GetClassName(), slotName);
		if (prototype == nullptr || prototype->GetFunctor() == nullptr)
		{
			return nullptr;
		}

		CSlotConnection* connection = new CSlotConnection(prototype->GetFunctor()->Clone());
		connection->SetSerializable(prototype->IsSerializable());
		connection->GetFunctor()->SetCSSTarget(this);
		connection->SetTarget(this);
		return connection;
	}
};

}  // namespace vorn

#endif
