/*
 * Checks how the map's ball finds its way from one level to another and rolls there. The first
 * tests run the route search alone on hand-made levels and connections; the later ones give such
 * data to a roller, ask it to move and step it on a fake clock. A route is a list of level ids,
 * and updates take ids off its front as the ball reaches them. When the list runs out the ball has
 * arrived, unless it is held. An arrived ball stays where it is until it is reset, so the order is
 * map data, MoveTo, updates, Reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "quillo_full/ui/ballroller.h"
#include "quillo_full/ui/maproutefinder.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/taskrecorder.h"

namespace quillo {
namespace {

typedef CBallRoller::CVector CVector;
typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;

// Levels 0 .. n - 1 in a row 100 px apart at y 200, open as given.
std::vector< CLevelEntry > LevelsInARow( const std::vector< bool >& open )
{
	std::vector< CLevelEntry > levels( open.size() );
	for( size_t i = 0; i < open.size(); ++i )
	{
		levels[ i ].myId = static_cast< int >( i );
		// Ids equal list positions: level 0 sits at x 100, level 3 at x 400.
		levels[ i ].myGfxPosition = CMapPoint( 100 + 100 * static_cast< int >( i ), 200 );
		levels[ i ].SetOpen( open[ i ] );
	}
	return levels;
}

std::list< int > Route( const std::vector< CLevelEntry >& levels, const std::vector< CLevelConnection >& connections, int start, int goal )
{
	// A new finder for each call, so no visited levels carry over from an earlier search. An empty
	// result stands for no route.
	CMapRouteFinder finder;
	finder.levels = levels;
	finder.connections = connections;
	finder.Search( start, goal );
	return finder.path;
}

TEST(MapRouteFinderTest, AClosedGoalNextToAnOpenLevelIsReachable_OneBehindClosedLevelsIsNot)
{
	const std::vector< CLevelEntry > levels = LevelsInARow( { true, true, false, false } );
	const std::vector< CLevelConnection > connections = { { 0, 1 }, { 1, 2 }, { 2, 3 } };
	EXPECT_EQ( ( std::list< int >{ 1, 2 } ), Route( levels, connections, 0, 2 ) );
	// Level 2 is closed and this time not the goal, so the way to 3 may not pass through it.
	EXPECT_TRUE( Route( levels, connections, 0, 3 ).empty() );
}

TEST(MapRouteFinderTest, TheWayWithIdsCloserToTheGoalsIsTaken_NotTheShortest)
{
	// 0 - 1 - 2 - 3 along the path, and a short cut 0 - 9 - 3.
	std::vector< CLevelEntry > levels = LevelsInARow( std::vector< bool >( 10, true ) );
	// From 0 the search can go to 9, six ids away from goal 3, or to 1, only two away. It prefers
	// 1, so three hops win over two.
	const std::vector< CLevelConnection > connections = { { 0, 9 }, { 9, 3 }, { 0, 1 }, { 1, 2 }, { 2, 3 } };
	EXPECT_EQ( ( std::list< int >{ 1, 2, 3 } ), Route( levels, connections, 0, 3 ) );
}

TEST(MapRouteFinderTest, TheStartLeadsTheRouteOnlyWhenItIsTheGoalsOwnPredecessor)
{
	const std::vector< CLevelEntry > levels = LevelsInARow( { true, true, true } );
	const std::vector< CLevelConnection > connections = { { 1, 0 }, { 1, 2 } };
	// A direct neighbour gives a route with the start in it, a farther goal one without, so code
	// that follows routes has to cope with both forms.
	EXPECT_EQ( ( std::list< int >{ 0, 1 } ), Route( levels, connections, 0, 1 ) ) << "connections are undirected";
	EXPECT_EQ( ( std::list< int >{ 1, 2 } ), Route( levels, connections, 0, 2 ) );
}

TEST(MapRouteFinderTest, ConnectionsLeavingTheLevelListLeadNowhere)
{
	const std::vector< CLevelEntry > levels = LevelsInARow( { true, true, true } );
	// 57, -1, -7 and 1000000 are outside the three levels; such ends have to be skipped and must
	// not be used as list positions.
	const std::vector< CLevelConnection > connections = { { 0, 57 }, { -1, 0 }, { 0, -7 }, { 0, 1 }, { 1, 2 }, { 2, 1000000 } };
	EXPECT_EQ( ( std::list< int >{ 1, 2 } ), Route( levels, connections, 0, 2 ) );
	EXPECT_TRUE( Route( levels, connections, 0, 57 ).empty() );
	EXPECT_TRUE( Route( levels, connections, 0, -1 ).empty() );
	EXPECT_TRUE( Route( levels, connections, 5, 2 ).empty() ) << "a start outside the list";
	EXPECT_TRUE( Route( levels, connections, -1, 2 ).empty() ) << "-1 is no level, even where a connection names it";
}

TEST(MapRouteFinderTest, LookupAndPassability)
{
	CMapRouteFinder finder;
	finder.levels = LevelsInARow( { true, false, true } );
	finder.connections = { { 0, 1 }, { 1, 2 } };
	finder.goal = 2;
	EXPECT_FALSE( finder.IsPassable( 1 ) ) << "closed and not the goal";
	EXPECT_FALSE( finder.IsPassable( 3 ) );
	EXPECT_TRUE( finder.IsPassable( 2 ) );
	finder.Expand( 0, -1 );
	EXPECT_FALSE( finder.IsPassable( 0 ) ) << "visited";
	EXPECT_TRUE( finder.open.empty() ) << "the only neighbour is closed";
	EXPECT_EQ( CMapRouteFinder::CStep( 0, -1 ), finder.Lookup( 0 ) );
	// A level that was never expanded also comes back with -1, so that value alone does not prove
	// a level was the start.
	EXPECT_EQ( CMapRouteFinder::CStep( 7, -1 ), finder.Lookup( 7 ) );
}

class BallRollerTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		time.reset( new vorn::test::CFakeTime( 100000 ) );
		ball = SpritePtr( new vorn::CSprite( new vorn::test::CPixelMemory( 56, 56, false, factory ) ) );
		shadow = SpritePtr( new vorn::CSprite( new vorn::test::CPixelMemory( 56, 20, false, factory ) ) );
		roller.reset( new CBallRoller( ball, shadow ) );
	}

	void TearDown() override
	{
		roller.reset();
		ball = nullptr;
		shadow = nullptr;
		time.reset();
		vorn::test::CGfxTest::TearDown();
	}

	void Frame( unsigned int ms )
	{
		time->Advance( ms );
		roller->Update();
	}

	// Frames of 16 ms until the ball arrives; the number of frames.
	int RollUntilArrived( int limit = 2000 )
	{
		// The limit keeps a ball that never arrives from hanging the test; 2000 frames are 32
		// seconds of fake time. Reaching it is not reported, so callers check IsArrived
		// themselves.
		int frames = 0;
		while( !roller->IsArrived() && frames < limit )
		{
			Frame( 16 );
			++frames;
		}
		return frames;
	}

	std::unique_ptr< vorn::test::CFakeTime > time;
	SpritePtr ball;
	SpritePtr shadow;
	std::unique_ptr< CBallRoller > roller;
};

TEST_F(BallRollerTest, SetMapDataPutsTheBallAndItsShadowOnTheLevel)
{
	roller->SetMapData( LevelsInARow( { true, true } ), { { 0, 1 } }, 1 );
	EXPECT_EQ( 1, roller->GetCurrentLevel() );
	EXPECT_EQ( CVector( 200, 200 ), roller->GetPosition() );
	EXPECT_EQ( CVector( 200, 200 ), ball->GetCenterPos() );
	EXPECT_EQ( CVector( 200, 200 ), shadow->GetCenterPos() );

	roller->SetLevel( 9 );
	EXPECT_EQ( 9, roller->GetCurrentLevel() ) << "an id outside the list only changes the level";
	EXPECT_EQ( CVector( 200, 200 ), ball->GetCenterPos() );
	EXPECT_EQ( CVector( 0, 0 ), roller->GetLevelPosition( 9 ) );
	EXPECT_EQ( CVector( 0, 0 ), roller->GetLevelPosition( -1 ) );
}

TEST_F(BallRollerTest, MovingToTheCurrentLevelArrivesAtOnce_UnlessHeld)
{
	roller->SetMapData( LevelsInARow( { true, true } ), { { 0, 1 } }, 0 );
	roller->SetHold( true );
	// True tells that the goal can be reached, not that the ball has arrived; the hold keeps the
	// arrival back.
	EXPECT_TRUE( roller->MoveTo( 0 ) );
	EXPECT_FALSE( roller->IsArrived() );
	roller->SetHold( false );
	EXPECT_TRUE( roller->MoveTo( 0 ) );
	EXPECT_TRUE( roller->IsArrived() );
	EXPECT_FALSE( roller->IsMoving() );
}

TEST_F(BallRollerTest, NoRouteLeavesTheBallAsItWas)
{
	roller->SetMapData( LevelsInARow( { true, false, false } ), { { 0, 1 }, { 1, 2 } }, 0 );
	EXPECT_FALSE( roller->MoveTo( 2 ) );
	EXPECT_FALSE( roller->IsMoving() );
	EXPECT_TRUE( roller->GetRoute().empty() );
	EXPECT_EQ( 0, roller->GetCurrentLevel() );
}

TEST_F(BallRollerTest, TheBallRollsAlongTheRouteAndArrivesWithinThreeAndAHalfPixels)
{
	roller->SetMapData( LevelsInARow( { true, true, true, false } ), { { 0, 1 }, { 1, 2 }, { 2, 3 } }, 0 );
	roller->Reset();
	ASSERT_TRUE( roller->MoveTo( 3 ) );
	EXPECT_EQ( ( std::list< int >{ 1, 2, 3 } ), roller->GetRoute() );
	EXPECT_EQ( CVector( 200, 200 ), roller->GetTarget() );
	EXPECT_EQ( 0, roller->GetCurrentLevel() ) << "the current level changes when the ball passes a level";

	Frame( 16 );
	EXPECT_EQ( CVector( 100, 200 ), roller->GetPosition() ) << "a trip starts at speed 0";
	// The ball turns already in this frame, although its place has not changed yet.
	EXPECT_LT( ball->GetRotation(), 0.0f ) << "rolling right turns it the negative way";

	int frames = 0;
	while( roller->GetCurrentLevel() == 0 && frames++ < 1000 )
		Frame( 16 );
	// The current level runs ahead of the ball: on reaching 1 it goes from 0 straight to 2, the
	// next id of the route, so this trip does not show 1.
	EXPECT_EQ( 2, roller->GetCurrentLevel() ) << "level 1 passed: heading for 2";
	EXPECT_NEAR( 200.0f, roller->GetPosition().x, 3.5f );

	RollUntilArrived();
	EXPECT_TRUE( roller->IsArrived() );
	EXPECT_EQ( 3, roller->GetCurrentLevel() );
	// A level counts as reached within 3.5 px, and one 16 ms frame at 150 px per second adds up to
	// 2.4 px, which gives 5.9 in all.
	EXPECT_NEAR( 400.0f, roller->GetPosition().x, 3.5f + 150.0f * 0.016f );
	EXPECT_EQ( static_cast< int >( roller->GetPosition().x ), static_cast< int >( ball->GetCenterPos().x ) );
	EXPECT_EQ( ball->GetCenterPos(), shadow->GetCenterPos() );

	const CVector there = roller->GetPosition();
	Frame( 16 );
	EXPECT_EQ( there, roller->GetPosition() ) << "an arrived ball waits for Reset";
}

TEST_F(BallRollerTest, ANeighbourOfTheStartIsReachedAtOnceAndTheBallHeadsOn)
{
	roller->SetMapData( LevelsInARow( { true, true } ), { { 0, 1 } }, 0 );
	ASSERT_TRUE( roller->MoveTo( 1 ) );
	EXPECT_EQ( ( std::list< int >{ 0, 1 } ), roller->GetRoute() );
	Frame( 16 );
	// The start at the head of this route is 0 px away, so the first update drops it, and the
	// current level becomes 1 while the ball is still at x 100.
	EXPECT_EQ( ( std::list< int >{ 1 } ), roller->GetRoute() );
	EXPECT_EQ( 1, roller->GetCurrentLevel() );
	EXPECT_EQ( CVector( 200, 200 ), roller->GetTarget() );
}

TEST_F(BallRollerTest, ALevelCloserThanThreeAndAHalfPixelsCountsAsReachedWithoutRollingThere)
{
	std::vector< CLevelEntry > levels = LevelsInARow( { true, true, true } );
	levels[ 1 ].myGfxPosition = CMapPoint( 103, 200 );
	levels[ 2 ].myGfxPosition = CMapPoint( 104, 200 );
	roller->SetMapData( levels, { { 0, 1 }, { 0, 2 } }, 0 );
	ASSERT_TRUE( roller->MoveTo( 1 ) );
	Frame( 16 );
	Frame( 16 );
	// The first frame takes the start off the route, the second finds level 1 only 3 px away and
	// ends the trip.
	EXPECT_TRUE( roller->IsArrived() );
	EXPECT_NEAR( 100.0f, roller->GetPosition().x, 0.1f ) << "3 px short of the level";

	roller->Reset();
	// The last trip left the current level at 1, so the ball is put back on 0 first.
	roller->SetLevel( 0 );
	ASSERT_TRUE( roller->MoveTo( 2 ) );
	Frame( 16 );
	Frame( 16 );
	EXPECT_FALSE( roller->IsArrived() ) << "4 px away: the ball has to roll";
	RollUntilArrived();
	EXPECT_TRUE( roller->IsArrived() );
}

TEST_F(BallRollerTest, AFrameGapOfTwoSecondsMovesTheBallAsHalfASecond)
{
	std::vector< CLevelEntry > levels = LevelsInARow( { true, true } );
	// 900 px of road leave room for the long frame, which must not be cut short by an arrival.
	levels[ 1 ].myGfxPosition = CMapPoint( 1000, 200 );
	roller->SetMapData( levels, { { 0, 1 } }, 0 );
	roller->Reset();
	ASSERT_TRUE( roller->MoveTo( 1 ) );
	Frame( 16 );
	ASSERT_EQ( 1, roller->GetCurrentLevel() );
	const float x = roller->GetPosition().x;
	const float speed = roller->GetSpeedFactor();
	Frame( 2000 );
	// The gap is cut to 0.5 s. The move uses the speed factor from before the frame, and the
	// factor grows by the same 0.5 only afterwards.
	EXPECT_FLOAT_EQ( x + speed * 150.0f * 0.5f, roller->GetPosition().x );
	EXPECT_FLOAT_EQ( speed + 0.5f, roller->GetSpeedFactor() );
}

TEST_F(BallRollerTest, ALongFrameNearTheLevelStopsTheBallOnItInsteadOfPastIt)
{
	// A trip starts at speed 0 from the start level itself (the first
	// waypoint), so the ball first rolls at 16 ms a frame until it is at
	// full speed and a few pixels before level 1; then one long frame.
	struct Case { float before; unsigned int longFrameMs; };
	// At 150 px per second the long frames are worth 12, 15, 45 and 75 px (2000 ms counts as 500),
	// more than the distance plus 3.5 px in each case.
	const Case cases[] = { { 6.0f, 80 }, { 10.0f, 100 }, { 30.0f, 300 }, { 20.0f, 2000 } };
	for( const Case& c : cases )
	{
		std::vector< CLevelEntry > levels = LevelsInARow( { true, true } );
		levels[ 1 ].myGfxPosition = CMapPoint( 600, 200 );
		// The round before ended with an arrived ball, which would not move again without this.
		roller->Reset();
		roller->SetMapData( levels, { { 0, 1 } }, 0 );
		ASSERT_TRUE( roller->MoveTo( 1 ) );
		int frames = 0;
		while( 600.0f - roller->GetPosition().x > c.before && frames++ < 1000 )
			Frame( 16 );
		ASSERT_FALSE( roller->IsArrived() );
		ASSERT_GE( roller->GetSpeedFactor(), 1.0f );
		ASSERT_GT( 150.0f * std::min( c.longFrameMs, 500u ) / 1000.0f, 600.0f - roller->GetPosition().x + 3.5f ) << "the frame would carry the ball well past the level";

		Frame( c.longFrameMs );
		EXPECT_TRUE( roller->IsArrived() ) << c.longFrameMs << " ms frame " << c.before << " px before the level";
		EXPECT_FLOAT_EQ( 600.0f, roller->GetPosition().x ) << c.longFrameMs << " ms frame";
		EXPECT_EQ( 600, static_cast< int >( ball->GetCenterPos().x ) );
	}
}

TEST_F(BallRollerTest, AHeldBallWaitsAtTheEndOfItsRouteAndSlowsDown)
{
	roller->SetMapData( LevelsInARow( { true, true } ), { { 0, 1 } }, 0 );
	roller->SetHold( true );
	ASSERT_TRUE( roller->MoveTo( 1 ) );
	int frames = 0;
	while( !roller->GetRoute().empty() && frames++ < 1000 )
		Frame( 16 );
	// With the hold on, an empty route does not end the trip: the ball still counts as moving
	// while each frame cuts its speed to nine tenths.
	EXPECT_FALSE( roller->IsArrived() );
	EXPECT_TRUE( roller->IsMoving() );
	const float speed = roller->GetSpeedFactor();
	Frame( 16 );
	EXPECT_FLOAT_EQ( speed * 0.9f, roller->GetSpeedFactor() );
	roller->Reset();
	EXPECT_FALSE( roller->IsHeld() );
	EXPECT_FALSE( roller->IsMoving() );
}

TEST_F(BallRollerTest, HideTakesTheBallOffTheScreen)
{
	roller->SetMapData( LevelsInARow( { true } ), {}, 0 );
	roller->Hide();
	EXPECT_EQ( CVector( -100000, -100000 ), ball->GetCenterPos() );
}

} // end of anonymous namespace
} // end of namespace quillo
