/*
 * Names are turned into objects and slot prototypes here, and a live connection is turned back
 * into names. RegisterSlot fills the per-class lists that FindSlot searches by name and
 * GetSlotNames searches by functor, so both see only what was registered before.
 * GetConnectionNames then swaps the class name for the receiver's own name, the one
 * FindCSSObjectByName can look up again.
 */
#include "vorn/utils/signalslot/slotfactory.h"

namespace vorn {

ICCSSObject* FindCSSObjectByName(const std::string& name)
{
	if (!CAutoList<ICCSSObject>::HasList())
	{
		return nullptr;
	}
	for (ICCSSObject* object : CAutoList<ICCSSObject>::GetList())
	{
		// When several objects share the name, the first in list order is answered.
		if (object->GetName() == name)
		{
			return object;
		}
	}
	return nullptr;
}

namespace css {

void CCSSSlotFactory::RegisterSlot(const std::string& className, const std::string& slotName,
								   CSlotConnection* prototype)
{
	m_slots[className].push_back(NamedSlot(slotName, prototype));
}

CSlotConnection* CCSSSlotFactory::FindSlot(const std::string& className, const std::string& slotName) const
{
	const std::map<std::string, std::list<NamedSlot>>::const_iterator slots = m_slots.find(className);
	if (slots == m_slots.end())
	{
		return nullptr;
	}

	CSlotConnection* found = nullptr;
	// There is no early exit, so a later duplicate wins, even one whose prototype is null.
	for (const NamedSlot& slot : slots->second)
	{
		if (slot.first == slotName)
		{
			found = slot.second;
		}
	}
	return found;
}

std::pair<std::string, std::string> CCSSSlotFactory::GetSlotNames(const CSlotConnection* connection) const
{
	if (connection == nullptr || connection->GetFunctor() == nullptr)
	{
		return std::pair<std::string, std::string>();
	}

	const CGenericEventBase& functor = *connection->GetFunctor();
	for (const auto& slots : m_slots)
	{
		for (const NamedSlot& slot : slots.second)
		{
			const CSlotConnection* prototype = slot.second;
			if (prototype != nullptr && prototype->GetFunctor() != nullptr && prototype->GetFunctor()->Equals(functor))
			{
				return std::make_pair(slots.first, slot.first);
			}
		}
	}
	return std::pair<std::string, std::string>();
}

}  // namespace css

std::pair<std::string, std::string> GetConnectionNames(const CSlotConnection* connection)
{
	std::pair<std::string, std::string> names = css::CCSSSlotFactory::GetSingleton()->GetSlotNames(connection);
	// GetSlotNames answers an empty class name for a null connection or functor too, so returning
	// here keeps the dereference below from meeting either.
	if (names.first.empty())
	{
		return names;
	}

	const ICCSSObject* receiver = connection->GetFunctor()->GetCSSObject();
	if (receiver != nullptr)
	{
		names.first = receiver->GetName();
	}
	return names;
}

}  // namespace vorn
