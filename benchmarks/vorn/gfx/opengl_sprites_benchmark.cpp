// One drawn frame of 200 textured, turning sprites through the OpenGL back
// end: sprite layer, blits, upload pass and buffer swap. Needs a display; run
// it on a virtual one with software OpenGL:
//
//   bash tests/e2e/with_display.sh <build>/vorn/vorn_display_probe
//     <build>/vorn/vorn_opengl_benchmark   (one line)
//
// The CPU column is the CPU time per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace {

void BM_FrameOf200TurningSprites(benchmark::State& state)
{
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

	// 200 sprites over one texture shared by file name, as a level's pieces
	// share their images.
	std::vector< CSprite* > sprites;
	for( int i = 0; i < 200; ++i )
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
	gfx.OnKill();
	window.OnKill();
}
BENCHMARK(BM_FrameOf200TurningSprites)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn

BENCHMARK_MAIN();
