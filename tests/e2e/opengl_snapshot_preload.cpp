// Preloaded into quillo by the end-to-end tests of both graphics back ends.
// It wraps the ways a frame reaches the window: SDL's buffer swap and the
// copy of a part of the back buffer (glXCopySubBufferMESA, which the OpenGL
// back end fetches through glXGetProcAddress and uses where only the parts
// of a frame that changed go to the window; the back buffer then holds the
// whole frame), and SDL_Flip (the Direct3D back end's software device shows
// its frames on the plain SDL window with it): before
// the swaps listed in VORN_SNAPSHOT_FRAMES (e.g. "20,35,50") it reads the
// finished frame into <VORN_SNAPSHOT_PREFIX><swap>.rgba ("width height\n",
// then RGBA rows from the top), and after the swap named by
// VORN_SNAPSHOT_CLOSE_AFTER it asks the window manager's way to close the
// window, as a person clicking the close button does. A test that cannot
// know the swap in advance names a snapshot in the file VORN_SNAPSHOT_REQUEST
// (written whole, then moved there): before the next swap the frame goes to
// <VORN_SNAPSHOT_PREFIX><name>.rgba and the request file is removed. A
// count after the name and a blank ("fade 300") asks for a series: each of
// the next frames, up to that many, as <name>_0001.rgba on, at half the
// width and height (each second pixel of each second row, to spare the
// disk), until the count is reached or the next request comes ("fade 0"
// only ends it).
#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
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

// A snapshot, and how much smaller than the frame it is written: 1 whole,
// 2 at half the width and height.
struct CShot
{
	std::string name;
	int step;
};

void WriteSnapshot(const CShot& shot, int w, int h, const std::vector< unsigned char >& pixels, bool bottomUp)
{
	const char* prefix = std::getenv( "VORN_SNAPSHOT_PREFIX" );
	const std::string file = std::string( prefix ? prefix : "snapshot" ) + shot.name + ".rgba";
	FILE* out = std::fopen( file.c_str(), "wb" );
	if( out == nullptr )
		return;
	const int step = shot.step;
	std::fprintf( out, "%d %d\n", w / step, h / step );
	std::vector< unsigned char > row( static_cast< size_t >( w / step ) * 4 );
	for( int i = 0; i < h / step; ++i )
	{
		const int y = bottomUp ? h - 1 - i * step : i * step;
		const unsigned char* from = pixels.data() + static_cast< size_t >( y ) * w * 4;
		for( int x = 0; x < w / step; ++x )
			std::memcpy( &row[ static_cast< size_t >( x ) * 4 ], from + static_cast< size_t >( x ) * step * 4, 4 );
		std::fwrite( row.data(), 1, row.size(), out );
	}
	std::fclose( out );
}

void SnapshotOpenGL(const CShot& shot)
{
	const SDL_Surface* screen = SDL_GetVideoSurface();
	if( screen == nullptr )
		return;
	const int w = screen->w, h = screen->h;
	std::vector< unsigned char > pixels( static_cast< size_t >( w ) * h * 4 );
	glReadBuffer( GL_BACK );
	glPixelStorei( GL_PACK_ALIGNMENT, 1 );
	glReadPixels( 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() );
	// OpenGL reads from the bottom row up.
	WriteSnapshot( shot, w, h, pixels, true );
}

// The window surface's pixels, in whatever format SDL gave it.
void SnapshotSurface(SDL_Surface* screen, const CShot& shot)
{
	if( screen == nullptr || screen->format == nullptr )
		return;
	const int w = screen->w, h = screen->h;
	std::vector< unsigned char > pixels( static_cast< size_t >( w ) * h * 4 );
	if( SDL_MUSTLOCK( screen ) )
		SDL_LockSurface( screen );
	const int bytes = screen->format->BytesPerPixel;
	for( int y = 0; y < h; ++y )
	{
		const Uint8* row = static_cast< const Uint8* >( screen->pixels ) + static_cast< size_t >( y ) * screen->pitch;
		for( int x = 0; x < w; ++x )
		{
			Uint32 value = 0;
			std::memcpy( &value, row + static_cast< size_t >( x ) * bytes, static_cast< size_t >( bytes ) );
			unsigned char* out = pixels.data() + ( static_cast< size_t >( y ) * w + x ) * 4;
			SDL_GetRGB( value, screen->format, &out[ 0 ], &out[ 1 ], &out[ 2 ] );
			out[ 3 ] = 255;
		}
	}
	if( SDL_MUSTLOCK( screen ) )
		SDL_UnlockSurface( screen );
	WriteSnapshot( shot, w, h, pixels, false );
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
// count is the number after it, -1 when there is none.
std::string RequestedName(const char* request, int& count)
{
	count = -1;
	FILE* in = std::fopen( request, "rb" );
	if( in == nullptr )
		return std::string();
	char text[ 65 ] = {};
	const size_t length = std::fread( text, 1, sizeof( text ) - 1, in );
	std::fclose( in );
	std::remove( request );
	std::string name;
	size_t i = 0;
	for( ; i < length && text[ i ] != ' '; ++i )
		if( std::isalnum( static_cast< unsigned char >( text[ i ] ) ) || text[ i ] == '_' )
			name += text[ i ];
	if( i < length )
		count = std::max( 0, std::min( std::atoi( text + i + 1 ), 9999 ) );
	return name;
}

// The number of the frame about to be shown, counted over both wrappers.
int NextFrame()
{
	static int swaps = 0;
	return ++swaps;
}

// Takes the snapshots due before the frame is shown: by its number, by the
// name a test asked for, and the next of a series.
template < class Take >
void BeforeFrame(int frame, Take take)
{
	static const std::set< int > frames = SnapshotFrames();
	static const char* request = std::getenv( "VORN_SNAPSHOT_REQUEST" );
	static std::string series;
	static int seriesLeft = 0;
	static int seriesTaken = 0;
	if( frames.count( frame ) )
		take( CShot{ std::to_string( frame ), 1 } );
	if( request )
	{
		int count = -1;
		const std::string name = RequestedName( request, count );
		// Any request ends a series under way.
		if( !name.empty() )
		{
			if( count < 0 )
				take( CShot{ name, 1 } );
			series = name;
			seriesLeft = std::max( count, 0 );
			seriesTaken = 0;
		}
	}
	if( seriesLeft > 0 )
	{
		char number[ 16 ];
		std::snprintf( number, sizeof( number ), "_%04d", ++seriesTaken );
		take( CShot{ series + number, 2 } );
		--seriesLeft;
	}
}

void AfterFrame(int frame)
{
	static const char* closeAfter = std::getenv( "VORN_SNAPSHOT_CLOSE_AFTER" );
	if( closeAfter && std::atoi( closeAfter ) == frame )
		AskToClose();
}

} // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
	typedef void (*SwapFunction)(void);
	static SwapFunction real = reinterpret_cast< SwapFunction >( dlsym( RTLD_NEXT, "SDL_GL_SwapBuffers" ) );
	const int frame = NextFrame();
	BeforeFrame( frame, [](const CShot& shot) { SnapshotOpenGL( shot ); } );
	real();
	AfterFrame( frame );
}

namespace {

typedef void (*CopySubBufferFunction)(Display*, GLXDrawable, int, int, int, int);
CopySubBufferFunction realCopySubBuffer = nullptr;

void WrappedCopySubBuffer(Display* display, GLXDrawable drawable, int x, int y, int width, int height)
{
	const int frame = NextFrame();
	BeforeFrame( frame, [](const CShot& shot) { SnapshotOpenGL( shot ); } );
	realCopySubBuffer( display, drawable, x, y, width, height );
	AfterFrame( frame );
}

typedef void (*ProcAddress)();
typedef ProcAddress (*GetProcAddressFunction)(const GLubyte*);

ProcAddress Wrapped(const GLubyte* name, ProcAddress real)
{
	if( real != nullptr && std::strcmp( reinterpret_cast< const char* >( name ), "glXCopySubBufferMESA" ) == 0 )
	{
		realCopySubBuffer = reinterpret_cast< CopySubBufferFunction >( real );
		return reinterpret_cast< ProcAddress >( &WrappedCopySubBuffer );
	}
	return real;
}

} // namespace

extern "C" ProcAddress glXGetProcAddressARB(const GLubyte* name)
{
	static GetProcAddressFunction real = reinterpret_cast< GetProcAddressFunction >( dlsym( RTLD_NEXT, "glXGetProcAddressARB" ) );
	return Wrapped( name, real ? real( name ) : nullptr );
}

extern "C" ProcAddress glXGetProcAddress(const GLubyte* name)
{
	static GetProcAddressFunction real = reinterpret_cast< GetProcAddressFunction >( dlsym( RTLD_NEXT, "glXGetProcAddress" ) );
	return Wrapped( name, real ? real( name ) : nullptr );
}

extern "C" int SDL_Flip(SDL_Surface* screen)
{
	typedef int (*FlipFunction)(SDL_Surface*);
	static FlipFunction real = reinterpret_cast< FlipFunction >( dlsym( RTLD_NEXT, "SDL_Flip" ) );
	const int frame = NextFrame();
	BeforeFrame( frame, [screen](const CShot& shot) { SnapshotSurface( screen, shot ); } );
	const int result = real( screen );
	AfterFrame( frame );
	return result;
}
