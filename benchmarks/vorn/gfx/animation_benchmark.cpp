// The per-frame cost of the animation updater on the in-memory back end:
// ticks over many animated sprites of which few are due, and over many
// running fades. Run by hand; never part of the test run.

#include <vector>

#include <benchmark/benchmark.h>

#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/animation.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/framerect.h"
#include "vorn/gfx/animation/spritemaskers.h"

using namespace vorn;

namespace {

class CAnimatedScene
{
public:
	explicit CAnimatedScene(int count)
	{
		Gfx::SetGfxFactory( &myFactory );
		for( int i = 0; i < count; ++i )
		{
			CAnimatedSprite* sprite = new CAnimatedSprite( myFactory.NewBuffer( 128, 32 ) );
			CAnimation* animation = new CAnimation( "run" );
			// Frame lengths from 100 to 1000 ms, so that few sprites are due
			// in any one frame.
			for( int k = 0; k < 4; ++k )
				animation->AddFrame( new CFrameRect( 100 + ( i % 10 ) * 100, CRect< int >( 32 * k, 0, 32, 32 ) ) );
			sprite->AddAnimation( animation );
			sprite->PlayAnimation( "run" );
			mySprites.push_back( sprite );
		}
	}

	~CAnimatedScene()
	{
		for( CSprite* sprite : mySprites )
			delete sprite;
		delete CAnimationUpdator::GetSingleton();
		Gfx::SetGfxFactory( nullptr );
	}

	std::vector< CSprite* > mySprites;

private:
	test::CGfxFactoryMemory myFactory;
};

void BM_UpdaterTickOverAnimatedSprites(benchmark::State& state)
{
	CAnimatedScene scene( static_cast< int >( state.range( 0 ) ) );
	unsigned int now = 1000;
	for( auto _ : state )
	{
		now += 16;
		CAnimationUpdator::GetSingleton()->Update( now );
	}
}
BENCHMARK(BM_UpdaterTickOverAnimatedSprites)->Arg( 100 )->Arg( 1000 );

void BM_UpdaterTickOverFades(benchmark::State& state)
{
	CAnimatedScene scene( 0 );
	std::vector< CSprite* > sprites;
	for( int i = 0; i < state.range( 0 ); ++i )
	{
		CSprite* sprite = new CSprite( Gfx::NewBuffer( 16, 16 ) );
		// A fade that never ends within the run.
		new CExternalAnimator( new CSpriteSetAlphaUpdator( sprite, 0, 1 ), 0xFFFFFFF0u, "t", true );
		sprites.push_back( sprite );
	}
	unsigned int now = 1000;
	for( auto _ : state )
	{
		now += 16;
		CAnimationUpdator::GetSingleton()->Update( now );
	}
	for( CSprite* sprite : sprites )
		delete sprite;
}
BENCHMARK(BM_UpdaterTickOverFades)->Arg( 10 )->Arg( 100 );

} // end of anonymous namespace

BENCHMARK_MAIN();
