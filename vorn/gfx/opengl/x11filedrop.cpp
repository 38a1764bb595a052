/*
 * Takes file drops on the SDL window through XDND and turns them into a local path. The window is
 * first marked as a drop target; after that the drag source's messages arrive one by one as
 * window-manager events, and the drag state shared between calls remembers whom to answer. A drop
 * only requests the file list, which comes with a later selection event, so the path is returned
 * then and not on the drop itself.
 */
#include "vorn/gfx/opengl/x11filedrop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <cstring>

#include "vorn/utils/string/stringutils.h"

namespace vorn {

namespace {

const long xdndVersion = 5;

// Lives across events, since one drag spans several calls; it is reset when the drag leaves or the
// drop is finished.
struct CDragState
{
	Window source = None;
	bool dropPending = false;
};

CDragState drag;

// SDL reads the version field to check the structure's layout, so it is filled in before the
// query.
bool GetX11Info(SDL_SysWMinfo& info)
{
	SDL_VERSION( &info.version );
	return SDL_GetWMInfo( &info ) > 0 && info.subsystem == SDL_SYSWM_X11;
}

Atom GetAtom(Display* display, const char* name) { return XInternAtom( display, name, False ); }

// Sends to the window in drag.source, so that must be set first and reset only afterwards. The
// first data word names our window, as XDND expects of replies.
void SendToSource(Display* display, Window target, Atom type, long l1, long l2, long l3, long l4)
{
	XEvent reply;
	std::memset( &reply, 0, sizeof( reply ) );
	reply.xclient.type = ClientMessage;
	reply.xclient.display = display;
	reply.xclient.window = drag.source;
	reply.xclient.message_type = type;
	reply.xclient.format = 32;
	reply.xclient.data.l[ 0 ] = static_cast< long >( target );
	reply.xclient.data.l[ 1 ] = l1;
	reply.xclient.data.l[ 2 ] = l2;
	reply.xclient.data.l[ 3 ] = l3;
	reply.xclient.data.l[ 4 ] = l4;
	XSendEvent( display, drag.source, False, NoEventMask, &reply );
	XFlush( display );
}

} // namespace

void CX11FileDrop::AcceptDrops()
{
	SDL_EventState( SDL_SYSWMEVENT, SDL_ENABLE );
	SDL_SysWMinfo info;
	if( !GetX11Info( info ) )
		return;
	Display* display = info.info.x11.display;
	info.info.x11.lock_func();
	// Xlib takes format 32 property data as an array of long, even where long has 64 bits.
	const long version = xdndVersion;
	XChangeProperty( display, info.info.x11.wmwindow, GetAtom( display, "XdndAware" ), XA_ATOM, 32, PropModeReplace,
					 reinterpret_cast< const unsigned char* >( &version ), 1 );
	XFlush( display );
	info.info.x11.unlock_func();
}

bool CX11FileDrop::HandleEvent(const SDL_SysWMmsg* message, std::string& path)
{
	if( message == nullptr || message->subsystem != SDL_SYSWM_X11 )
		return false;
	SDL_SysWMinfo info;
	if( !GetX11Info( info ) )
		return false;
	Display* display = info.info.x11.display;
	const Window target = info.info.x11.wmwindow;
	const XEvent& event = message->event.xevent;

	if( event.type == ClientMessage )
	{
		const Atom type = event.xclient.message_type;
		if( type == GetAtom( display, "XdndEnter" ) )
		{
			drag.source = static_cast< Window >( event.xclient.data.l[ 0 ] );
			drag.dropPending = false;
		}
		else if( type == GetAtom( display, "XdndPosition" ) )
		{
			drag.source = static_cast< Window >( event.xclient.data.l[ 0 ] );
			// The 1 says that a drop here would be accepted; the two zeros give an empty
			// rectangle.
			SendToSource( display, target, GetAtom( display, "XdndStatus" ), 1, 0, 0, static_cast< long >( GetAtom( display, "XdndActionCopy" ) ) );
		}
		else if( type == GetAtom( display, "XdndLeave" ) )
		{
			drag = CDragState();
		}
		else if( type == GetAtom( display, "XdndDrop" ) )
		{
			drag.source = static_cast< Window >( event.xclient.data.l[ 0 ] );
			drag.dropPending = true;
			// The conversion is asynchronous: the list is stored in the named property of our
			// window and announced by SelectionNotify. The time is the drop's own, taken from the
			// message.
			XConvertSelection( display, GetAtom( display, "XdndSelection" ), GetAtom( display, "text/uri-list" ),
							   GetAtom( display, "VORN_DROPPED_FILES" ), target, static_cast< Time >( event.xclient.data.l[ 2 ] ) );
			XFlush( display );
		}
		return false;
	}

	// A selection that arrives without a pending drop belongs to something else and is left alone.
	if( event.type != SelectionNotify || !drag.dropPending )
		return false;
	drag.dropPending = false;

	std::string uriList;
	// None means that the source could not convert the list; it then stays empty and the drop is
	// answered as refused.
	if( event.xselection.property != None )
	{
		Atom actualType = None;
		int format = 0;
		unsigned long count = 0, remaining = 0;
		unsigned char* data = nullptr;
		// A list longer than 1 MiB is cut; only its first entry is used.
		if( XGetWindowProperty( display, target, event.xselection.property, 0, 1 << 18, True, AnyPropertyType,
								&actualType, &format, &count, &remaining, &data ) == Success && data )
		{
			if( format == 8 )
				uriList.assign( reinterpret_cast< const char* >( data ), count );
			XFree( data );
		}
	}
	const bool accepted = !uriList.empty();
	SendToSource( display, target, GetAtom( display, "XdndFinished" ), accepted ? 1 : 0,
				  accepted ? static_cast< long >( GetAtom( display, "XdndActionCopy" ) ) : static_cast< long >( None ), 0, 0 );
	drag = CDragState();

	path = FirstPathOfUriList( uriList );
	return !path.empty();
}

std::string CX11FileDrop::FirstPathOfUriList(const std::string& uriList)
{
	size_t start = 0;
	while( start < uriList.size() )
	{
		size_t end = uriList.find( '\n', start );
		if( end == std::string::npos )
			end = uriList.size();
		std::string line = uriList.substr( start, end - start );
		start = end + 1;
		while( !line.empty() && ( line.back() == '\r' || line.back() == '\0' ) )
			line.pop_back();
		if( line.empty() || line[ 0 ] == '#' )
			continue;

		const std::string scheme = "file://";
		if( line.compare( 0, scheme.size(), scheme ) != 0 )
			return "";
		// file://host/path: the path begins at the first slash after the host.
		const size_t slash = line.find( '/', scheme.size() );
		if( slash == std::string::npos )
			return "";
		std::string path;
		for( size_t i = slash; i < line.size(); ++i )
		{
			// A percent sign without two hex digits after it is kept as it stands, so "/50%" stays
			// "/50%".
			if( line[ i ] == '%' && i + 2 < line.size() && HexDigitValue( line[ i + 1 ] ) >= 0 && HexDigitValue( line[ i + 2 ] ) >= 0 )
			{
				const char decoded = static_cast< char >( HexDigitValue( line[ i + 1 ] ) * 16 + HexDigitValue( line[ i + 2 ] ) );
				// A path with a NUL inside would name another file.
				if( decoded == '\0' )
					return "";
				path += decoded;
				i += 2;
			}
			else
			{
				path += line[ i ];
			}
		}
		return path;
	}
	return "";
}

} // end of namespace vorn
