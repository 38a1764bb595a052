// The floor for the OpenGL sprite benchmark: the same picture drawn with
// nothing of the engine, only SDL 1.2, SDL_image and OpenGL. One window of
// 1024 x 768 with the same projection (y down), the same 20 x 100 picture
// uploaded once, the same places and turns; per frame the corners are turned
// on the processor, every quad goes out in one draw with the texture bound
// and the state set once for the whole run, and the buffers are swapped.
//
// Two forms of that one draw: a vertex-array draw (BM_FloorTurningSprites)
// and one immediate-mode batch (BM_FloorTurningSpritesImmediate). The
// comparison takes the faster of the two as the floor; with Mesa's software
// OpenGL it is the vertex-array draw (the immediate batch costs 1.1x to 1.4x
// as much on the main thread). Other vertex-array forms (ranged draws, 16-bit
// indices, indices or vertices in buffer objects) measured the same as this
// one within the noise.
//
// Run it from the repository's root (it reads data/dev/rotation_tester.png)
// on a display, side by side with the benchmark: opengl_sprites_compare.sh.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <vector>

#include "benchmarks/floortexture.h"

namespace {

struct CWindow
{
	bool open = false;
	GLuint texture = 0;
	int width = 0;
	int height = 0;

	CWindow()
	{
		if( SDL_Init( SDL_INIT_VIDEO ) < 0 )
			return;
		// The framebuffer the game's window asks for.
		SDL_GL_SetAttribute( SDL_GL_RED_SIZE, 5 );
		SDL_GL_SetAttribute( SDL_GL_GREEN_SIZE, 5 );
		SDL_GL_SetAttribute( SDL_GL_BLUE_SIZE, 5 );
		SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, 16 );
		SDL_GL_SetAttribute( SDL_GL_DOUBLEBUFFER, 1 );
		if( SDL_SetVideoMode( 1024, 768, 32, SDL_OPENGL ) == nullptr )
			return;
		SDL_Surface* image = IMG_Load( "data/dev/rotation_tester.png" );
		if( image == nullptr )
			return;
		SDL_Surface* rgba = SDL_CreateRGBSurface( SDL_SWSURFACE, image->w, image->h, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000 );
		SDL_SetAlpha( image, 0, 0 );
		SDL_BlitSurface( image, nullptr, rgba, nullptr );
		width = image->w;
		height = image->h;
		texture = MakeFloorTexture( GL_LINEAR, GL_RGBA, width, height, rgba->pixels );
		SDL_FreeSurface( rgba );
		SDL_FreeSurface( image );

		glViewport( 0, 0, 1024, 768 );
		glMatrixMode( GL_PROJECTION );
		glLoadIdentity();
		glOrtho( 0, 1024, 768, 0, -1, 1 );
		glMatrixMode( GL_MODELVIEW );
		glLoadIdentity();
		open = true;
	}

	~CWindow()
	{
		if( texture )
			glDeleteTextures( 1, &texture );
		SDL_Quit();
	}
};

// The quads as two triangles each, split as a triangle strip of their
// corners is (top left, bottom left, top right, bottom right).
const int triangleCorners[ 6 ] = { 0, 1, 2, 2, 1, 3 };

void RunFloor(benchmark::State& state, bool immediate)
{
	const int count = static_cast< int >( state.range( 0 ) );
	CWindow window;
	if( !window.open )
	{
		state.SkipWithError( "no OpenGL window or no picture" );
		return;
	}

	std::vector< float > places;
	for( int i = 0; i < count; ++i )
		places.insert( places.end(), { static_cast< float >( ( i * 53 ) % 960 ), static_cast< float >( ( i * 37 ) % 700 ) } );
	std::vector< float > vertices( static_cast< size_t >( count ) * 16 );
	std::vector< GLuint > indices;
	for( GLuint q = 0; q < static_cast< GLuint >( count ); ++q )
		for( int corner : triangleCorners )
			indices.push_back( 4 * q + static_cast< GLuint >( corner ) );
	const float w = static_cast< float >( window.width ), h = static_cast< float >( window.height );
	const float texCoords[ 4 ][ 2 ] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };

	glBindTexture( GL_TEXTURE_2D, window.texture );
	glEnable( GL_TEXTURE_2D );
	glEnable( GL_BLEND );
	glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
	glColor4f( 1, 1, 1, 1 );
	glClearColor( 0, 0, 0, 1 );
	if( !immediate )
	{
		glEnableClientState( GL_VERTEX_ARRAY );
		glEnableClientState( GL_TEXTURE_COORD_ARRAY );
		glVertexPointer( 2, GL_FLOAT, 4 * sizeof( float ), vertices.data() );
		glTexCoordPointer( 2, GL_FLOAT, 4 * sizeof( float ), vertices.data() + 2 );
	}

	const auto drawFrame = [ & ]( float angle )
	{
		const float cosine = std::cos( angle ), sine = std::sin( angle );
		float* out = vertices.data();
		for( int i = 0; i < count; ++i )
		{
			const float x = places[ 2 * i ], y = places[ 2 * i + 1 ];
			const float cx = x + w * 0.5f, cy = y + h * 0.5f;
			const float corners[ 4 ][ 2 ] = { { x, y }, { x, y + h }, { x + w, y }, { x + w, y + h } };
			for( int c = 0; c < 4; ++c )
			{
				const float dx = corners[ c ][ 0 ] - cx, dy = corners[ c ][ 1 ] - cy;
				*out++ = cx + dx * cosine - dy * sine;
				*out++ = cy + dx * sine + dy * cosine;
				*out++ = texCoords[ c ][ 0 ];
				*out++ = texCoords[ c ][ 1 ];
			}
		}
		glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
		if( immediate )
		{
			glBegin( GL_TRIANGLES );
			for( int i = 0; i < count; ++i )
			{
				for( int corner : triangleCorners )
				{
					const float* vertex = vertices.data() + 16 * i + 4 * corner;
					glTexCoord2f( vertex[ 2 ], vertex[ 3 ] );
					glVertex2f( vertex[ 0 ], vertex[ 1 ] );
				}
			}
			glEnd();
		}
		else
			glDrawElements( GL_TRIANGLES, static_cast< GLsizei >( indices.size() ), GL_UNSIGNED_INT, indices.data() );
		SDL_GL_SwapBuffers();
	};

	// The first frame, before the timing, compiles the driver's shaders;
	// the benchmark draws one too.
	float angle = 0.0f;
	drawFrame( angle );
	for( auto _ : state )
	{
		angle += 0.05f;
		drawFrame( angle );
	}
}

void BM_FloorTurningSprites(benchmark::State& state) { RunFloor( state, false ); }
void BM_FloorTurningSpritesImmediate(benchmark::State& state) { RunFloor( state, true ); }

BENCHMARK(BM_FloorTurningSprites)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorTurningSpritesImmediate)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
