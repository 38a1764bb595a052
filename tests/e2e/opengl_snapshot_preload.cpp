// Preloaded into quillo by the OpenGL end-to-end tests. It wraps SDL's buffer
// swap: before the swaps listed in VORN_SNAPSHOT_FRAMES (e.g. "20,35,50") it
// reads the finished back buffer into <VORN_SNAPSHOT_PREFIX><swap>.rgba
// ("width height\n", then RGBA rows from the top), and after the swap named
// by VORN_SNAPSHOT_CLOSE_AFTER it asks the window manager's way to close the
// window, as a person clicking the close button does. A test that cannot
// know the swap in advance names a snapshot in the file VORN_SNAPSHOT_REQUEST
// (written whole, then moved there): before the next swap the back buffer
// goes to <VORN_SNAPSHOT_PREFIX><name>.rgba and the request file is removed.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::set< int > SnapshotFrames()
{
	std::set< int > frames;
	const char* list = std::getenv( "VORN_SNAPSHOT_FRAMES" );
	std::stringstream stream( list ? list : "" );
	std::string item;
	while( std::getline( stream, item, ',' ) )
		if( !item.empty() )
			frames.insert( std::atoi( item.c_str() ) );
	return frames;
}

void Snapshot(const std::string& name)
{
	const SDL_Surface* screen = SDL_GetVideoSurface();
	if( screen == nullptr )
		return;
	const int w = screen->w, h = screen->h;
	std::vector< unsigned char > pixels( static_cast< size_t >( w ) * h * 4 );
	glReadBuffer( GL_BACK );
	glPixelStorei( GL_PACK_ALIGNMENT, 1 );
	glReadPixels( 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() );

	const char* prefix = std::getenv( "VORN_SNAPSHOT_PREFIX" );
	const std::string file = std::string( prefix ? prefix : "snapshot" ) + name + ".rgba";
	FILE* out = std::fopen( file.c_str(), "wb" );
	if( out == nullptr )
		return;
	std::fprintf( out, "%d %d\n", w, h );
	// OpenGL reads from the bottom row up.
	for( int y = h - 1; y >= 0; --y )
		std::fwrite( pixels.data() + static_cast< size_t >( y ) * w * 4, 1, static_cast< size_t >( w ) * 4, out );
	std::fclose( out );
}

void AskToClose()
{
	SDL_SysWMinfo info;
	SDL_VERSION( &info.version );
	if( SDL_GetWMInfo( &info ) <= 0 || info.subsystem != SDL_SYSWM_X11 )
		return;
	Display* display = info.info.x11.display;
	info.info.x11.lock_func();
	XEvent event;
	std::memset( &event, 0, sizeof( event ) );
	event.xclient.type = ClientMessage;
	event.xclient.window = info.info.x11.wmwindow;
	event.xclient.message_type = XInternAtom( display, "WM_PROTOCOLS", False );
	event.xclient.format = 32;
	event.xclient.data.l[ 0 ] = static_cast< long >( XInternAtom( display, "WM_DELETE_WINDOW", False ) );
	event.xclient.data.l[ 1 ] = CurrentTime;
	XSendEvent( display, info.info.x11.wmwindow, False, NoEventMask, &event );
	XFlush( display );
	info.info.x11.unlock_func();
}

// The name a test asked for, letters, digits and '_' only; empty for none.
std::string RequestedName(const char* request)
{
	FILE* in = std::fopen( request, "rb" );
	if( in == nullptr )
		return std::string();
	char text[ 65 ] = {};
	const size_t length = std::fread( text, 1, sizeof( text ) - 1, in );
	std::fclose( in );
	std::remove( request );
	std::string name;
	for( size_t i = 0; i < length; ++i )
		if( std::isalnum( static_cast< unsigned char >( text[ i ] ) ) || text[ i ] == '_' )
			name += text[ i ];
	return name;
}

} // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
	typedef void (*SwapFunction)(void);
	static SwapFunction real = reinterpret_cast< SwapFunction >( dlsym( RTLD_NEXT, "SDL_GL_SwapBuffers" ) );
	static const std::set< int > frames = SnapshotFrames();
	static const char* closeAfter = std::getenv( "VORN_SNAPSHOT_CLOSE_AFTER" );
	static const char* request = std::getenv( "VORN_SNAPSHOT_REQUEST" );
	static int swaps = 0;

	++swaps;
	if( frames.count( swaps ) )
		Snapshot( std::to_string( swaps ) );
	if( request )
	{
		const std::string name = RequestedName( request );
		if( !name.empty() )
			Snapshot( name );
	}
	real();
	if( closeAfter && std::atoi( closeAfter ) == swaps )
		AskToClose();
}
