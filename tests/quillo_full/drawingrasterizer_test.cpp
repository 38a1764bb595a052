/*
 * Turns stroke data into sprites through CreateDrawing and checks where they lie, which pixels are
 * painted and which drawings are refused. Strokes get a small brush made up by the test, so that
 * single pixels can be predicted; a screen point is looked up on the surface by subtracting the
 * sprite's own place. Whether CreateDrawing paints at once or starts jobs depends on the global
 * switch set by SetDrawSlowly. With the switch on, the sprite comes back empty, and a test has to
 * advance the fake clock and run the fake threads before it looks at pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/slowdrawer.h"
#include "tests/quillo_full/drawingtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"

namespace quillo {
namespace {

using vorn::CSmartPtr;
using vorn::CSprite;

class RasterizerTest : public test::CDrawingTest
{
protected:
	// The switch and the running jobs are global and would outlive a test:
	// NothingToDrawGivesAnEmptyHandle, for one, ends with slow drawing still on. The jobs are
	// finished first, while the base fixture's paint back end still stands.
	void TearDown() override
	{
		FinishAllSlowDrawers();
		vorn::RunFakeThreads( 0 );
		SetDrawSlowly( false, 2000 );
		test::CDrawingTest::TearDown();
	}

	// A stroke in the test's dot brush: 3 x 3 pictures of the given
	// strength, one stamp per pixel of travel, radius 2.
	CQuilloDrawingData* Stroke( const PointList& points, const Color& color = Color( 200, 30, 40, 255 ), const Vec2i& centre = Vec2i( 0, 0 ) )
	{
		// The caller owns the result: a test keeps it in a unique_ptr, or hands it to a picture
		// and does not delete it itself.
		CQuilloDrawingData* drawing = new CQuilloDrawingData( points, color, centre );
		drawing->SetBrushFile( DotBrushFile() );
		return drawing;
	}
};

TEST_F(RasterizerTest, AStrokeIsStampedInItsColourOnACanvasWithAMargin)
{
	// With the fraction of 100.7 cut off the box starts at 100, and less the margin of 2 the
	// sprite lies at (98, 48). The width 140 - 100.7 = 39.3 is cut to 39, which makes 43 with both
	// margins; the height is 30 + 4 = 34.
	std::unique_ptr< CQuilloDrawingData > drawing( Stroke( { Vec2f( 100.7f, 50 ), Vec2f( 140, 50 ), Vec2f( 140, 80 ) }, Color( 200, 30, 40, 255 ), Vec2i( 120, 60 ) ) );
	CSmartPtr< CSprite > sprite = CreateDrawing( drawing.get(), 1 );
	ASSERT_TRUE( sprite.IsValid() );
	// The box (100.7, 50) - (140, 80) and a margin of the brush's radius 2.
	const int margin = drawing->GetBrush().GetRadius();
	EXPECT_EQ( 2, margin );
	EXPECT_EQ( 100 - margin, sprite->GetX() );
	EXPECT_EQ( 50 - margin, sprite->GetY() );
	EXPECT_EQ( 39 + 2 * margin, sprite->GetRect().w );
	EXPECT_EQ( 30 + 2 * margin, sprite->GetRect().h );
	EXPECT_EQ( 110, sprite->GetZ() );
	ASSERT_NE( nullptr, sprite->GetTransform() );
	// The rotation centre counts from the sprite's corner, not from the screen's: (120, 60) less
	// (98, 48) is (22, 12).
	EXPECT_EQ( 120 - sprite->GetX(), static_cast< int >( sprite->GetTransform()->centreX ) );
	EXPECT_EQ( 60 - sprite->GetY(), static_cast< int >( sprite->GetTransform()->centreY ) );

	// Screen (120, 50) lies on the first segment, (140, 70) on the second.
	const Color onLine = SurfaceOf( sprite.Get() )->GetPixel( 120 - sprite->GetX(), 50 - sprite->GetY() );
	EXPECT_EQ( 200, onLine.r );
	EXPECT_EQ( 30, onLine.g );
	EXPECT_EQ( 40, onLine.b );
	EXPECT_GT( onLine.a, 0 );
	EXPECT_TRUE( IsPainted( sprite.Get(), 140 - sprite->GetX(), 70 - sprite->GetY() ) );
	// This point lies inside the box but 20 pixels from either segment, so a filled box would show
	// here.
	EXPECT_FALSE( IsPainted( sprite.Get(), 120 - sprite->GetX(), 70 - sprite->GetY() ) );
	// The sprite has its own origin, yet the drawing must keep its screen points, the fraction
	// included.
	EXPECT_EQ( ( PointList{ Vec2f( 100.7f, 50 ), Vec2f( 140, 50 ), Vec2f( 140, 80 ) } ), drawing->GetPoints() );
}

TEST_F(RasterizerTest, OnePointGivesAnEmptySquareOfTwiceTheRadius)
{
	// A box of no size leaves only the margins, 2 + 2 pixels each way, and without any travel no
	// stamp is set.
	std::unique_ptr< CQuilloDrawingData > drawing( Stroke( { Vec2f( 30, 40 ) } ) );
	CSmartPtr< CSprite > sprite = CreateDrawing( drawing.get(), 1 );
	ASSERT_TRUE( sprite.IsValid() );
	EXPECT_EQ( 4, sprite->GetRect().w );
	EXPECT_EQ( 4, sprite->GetRect().h );
	EXPECT_EQ( 0, PaintedPixels( sprite.Get() ) );
}

TEST_F(RasterizerTest, NothingToDrawGivesAnEmptyHandle)
{
	vorn::test::CLogCapture log;
	CQuilloDrawingData empty;
	EXPECT_FALSE( CreateDrawing( &empty, 1 ).IsValid() );
	// The slow path has to refuse an empty drawing just as quietly; the log is looked at only
	// after both paths and the empty picture.
	SetDrawSlowly( true, 1000 );
	EXPECT_FALSE( CreateDrawing( &empty, 1 ).IsValid() );
	CQuilloDrawingDataCollection none;
	EXPECT_FALSE( CreateDrawing( &none, 1 ).IsValid() );
	EXPECT_TRUE( log.Texts().empty() );

	// A null pointer, unlike an empty drawing, is reported as an error.
	EXPECT_FALSE( CreateDrawing( nullptr, 1 ).IsValid() );
	EXPECT_TRUE( log.Contains( "CreateDrawing - couldn't recognize the type of CQuilloDrawingData" ) );
	EXPECT_EQ( vorn::CLog::LINE_ERROR, log.TypeOf( "CreateDrawing - couldn't recognize the type of CQuilloDrawingData" ) );
}

TEST_F(RasterizerTest, ADrawingTooLargeForAnySurfaceIsRefused)
{
	vorn::test::CLogCapture log;
	const int surfacesBefore = vorn::test::CPixelMemory::GetLiveCount();
	// A width of about 1e30 does not fit an int, and converting such a float is undefined in C++,
	// so the size has to be judged before any conversion.
	std::unique_ptr< CQuilloDrawingData > drawing( Stroke( { Vec2f( -1000, 10 ), Vec2f( 1e30f, 10 ) } ) );
	EXPECT_FALSE( CreateDrawing( drawing.get(), 1 ).IsValid() );
	EXPECT_EQ( surfacesBefore, vorn::test::CPixelMemory::GetLiveCount() );
	ASSERT_EQ( 1u, log.Texts().size() );
	// A find result of 0 means that the message starts with this text; the size after it is left
	// open.
	EXPECT_EQ( 0u, log.Texts()[ 0 ].find( "CreateDrawingCanvas - a drawing of " ) );

	// 4092 + 2 * 2 makes a canvas 4096 pixels wide.
	std::unique_ptr< CQuilloDrawingData > largest( Stroke( { Vec2f( 0, 0 ), Vec2f( 4092, 100 ) } ) );
	EXPECT_TRUE( CreateDrawing( largest.get(), 1 ).IsValid() ) << "4092 plus the margins just fits";
}

TEST_F(RasterizerTest, DenseStampsOnOneSpotAreStampedOnce)
{
	// A picture of strength 100: with the normal alpha mixer every further
	// stamp on the same pixel adds to its alpha.
	paint->AddAlphaPicture( "faint.png", 1, 1, { 100 } );
	const std::string brush = WriteFile( "faint.xml", "<Brush type=\"brush_normal_alpha\"><BrushImage image_file=\"faint.png\"/><Repeat>3</Repeat></Brush>" );
	std::unique_ptr< CQuilloDrawingData > drawing( Stroke( { Vec2f( 0, 0 ), Vec2f( 40, 0 ) } ) );
	drawing->SetBrushFile( brush );
	// Dense points take the place of the line from 0 to 40. The first three lie within half a
	// pixel and give one stamp; a second one there would lift the alpha above 100. The point at 20
	// is far enough away for a stamp of its own.
	drawing->GetDensePoints() = { Vec2f( 10, 0 ), Vec2f( 10, 0 ), Vec2f( 10.5f, 0 ), Vec2f( 20, 0 ) };
	CSmartPtr< CSprite > sprite = CreateDrawing( drawing.get(), 1 );
	ASSERT_TRUE( sprite.IsValid() );
	// A 1 x 1 picture covers the pixel up and left of its point.
	EXPECT_EQ( 100, SurfaceOf( sprite.Get() )->GetPixel( 9 - sprite->GetX(), -1 - sprite->GetY() ).a );
	EXPECT_EQ( 100, SurfaceOf( sprite.Get() )->GetPixel( 19 - sprite->GetX(), -1 - sprite->GetY() ).a );
	EXPECT_EQ( 2, PaintedPixels( sprite.Get() ) ) << "no line between single stamps";
}

TEST_F(RasterizerTest, APictureTurnsAboutItsLastMembersCentre)
{
	CQuilloDrawingDataCollection picture;
	// The picture's own brush sets the margin of its sprite.
	picture.SetBrushFile( DotBrushFile() );
	picture.AddDrawing( Stroke( { Vec2f( 10, 10 ), Vec2f( 30, 10 ) } ) );
	picture.AddDrawing( Stroke( { Vec2f( 10, 40 ), Vec2f( 30, 40 ) } ) );
	CSmartPtr< CSprite > still = CreateDrawing( &picture, 1 );
	ASSERT_TRUE( still.IsValid() );
	EXPECT_EQ( nullptr, still->GetTransform() ) << "every centre at (0, 0): no rotation centre";

	picture.GetDrawings()[ 0 ]->SetCenter( Vec2i( 20, 10 ) );
	picture.GetDrawings()[ 1 ]->SetCenter( Vec2i( 20, 40 ) );
	// This member comes last but has no points, so its centre (99, 99) must not win over the (20,
	// 40) before it.
	CQuilloDrawingData* empty = new CQuilloDrawingData;
	empty->SetCenter( Vec2i( 99, 99 ) );
	picture.GetDrawings().push_back( empty );
	picture.SetMoveByOffset( Vec2i( 10, 0 ) );
	CSmartPtr< CSprite > moved = CreateDrawing( &picture, 1 );
	ASSERT_TRUE( moved.IsValid() );
	EXPECT_EQ( still->GetX() + 10, moved->GetX() );
	ASSERT_NE( nullptr, moved->GetTransform() );
	// The last member with points, moved: (30, 40), less the sprite's place.
	EXPECT_EQ( 30 - moved->GetX(), static_cast< int >( moved->GetTransform()->centreX ) );
	EXPECT_EQ( 40 - moved->GetY(), static_cast< int >( moved->GetTransform()->centreY ) );
	// The first member runs from 10 to 30 and after the move from 20 to 40, so x = 35 is painted
	// only if the offset reached the stamps.
	EXPECT_TRUE( IsPainted( moved.Get(), 35 - moved->GetX(), 10 - moved->GetY() ) );
}

TEST_F(RasterizerTest, RasterisingAPictureLeavesItsStoredPointsAlone)
{
	CQuilloDrawingDataCollection picture;
	// The picture's own brush sets the margin of its sprite.
	picture.SetBrushFile( DotBrushFile() );
	picture.AddDrawing( Stroke( { Vec2f( 10, 10 ), Vec2f( 30, 10 ) } ) );
	CQuilloDrawingData* erased = Stroke( { Vec2f( 10, 40 ), Vec2f( 30, 40 ) } );
	// This member is stamped from its dense points, so both kinds of point list go through the
	// move.
	erased->GetDensePoints() = { Vec2f( 12, 40 ), Vec2f( 28, 40 ) };
	picture.AddDrawing( erased );
	picture.SetMoveByOffset( Vec2i( 100, 5 ) );
	CSmartPtr< CSprite > first = CreateDrawing( &picture, 1 );
	CSmartPtr< CSprite > second = CreateDrawing( &picture, 1 );
	ASSERT_TRUE( first.IsValid() );
	ASSERT_TRUE( second.IsValid() );
	// Were the offset of (100, 5) added to the stored points, the second sprite would lie another
	// 100 pixels to the right.
	EXPECT_EQ( first->GetX(), second->GetX() ) << "a second rasterisation lands in the same place";
	EXPECT_EQ( ( PointList{ Vec2f( 10, 10 ), Vec2f( 30, 10 ) } ), picture.GetDrawings()[ 0 ]->GetPoints() );
	EXPECT_EQ( ( PointList{ Vec2f( 12, 40 ), Vec2f( 28, 40 ) } ), picture.GetDrawings()[ 1 ]->GetDensePoints() );
	// The erased member's stamps move with the rest of the picture.
	EXPECT_TRUE( IsPainted( first.Get(), 128 - 1 - first->GetX(), 45 - 1 - first->GetY() ) );
	EXPECT_TRUE( IsPainted( first.Get(), 130 - first->GetX(), 15 - first->GetY() ) );
}

TEST_F(RasterizerTest, DrawingSlowlyGivesTheEmptySpriteAndLetsTheJobsFillIt)
{
	vorn::test::CFakeTime time( 1000 );
	std::unique_ptr< CQuilloDrawingData > drawing( Stroke( { Vec2f( 10, 10 ), Vec2f( 60, 10 ) } ) );
	SetDrawSlowly( true, 500 );
	CSmartPtr< CSprite > sprite = CreateDrawing( drawing.get(), 1 );
	ASSERT_TRUE( sprite.IsValid() );
	EXPECT_EQ( 0, PaintedPixels( sprite.Get() ) );
	EXPECT_TRUE( IsAnySlowDrawerRunning() );

	CQuilloDrawingDataCollection picture;
	// The picture's own brush sets the margin of its sprite.
	picture.SetBrushFile( DotBrushFile() );
	picture.AddDrawing( Stroke( { Vec2f( 10, 30 ), Vec2f( 60, 30 ) } ) );
	picture.AddDrawing( Stroke( { Vec2f( 10, 50 ), Vec2f( 60, 50 ) } ) );
	picture.SetMoveByOffset( Vec2i( 200, 0 ) );
	CSmartPtr< CSprite > whole = CreateDrawing( &picture, 1 );
	ASSERT_TRUE( whole.IsValid() );
	// 100 rounds of 25 move the fake clock by at most 2500, five times the 500 given to
	// SetDrawSlowly. The bound turns a job that never ends into a failed expectation instead of a
	// hanging test.
	for( int i = 0; i < 100 && IsAnySlowDrawerRunning(); ++i )
	{
		time.Advance( 25 );
		vorn::RunFakeThreads( 0 );
	}
	EXPECT_FALSE( IsAnySlowDrawerRunning() );
	EXPECT_TRUE( IsPainted( sprite.Get(), 40 - sprite->GetX(), 10 - sprite->GetY() ) );
	// x = 40 of the stroke shows at 40 + 200 = 240: the jobs stamp the moved points, while the
	// stored x is still 10.
	EXPECT_TRUE( IsPainted( whole.Get(), 240 - whole->GetX(), 30 - whole->GetY() ) );
	EXPECT_TRUE( IsPainted( whole.Get(), 240 - whole->GetX(), 50 - whole->GetY() ) );
	EXPECT_EQ( 10.0f, picture.GetDrawings()[ 0 ]->GetPoints()[ 0 ].x );
}

// An erased drawing of a level is drawn at once in the editor and
// progressively as the game starts the level: both leave the same pixels,
// also where the eraser collapsed its stamps onto one spot, at the stroke's
// first stamp and left of and above the screen.
TEST_F(RasterizerTest, AnErasedDrawingDrawnProgressivelyLooksAsDrawnAtOnce)
{
	vorn::test::CFakeTime time( 1000 );
	// A faint picture, so that a spot stamped twice shows darker.
	paint->AddAlphaPicture( "faint.png", 2, 2, { 90, 90, 90, 90 } );
	const std::string brush = WriteFile( "faint.xml", "<Brush type=\"brush_normal_alpha\"><BrushImage image_file=\"faint.png\"/><Repeat>3</Repeat></Brush>" );
	// Stamps every 3 pixels along y = 20 from x = 10, those from 40 to 70
	// collapsed onto the stamp at 37, as an eraser leaves them.
	PointList erased;
	// 31 stamps from 10 to 100. The 11 from 40 to 70 land on 37, which then holds 12 of them, so a
	// way of drawing that stamps repeats would show a darker spot there.
	for( int x = 10; x <= 100; x += 3 )
		erased.push_back( Vec2f( static_cast< float >( x < 40 || x > 70 ? x : 37 ), 20 ) );
	struct SCase
	{
		const char* what;
		PointList dense;
		Vec2i moveBy;
	};
	// The brush's step is 3, so in the second case the gaps of 0.6 and about 0.64 fall below a
	// third of it, 1. In the third the coordinates are negative, where cutting off a fraction and
	// rounding down differ: -20.7 gives -20 or -21.
	const SCase cases[] = {
		{ "an erased stroke", erased, Vec2i( 0, 0 ) },
		{ "stamps nearer than a third of the step", { Vec2f( 10, 20 ), Vec2f( 10.6f, 20 ), Vec2f( 13, 20 ), Vec2f( 13.4f, 20.5f ), Vec2f( 16, 20 ) }, Vec2i( 0, 0 ) },
		{ "a stroke over the screen's top left corner", { Vec2f( -20.7f, -5.3f ), Vec2f( -17.7f, -2.3f ), Vec2f( -14.7f, 0.7f ), Vec2f( -11.7f, 3.7f ) }, Vec2i( 0, 0 ) },
		{ "an erased stroke in a moved picture", erased, Vec2i( -60, 7 ) },
	};
	for( const SCase& c : cases )
	{
		CSmartPtr< CSprite > sprites[ 2 ];
		for( int slowly = 0; slowly < 2; ++slowly )
		{
			CQuilloDrawingDataCollection picture;
			picture.SetBrushFile( brush );
			CQuilloDrawingData* drawing = Stroke( { c.dense.front(), c.dense.back() } );
			drawing->SetBrushFile( brush );
			drawing->GetDensePoints() = c.dense;
			picture.AddDrawing( drawing );
			picture.SetMoveByOffset( c.moveBy );
			// The switch is needed only while CreateDrawing runs; a job it has started goes on
			// after the switch is off again.
			SetDrawSlowly( slowly != 0, 1000 );
			sprites[ slowly ] = CreateDrawing( &picture, 1 );
			SetDrawSlowly( false, 2000 );
			// In the pass that draws at once no job is running and the loop ends straight away.
			for( int i = 0; i < 200 && IsAnySlowDrawerRunning(); ++i )
			{
				time.Advance( 25 );
				vorn::RunFakeThreads( 0 );
			}
			ASSERT_FALSE( IsAnySlowDrawerRunning() ) << c.what;
			ASSERT_TRUE( sprites[ slowly ].IsValid() ) << c.what;
		}
		const CSprite* atOnce = sprites[ 0 ].Get();
		const CSprite* slowly = sprites[ 1 ].Get();
		// The pixel loops below use the first sprite's size for both surfaces, so a difference in
		// size has to stop the test here.
		ASSERT_EQ( atOnce->GetRect(), slowly->GetRect() ) << c.what;
		// Two blank sprites would also compare equal, so some paint is required.
		EXPECT_GT( PaintedPixels( sprites[ 0 ].Get() ), 0 ) << c.what;
		int differing = 0;
		for( int y = 0; y < atOnce->GetRect().h; ++y )
			for( int x = 0; x < atOnce->GetRect().w; ++x )
				if( SurfaceOf( sprites[ 0 ].Get() )->GetPixel( x, y ) != SurfaceOf( sprites[ 1 ].Get() )->GetPixel( x, y ) )
					++differing;
		EXPECT_EQ( 0, differing ) << c.what << ": pixels that differ between drawing at once and progressively";
	}
}

} // end of anonymous namespace
} // end of namespace quillo
