// Stroke stamping with each shipped brush: one long stroke across a
// 1024 x 768 canvas on the in-memory back end, stamped through the pixel
// words as the OpenGL back end does. Reports stamps per second
// (items_per_second). Run by hand; never part of the test run.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/vorn/gfx/font/testpng.h"
#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/gfx/brush/pixelbufferbrushblitter.h"
#include "vorn/gfx/sprite.h"

using namespace vorn;

namespace {

// Counts the stamps on their way to the shared stamper.
class CCountingBlitter : public CPixelBufferBrushBlitter
{
public:
	void Blit(IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position,
			  const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit) override
	{
		++stamps;
		CPixelBufferBrushBlitter::Blit( surface, buffer, position, color, mixer, alphaLimit );
	}

	long long stamps = 0;
};

CCountingBlitter ourBlitter;

class CCanvasSurface : public test::CPixelMemory
{
public:
	CCanvasSurface(int w, int h, test::CGfxFactoryMemory* factory) : CPixelMemory( w, h, false, factory ) {}
	IBrushBlittingInterface* GetBrushBlittingInterface() override { return &ourBlitter; }
};

// Loads the shipped pictures from the source tree.
class CPictureFactory : public test::CGfxFactoryMemory
{
public:
	IPixel* NewBuffer(int w, int h) override { return new CCanvasSurface( w, h, this ); }

	IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey) override
	{
		int w = 0;
		int h = 0;
		std::vector< CColor< unsigned char > > pixels;
		if( !test::ReadTestPng( std::string( VORN_SOURCE_DIR ) + "/" + file, w, h, pixels ) )
			return CPixelNull::GetSingleton();
		test::CPixelMemory* surface = new test::CPixelMemory( w, h, false, this );
		CImageBuffer* words = surface->GetPixelBuffer( true );
		for( std::size_t i = 0; i < pixels.size(); ++i )
			words->pixels[ i ] = pixels[ i ].Get32();
		return surface;
	}
};

void StrokeWithBrush(benchmark::State& state, const std::string& file)
{
	CPictureFactory factory;
	Gfx::SetGfxFactory( &factory );
	CBrush* brush = NewBrushFromFile( std::string( VORN_SOURCE_DIR ) + "/" + file );
	brush->SetColor( CColor< unsigned char >( 40, 40, 90, 255 ) );
	CSprite* canvas = new CSprite( Gfx::NewBuffer( 1024, 768 ) );

	// A zigzag across the canvas, drawn segment by segment as the mouse
	// path is.
	std::vector< math::CVector2< int > > path;
	for( int i = 0; i <= 40; ++i )
		path.push_back( math::CVector2< int >( 20 + i * 24, i % 2 ? 100 : 660 ) );

	ourBlitter.stamps = 0;
	for( auto _ : state )
	{
		for( std::size_t i = 1; i < path.size(); ++i )
			BrushDrawLine( path[ i - 1 ], path[ i ], brush, canvas );
	}
	state.SetItemsProcessed( ourBlitter.stamps );
	state.counters[ "stamps_per_stroke" ] = static_cast< double >( ourBlitter.stamps ) / static_cast< double >( state.iterations() );

	delete canvas;
	delete brush;
	Gfx::SetGfxFactory( nullptr );
}

} // end of anonymous namespace

BENCHMARK_CAPTURE(StrokeWithBrush, quillo, std::string( "data/gfx/quillo_brush.xml" ))->Unit( benchmark::kMillisecond );
BENCHMARK_CAPTURE(StrokeWithBrush, eraser, std::string( "data/gfx/eraser_brush.xml" ))->Unit( benchmark::kMillisecond );
BENCHMARK_CAPTURE(StrokeWithBrush, dashed, std::string( "data/gfx/dashed_brush.xml" ))->Unit( benchmark::kMillisecond );
BENCHMARK_CAPTURE(StrokeWithBrush, dashed_double, std::string( "data/gfx/dashed_double_brush.xml" ))->Unit( benchmark::kMillisecond );

BENCHMARK_MAIN();
