// The clipboard on X11: the CLIPBOARD selection, asked for over a connection
// of our own to the display of the game's window, so that the answer never
// mixes with the events SDL reads.

#include "vorn/ui/clipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace vorn {

namespace {

// How long the selection's owner may take to answer.
const int ANSWER_TIMEOUT_MS = 500;
// More than any paste a text field takes.
const long MAX_TEXT_LONGS = 1 << 18;

std::string DisplayName()
{
	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display )
		return DisplayString( info.info.x11.display );
	// Without a window of the game the default display still has the
	// clipboard.
	const char* name = std::getenv( "DISPLAY" );
	return name ? name : "";
}

std::string ReadProperty(Display* display, Window window, Atom property)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long remaining = 0;
	unsigned char* data = nullptr;
	std::string text;
	if( XGetWindowProperty( display, window, property, 0, MAX_TEXT_LONGS, True, AnyPropertyType, &type, &format, &count, &remaining, &data ) == Success )
	{
		// Incremental transfers are for texts far beyond a paste; they and
		// anything not made of bytes give nothing.
		const Atom incremental = XInternAtom( display, "INCR", False );
		if( data && format == 8 && type != incremental )
			text.assign( reinterpret_cast< const char* >( data ), count );
	}
	if( data )
		XFree( data );
	return text;
}

std::string RequestSelection(Display* display, Window window, Atom target)
{
	const Atom clipboard = XInternAtom( display, "CLIPBOARD", False );
	const Atom property = XInternAtom( display, "VORN_CLIPBOARD", False );
	if( XGetSelectionOwner( display, clipboard ) == None )
		return "";

	XConvertSelection( display, clipboard, target, property, window, CurrentTime );
	XFlush( display );

	const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds( ANSWER_TIMEOUT_MS );
	XEvent event;
	while( std::chrono::steady_clock::now() < deadline )
	{
		if( XCheckTypedWindowEvent( display, window, SelectionNotify, &event ) )
		{
			if( event.xselection.property == None )
				return "";
			return ReadProperty( display, window, event.xselection.property );
		}
		std::this_thread::sleep_for( std::chrono::milliseconds( 2 ) );
	}
	return "";
}

} // end of anonymous namespace

std::string GetClipboardText()
{
	const std::string name = DisplayName();
	if( name.empty() )
		return "";
	Display* display = XOpenDisplay( name.c_str() );
	if( display == nullptr )
		return "";

	const Window window = XCreateSimpleWindow( display, DefaultRootWindow( display ), 0, 0, 1, 1, 0, 0, 0 );
	std::string text = RequestSelection( display, window, XInternAtom( display, "UTF8_STRING", False ) );
	if( text.empty() )
		text = RequestSelection( display, window, XA_STRING );

	XDestroyWindow( display, window );
	XCloseDisplay( display );
	return text;
}

} // end of namespace vorn
