// One drawn frame of the engine's 200 turning sprites (and 1,000 for scale)
// through the Direct3D back end on its software device, beside the same
// scene through the OpenGL back end on this machine's Mesa, in one program:
// sprite layer, blits, upload pass and the frame shown in the window.
// `d3d_sprites_compare.sh` (target vorn_d3d_sprites_compare) runs it on a
// virtual display and prints the ratio.
//
// Each scene is timed twice: by the main thread's CPU time, and by the whole
// process's, which also counts the threads software OpenGL draws with (the
// software device draws on the main thread alone).
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/d3d/taskgfxd3d.h"
#include "vorn/gfx/d3d/taskwindowd3d.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace {

CConsoleArgs WindowSize()
{
	CConsoleArgs size;
	size.AddNumber( 1024 );
	size.AddNumber( 768 );
	return size;
}

// The scene of the OpenGL sprite benchmark: sprites over one texture shared
// by file name, turning a little every frame.
template < class WindowTask, class GfxTask >
void RunTurningSprites(benchmark::State& state)
{
	const int count = static_cast< int >( state.range( 0 ) );
	test::CFakeTime time( 1000 );
	WindowTask window;
	const CConsoleArgs size = WindowSize();
	window.Init( &size );
	if( !window.HasScreen() )
	{
		state.SkipWithError( "no window" );
		return;
	}
	GfxTask gfx;
	gfx.Init();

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
	gfx.OnKill();
	window.OnKill();
}

void BM_D3DTurningSprites(benchmark::State& state) { RunTurningSprites< CTaskWindowD3D, CTaskGfxD3D >( state ); }
void BM_OpenGLTurningSprites(benchmark::State& state) { RunTurningSprites< CTaskWindowOpenGL, CTaskGfxOpenGL >( state ); }

BENCHMARK(BM_D3DTurningSprites)->Name("BM_D3DTurningSprites/main")->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGLTurningSprites)->Name("BM_OpenGLTurningSprites/main")->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D3DTurningSprites)->Name("BM_D3DTurningSprites/process")->Arg(200)->Arg(1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGLTurningSprites)->Name("BM_OpenGLTurningSprites/process")->Arg(200)->Arg(1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn

BENCHMARK_MAIN();
