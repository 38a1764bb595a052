/*
 * Checks how a stroke is drawn live on a canvas larger than the screen and then cut out as a
 * sprite of its own. BeginStroke sets the pen, the clip and the stroke rectangle, DrawTo stamps
 * ink and widens both rectangles, and TakeStrokeSprite hands over the inked part and empties the
 * canvas for the next stroke. The clip and the stroke rectangle are in screen pixels, while pixels
 * on the canvas lie 50 further right and down.
 */
#include <gtest/gtest.h>

#include "quillo_full/strokedrawer.h"
#include "tests/quillo_full/drawingtestfixture.h"

namespace quillo {
namespace {

using vorn::CRect;
using vorn::CSmartPtr;
using vorn::CSprite;

class StrokeDrawerTest : public test::CDrawingTest
{
protected:
	CSprite* Canvas( CStrokeDrawer& drawer ) const
	{
		return drawer.GetCanvas();
	}
};

TEST_F(StrokeDrawerTest, TheCanvasCoversTheScreenWithFiftyPixelsToSpare)
{
	CStrokeDrawer drawer( true );
	CSprite* canvas = Canvas( drawer );
	EXPECT_EQ( -50, canvas->GetX() );
	EXPECT_EQ( -50, canvas->GetY() );
	// 50 pixels on both sides of a 1024 x 768 screen: 1024 + 100 and 768 + 100.
	EXPECT_EQ( 1124, canvas->GetRect().w );
	EXPECT_EQ( 868, canvas->GetRect().h );
	EXPECT_EQ( 100, canvas->GetZ() );
	EXPECT_TRUE( canvas->GetUseCamera() );
	EXPECT_TRUE( SurfaceOf( canvas )->GetUseCamera() );
	EXPECT_EQ( Color( 55, 68, 223, 0 ), drawer.GetColor() );
	EXPECT_EQ( "data/gfx/quillo_brush.xml", drawer.GetBrushFile() );

	// The constructor's argument decides whether the canvas follows the camera.
	CStrokeDrawer onScreen( false );
	EXPECT_FALSE( Canvas( onScreen )->GetUseCamera() );
	EXPECT_FALSE( SurfaceOf( Canvas( onScreen ) )->GetUseCamera() ) << "the flag reaches the surface too";
}

TEST_F(StrokeDrawerTest, TheClipStartsAroundTheFirstPointInsideTheCanvas)
{
	struct Case { int x, y; CRect< int > clip; };
	// The clip reaches 100 pixels from the point to each side and is cut at the canvas's right
	// edge, -50 + 1124 = 1074, and bottom edge, 818. So x = 1000 gives 900..1074, a width of 174,
	// while 974 just fits and 975 loses one pixel. The left and top are not cut: (0, 0) starts at
	// -100, outside the canvas.
	const Case cases[] = {
		{ 1000, 750, CRect< int >( 900, 650, 174, 168 ) },
		{ 500, 300, CRect< int >( 400, 200, 200, 200 ) },
		{ 0, 0, CRect< int >( -100, -100, 200, 200 ) },
		{ 974, 718, CRect< int >( 874, 618, 200, 200 ) },
		{ 975, 719, CRect< int >( 875, 619, 199, 199 ) },
	};
	for( const Case& c : cases )
	{
		// Each case needs a new drawer, since a later begin leaves the clip where it is.
		CStrokeDrawer drawer( true );
		drawer.BeginStroke( c.x, c.y );
		EXPECT_EQ( c.clip, Canvas( drawer )->GetScrollRect() ) << c.x << "," << c.y;
		// A second begin only moves the pen.
		drawer.BeginStroke( 10, 10 );
		EXPECT_EQ( c.clip, Canvas( drawer )->GetScrollRect() ) << c.x << "," << c.y;
		EXPECT_EQ( 10, drawer.GetLastPoint().x );
	}
}

TEST_F(StrokeDrawerTest, TheClipGrowsInStepsAndTheStrokeRectangleFollowsTheBrush)
{
	CStrokeDrawer drawer( true );
	drawer.SetBrushFile( DotBrushFile( 3, 1 ) );
	drawer.SetColor( Color( 0, 0, 255, 255 ) );
	// The dot brush: full size 4 (the picture's diagonal), half size 2.
	drawer.BeginStroke( 500, 300 );
	// The first point counts with the half size: 500 - 2 and 300 - 2.
	EXPECT_EQ( CRect< int >( 498, 298, 4, 4 ), drawer.GetStrokeRect() );

	drawer.DrawTo( 550, 300 );
	// A drawn point counts with the full size to each side, so the right edge is 550 + 4 = 554 and
	// the height runs from 296 to 304. The left edge stays at 498 from the begin.
	EXPECT_EQ( CRect< int >( 498, 296, 56, 8 ), drawer.GetStrokeRect() );
	// 550 + 4 stays inside the right edge 600; 300 - 4 and 300 + 4 stay inside.
	EXPECT_EQ( CRect< int >( 400, 200, 200, 200 ), Canvas( drawer )->GetScrollRect() );

	// 597 + 4 = 601 passes the right edge 600, so the clip widens to 650.
	drawer.DrawTo( 597, 300 );
	EXPECT_EQ( CRect< int >( 400, 200, 250, 200 ), Canvas( drawer )->GetScrollRect() ) << "one step of 50, however far the point";
	// 380 - 4 = 376 and 196 - 4 = 192 pass the left and top edges, which each move out by 50 while
	// the right and bottom edges stay. The stroke rectangle now spans 376..601 by 192..304.
	drawer.DrawTo( 380, 196 );
	EXPECT_EQ( CRect< int >( 350, 150, 300, 250 ), Canvas( drawer )->GetScrollRect() );
	EXPECT_EQ( CRect< int >( 376, 192, 225, 112 ), drawer.GetStrokeRect() );

	// The live ink is on the canvas: canvas pixel = screen pixel + 50.
	EXPECT_TRUE( IsPainted( Canvas( drawer ), 525 + 50, 300 + 50 ) );
	EXPECT_EQ( 255, SurfaceOf( Canvas( drawer ) )->GetPixel( 525 + 50, 300 + 50 ).b );
	EXPECT_EQ( 0, SurfaceOf( Canvas( drawer ) )->GetPixel( 525 + 50, 300 + 50 ).r );
}

TEST_F(StrokeDrawerTest, TakingTheStrokeCutsItOutAndClearsTheCanvas)
{
	CStrokeDrawer drawer( true );
	drawer.SetBrushFile( DotBrushFile( 3, 1 ) );
	drawer.SetColor( Color( 255, 0, 0, 255 ) );
	drawer.SetTakenSpriteDepth( 120 );
	drawer.BeginStroke( 100, 100 );
	drawer.DrawTo( 160, 100 );
	drawer.DrawTo( 160, 130 );
	// Both values are read before the stroke is taken, because taking it clears the canvas they
	// describe.
	const CRect< int > stroke = drawer.GetStrokeRect();
	const int painted = PaintedPixels( Canvas( drawer ) );
	ASSERT_GT( painted, 0 );

	CSmartPtr< CSprite > taken = drawer.TakeStrokeSprite();
	ASSERT_TRUE( taken.IsValid() );
	EXPECT_EQ( stroke.x, taken->GetX() );
	EXPECT_EQ( stroke.y, taken->GetY() );
	EXPECT_EQ( stroke.w, taken->GetRect().w );
	EXPECT_EQ( stroke.h, taken->GetRect().h );
	EXPECT_EQ( 120, taken->GetZ() );
	EXPECT_EQ( painted, PaintedPixels( taken.Get() ) ) << "the stroke rectangle holds the whole stroke";
	// The sprite's pixels count from the stroke's corner, here (98, 96), so the screen point (130,
	// 100) on the first segment is its pixel (32, 4).
	EXPECT_EQ( 255, SurfaceOf( taken.Get() )->GetPixel( 130 - stroke.x, 100 - stroke.y ).r );

	EXPECT_EQ( 0, PaintedPixels( Canvas( drawer ) ) );
	EXPECT_EQ( CRect< int >( 0, 0, 1, 1 ), Canvas( drawer )->GetScrollRect() );
	EXPECT_FALSE( drawer.TakeStrokeSprite().IsValid() ) << "no stroke begun";

	// Moves after a stroke draw nothing until the next begins.
	drawer.DrawTo( 300, 300 );
	EXPECT_EQ( 0, PaintedPixels( Canvas( drawer ) ) );
}

TEST_F(StrokeDrawerTest, TakingWithoutAStrokeStillClearsTheCanvas)
{
	CStrokeDrawer drawer( false );
	// Ink put straight on the surface, with no stroke begun, shows that the clearing does not
	// depend on there being a sprite to return.
	SurfaceOf( Canvas( drawer ) )->PutPixel( 10, 10, Color( 1, 2, 3, 255 ) );
	EXPECT_FALSE( drawer.TakeStrokeSprite().IsValid() );
	EXPECT_EQ( 0, PaintedPixels( Canvas( drawer ) ) );
}

TEST_F(StrokeDrawerTest, DepthAndBrushSettings)
{
	CStrokeDrawer drawer( true );
	drawer.SetDepth( 58 );
	EXPECT_EQ( 58, Canvas( drawer )->GetZ() );
	const std::string dots = DotBrushFile( 5, 2 );
	drawer.SetBrushFile( dots );
	EXPECT_EQ( dots, drawer.GetBrushFile() );
	EXPECT_FALSE( drawer.GetBrush().IsEmpty() );
	// An alpha of 0, which the default colour has too, stays in the drawer's colour but does not
	// reach the brush.
	drawer.SetColor( Color( 1, 2, 3, 0 ) );
	EXPECT_EQ( Color( 1, 2, 3, 0 ), drawer.GetColor() ) << "the colour as given";
	EXPECT_EQ( 255, drawer.GetBrush().GetColor().a ) << "the brush stamps at full strength";
}

} // end of anonymous namespace
} // end of namespace quillo
