// Preloaded into the game by the benchmarks that read how many frames it
// shows: every frame that goes to the window (SDL's buffer swap, the copy
// of a part of the back buffer through glXCopySubBufferMESA, which the
// OpenGL back end fetches through glXGetProcAddress, and SDL_Flip of the
// Direct3D back end's software device) adds one to a 64-bit count kept in
// the file named by VORN_FRAME_COUNT_FILE, mapped into memory, so that a
// script reads it at any time (od -An -t u8) without the game writing a file
// per frame. Without the variable nothing is counted.
#include <GL/glx.h>
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic< std::uint64_t >* Counter()
{
	static std::atomic< std::uint64_t >* counter = []() -> std::atomic< std::uint64_t >* {
		const char* file = std::getenv( "VORN_FRAME_COUNT_FILE" );
		if( file == nullptr )
			return nullptr;
		const int fd = open( file, O_RDWR | O_CREAT, 0644 );
		if( fd < 0 )
			return nullptr;
		void* memory = nullptr;
		if( ftruncate( fd, sizeof( std::uint64_t ) ) == 0 )
			memory = mmap( nullptr, sizeof( std::uint64_t ), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0 );
		close( fd );
		return memory == MAP_FAILED || memory == nullptr ? nullptr : new( memory ) std::atomic< std::uint64_t >( 0 );
	}();
	return counter;
}

void CountFrame()
{
	if( std::atomic< std::uint64_t >* counter = Counter() )
		counter->fetch_add( 1, std::memory_order_relaxed );
}

typedef void (*CopySubBufferFunction)(Display*, GLXDrawable, int, int, int, int);
CopySubBufferFunction realCopySubBuffer = nullptr;

void CountedCopySubBuffer(Display* display, GLXDrawable drawable, int x, int y, int width, int height)
{
	realCopySubBuffer( display, drawable, x, y, width, height );
	CountFrame();
}

typedef void (*ProcAddress)();
typedef ProcAddress (*GetProcAddressFunction)(const GLubyte*);

ProcAddress Counted(const GLubyte* name, ProcAddress real)
{
	if( real != nullptr && std::strcmp( reinterpret_cast< const char* >( name ), "glXCopySubBufferMESA" ) == 0 )
	{
		realCopySubBuffer = reinterpret_cast< CopySubBufferFunction >( real );
		return reinterpret_cast< ProcAddress >( &CountedCopySubBuffer );
	}
	return real;
}

} // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
	typedef void (*SwapFunction)(void);
	static SwapFunction real = reinterpret_cast< SwapFunction >( dlsym( RTLD_NEXT, "SDL_GL_SwapBuffers" ) );
	real();
	CountFrame();
}

extern "C" ProcAddress glXGetProcAddressARB(const GLubyte* name)
{
	static GetProcAddressFunction real = reinterpret_cast< GetProcAddressFunction >( dlsym( RTLD_NEXT, "glXGetProcAddressARB" ) );
	return Counted( name, real ? real( name ) : nullptr );
}

extern "C" ProcAddress glXGetProcAddress(const GLubyte* name)
{
	static GetProcAddressFunction real = reinterpret_cast< GetProcAddressFunction >( dlsym( RTLD_NEXT, "glXGetProcAddress" ) );
	return Counted( name, real ? real( name ) : nullptr );
}

extern "C" int SDL_Flip(SDL_Surface* screen)
{
	typedef int (*FlipFunction)(SDL_Surface*);
	static FlipFunction real = reinterpret_cast< FlipFunction >( dlsym( RTLD_NEXT, "SDL_Flip" ) );
	const int result = real( screen );
	CountFrame();
	return result;
}
