// Drawings on a real (virtual) display through the OpenGL back end: a
// rasterised stroke shows where the level camera puts it, in the drawing's
// colour and with the brush's hand-drawn edge; the live stroke follows the
// camera too. The picture of each check is kept as a PNG in the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/strokedrawer.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/texture.h"

namespace quillo {
namespace {

using namespace test;
using vorn::CSmartPtr;
using vorn::CSprite;

class DrawingDisplayTest : public CDisplayTest
{
protected:
	void SetUpScene() override { LayPaper(); }

	void AddStroke( const PointList& points, const Color& color )
	{
		CQuilloDrawingData drawing( points, color, Vec2i( 0, 0 ) );
		CSmartPtr< CSprite > sprite = CreateDrawing( &drawing, 1 );
		ASSERT_TRUE( sprite.IsValid() );
		sprites.push_back( sprite );
	}

	static bool IsPaper( const SRgb& c ) { return NearPaper( c, 4 ); }

	// The strongest ink across the stroke at display column x, searched
	// from y0 to y1: the pixel that differs most from the paper.
	SRgb Darkest( int x, int y0, int y1 ) const
	{
		SRgb best = PAPER;
		int bestDistance = 0;
		for( int y = y0; y <= y1; ++y )
		{
			const SRgb c = shown.At( x, y );
			const int distance = PaperDistance( c );
			if( distance > bestDistance )
			{
				bestDistance = distance;
				best = c;
			}
		}
		return best;
	}

	// The rows of column x, from y0 to y1, that show ink.
	std::vector< int > InkRows( int x, int y0, int y1 ) const
	{
		std::vector< int > rows;
		for( int y = y0; y <= y1; ++y )
			if( !IsPaper( shown.At( x, y ) ) )
				rows.push_back( y );
		return rows;
	}
};

// Where the camera shows a screen point with angle 0: zoomed about the
// screen centre and panned by offset - centre.
int Shown( float screen, float centre, float zoom, float offset )
{
	return static_cast< int >( zoom * ( screen - centre ) + offset + 0.5f );
}

TEST_F(DrawingDisplayTest, StrokesShowWhereTheCameraPutsThemInTheirColours)
{
	const float zoom = 1.5f;
	const CFloatPoint offset( 562, 404 );
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( zoom );
	camera->SetOffset( offset );

	struct SLine { float y; Color color; SRgb expected; };
	const SLine lines[] = {
		{ 300, Color( 255, 0, 0, 255 ), SRgb{ 255, 0, 0 } },
		{ 340, Color( 0, 255, 0, 255 ), SRgb{ 0, 255, 0 } },
		{ 380, Color( 0, 0, 255, 255 ), SRgb{ 0, 0, 255 } },
	};
	for( const SLine& line : lines )
		AddStroke( { Vec2f( 400, line.y ), Vec2f( 450, line.y + 6 ), Vec2f( 500, line.y ) }, line.color );
	ShowFrames();
	SaveArtefact( "drawing_strokes_through_camera.png" );

	for( const SLine& line : lines )
	{
		// The middle of the stroke, screen (450, y + 6), on the display.
		const int x = Shown( 450, 512, zoom, offset.x );
		const int y = Shown( line.y + 6, 384, zoom, offset.y );
		const SRgb ink = Darkest( x, y - 8, y + 8 );
		// The primary channel stays, the other two drop well below the paper's.
		const int primary[] = { ink.r, ink.g, ink.b };
		const int wanted[] = { line.expected.r, line.expected.g, line.expected.b };
		for( int channel = 0; channel < 3; ++channel )
		{
			if( wanted[ channel ] == 255 )
				EXPECT_GT( primary[ channel ], 180 ) << "line at " << line.y << ", channel " << channel;
			else
				EXPECT_LT( primary[ channel ], 110 ) << "line at " << line.y << ", channel " << channel;
		}

		// Only the stroke's place shows ink: nothing half a stroke's width
		// further up on the display, where the unzoomed screen would have it.
		const std::vector< int > rows = InkRows( x, y - 40, y + 40 );
		ASSERT_FALSE( rows.empty() ) << "line at " << line.y;
		const int centre = ( rows.front() + rows.back() ) / 2;
		EXPECT_NEAR( y, centre, 4 ) << "line at " << line.y;
		// The brush's width (about 16 pixels) zoomed by 1.5.
		const int thickness = rows.back() - rows.front() + 1;
		EXPECT_GE( thickness, 14 ) << "line at " << line.y;
		EXPECT_LE( thickness, 34 ) << "line at " << line.y;
	}

	// The ends: the stroke begins at screen x 400 and ends at 500.
	const int y = Shown( 303, 384, zoom, offset.y );
	EXPECT_TRUE( IsPaper( Darkest( Shown( 380, 512, zoom, offset.x ), y - 12, y + 12 ) ) );
	EXPECT_FALSE( IsPaper( Darkest( Shown( 410, 512, zoom, offset.x ), y - 12, y + 12 ) ) );
	EXPECT_TRUE( IsPaper( Darkest( Shown( 520, 512, zoom, offset.x ), y - 12, y + 12 ) ) );
}

// Drawings the size of drawn bodies share one texture, so that a frame
// draws them together; each still shows its own ink at its own place, and
// none of its neighbours'.
TEST_F(DrawingDisplayTest, ManyDrawingsShareATextureAndEachShowsItsOwn)
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( 1 );
	camera->SetOffset( CFloatPoint( 512, 384 ) );
	const Color colors[] = { Color( 255, 0, 0, 255 ), Color( 0, 0, 255, 255 ) };
	const int columns = 8, rows = 5;
	for( int row = 0; row < rows; ++row )
		for( int column = 0; column < columns; ++column )
		{
			const float x = 120.0f + 100.0f * column, y = 150.0f + 100.0f * row;
			AddStroke( { Vec2f( x, y ), Vec2f( x + 20, y + 4 ), Vec2f( x + 40, y ) }, colors[ ( row + column ) % 2 ] );
		}
	ShowFrames();
	SaveArtefact( "drawing_shared_texture.png" );

	std::set< unsigned int > textures;
	for( const CSmartPtr< CSprite >& sprite : sprites )
	{
		const auto* surface = dynamic_cast< const vorn::CPixelOpenGL* >( sprite->GetImageOf( sprite.Get() ) );
		ASSERT_NE( nullptr, surface );
		textures.insert( surface->GetTexture()->name );
	}
	EXPECT_EQ( 1u, textures.size() );

	// A frame drawn whole sends the forty drawings in a run or two, not one
	// call each.
	vorn::GetQuadBatch().SetChangesOnly( false );
	const int callsBefore = vorn::GetQuadBatch().GetDrawCalls();
	ShowFrames();
	const int calls = vorn::GetQuadBatch().GetDrawCalls() - callsBefore;
	vorn::GetQuadBatch().SetChangesOnly( true );
	EXPECT_LT( calls, columns * rows );

	for( int row = 0; row < rows; ++row )
		for( int column = 0; column < columns; ++column )
		{
			const int x = 140 + 100 * column, y = 154 + 100 * row;
			const SRgb ink = Darkest( x, y - 10, y + 10 );
			const bool red = ( row + column ) % 2 == 0;
			EXPECT_GT( red ? ink.r : ink.b, 180 ) << column << "," << row;
			EXPECT_LT( red ? ink.b : ink.r, 110 ) << column << "," << row;
			EXPECT_LT( ink.g, 110 ) << column << "," << row;
			// Half way to the next drawing there is only paper.
			EXPECT_TRUE( IsPaper( Darkest( x + 50, y - 30, y + 30 ) ) ) << column << "," << row;
			EXPECT_TRUE( IsPaper( Darkest( x, y + 35, y + 65 ) ) ) << column << "," << row;
		}
}

TEST_F(DrawingDisplayTest, TheBrushGivesAWaxyEdgeNotAFlatBand)
{
	AddStroke( { Vec2f( 200, 400 ), Vec2f( 800, 400 ) }, Color( 40, 60, 200, 255 ) );
	ShowFrames();
	SaveArtefact( "drawing_brush_look.png" );

	// Along the stroke's middle the wax builds up unevenly, and across it
	// the edge fades out over a few pixels.
	std::set< int > shades;
	for( int x = 250; x < 750; x += 5 )
		shades.insert( shown.At( x, 400 ).b / 4 * 4 + shown.At( x, 400 ).r / 4 * 1000 );
	EXPECT_GE( shades.size(), 4u ) << "the grain shows";
	const std::vector< int > rows = InkRows( 500, 370, 430 );
	ASSERT_GE( rows.size(), 6u );
	const SRgb middle = Darkest( 500, 395, 405 );
	const SRgb edge = shown.At( 500, rows.front() );
	EXPECT_GT( std::abs( edge.r - middle.r ) + std::abs( edge.b - middle.b ), 20 ) << "a soft edge";
}

TEST_F(DrawingDisplayTest, TheLiveStrokeFollowsTheCamera)
{
	CCamera* camera = CCamera::GetSingleton();
	camera->SetScale( 2 );
	camera->SetOffset( CFloatPoint( 512, 384 ) );
	CStrokeDrawer drawer( true );
	drawer.SetColor( Color( 255, 0, 0, 255 ) );
	drawer.BeginStroke( 480, 360 );
	for( int x = 485; x <= 540; x += 5 )
		drawer.DrawTo( x, 360 );
	ShowFrames();
	SaveArtefact( "drawing_live_stroke.png" );

	// Screen (510, 360) with zoom 2 about the centre: display (508, 336).
	const SRgb ink = Darkest( 508, 320, 352 );
	EXPECT_GT( ink.r, 180 );
	EXPECT_LT( ink.g, 110 );
	EXPECT_LT( ink.b, 110 );
	// At zoom 1 the stroke would lie at display row 360; there is only
	// paper there now.
	EXPECT_TRUE( IsPaper( Darkest( 508, 356, 364 ) ) );

	CSmartPtr< CSprite > taken = drawer.TakeStrokeSprite();
	ASSERT_TRUE( taken.IsValid() );
	sprites.push_back( taken );
	ShowFrames();
	EXPECT_GT( Darkest( 508, 320, 352 ).r, 180 ) << "the cut-out stroke shows where the live one did";
}

} // end of anonymous namespace
} // end of namespace quillo
