#include "vorn/gfx/x11windowwatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace vorn {

namespace {

typedef int (*ErrorHandler)(Display*, XErrorEvent*);

ErrorHandler previousHandler = nullptr;
// The ids of SDL's drawn window, its frame window and its full-screen window.
Window watched[ 3 ] = { None, None, None };
bool windowLost = false;

bool IsWatched(XID id)
{
	if( id == None )
		return false;
	for( Window window : watched )
		if( window == id )
			return true;
	return false;
}

int OnXError(Display* display, XErrorEvent* error)
{
	if( ( error->error_code == BadWindow || error->error_code == BadDrawable ) && IsWatched( error->resourceid ) )
	{
		windowLost = true;
		return 0;
	}
	return previousHandler ? previousHandler( display, error ) : 0;
}

} // namespace

void CX11WindowWatch::Watch()
{
	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) <= 0 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr )
		return;
	watched[ 0 ] = info.info.x11.window;
	watched[ 1 ] = info.info.x11.wmwindow;
	watched[ 2 ] = info.info.x11.fswindow;
	windowLost = false;
	// SDL sets its handler when its video starts: ours goes in front of the
	// handler found, never in front of itself.
	const ErrorHandler current = XSetErrorHandler( &OnXError );
	if( current != &OnXError )
		previousHandler = current;
	// The window's destruction comes as a window-manager event.
	SDL_EventState( SDL_SYSWMEVENT, SDL_ENABLE );
}

bool CX11WindowWatch::HandleEvent(const XEvent& event)
{
	if( event.type != DestroyNotify || !IsWatched( event.xdestroywindow.window ) )
		return false;
	windowLost = true;
	return true;
}

bool CX11WindowWatch::IsWindowLost() { return windowLost; }

} // end of namespace vorn
