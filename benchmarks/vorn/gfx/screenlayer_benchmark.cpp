// The per-frame cost of the scene on the in-memory back end: one frame of the
// immediate-mode screen layer over many sprites, a frame of the
// dirty-rectangle strategy with one moving sprite, taking thousands of
// sprites out of the immediate-mode layer as a level ends, and making and
// freeing pooled sprites as text and particles do. Run by hand; never part of the
// test run.

#include <vector>

#include <benchmark/benchmark.h>

#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/screenlayerdirtyrects.h"
#include "vorn/gfx/screenlayerimmediatemode.h"

using namespace vorn;

namespace {

// A back end, a screen and count sprites in the screen layer.
class CScene
{
public:
	CScene(int count, IScreenLayer* (*makeStrategy)(), bool backgrounds)
	{
		Gfx::SetGfxFactory( &myFactory );
		Gfx::SetScreen( &myScreen );
		Gfx::SetUseBackgroundSurfaces( backgrounds );
		myFactory.AddImage( "sprite.png", 32, 32 );
		CScreenLayer::GetSingleton()->SetStrategy( makeStrategy() );
		for( int i = 0; i < count; ++i )
		{
			CSprite* sprite = new CSprite( Gfx::LoadImage( "sprite.png", Gfx::ColorKey() ) );
			sprite->MoveTo( ( i * 37 ) % 990, ( i * 53 ) % 730 );
			sprite->SetZ( 100 - i % 50 );
			sprite->SetParent( CScreenLayer::GetSingleton() );
			mySprites.push_back( sprite );
		}
	}

	~CScene()
	{
		for( CSprite* sprite : mySprites )
			delete sprite;
		delete CScreenLayer::GetSingleton();
		Gfx::SetScreen( nullptr );
		Gfx::SetGfxFactory( nullptr );
		Gfx::SetUseBackgroundSurfaces( false );
	}

	void Frame()
	{
		myScreen.draws.clear();
		myScreen.myDirtyRects.clear();
		CScreenLayer::GetSingleton()->Update();
	}

	std::vector< CSprite* > mySprites;

private:
	test::CGfxFactoryMemory myFactory;
	test::CPixelMemory myScreen{ 1024, 768, true };
};

IScreenLayer* MakeImmediate() { return new CScreenLayerImmediateMode; }
IScreenLayer* MakeDirtyRects() { return new CScreenLayerDirtyRects; }

void BM_ImmediateModeFrame(benchmark::State& state)
{
	CScene scene( static_cast< int >( state.range( 0 ) ), &MakeImmediate, false );
	for( auto _ : state )
		scene.Frame();
	state.SetItemsProcessed( state.iterations() * state.range( 0 ) );
}
BENCHMARK(BM_ImmediateModeFrame)->Arg(100)->Arg(1000);

void BM_DirtyRectsFrameOneMovingSprite(benchmark::State& state)
{
	CScene scene( static_cast< int >( state.range( 0 ) ), &MakeDirtyRects, true );
	CSprite* front = scene.mySprites.back();
	front->SetZ( 1 );
	int x = 0;
	for( auto _ : state )
	{
		front->MoveTo( ++x % 900, 10 );
		scene.Frame();
	}
}
BENCHMARK(BM_DirtyRectsFrameOneMovingSprite)->Arg(100)->Arg(1000);

// Every sprite taken out of the layer, the newest first (the order of a
// level's teardown), and put back between rounds with the clock stopped.
void BM_ImmediateModeRemoveAll(benchmark::State& state)
{
	const int count = static_cast< int >( state.range( 0 ) );
	CScene scene( count, &MakeImmediate, false );
	for( auto _ : state )
	{
		for( int i = count - 1; i >= 0; --i )
			CScreenLayer::GetSingleton()->RemoveChild( scene.mySprites[ i ] );
		state.PauseTiming();
		for( CSprite* sprite : scene.mySprites )
			CScreenLayer::GetSingleton()->AddChild( sprite );
		state.ResumeTiming();
	}
	state.SetItemsProcessed( state.iterations() * count );
}
BENCHMARK(BM_ImmediateModeRemoveAll)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PooledSpriteNewDelete(benchmark::State& state)
{
	for( auto _ : state )
	{
		CSprite* sprite = new CSprite;
		benchmark::DoNotOptimize( sprite );
		delete sprite;
	}
}
BENCHMARK(BM_PooledSpriteNewDelete);

} // end of anonymous namespace

BENCHMARK_MAIN();
