// The floor for the game's start-up memory: a program of bare SDL 1.2 and
// OpenGL that opens the window the game opens (1024 x 768, the framebuffer
// the game asks for), then clears it and swaps the buffers about 60 times a
// second until it is ended (SIGTERM or SIGINT) or, with a number of seconds
// as its argument, until they have passed. It prints "ready" once its first
// frame is on the screen. startup_memory_compare.sh reads its peak resident
// memory beside the game's.
#include <GL/gl.h>
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t ended = 0;

void End(int) { ended = 1; }

} // namespace

int main(int argc, char** argv)
{
	const long seconds = argc > 1 ? std::strtol( argv[ 1 ], nullptr, 10 ) : 0;
	std::signal( SIGTERM, End );
	std::signal( SIGINT, End );
	if( SDL_Init( SDL_INIT_TIMER | SDL_INIT_VIDEO ) < 0 )
	{
		std::fprintf( stderr, "SDL_Init failed: %s\n", SDL_GetError() );
		return 1;
	}
	SDL_GL_SetAttribute( SDL_GL_RED_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_GREEN_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_BLUE_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, 16 );
	SDL_GL_SetAttribute( SDL_GL_DOUBLEBUFFER, 1 );
	if( SDL_SetVideoMode( 1024, 768, 32, SDL_OPENGL | SDL_RESIZABLE ) == nullptr )
	{
		std::fprintf( stderr, "SDL_SetVideoMode failed: %s\n", SDL_GetError() );
		SDL_Quit();
		return 1;
	}
	glViewport( 0, 0, 1024, 768 );
	glClearColor( 1.0f, 1.0f, 1.0f, 1.0f );
	const Uint32 start = SDL_GetTicks();
	bool first = true;
	while( ended == 0 && ( seconds <= 0 || SDL_GetTicks() - start < static_cast< Uint32 >( seconds ) * 1000u ) )
	{
		SDL_Event event;
		while( SDL_PollEvent( &event ) )
		{
			if( event.type == SDL_QUIT )
				ended = 1;
		}
		glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
		SDL_GL_SwapBuffers();
		if( first )
		{
			std::printf( "ready\n" );
			std::fflush( stdout );
			first = false;
		}
		SDL_Delay( 16 );
	}
	SDL_Quit();
	return 0;
}
