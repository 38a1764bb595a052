/*
 * Checks the arithmetic between a window and the 1024 x 768 virtual screen, then how long polygon
 * outlines stay listed. The first tests fit a 4:3 area into a window and map points and mouse
 * motion back from it, using the area's size and offsets. The outline tests alternate AddPolygon
 * and DrawPolygonOutlines, because drawing is what ages a set. None of them opens a window.
 */
#include "vorn/gfx/opengl/globalopengl.h"

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"

namespace vorn {
namespace {

TEST(Letterbox, FourByThreeAreaCentredInTheWindow)
{
	struct Case { int w, h; CRect< int > expected; };
	// The tighter side sets the scale and the rest is split into two equal bars: 1280 x 720 gives
	// a width of 720 * 4 / 3 = 960 and an offset of ( 1280 - 960 ) / 2 = 160.
	const Case cases[] = {
		{ 1024, 768, CRect< int >( 0, 0, 1024, 768 ) },
		{ 640, 480, CRect< int >( 0, 0, 640, 480 ) },
		{ 800, 600, CRect< int >( 0, 0, 800, 600 ) },
		{ 1280, 720, CRect< int >( 160, 0, 960, 720 ) },
		{ 1366, 768, CRect< int >( 171, 0, 1024, 768 ) },
		{ 1920, 1080, CRect< int >( 240, 0, 1440, 1080 ) },
		{ 1280, 1024, CRect< int >( 0, 32, 1280, 960 ) },
		{ 1024, 1024, CRect< int >( 0, 128, 1024, 768 ) },
	};
	for( const Case& c : cases )
	{
		const CRect< int > box = ComputeLetterbox( c.w, c.h );
		EXPECT_EQ( c.expected, box ) << c.w << "x" << c.h << " gave " << box.x << "," << box.y << "," << box.w << "," << box.h;
	}
}

TEST(CoordinateTransform, MapsWindowPixelsToTheVirtualScreen)
{
	struct Case { int extW, extH, xOffset, yOffset; int x, y; int expectedX, expectedY; };
	// The offset comes off before scaling, and the fraction is cut: ( 1119 - 160 ) * 1024 / 960 =
	// 1022.9 gives 1022. A point in the left bar is not clamped: ( 100 - 160 ) * 1024 / 960 = -64.
	const Case cases[] = {
		{ 1024, 768, 0, 0, 5, 7, 5, 7 },
		{ 1024, 768, 0, 0, 1023, 767, 1023, 767 },
		{ 960, 720, 160, 0, 160, 0, 0, 0 },
		{ 960, 720, 160, 0, 1119, 719, 1022, 766 },
		{ 960, 720, 160, 0, 100, 0, -64, 0 },
		{ 640, 480, 0, 0, 639, 479, 1022, 766 },
		{ 1280, 960, 0, 32, 640, 32, 512, 0 },
	};
	for( const Case& c : cases )
	{
		CCoordinateTransform transform;
		transform.externalWidth = c.extW;
		transform.externalHeight = c.extH;
		transform.xOffset = c.xOffset;
		transform.yOffset = c.yOffset;
		const math::CVector2< int > mapped = transform.MapToInternal( math::CVector2< int >( c.x, c.y ) );
		EXPECT_EQ( c.expectedX, mapped.x ) << c.extW << "x" << c.extH << " point " << c.x << "," << c.y;
		EXPECT_EQ( c.expectedY, mapped.y ) << c.extW << "x" << c.extH << " point " << c.x << "," << c.y;
	}
}

TEST(CoordinateTransform, RelativeMotionIsScaledNotShifted)
{
	CCoordinateTransform transform;
	transform.externalWidth = 960;
	transform.externalHeight = 720;
	transform.xOffset = 160;
	// Motion is a difference between two points, so the offset must stay out: 30 * 1024 / 960 =
	// 32, while subtracting 160 first would give about -138.
	const math::CVector2< int > motion = transform.MapMotionToInternal( math::CVector2< int >( 30, -15 ) );
	EXPECT_EQ( 32, motion.x );
	EXPECT_EQ( -16, motion.y );
	const math::CVector2< int > still = transform.MapMotionToInternal( math::CVector2< int >( 0, 0 ) );
	EXPECT_EQ( 0, still.x );
	EXPECT_EQ( 0, still.y );
}

TEST(CoordinateTransform, OddAspectIsReportedButChangesNothing)
{
	test::CLogCapture log;
	CCoordinateTransform transform;
	transform.SetExternalCoordinates( 960, 720 );
	EXPECT_TRUE( log.Lines().empty() );

	// For 4:3, a height of 599 needs a width of about 798.7, so 798 is just off. The logged 1023
	// matches 768 * 798 / 599 = 1023.1 with the fraction cut. The odd size is still stored as
	// given.
	transform.SetExternalCoordinates( 798, 599 );
	EXPECT_EQ( 798, transform.externalWidth );
	EXPECT_EQ( 599, transform.externalHeight );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "Weird aspect ration, the probably doesn't run properly" ) );
	EXPECT_EQ( CLog::LINE_DEBUG, log.TypeOf( "SetExternalCoordinates() - new_internal_width: 1023" ) );
}

TEST(PolygonOutlineList, OutlinesAddedAfterAFrameReplaceTheOldOnes)
{
	CPolygonOutlineList list;
	EXPECT_TRUE( list.IsEmpty() );
	CPolygonOutlineList::CPolygon a, b, c;
	a.points = { math::CVector2< int >( 1, 1 ) };
	b.points = { math::CVector2< int >( 2, 2 ) };
	c.points = { math::CVector2< int >( 3, 3 ) };
	list.AddPolygon( a );
	list.AddPolygon( b );
	EXPECT_EQ( 2u, list.GetPolygons().size() );

	DrawPolygonOutlines( list );   // without a context OpenGL's calls do nothing
	EXPECT_EQ( 2u, list.GetPolygons().size() );
	DrawPolygonOutlines( list );
	// Drawing leaves the set in place, so it can be shown for several frames. The first outline
	// added after a draw starts a new set, which is why a and b go together.
	list.AddPolygon( c );
	ASSERT_EQ( 1u, list.GetPolygons().size() );
	EXPECT_EQ( 3, list.GetPolygons().front().points[ 0 ].x );
}

// Outlines nobody draws again (the collision shapes switched off) leave the
// screen after a short while instead of staying for good.
TEST(PolygonOutlineList, ASetThatIsNotRenewedGoesAfterItsFrames)
{
	CPolygonOutlineList list;
	CPolygonOutlineList::CPolygon a;
	a.points = { math::CVector2< int >( 1, 1 ) };
	list.AddPolygon( a );
	// Stops one draw short of FramesShown, so the set must still be there; the next draw is the
	// one that removes it.
	for( int frame = 1; frame < CPolygonOutlineList::FramesShown; ++frame )
		DrawPolygonOutlines( list );
	EXPECT_FALSE( list.IsEmpty() );
	DrawPolygonOutlines( list );
	EXPECT_TRUE( list.IsEmpty() );
}

TEST(PolygonOutlineList, WithoutFramesOnlyTheNewestOutlinesAreKept)
{
	CPolygonOutlineList list;
	// With no draw to end the set, the cap alone limits it: ten outlines too many push out x = 0
	// to 9, leaving 10 at the front.
	for( int i = 0; i < CPolygonOutlineList::MaxPending + 10; ++i )
	{
		CPolygonOutlineList::CPolygon polygon;
		polygon.points = { math::CVector2< int >( i, 0 ) };
		list.AddPolygon( polygon );
	}
	ASSERT_EQ( static_cast< size_t >( CPolygonOutlineList::MaxPending ), list.GetPolygons().size() );
	EXPECT_EQ( 10, list.GetPolygons().front().points[ 0 ].x );
	EXPECT_EQ( CPolygonOutlineList::MaxPending + 9, list.GetPolygons().back().points[ 0 ].x );
}

} // namespace
} // namespace vorn
