/*
 * Asks the X server directly for the pointer's place relative to SDL's window, leaving x and y
 * untouched whenever it returns false.
 */
#include "vorn/gfx/x11pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace vorn {

bool QueryX11Pointer(int& x, int& y)
{
	SDL_SysWMinfo info;
	// SDL_GetWMInfo checks this version, so it must be filled in first.
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) <= 0 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr ||
		info.info.x11.window == None )
		return false;
	Window root = None;
	Window child = None;
	int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
	unsigned int buttons = 0;
	// The lock keeps other users of SDL's display connection out during the query.
	if( info.info.x11.lock_func )
		info.info.x11.lock_func();
	const Bool sameScreen = XQueryPointer( info.info.x11.display, info.info.x11.window, &root, &child,
		&rootX, &rootY, &windowX, &windowY, &buttons );
	if( info.info.x11.unlock_func )
		info.info.x11.unlock_func();
	if( !sameScreen )
		return false;
	x = windowX;
	y = windowY;
	return true;
}

} // end of namespace vorn
