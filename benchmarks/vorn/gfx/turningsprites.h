// The scene of the sprite benchmarks of both back ends: the window at
// 1024 x 768, then `count` sprites over one texture shared by file name (as
// a level's pieces share their images; the floor program puts its quads at
// the same places), turning a little every 16 ms frame, after one frame
// drawn before the timing. setUp runs once the graphics task is up, tearDown
// before it goes.
#ifndef BENCHMARKS_VORN_GFX_TURNINGSPRITES_H
#define BENCHMARKS_VORN_GFX_TURNINGSPRITES_H

#include <benchmark/benchmark.h>

#include <vector>

#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/sprite.h"

namespace vorn {

template < class WindowTask, class GfxTask, class SetUp, class TearDown >
void RunTurningSprites(benchmark::State& state, const char* noWindow, SetUp setUp, TearDown tearDown)
{
	const int count = static_cast< int >( state.range( 0 ) );
	test::CFakeTime time( 1000 );
	WindowTask window;
	CConsoleArgs size;
	size.AddNumber( 1024 );
	size.AddNumber( 768 );
	window.Init( &size );
	if( !window.HasScreen() )
	{
		state.SkipWithError( noWindow );
		return;
	}
	GfxTask gfx;
	gfx.Init();
	setUp();

	std::vector< CSprite* > sprites;
	for( int i = 0; i < count; ++i )
	{
		CSprite* sprite = new CSprite( Gfx::LoadImage( "data/dev/rotation_tester.png", Gfx::ColorKey() ) );
		sprite->MoveTo( ( i * 53 ) % 960, ( i * 37 ) % 700 );
		sprite->SetParent( CScreenLayer::GetSingleton() );
		sprites.push_back( sprite );
	}

	// One frame before the timing, as the floor draws one: the driver
	// compiles its shaders and the batch grows its buffers there.
	time.Advance( 16 );
	gfx.Update();
	const int framesBefore = gfx.GetFramesDrawn();

	float angle = 0.0f;
	for( auto _ : state )
	{
		angle += 0.05f;
		for( CSprite* sprite : sprites )
			sprite->SetRotation( angle );
		time.Advance( 16 );
		gfx.Update();
	}
	state.counters[ "frames" ] = gfx.GetFramesDrawn() - framesBefore;

	for( CSprite* sprite : sprites )
		delete sprite;
	tearDown();
	gfx.OnKill();
	window.OnKill();
}

} // end of namespace vorn

#endif
