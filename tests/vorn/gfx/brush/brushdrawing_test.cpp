/*
 * These tests pin down where a stroke puts its stamps and what each stamp does to the canvas. Most
 * use a tiny picture of one value, draw with BrushDrawPoint() or BrushDrawLine(), and read the
 * pixels back or look at the surface's list of changed rectangles. BrushLinePoints() makes the
 * same walk but returns the centres instead of painting. Distance not yet used up, the dash
 * position and the turning angle live in the brush and carry over from one segment to the next, so
 * the order of calls matters and a fresh brush is needed for an independent stroke. The later
 * tests feed in extreme lines, steps and scatter values.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/brush/painttestfixture.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/utils/random/random.h"

namespace vorn {
namespace test {
namespace {

typedef math::CVector2< int > Point;
typedef CColor< unsigned char > Color;

// A brush of one picture whose every pixel holds value.
CBrush* NewBrush(int w, int h, int value, float step)
{
	CBrushImage* image = new CBrushImage;
	CImageBuffer* buffer = new CImageBuffer( w, h );
	for( CImageBuffer::word_type& word : buffer->pixels )
		word = static_cast< CImageBuffer::word_type >( value );
	// Ownership passes down the chain: the picture owns the buffer and the brush owns the picture,
	// so deleting the brush is enough. The buffer also replaces the 10 x 10 ramp that a new
	// picture starts with.
	image->SetImage( buffer );
	CBrush* brush = new CBrush;
	brush->AddImage( image );
	brush->SetStep( step );
	return brush;
}

class StrokeTest : public CPaintTest
{
protected:
	void TearDown() override
	{
		// Both go before the base class tears down. Either may still be null, which delete
		// accepts.
		delete brush;
		delete canvas;
		CPaintTest::TearDown();
	}

	// The stamp centres x of a 1 x 1 picture along row y. Such a stamp
	// starts trunc(0.5 + 0.5) = 1 pixel left of and above its centre.
	std::vector< int > StampedColumns(int y) const
	{
		std::vector< int > xs;
		CPaintSurface* surface = SurfaceOf( canvas );
		// A stamp centred at (x, y) paints pixel (x - 1, y - 1), so the row above is scanned and 1
		// is added back. Centres from 1 to the surface width can be reported, in ascending order
		// whatever way the stroke ran.
		for( int x = 0; x < surface->GetWidth(); ++x )
			if( surface->GetPixel( x, y - 1 ).a != 0 )
				xs.push_back( x + 1 );
		return xs;
	}

	// Null from the start, so that loops can delete the previous brush and canvas at the top of
	// each pass, the first included.
	CBrush* brush = nullptr;
	CSprite* canvas = nullptr;
};

TEST_F(StrokeTest, OneStampGivesTheMixerAlphaForEachValue)
{
	canvas = NewCanvas( 8, 8 );
	for( int v : { 1, 40, 128, 200, 255 } )
	{
		for( int mixer : { COLOR_MIXER_QUILLO, COLOR_MIXER_NORMAL_ALPHA } )
		{
			// Stamps blend with what is there, so each pass needs the same background again.
			SurfaceOf( canvas )->Fill( Color( 30, 40, 50, 60 ) );
			delete brush;
			brush = NewBrush( 1, 1, v, 10 );
			// The mixer is set on the picture, since a brush built by hand has no type name to
			// choose it.
			brush->GetCurrentImage()->SetMixer( GetColorMixer( mixer ) );
			brush->SetColor( Color( 200, 10, 20, 230 ) );
			BrushDrawPoint( Point( 3, 4 ), brush, canvas );

			// The picture's value becomes the source alpha, while the brush colour's alpha of 230
			// is passed as the limit. The brush's alpha therefore caps the result and does not
			// scale the stamp.
			const Color expected = GetColorMixer( mixer )->Mix( Color( 200, 10, 20, static_cast< unsigned char >( v ) ), Color( 30, 40, 50, 60 ), 230 );
			// A 1 x 1 picture covers the pixel up and left of the point.
			EXPECT_EQ( expected, SurfaceOf( canvas )->GetPixel( 2, 3 ) ) << "value " << v << " mixer " << mixer;
			EXPECT_EQ( Color( 30, 40, 50, 60 ), SurfaceOf( canvas )->GetPixel( 3, 4 ) );
			EXPECT_EQ( Color( 30, 40, 50, 60 ), SurfaceOf( canvas )->GetPixel( 2, 4 ) );
		}
	}
}

TEST_F(StrokeTest, StampIsCentredOnThePointRelativeToTheSprite)
{
	canvas = NewCanvas( 20, 20, 100, 50 );
	brush = NewBrush( 3, 3, 255, 10 );
	// The sprite sits at (100, 50), so the point is (10, 10) on its surface, and the picture
	// covers 8 to 10 both ways.
	BrushDrawPoint( Point( 110, 60 ), brush, canvas );
	// A 3 wide picture starts trunc(1.5 + 0.5) = 2 left of the point.
	CPaintSurface* surface = SurfaceOf( canvas );
	// The range reaches 2 pixels past the stamp on each side, so a stamp that is shifted or too
	// large shows up.
	for( int y = 6; y <= 12; ++y )
		for( int x = 6; x <= 12; ++x )
		{
			const bool inside = x >= 8 && x <= 10 && y >= 8 && y <= 10;
			EXPECT_EQ( inside ? 255 : 0, surface->GetPixel( x, y ).a ) << x << ", " << y;
		}
	ASSERT_EQ( 1u, surface->changed.size() );
	// The rectangle is given as x, y, width and height on the surface.
	EXPECT_EQ( CRect< int >( 8, 8, 3, 3 ), surface->changed[ 0 ] );
}

TEST_F(StrokeTest, StampAtTheEdgeIsClipped)
{
	canvas = NewCanvas( 4, 4 );
	brush = NewBrush( 5, 5, 255, 10 );
	BrushDrawPoint( Point( 0, 0 ), brush, canvas );
	// This stamp misses the canvas altogether and must not add a rectangle, so the count below
	// stays at 1.
	BrushDrawPoint( Point( 100, 100 ), brush, canvas );
	CPaintSurface* surface = SurfaceOf( canvas );
	// Columns -3 to 1 of the 5 wide picture.
	EXPECT_EQ( 255, surface->GetPixel( 0, 0 ).a );
	EXPECT_EQ( 255, surface->GetPixel( 1, 1 ).a );
	EXPECT_EQ( 0, surface->GetPixel( 2, 2 ).a );
	EXPECT_EQ( 1u, surface->changed.size() );
}

struct SWalkCase
{
	const char* what;
	float step;
	float spacing;
	// Each neighbouring pair of points is drawn with its own BrushDrawLine() call on the same
	// brush.
	std::vector< Point > path;
	// Centres in walking order, sorted before they are compared.
	std::vector< int > stamps;
	// Distance walked since the last step, after the whole path.
	float leftover;
};

TEST_F(StrokeTest, StampsFallOneStepApartAlongThePath)
{
	// In the first case the line to 25 stamps at 10 and 20 and leaves 5. The next one is 10 long,
	// needs only 5 more and stamps at 30, leaving 5 again. With spacing 15 the dash pattern
	// repeats every 30 pixels: 10 and 20 are painted and 30 is skipped. A skipped stamp still uses
	// up its step, so 95 leaves 5 and not 15.
	const SWalkCase cases[] = {
		{ "two segments continue the step", 10, 0, { Point( 0, 5 ), Point( 25, 5 ), Point( 35, 5 ) }, { 10, 20, 30 }, 5 },
		{ "short segment stamps nothing", 10, 0, { Point( 0, 5 ), Point( 5, 5 ) }, {}, 5 },
		{ "segment ending on a stamp keeps no leftover", 10, 0, { Point( 0, 5 ), Point( 20, 5 ) }, { 10, 20 }, 0 },
		{ "short pieces add up", 10, 0, { Point( 0, 5 ), Point( 4, 5 ), Point( 8, 5 ), Point( 12, 5 ) }, { 10 }, 2 },
		{ "dashes of two stamps and a gap", 10, 15, { Point( 0, 5 ), Point( 95, 5 ) }, { 10, 20, 40, 50, 70, 80 }, 5 },
		{ "step above twice the spacing has no gaps", 10, 4, { Point( 0, 5 ), Point( 60, 5 ) }, { 10, 20, 30, 40, 50, 60 }, 0 },
		{ "walks backwards too", 10, 0, { Point( 60, 5 ), Point( 25, 5 ) }, { 50, 40, 30 }, 5 },
	};
	for( const SWalkCase& c : cases )
	{
		delete brush;
		delete canvas;
		canvas = NewCanvas( 100, 10 );
		brush = NewBrush( 1, 1, 255, c.step );
		brush->SetSpacing( c.spacing );
		for( std::size_t i = 1; i < c.path.size(); ++i )
			BrushDrawLine( c.path[ i - 1 ], c.path[ i ], brush, canvas );
		std::vector< int > expected = c.stamps;
		std::sort( expected.begin(), expected.end() );
		EXPECT_EQ( expected, StampedColumns( 5 ) ) << c.what;
		EXPECT_FLOAT_EQ( c.leftover, brush->GetLeftover() ) << c.what;
	}
}

// Strokes in level files are outside input: a line far beyond its surface is
// walked only where its stamps can reach the surface, and the stamps there
// fall where the whole walk would have put them.
TEST_F(StrokeTest, LinesAreWalkedOnlyWhereTheirStampsCanReachTheSurface)
{
	struct Case
	{
		const char* what;
		Point from, to;
		std::vector< int > stamps;
		float leftover;
	};
	// A multiple of 10, so the expected centres follow from the small offsets alone.
	const int far = 10000000;
	// The leftover counts the whole line, including the part that is not walked: from 5 to
	// 10000000 is 9999995, which leaves 5. In the last case the length is 4294967295, more than an
	// int can hold. Stepping by 10 from -2147483648 gives 2 as the first centre on the canvas.
	const Case cases[] = {
		{ "leaving far to the right", Point( 5, 5 ), Point( far, 5 ), { 15, 25, 35, 45, 55, 65, 75, 85, 95 }, 5 },
		{ "coming from far to the left", Point( -far, 5 ), Point( 95, 5 ), { 10, 20, 30, 40, 50, 60, 70, 80, 90 }, 5 },
		{ "crossing from far to far", Point( -far - 3, 5 ), Point( far, 5 ), { 7, 17, 27, 37, 47, 57, 67, 77, 87, 97 }, 3 },
		{ "passing far above", Point( -far, -500 ), Point( far, -500 ), {}, 0 },
		{ "outside all along", Point( far, far ), Point( -far, far ), {}, 0 },
		{ "at the edge of int", Point( INT32_MIN, 5 ), Point( INT32_MAX, 5 ), { 2, 12, 22, 32, 42, 52, 62, 72, 82, 92 }, 5 },
	};
	for( const Case& c : cases )
	{
		delete brush;
		delete canvas;
		canvas = NewCanvas( 100, 10 );
		brush = NewBrush( 1, 1, 255, 10 );
		BrushDrawLine( c.from, c.to, brush, canvas );
		EXPECT_EQ( c.stamps, StampedColumns( 5 ) ) << c.what;
		EXPECT_NEAR( c.leftover, brush->GetLeftover(), 0.01 ) << c.what;
		// The stamps on the surface and a few beside it.
		EXPECT_LE( SurfaceOf( canvas )->blitter.stamps, static_cast< long long >( c.stamps.size() ) + 4 ) << c.what;
	}
}

// Dashes keep their rhythm across the part of a line that is not walked.
TEST_F(StrokeTest, DashesKeepTheirPlaceWhereALineEntersTheSurface)
{
	struct Case { float step, spacing; Point from; };
	const Case cases[] = { { 10, 15, Point( -1003, 5 ) }, { 10, 35, Point( -20000, 5 ) }, { 3, 7, Point( -50001, 5 ) }, { 10, 4, Point( -997, 5 ) } };
	for( const Case& c : cases )
	{
		// The same line on a canvas wide enough to hold all of it ...
		delete brush;
		delete canvas;
		// The canvas starts 50 pixels left of the line, so a column found on it is turned back
		// into a stroke position by adding c.from.x - 50.
		canvas = NewCanvas( -c.from.x + 200, 10, c.from.x - 50 );
		brush = NewBrush( 1, 1, 255, c.step );
		brush->SetSpacing( c.spacing );
		BrushDrawLine( c.from, Point( 95, 5 ), brush, canvas );
		std::vector< int > whole;
		// Only centres from 1 to 100 are kept, the same range StampedColumns() can report for the
		// 100 wide canvas below.
		for( int x : StampedColumns( 5 ) )
			if( x + c.from.x - 50 >= 1 && x + c.from.x - 50 <= 100 )
				whole.push_back( x + c.from.x - 50 );
		// Saved now because the brush is deleted before the second drawing.
		const float dash = brush->GetDashCounter();

		// ... and on one that holds only its end.
		delete brush;
		delete canvas;
		canvas = NewCanvas( 100, 10 );
		brush = NewBrush( 1, 1, 255, c.step );
		brush->SetSpacing( c.spacing );
		BrushDrawLine( c.from, Point( 95, 5 ), brush, canvas );
		EXPECT_EQ( whole, StampedColumns( 5 ) ) << c.step << " " << c.spacing << " from " << c.from.x;
		EXPECT_NEAR( dash, brush->GetDashCounter(), 0.01 ) << c.step << " " << c.spacing << " from " << c.from.x;
		// Two empty lists would also be equal, so this makes sure that something was compared.
		EXPECT_FALSE( whole.empty() );
	}
}

TEST_F(StrokeTest, ShortSegmentAddsToLeftoverAndDashCounter)
{
	brush = NewBrush( 1, 1, 255, 10 );
	std::vector< math::CVector2< float > > points;
	// The line is sqrt(9 + 16) = 5 long, half a step, so it gives no centre but its length must
	// not be lost.
	BrushLinePoints( Point( 0, 0 ), Point( 3, 4 ), brush, points );
	EXPECT_TRUE( points.empty() );
	EXPECT_FLOAT_EQ( 5.0f, brush->GetLeftover() );
	EXPECT_FLOAT_EQ( 5.0f, brush->GetDashCounter() );
}

TEST_F(StrokeTest, LinePointsWalkAsDrawingDoesWithTheSameScatter)
{
	canvas = NewCanvas( 200, 200 );
	brush = NewBrush( 1, 1, 255, 7 );
	brush->SetScatter( math::CVector2< float >( 3, 2 ) );
	const Point path[] = { Point( 10, 10 ), Point( 150, 40 ), Point( 60, 180 ) };

	// Both walks start from the same seed, so they draw the same scatter as long as they ask for
	// random numbers in the same order and number.
	CRandomSeed( 1234 );
	std::vector< math::CVector2< float > > points;
	BrushLinePoints( path[ 0 ], path[ 1 ], brush, points );
	BrushLinePoints( path[ 1 ], path[ 2 ], brush, points );

	// BrushLinePoints() moved the brush's counters on, so they are set back. Otherwise the drawing
	// would start partway through a step.
	brush->SetLeftover( 0 );
	brush->SetDashCounter( 0 );
	CRandomSeed( 1234 );
	BrushDrawLine( path[ 0 ], path[ 1 ], brush, canvas );
	BrushDrawLine( path[ 1 ], path[ 2 ], brush, canvas );

	ASSERT_GT( points.size(), 20u );
	CPaintSurface* surface = SurfaceOf( canvas );
	int painted = 0;
	for( int y = 0; y < 200; ++y )
		for( int x = 0; x < 200; ++x )
			painted += surface->GetPixel( x, y ).a != 0;
	int scattered = 0;
	for( const math::CVector2< float >& p : points )
	{
		// Centres are fractional here, so they are rounded half up first and then moved by the 1
		// pixel offset of a 1 x 1 stamp.
		EXPECT_EQ( 255, surface->GetPixel( static_cast< int >( p.x + 0.5f ) - 1, static_cast< int >( p.y + 0.5f ) - 1 ).a ) << p.x << ", " << p.y;
		scattered += std::fabs( p.y - std::round( p.y ) ) > 0.01f;
	}
	// Stamps may fall on the same pixel, so there can be fewer painted pixels than centres but not
	// more.
	EXPECT_LE( painted, static_cast< int >( points.size() ) );
	EXPECT_GT( scattered, 0 );
	// Consecutive centres of the first segment lie one step apart, give or
	// take the scatter.
	for( std::size_t i = 1; i < 10; ++i )
	{
		const math::CVector2< float > d = points[ i ] - points[ i - 1 ];
		// The scatter can move each centre by up to sqrt(13) = 3.6, so two neighbours may differ
		// from the step by twice that. The first segment is 143 long and holds 20 centres, so
		// these 10 all belong to it.
		EXPECT_NEAR( 7.0f, d.Length(), 2 * std::sqrt( 3.0f * 3 + 2 * 2 ) );
	}
}

TEST_F(StrokeTest, ScatterDrawsTheVerticalOffsetFirst)
{
	brush = NewBrush( 1, 1, 255, 10 );
	brush->SetScatter( math::CVector2< float >( 4, 1 ) );
	CRandomSeed( 99 );
	// These two calls must stay in this order, y before x. Swapping the draws in the walk would
	// change every scattered stroke made from a fixed seed.
	const float jy = RandomFloat( -1, 1 );
	const float jx = RandomFloat( -4, 4 );
	CRandomSeed( 99 );
	std::vector< math::CVector2< float > > points;
	// A 15 pixel line has one centre, at 10, so exactly one pair of random numbers is used.
	BrushLinePoints( Point( 0, 0 ), Point( 15, 0 ), brush, points );
	ASSERT_EQ( 1u, points.size() );
	EXPECT_FLOAT_EQ( 10 + jx, points[ 0 ].x );
	EXPECT_FLOAT_EQ( jy, points[ 0 ].y );
}

TEST_F(StrokeTest, StepOfZeroWalksPixelByPixelAndWarnsOnce)
{
	CLogCatcher log;
	brush = NewBrush( 1, 1, 255, 0 );
	std::vector< math::CVector2< float > > points;
	BrushLinePoints( Point( 0, 0 ), Point( 10, 0 ), brush, points );
	BrushLinePoints( Point( 10, 0 ), Point( 20, 0 ), brush, points );
	// A step of 0 is taken as 1 pixel: two lines of 10 pixels give 20 centres. The second call
	// must not warn again.
	EXPECT_EQ( 20u, points.size() );
	EXPECT_EQ( 1, log.Count( "Brush step" ) );

	// Negative steps are handled the same way, so 3 pixels give 3 centres.
	brush->SetStep( -5 );
	points.clear();
	BrushLinePoints( Point( 0, 0 ), Point( 0, 3 ), brush, points );
	EXPECT_EQ( 3u, points.size() );
}

TEST_F(StrokeTest, TinyStepsAreRaisedToATenthOfAPixelAndWarnOnce)
{
	// 49 pixels at a step of 0.1 give 490 centres, and at 0.25 they give 196. Without the lower
	// bound, a step of 1e-30 would ask for about 5e31 centres.
	const struct { float step; std::size_t points; } cases[] = {
		{ 0.05f, 490u },
		{ 1e-5f, 490u },
		{ 1e-30f, 490u },
		{ std::numeric_limits< float >::denorm_min(), 490u },
		// Steps from a tenth of a pixel on are used as they are.
		{ 0.1f, 490u },
		{ 0.25f, 196u },
	};
	for( const auto& c : cases )
	{
		CLogCatcher log;
		delete brush;
		brush = NewBrush( 1, 1, 255, c.step );
		std::vector< math::CVector2< float > > points;
		BrushLinePoints( Point( 0, 0 ), Point( 49, 0 ), brush, points );
		// A second call of no length checks that the same brush stays quiet, while the new brush
		// of the next pass warns again.
		BrushLinePoints( Point( 49, 0 ), Point( 49, 0 ), brush, points );
		// Adding up small float steps may gain or lose a centre at the end.
		EXPECT_NEAR( static_cast< double >( c.points ), static_cast< double >( points.size() ), 1.0 ) << c.step;
		EXPECT_EQ( c.step < 0.1f ? 1 : 0, log.Count( "Brush step" ) ) << c.step;
	}
}

TEST_F(StrokeTest, ZeroJitterNeverTurnsThePicture)
{
	canvas = NewCanvas( 100, 100 );
	brush = NewBrush( 4, 4, 255, 5 );
	// The line is sloped, so a brush that turned with its stroke by mistake would be noticed.
	BrushDrawLine( Point( 10, 10 ), Point( 90, 70 ), brush, canvas );
	// Turning replaces the current buffer with a copy, so equal pointers mean that no turn took
	// place.
	EXPECT_EQ( brush->GetCurrentImage()->GetSource(), brush->GetCurrentImage()->GetCurrent() );

	brush->SetAngleJitter( 0.0175f );
	BrushDrawPoint( Point( 50, 50 ), brush, canvas );
	EXPECT_NE( brush->GetCurrentImage()->GetSource(), brush->GetCurrentImage()->GetCurrent() );
}

TEST_F(StrokeTest, TurningByDirectionFollowsThePathAtMostPointTwoPerStamp)
{
	canvas = NewCanvas( 100, 100 );
	brush = NewBrush( 4, 4, 255, 5 );
	brush->SetRotateByVelocity( true );

	// The first stamp of a segment is never turned.
	BrushDrawLine( Point( 50, 10 ), Point( 50, 15 ), brush, canvas );
	EXPECT_EQ( 0.0f, brush->GetVelocityAngle() );

	BrushDrawLine( Point( 50, 15 ), Point( 50, 40 ), brush, canvas );
	// This line has 5 stamps, which at 0.2 each could reach no more than 1.0. The angle is already
	// 1.57, so from an angle of exactly 0 the direction is taken over without the cap.
	EXPECT_FLOAT_EQ( static_cast< float >( M_PI / 2 ), brush->GetVelocityAngle() );

	// A reversal turns by 0.2 for each stamp after the first.
	BrushDrawLine( Point( 50, 40 ), Point( 50, 20 ), brush, canvas );
	// The 20 pixel line has 4 stamps, at y 35, 30, 25 and 20. Three of them turn, adding 0.6.
	EXPECT_NEAR( M_PI / 2 + 3 * 0.2, brush->GetVelocityAngle(), 1e-5 );

	// Within 0.005 of the direction nothing changes.
	brush->SetVelocityAngle( 0.003f );
	BrushDrawLine( Point( 10, 50 ), Point( 30, 50 ), brush, canvas );
	EXPECT_FLOAT_EQ( 0.003f, brush->GetVelocityAngle() );
}

TEST_F(StrokeTest, TurnsTheShortWayAcrossTheWrap)
{
	canvas = NewCanvas( 100, 100 );
	brush = NewBrush( 4, 4, 255, 5 );
	brush->SetRotateByVelocity( true );
	brush->SetVelocityAngle( 3.0f );
	// Direction -3.0: the short way is +0.28 across pi, capped to +0.2.
	const float angle = -3.0f;
	const Point from( 50, 50 );
	// The end point is rounded to whole pixels, (10, 44), so the real direction is about -2.99 and
	// the test checks only which way the angle moves.
	const Point to( 50 + static_cast< int >( std::lround( 40 * std::cos( angle ) ) ), 50 + static_cast< int >( std::lround( 40 * std::sin( angle ) ) ) );
	BrushDrawLine( from, to, brush, canvas );
	// The long way round would lower the angle towards -3.
	EXPECT_GT( brush->GetVelocityAngle(), 3.0f );
}

TEST_F(StrokeTest, PicturesAreChosenAmongTheBrushPictures)
{
	canvas = NewCanvas( 100, 100 );
	brush = NewBrush( 2, 2, 255, 3 );
	for( int i = 0; i < 3; ++i )
		brush->AddImage( new CBrushImage );
	// Pictures are told apart by address, which is valid because the brush keeps all four alive.
	std::set< const CBrushImage* > seen;
	for( int i = 0; i < 60; ++i )
	{
		BrushDrawPoint( Point( 50, 50 ), brush, canvas );
		seen.insert( brush->GetCurrentImage() );
	}
	// If each picture is equally likely, 60 draws miss one of the four about once in 8 million
	// runs.
	EXPECT_EQ( 4u, seen.size() );
}

TEST_F(StrokeTest, BrokenBrushValuesNeverLeaveTheCanvasOrHang)
{
	canvas = NewCanvas( 50, 50 );
	const float huge = 1e30f;
	const float values[] = { huge, -huge, std::numeric_limits< float >::infinity(), std::numeric_limits< float >::quiet_NaN() };
	for( float value : values )
	{
		delete brush;
		brush = NewBrush( 3, 3, 255, 5 );
		brush->SetScatter( math::CVector2< float >( value, value ) );
		brush->SetAngleJitter( value );
		BrushDrawLine( Point( 0, 25 ), Point( 49, 25 ), brush, canvas );
		// Must hold before GetWidth() is worth checking, and stops the test if turning by a broken
		// angle lost the buffer.
		ASSERT_NE( nullptr, brush->GetCurrentImage()->GetCurrent() ) << value;
		// A 3 x 3 picture spans at most 4.24 when turned, so 15 is generous. It catches a side
		// length worked out from a broken angle.
		EXPECT_LE( brush->GetCurrentImage()->GetWidth(), 15 ) << value;

		delete brush;
		brush = NewBrush( 3, 3, 255, value );
		std::vector< math::CVector2< float > > points;
		BrushLinePoints( Point( 0, 25 ), Point( 49, 25 ), brush, points );
		// At most one centre for each of the 49 pixels, so a broken step must not end up below 1
		// pixel.
		EXPECT_LE( points.size(), 49u ) << value;
	}
}

TEST_F(StrokeTest, NothingHappensWithoutBrushOrSprite)
{
	canvas = NewCanvas( 10, 10 );
	BrushDrawPoint( Point( 5, 5 ), nullptr, canvas );
	BrushDrawLine( Point( 0, 5 ), Point( 9, 5 ), nullptr, canvas );
	brush = NewBrush( 1, 1, 255, 1 );
	// There is no surface to look at here; the call only has to return.
	BrushDrawPoint( Point( 5, 5 ), brush, nullptr );
	EXPECT_TRUE( SurfaceOf( canvas )->changed.empty() );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
