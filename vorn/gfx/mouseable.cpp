/*
 * Asks the installed getter for the registry at each call instead of keeping the pointer.
 */
#include "vorn/gfx/mouseable.h"

namespace vorn {

namespace {

MouseableRegistryGetter ourRegistryGetter = nullptr;

} // end of anonymous namespace

void SetMouseableRegistryGetter(MouseableRegistryGetter getter)
{
	ourRegistryGetter = getter;
}

IMouseableRegistry* GetMouseableRegistry()
{
	return ourRegistryGetter ? ourRegistryGetter() : nullptr;
}

IMouseable::~IMouseable()
{
	// Derived parts are already destroyed here, so RemoveMouseable must not rely on their
	// overrides.
	if( IMouseableRegistry* mouse = GetMouseableRegistry() )
		mouse->RemoveMouseable( this );
}

} // end of namespace vorn
