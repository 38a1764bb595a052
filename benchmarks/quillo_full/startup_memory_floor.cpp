// The floor for the game's start-up memory: a program of bare SDL 1.2 and
// OpenGL that opens the window the game opens (1024 x 768, the framebuffer
// the game asks for) and draws its frames with the OpenGL features the
// game's frames use, about 60 a second, until it is ended (SIGTERM or
// SIGINT) or, with a number of seconds as its argument, until they have
// passed. It prints "ready" once its first frame is on the screen.
// startup_memory_compare.sh reads its peak resident memory beside the
// game's.
//
// The software rasterizer compiles code for each way of drawing on first
// use, and that compiler's code and data count in a program's memory: a
// floor that only cleared the window would leave that cost to the game
// alone. So a frame here is what a frame of the game's is made of, each
// once and small: the window cleared; alpha-blended quads of a texture
// tinted by a colour, from vertex and texture-coordinate arrays through
// indexed triangles; the window's picture copied into a texture; that copy
// drawn unblended and untinted; a box cleared through the scissor. The
// textures are tiny (the game's pictures are its own cost), and nothing
// more is kept than those.
#include <GL/gl.h>
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "benchmarks/floortexture.h"

namespace {

volatile std::sig_atomic_t ended = 0;

void End(int) { ended = 1; }

const int textureSide = 64;

GLuint MakeTexture(GLint filter, const unsigned char* pixels)
{
	return MakeFloorTexture( filter, GL_RGBA8, textureSide, textureSide, pixels );
}

void DrawFrame(GLuint picture, GLuint copy)
{
	glClearColor( 1.0f, 1.0f, 1.0f, 1.0f );
	glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );

	// Two quads as corners and texture coordinates, interleaved.
	static const GLfloat vertices[] = {
		100.0f, 100.0f, 0.0f, 0.0f, 100.0f, 164.0f, 0.0f, 1.0f, 164.0f, 100.0f, 1.0f, 0.0f, 164.0f, 164.0f, 1.0f, 1.0f,
		132.0f, 132.0f, 0.0f, 0.0f, 132.0f, 196.0f, 0.0f, 1.0f, 196.0f, 132.0f, 1.0f, 0.0f, 196.0f, 196.0f, 1.0f, 1.0f,
	};
	static const GLuint indices[] = { 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7 };
	glEnable( GL_TEXTURE_2D );
	glEnable( GL_BLEND );
	glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
	glEnableClientState( GL_VERTEX_ARRAY );
	glEnableClientState( GL_TEXTURE_COORD_ARRAY );
	glVertexPointer( 2, GL_FLOAT, 4 * sizeof( GLfloat ), vertices );
	glTexCoordPointer( 2, GL_FLOAT, 4 * sizeof( GLfloat ), vertices + 2 );
	glBindTexture( GL_TEXTURE_2D, picture );
	glColor4f( 1.0f, 0.8f, 0.6f, 0.75f );
	glDrawRangeElements( GL_TRIANGLES, 0, 7, 12, GL_UNSIGNED_INT, indices );
	glDisableClientState( GL_TEXTURE_COORD_ARRAY );
	glDisableClientState( GL_VERTEX_ARRAY );
	glDisable( GL_BLEND );

	glBindTexture( GL_TEXTURE_2D, copy );
	glCopyTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, 100, 600, textureSide, textureSide );
	glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE );
	glBegin( GL_TRIANGLE_STRIP );
	glTexCoord2f( 0.0f, 1.0f );
	glVertex2f( 300.0f, 100.0f );
	glTexCoord2f( 0.0f, 0.0f );
	glVertex2f( 300.0f, 164.0f );
	glTexCoord2f( 1.0f, 1.0f );
	glVertex2f( 364.0f, 100.0f );
	glTexCoord2f( 1.0f, 0.0f );
	glVertex2f( 364.0f, 164.0f );
	glEnd();
	glTexEnvi( GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE );
	glDisable( GL_TEXTURE_2D );

	glEnable( GL_SCISSOR_TEST );
	glScissor( 400, 400, 64, 64 );
	glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
	glClear( GL_COLOR_BUFFER_BIT );
	glDisable( GL_SCISSOR_TEST );
}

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
	glShadeModel( GL_SMOOTH );
	glViewport( 0, 0, 1024, 768 );
	glMatrixMode( GL_PROJECTION );
	glLoadIdentity();
	glOrtho( 0, 1024, 768, 0, -1, 1 );
	glMatrixMode( GL_MODELVIEW );
	glLoadIdentity();
	// A soft disc with an edge fading out, tinted when drawn.
	static unsigned char pixels[ textureSide * textureSide * 4 ];
	for( int y = 0; y < textureSide; ++y )
	{
		for( int x = 0; x < textureSide; ++x )
		{
			const int dx = x - textureSide / 2, dy = y - textureSide / 2;
			const int inside = textureSide * textureSide / 4 - ( dx * dx + dy * dy );
			unsigned char* p = pixels + ( y * textureSide + x ) * 4;
			p[ 0 ] = static_cast< unsigned char >( x * 4 );
			p[ 1 ] = static_cast< unsigned char >( y * 4 );
			p[ 2 ] = 200;
			p[ 3 ] = static_cast< unsigned char >( inside <= 0 ? 0 : ( inside > 255 ? 255 : inside ) );
		}
	}
	const GLuint picture = MakeTexture( GL_LINEAR, pixels );
	const GLuint copy = MakeTexture( GL_NEAREST, nullptr );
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
		DrawFrame( picture, copy );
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
