/*
 * Answers a few Windows window calls through SDL and, to move the window, Xlib. Handles are
 * compared by address with two static objects. The desktop's size is a stored copy, so
 * RememberDesktopSize has to run before the first video mode is set and before GetWindowRect is
 * asked about the desktop.
 */
#include "vorn/gfx/d3d/windowapi.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "vorn/gfx/opengl/x11filedrop.h"

namespace vorn {
namespace d3d9 {

// The handles are the addresses of these two; nothing is read from them.
struct CWindowHandle
{
	int which;
};

namespace {

CWindowHandle sdlWindow = { 1 };
CWindowHandle desktopWindow = { 2 };

// Both stay 0 until SDL has answered. GetWindowRect returns TRUE even then, so its callers must
// check the size.
int desktopWidth = 0;
int desktopHeight = 0;

} // namespace

HWND GetActiveWindow() { return SDL_GetVideoSurface() ? &sdlWindow : nullptr; }

HWND GetDesktopWindow() { return &desktopWindow; }

void RememberDesktopSize()
{
	if( const SDL_VideoInfo* info = SDL_GetVideoInfo() )
	{
		desktopWidth = info->current_w;
		desktopHeight = info->current_h;
	}
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
	if( rect == nullptr )
		return FALSE;
	if( window == &desktopWindow )
	{
		*rect = RECT{ 0, 0, desktopWidth, desktopHeight };
		return TRUE;
	}
	const SDL_Surface* screen = SDL_GetVideoSurface();
	if( window != &sdlWindow || screen == nullptr )
		return FALSE;
	*rect = RECT{ 0, 0, screen->w, screen->h };
	return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int, int, BOOL)
{
	if( window != &sdlWindow )
		return FALSE;
	SDL_SysWMinfo info;
	// SDL_GetWMInfo fails unless the caller has filled in the version.
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) <= 0 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr )
		return FALSE;
	// SDL's lock must surround direct Xlib calls on its display.
	info.info.x11.lock_func();
	XMoveWindow( info.info.x11.display, info.info.x11.wmwindow, x, y );
	XFlush( info.info.x11.display );
	info.info.x11.unlock_func();
	return TRUE;
}

void DragAcceptFiles(HWND window, BOOL accept)
{
	// A false accept is ignored; it does not turn drops off.
	if( window == &sdlWindow && accept )
		CX11FileDrop::AcceptDrops();
}

} // end of namespace d3d9
} // end of namespace vorn
