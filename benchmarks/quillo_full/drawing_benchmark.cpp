// Rasterising drawings through the OpenGL back end with the shipped hand-drawn
// brush: a whole level's drawings, and the live ink of a 500-point stroke.
// Needs a display; run it on a virtual one with software OpenGL:
//
//   bash tests/e2e/with_display.sh <build>/vorn/vorn_display_probe
//     <build>/quillo_full/quillo_drawing_benchmark   (one line)
//
// from the source folder (the brush files are read from data/). A level's
// drawings are made up here, as a busy level has them: 45 drawn bodies
// (boxes, ramps, wheels and long lines, 20 to 60 points each) and a
// background picture of 12 long strokes, about 2400 points and 16000 pixels
// of ink in all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/strokedrawer.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texture.h"

namespace quillo {
namespace {

using vorn::CSmartPtr;
using vorn::CSprite;

// A small fixed generator, so that every run draws the same level.
class CLevelRandom
{
public:
	float Next( float low, float high )
	{
		myState = myState * 1103515245u + 12345u;
		return low + ( high - low ) * static_cast< float >( ( myState >> 8 ) & 0xFFFF ) / 65535.0f;
	}

private:
	unsigned int myState = 20260101u;
};

PointList Wobbly( const std::vector< Vec2f >& corners, int pointsPerSide, CLevelRandom& random )
{
	PointList points;
	for( std::size_t i = 1; i < corners.size(); ++i )
		for( int k = 0; k < pointsPerSide; ++k )
		{
			const float t = static_cast< float >( k ) / pointsPerSide;
			points.push_back( Vec2f( corners[ i - 1 ].x + ( corners[ i ].x - corners[ i - 1 ].x ) * t + random.Next( -1.5f, 1.5f ),
				corners[ i - 1 ].y + ( corners[ i ].y - corners[ i - 1 ].y ) * t + random.Next( -1.5f, 1.5f ) ) );
		}
	points.push_back( corners.back() );
	return points;
}

// The drawings of a busy level; the last one is the background picture.
std::vector< std::unique_ptr< CQuilloDrawingData > > MakeLevel()
{
	CLevelRandom random;
	std::vector< std::unique_ptr< CQuilloDrawingData > > level;
	const Color colors[] = { Color( 200, 40, 40, 255 ), Color( 40, 120, 200, 255 ), Color( 60, 160, 60, 255 ), Color( 30, 30, 30, 255 ) };
	for( int i = 0; i < 45; ++i )
	{
		const float x = random.Next( 60, 900 );
		const float y = random.Next( 60, 650 );
		const float w = random.Next( 30, 110 );
		const float h = random.Next( 20, 90 );
		PointList points;
		switch( i % 4 )
		{
		case 0: // a box
			points = Wobbly( { Vec2f( x, y ), Vec2f( x + w, y ), Vec2f( x + w, y + h ), Vec2f( x, y + h ), Vec2f( x, y ) }, 8, random );
			break;
		case 1: // a ramp
			points = Wobbly( { Vec2f( x, y + h ), Vec2f( x + w * 2, y ), Vec2f( x + w * 2, y + h ), Vec2f( x, y + h ) }, 10, random );
			break;
		case 2: // a wheel
			for( int k = 0; k <= 40; ++k )
			{
				const float a = 6.2831853f * k / 40;
				points.push_back( Vec2f( x + std::cos( a ) * h * 0.6f, y + std::sin( a ) * h * 0.6f ) );
			}
			break;
		default: // a long line
			points = Wobbly( { Vec2f( x, y ), Vec2f( x + w * 2.5f, y + random.Next( -40, 40 ) ) }, 25, random );
			break;
		}
		level.emplace_back( new CQuilloDrawingData( points, colors[ i % 4 ], Vec2i( static_cast< int >( x ), static_cast< int >( y ) ) ) );
	}

	CQuilloDrawingDataCollection* background = new CQuilloDrawingDataCollection;
	for( int i = 0; i < 12; ++i )
	{
		const float y = 40 + i * 58.0f;
		background->AddDrawing( new CQuilloDrawingData( Wobbly( { Vec2f( 20, y ), Vec2f( 500, y + 30 ), Vec2f( 1000, y ) }, 40, random ),
			Color( 120, 110, 90, 255 ), Vec2i( 0, 0 ) ) );
	}
	level.emplace_back( background );
	return level;
}

class CDisplay
{
public:
	CDisplay() : time( 1000 )
	{
		vorn::CConsoleArgs size;
		size.AddNumber( 1024 );
		size.AddNumber( 768 );
		window.Init( &size );
		if( window.HasScreen() )
			gfx.Init();
	}
	~CDisplay()
	{
		gfx.OnKill();
		window.OnKill();
	}

	vorn::test::CFakeTime time;
	vorn::CTaskWindowOpenGL window;
	vorn::CTaskGfxOpenGL gfx;
};

void RasteriseLevel( benchmark::State& state, bool upload )
{
	CDisplay display;
	if( !display.window.HasScreen() )
	{
		state.SkipWithError( "no OpenGL window" );
		return;
	}
	std::vector< std::unique_ptr< CQuilloDrawingData > > level = MakeLevel();
	// The brushes are read once, as a level reader does while it reads.
	for( std::unique_ptr< CQuilloDrawingData >& drawing : level )
		CreateDrawing( drawing.get(), 1 );
	vorn::OpenGL_UploadAllTextures();

	std::vector< CSmartPtr< CSprite > > sprites;
	sprites.reserve( level.size() );
	for( auto _ : state )
	{
		for( std::unique_ptr< CQuilloDrawingData >& drawing : level )
			sprites.push_back( CreateDrawing( drawing.get(), 1 ) );
		if( upload )
			vorn::OpenGL_UploadAllTextures();
		state.PauseTiming();
		sprites.clear();
		vorn::OpenGL_UploadAllTextures();
		state.ResumeTiming();
	}
	std::size_t points = 0;
	for( const std::unique_ptr< CQuilloDrawingData >& drawing : level )
	{
		points += drawing->GetPoints().size();
		if( drawing->GetType() == DRAWING_TYPE_COLLECTION )
			for( const CQuilloDrawingData* member : static_cast< CQuilloDrawingDataCollection* >( drawing.get() )->GetDrawings() )
				points += member->GetPoints().size();
	}
	state.counters[ "drawings" ] = static_cast< double >( level.size() );
	state.counters[ "points" ] = static_cast< double >( points );
}

void BM_RasteriseLevelDrawings( benchmark::State& state )
{
	RasteriseLevel( state, false );
}
BENCHMARK(BM_RasteriseLevelDrawings)->Unit(benchmark::kMillisecond);

// The same with the upload of the new textures that the next frame does.
void BM_RasteriseLevelDrawingsAndUpload( benchmark::State& state )
{
	RasteriseLevel( state, true );
}
BENCHMARK(BM_RasteriseLevelDrawingsAndUpload)->Unit(benchmark::kMillisecond);

// A 500-point stroke through the live stroke drawer, as the mouse draws it
// (a wavy line across half the screen), cut out when it ends.
void BM_LiveStroke500Points( benchmark::State& state )
{
	CDisplay display;
	if( !display.window.HasScreen() )
	{
		state.SkipWithError( "no OpenGL window" );
		return;
	}
	CStrokeDrawer drawer( true );
	drawer.SetColor( Color( 200, 40, 40, 255 ) );
	std::vector< Vec2i > path;
	for( int i = 0; i < 500; ++i )
		path.push_back( Vec2i( 200 + i, 380 + static_cast< int >( 120 * std::sin( i * 0.02f ) ) ) );
	for( auto _ : state )
	{
		drawer.BeginStroke( path[ 0 ].x, path[ 0 ].y );
		for( const Vec2i& p : path )
			drawer.DrawTo( p.x, p.y );
		CSmartPtr< CSprite > stroke = drawer.TakeStrokeSprite();
		benchmark::DoNotOptimize( stroke.Get() );
	}
}
BENCHMARK(BM_LiveStroke500Points)->Unit(benchmark::kMillisecond);

} // end of anonymous namespace
} // end of namespace quillo

BENCHMARK_MAIN();
