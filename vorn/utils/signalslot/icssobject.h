#ifndef VORN_UTILS_SIGNALSLOT_ICSSOBJECT_H
#define VORN_UTILS_SIGNALSLOT_ICSSOBJECT_H

#include <string>

#include "vorn/designpatterns/singleton/autolist.h"
#include "vorn/utils/signalslot/slottarget.h"

namespace vorn {

class CSlotConnection;

// An object that can be found by its instance name among all live named
// objects and that receives slots by name. Its destructor (through
// CSlotTarget) takes every connection into it out of its signal.
class ICCSSObject : public CAutoList<ICCSSObject>, public CSlotTarget
{
public:
	~ICCSSObject() override {}

	// A new connection of the named slot bound to this object, or null. The
	// connection is in this object's target list and in no signal yet.
	virtual CSlotConnection* CreateSlot(const std::string& slotName) = 0;
	virtual void SetParameter(const std::string&) {}
	virtual std::string GetClassName() const = 0;
	virtual std::string GetName() const = 0;
};

// The first live object with that instance name (case-sensitive), or null.
ICCSSObject* FindCSSObjectByName(const std::string& name);

}  // namespace vorn

#endif
