// One drawn frame of 200, 1,000 and 5,000 textured, turning sprites through
// the OpenGL back end: sprite layer, blits, upload pass and buffer swap. The
// floor to hold it against is opengl_sprites_floor.cpp (the same picture
// with bare SDL and OpenGL); `opengl_sprites_compare.sh` runs both on one
// virtual display with software OpenGL, as does the target
// vorn_opengl_sprites_compare.
//
// The CPU column is the main thread's CPU time per frame (the software
// rasteriser's own threads are not in it). The OneByOne rows draw every quad
// with a call of its own, the way the back end did before it batched them.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace {

void RunTurningSprites(benchmark::State& state, bool batched)
{
	const int count = static_cast< int >( state.range( 0 ) );
	test::CFakeTime time( 1000 );
	CTaskWindowOpenGL window;
	CConsoleArgs size;
	size.AddNumber( 1024 );
	size.AddNumber( 768 );
	window.Init( &size );
	if( !window.HasScreen() )
	{
		state.SkipWithError( "no OpenGL window" );
		return;
	}
	CTaskGfxOpenGL gfx;
	gfx.Init();
	GetQuadBatch().SetEnabled( batched );

	// Sprites over one texture shared by file name, as a level's pieces
	// share their images; the floor program puts its quads at the same
	// places.
	std::vector< CSprite* > sprites;
	for( int i = 0; i < count; ++i )
	{
		CSprite* sprite = new CSprite( Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() ) );
		sprite->MoveTo( ( i * 53 ) % 960, ( i * 37 ) % 700 );
		sprite->SetParent( CScreenLayer::GetSingleton() );
		sprites.push_back( sprite );
	}

	float angle = 0.0f;
	for( auto _ : state )
	{
		angle += 0.05f;
		for( CSprite* sprite : sprites )
			sprite->SetRotation( angle );
		time.Advance( 16 );
		gfx.Update();
	}
	state.counters[ "frames" ] = gfx.GetFramesDrawn();

	for( CSprite* sprite : sprites )
		delete sprite;
	GetQuadBatch().SetEnabled( true );
	gfx.OnKill();
	window.OnKill();
}

void BM_TurningSprites(benchmark::State& state) { RunTurningSprites( state, true ); }
void BM_TurningSpritesOneByOne(benchmark::State& state) { RunTurningSprites( state, false ); }

BENCHMARK(BM_TurningSprites)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurningSpritesOneByOne)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn

BENCHMARK_MAIN();
