// The floor for the level frame of gameplay_frame_benchmark.cpp: the same
// quads drawn with nothing of the engine, only SDL 1.2 and OpenGL. It reads
// the quads the benchmark wrote (QUILLO_FRAME_QUADS: each texture's name and
// size, then per quad its texture, colour and corners with their texture
// coordinates), makes one texture of each size, and per frame clears the
// window, draws the quads in their order with one vertex-array draw per run
// of quads that share texture and colour (the state set once for the whole
// run) and swaps the buffers.
//
// The CPU column is the main thread's CPU time per frame; the counter
// process_ms is the whole process's, the software rasteriser's threads with
// it. level_frame_compare.sh runs it side by side with the benchmark.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/floortexture.h"

namespace {

double ProcessCpuMs()
{
	rusage usage{};
	getrusage( RUSAGE_SELF, &usage );
	return ( static_cast< double >( usage.ru_utime.tv_sec + usage.ru_stime.tv_sec ) * 1000.0 +
			 static_cast< double >( usage.ru_utime.tv_usec + usage.ru_stime.tv_usec ) / 1000.0 );
}

struct SQuad
{
	unsigned int texture;
	float color[ 4 ];
	float vertices[ 16 ];
};

struct SFrame
{
	std::map< unsigned int, std::pair< int, int > > textures;
	std::vector< SQuad > quads;
};

bool ReadFrame(const char* file, SFrame& frame)
{
	if( file == nullptr )
		return false;
	std::ifstream in( file );
	std::string word;
	size_t count = 0;
	if( !( in >> word >> count ) || word != "textures" )
		return false;
	for( size_t i = 0; i < count; ++i )
	{
		unsigned int name = 0;
		int w = 0, h = 0;
		if( !( in >> name >> w >> h ) || w <= 0 || h <= 0 || w > 4096 || h > 4096 )
			return false;
		frame.textures[ name ] = std::make_pair( w, h );
	}
	if( !( in >> word >> count ) || word != "quads" )
		return false;
	frame.quads.resize( count );
	for( SQuad& quad : frame.quads )
	{
		if( !( in >> quad.texture ) )
			return false;
		for( float& c : quad.color )
			in >> c;
		for( float& v : quad.vertices )
			in >> v;
		if( !in || frame.textures.count( quad.texture ) == 0 )
			return false;
	}
	return true;
}

struct CWindow
{
	bool open = false;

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
		glViewport( 0, 0, 1024, 768 );
		glMatrixMode( GL_PROJECTION );
		glLoadIdentity();
		glOrtho( 0, 1024, 768, 0, -1, 1 );
		glMatrixMode( GL_MODELVIEW );
		glLoadIdentity();
		open = true;
	}

	~CWindow() { SDL_Quit(); }
};

void BM_FloorLevelFrame(benchmark::State& state)
{
	SFrame frame;
	if( !ReadFrame( std::getenv( "QUILLO_FRAME_QUADS" ), frame ) )
	{
		state.SkipWithError( "no frame to draw: QUILLO_FRAME_QUADS names no readable file of quads" );
		return;
	}
	CWindow window;
	if( !window.open )
	{
		state.SkipWithError( "no OpenGL window" );
		return;
	}

	// Each texture of its size, half-transparent grey: every quad is
	// blended as the game's are.
	std::map< unsigned int, GLuint > names;
	for( const auto& texture : frame.textures )
	{
		const std::vector< unsigned char > pixels( static_cast< size_t >( texture.second.first ) * texture.second.second * 4, 128 );
		names[ texture.first ] = MakeFloorTexture( GL_LINEAR, GL_RGBA, texture.second.first, texture.second.second, pixels.data() );
	}

	std::vector< float > vertices;
	for( const SQuad& quad : frame.quads )
		vertices.insert( vertices.end(), quad.vertices, quad.vertices + 16 );
	std::vector< GLuint > indices;
	for( GLuint q = 0; q < static_cast< GLuint >( frame.quads.size() ); ++q )
		for( GLuint corner : { 0u, 1u, 2u, 2u, 1u, 3u } )
			indices.push_back( 4 * q + corner );
	// The runs: quads in a row with one texture and one colour.
	std::vector< size_t > runStarts;
	for( size_t q = 0; q < frame.quads.size(); ++q )
		if( q == 0 || frame.quads[ q ].texture != frame.quads[ q - 1 ].texture ||
			std::memcmp( frame.quads[ q ].color, frame.quads[ q - 1 ].color, sizeof( frame.quads[ q ].color ) ) != 0 )
			runStarts.push_back( q );
	runStarts.push_back( frame.quads.size() );

	glEnable( GL_TEXTURE_2D );
	glEnable( GL_BLEND );
	glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
	glClearColor( 0, 0, 0, 1 );
	glEnableClientState( GL_VERTEX_ARRAY );
	glEnableClientState( GL_TEXTURE_COORD_ARRAY );
	glVertexPointer( 2, GL_FLOAT, 4 * sizeof( float ), vertices.data() );
	glTexCoordPointer( 2, GL_FLOAT, 4 * sizeof( float ), vertices.data() + 2 );

	const double processBefore = ProcessCpuMs();
	for( auto _ : state )
	{
		glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
		for( size_t run = 0; run + 1 < runStarts.size(); ++run )
		{
			const SQuad& first = frame.quads[ runStarts[ run ] ];
			glBindTexture( GL_TEXTURE_2D, names[ first.texture ] );
			glColor4f( first.color[ 0 ], first.color[ 1 ], first.color[ 2 ], first.color[ 3 ] );
			glDrawElements( GL_TRIANGLES, static_cast< GLsizei >( ( runStarts[ run + 1 ] - runStarts[ run ] ) * 6 ), GL_UNSIGNED_INT,
							indices.data() + runStarts[ run ] * 6 );
		}
		SDL_GL_SwapBuffers();
	}
	const double frames = state.iterations() > 0 ? static_cast< double >( state.iterations() ) : 1.0;
	state.counters[ "process_ms" ] = ( ProcessCpuMs() - processBefore ) / frames;
	state.counters[ "draw_calls" ] = static_cast< double >( runStarts.size() - 1 );
	state.counters[ "quads" ] = static_cast< double >( frame.quads.size() );
	for( const auto& name : names )
		glDeleteTextures( 1, &name.second );
}

BENCHMARK(BM_FloorLevelFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
