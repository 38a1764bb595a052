// The ball: the tracker that tells when drawn shapes carry it up, and the
// player's kick.
#include "quillo_full/balltracker.h"

#include <gtest/gtest.h>

#include "quillo_full/bodyqueries.h"
#include "tests/quillo_full/physicstaskfixture.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {
namespace {

using namespace test;

// One window of 60 steps in which the ball goes from y to y + dy; the
// objects are drawn as it starts, at that distance from it.
void Window(CBallTracker& tracker, float y, float dy, int objects, float distance)
{
	for( int i = 0; i < objects; ++i )
		tracker.AddDrawnObject( i, CFloatPoint( distance, y ) );
	for( int i = 1; i <= CBallTracker::WINDOW_STEPS; ++i )
		tracker.Step( b2PhysVec2( 0, y + dy * i / CBallTracker::WINDOW_STEPS ) );
}

TEST(BallTracker, ARisingBallWithDrawingsCloseByGetsStrikes)
{
	struct Case
	{
		int objects;
		float distance;
		float dy;
		int strikes;
	};
	// Each object at distance 0 scores 2 (h = 1); a window in which the ball
	// rose counts above 7.5 and twice above 12.
	const Case cases[] = {
		{ 0, 0.0f, -1.0f, 0 },
		{ 3, 0.0f, -1.0f, 0 },    // 6
		{ 4, 0.0f, -1.0f, 1 },    // 8
		{ 6, 0.0f, -1.0f, 1 },    // 12: not above 12
		{ 7, 0.0f, -1.0f, 2 },    // 14
		{ 7, 20.0f, -1.0f, 0 },   // too far to count
		{ 7, 0.0f, 1.0f, 0 },     // the ball fell
	};
	for( const Case& c : cases )
	{
		CBallTracker tracker;
		Window( tracker, 0, c.dy, c.objects, c.distance );
		EXPECT_EQ( c.strikes, tracker.GetStrikes() ) << c.objects << " " << c.distance << " " << c.dy;
	}
}

TEST(BallTracker, DrawingsCountForThreeHundredStepsAndStrikesFallWithoutThem)
{
	CBallTracker tracker;
	Window( tracker, 0, -1, 7, 0 );
	ASSERT_EQ( 2, tracker.GetStrikes() );
	// From 2 strikes on the bar is 5, and the same drawings still count:
	// they were drawn at step 0, and the window at step 300 is the last to
	// see them.
	float y = -1;
	for( int window = 2; window <= 5; ++window, y -= 1 )
		Window( tracker, y, -1, 0, 0 );
	EXPECT_EQ( 10, tracker.GetStrikes() );
	Window( tracker, y, -1, 0, 0 );
	EXPECT_EQ( 9, tracker.GetStrikes() );
	EXPECT_TRUE( tracker.GetDrawnObjects().empty() );
}

TEST(BallTracker, ABallThatDoesNotRiseNeedsThreeHeavyWindowsAndMovement)
{
	struct Case
	{
		float dy;
		int strikes;
	};
	// 12 objects at distance 0 score 24, above 20, for five windows. The
	// third heavy window in a row counts when span * 24 > 10, twice when it
	// is above 12: the span is 29/30 of the drop.
	const Case cases[] = {
		{ 0.6f, 2 },    // 13.9
		{ 0.5f, 1 },    // 11.6
		{ 0.3f, 0 },    // 7.0
	};
	for( const Case& c : cases )
	{
		CBallTracker tracker;
		for( int i = 0; i < 12; ++i )
			tracker.AddDrawnObject( i, CFloatPoint( 0, 0 ) );
		float start = 0;
		for( int window = 0; window < 3; ++window )
		{
			// Down by dy, then half way back up: lower at its end than at
			// its start, so it did not rise.
			for( int i = 1; i <= CBallTracker::WINDOW_STEPS; ++i )
				tracker.Step( b2PhysVec2( 0, start + ( i <= 30 ? c.dy * i / 30 : c.dy * 0.5f + 0.01f ) ) );
			start += c.dy * 0.5f + 0.01f;
			if( window < 2 )
			{
				EXPECT_EQ( 0, tracker.GetStrikes() ) << c.dy << " window " << window;
			}
		}
		EXPECT_EQ( 3, tracker.GetLifts() );
		EXPECT_EQ( c.strikes, tracker.GetStrikes() ) << c.dy;
	}
}

TEST(BallTracker, ThePathKeepsEveryFifthPositionAndTheLastThousand)
{
	CBallTracker tracker;
	for( int i = 0; i < 12; ++i )
		tracker.Step( b2PhysVec2( static_cast< float >( i ), 0 ) );
	std::vector< b2PhysVec2 > path = tracker.GetPath();
	ASSERT_EQ( 3u, path.size() );
	EXPECT_FLOAT_EQ( 5, path[ 1 ].x );
	for( int i = 12; i < 6000; ++i )
		tracker.Step( b2PhysVec2( static_cast< float >( i ), 0 ) );
	path = tracker.GetPath();
	ASSERT_EQ( 1001u, path.size() );
	EXPECT_FLOAT_EQ( 995, path.front().x );
	EXPECT_FLOAT_EQ( 5995, path.back().x );
	tracker.Reset();
	EXPECT_TRUE( tracker.GetPath().empty() );
	EXPECT_EQ( 0, tracker.GetStepCount() );
}

//.............................................................................

class BallTest : public CPhysicsTaskTest
{
protected:
	// The ball at rest on a floor; asleep unless woken.
	void RestBall()
	{
		AddBox( "floor", 0, 1, 20, 0.25f, 0.0f );
		task->AddBall( CFloatPoint( 0, 0 ) );
		for( int i = 0; i < 300 && !Ball()->IsSleeping(); ++i )
			task->Update( 0.016f );
		ASSERT_TRUE( Ball()->IsSleeping() );
	}
};

TEST_F(BallTest, AKickIsOneStepOfForceHalvedForAnAwakeBall)
{
	struct Case
	{
		bool awake;
		float speed;
	};
	// The standard click: 500 for one step of 0.017 s on a ball of mass
	// pi * 0.75^2.
	const Case cases[] = {
		{ false, 4.81f },
		{ true, 2.40f },
	};
	for( const Case& c : cases )
	{
		task->ResetWorld();
		RestBall();
		if( c.awake )
			Ball()->WakeUp();
		task->KickBall( b2PhysVec2( GameplayOptions().ballClickForceLinear, 0 ), 0 );
		task->Update( 0.016f );
		EXPECT_NEAR( c.speed, Ball()->GetLinearVelocity().x, 0.1f ) << c.awake;
		// One step only.
		task->Update( 0.016f );
		EXPECT_NEAR( c.speed, Ball()->GetLinearVelocity().x, 0.15f ) << c.awake;
	}
	EXPECT_EQ( 2, moments.clicksLeft );
	EXPECT_EQ( 1, Stats().myClickedBall );
}

TEST_F(BallTest, AKickAddsOnlyWhatGoesBeyondTheBallsMotion)
{
	struct Case
	{
		float velocity;   // of the ball, x
		float spin;       // asked for
		float force;      // applied, x
		float torque;
	};
	// The ball's momentum per step is mass * velocity / 0.017; an awake
	// ball gets half.
	const float mass = 3.14159265f * 0.75f * 0.75f;
	const Case cases[] = {
		{ 0.0f, 0.0f, 2.5f, 0.0f },
		{ 8 * 0.017f / mass, 0.0f, 0.0f, 0.0f },   // momentum 8: nothing
		{ 8 * 0.017f / mass, 1.0f, 2.5f, 0.5f },   // a new spin takes the push along
		{ 2 * 0.017f / mass, 0.0f, 1.5f, 0.0f },   // 5 - 2, halved
	};
	for( const Case& c : cases )
	{
		task->ResetWorld();
		task->AddBall( CFloatPoint( 0, 0 ) );
		task->Update( 0.016f );   // the ball's position is recorded
		Ball()->SetLinearVelocity( b2PhysVec2( c.velocity, 0 ) );
		Ball()->SetAngularVelocity( 0 );
		Ball()->m_force.SetZero();
		Ball()->m_torque = 0;
		task->KickBall( b2PhysVec2( 5, 0 ), c.spin );
		EXPECT_NEAR( c.force, Ball()->m_force.x, 1e-4f ) << c.velocity << " " << c.spin;
		EXPECT_NEAR( c.torque, Ball()->m_torque, 1e-4f ) << c.velocity << " " << c.spin;
	}

	// To the left, and nothing told in the editor.
	task->KickBall( b2PhysVec2( -5, 0 ), 0 );
	EXPECT_EQ( 1, moments.clicksRight );
	task->SetEditorMode( true );
	task->KickBall( b2PhysVec2( -5, 0 ), 0 );
	task->KickBall( b2PhysVec2( 5, 0 ), 0 );
	EXPECT_EQ( 1, moments.clicksRight );
	EXPECT_EQ( 4, moments.clicksLeft );
	// Without a ball nothing happens.
	task->ResetWorld();
	task->KickBall( b2PhysVec2( 5, 0 ), 1 );
}

TEST_F(BallTest, ABallCarriedUpByDrawingsGoesBackOnlyWhenTheOptionsSaySo)
{
	for( const bool reset : { false, true } )
	{
		task->ResetWorld();
		GameplayOptions().resetBallIfShapeLifting = reset;
		task->AddBall( CFloatPoint( 0, 0 ) );
		task->StoreResetPositions();
		const int lifted = moments.lifted;
		// The ball goes up steadily while the player draws a small block
		// beside it every 20 steps.
		float y = 0;
		int step = 0;
		for( ; step < 600 && moments.lifted == lifted; ++step )
		{
			if( step % 20 == 0 )
			{
				std::vector< CFloatPoint > outline;
				task->AddObject( b2PhysVec2( 3, y ), 0, b2PhysVec2( 0.5f, 0.5f ), 0, CSpritePtr(), true, true, outline );
			}
			y -= 0.02f;
			Ball()->SetCenterPosition( b2PhysVec2( 0, y ), 0 );
			Ball()->SetLinearVelocity( b2PhysVec2( 0, 0 ) );
			task->Update( 0.016f );
		}
		ASSERT_EQ( lifted + 1, moments.lifted ) << reset;
		EXPECT_EQ( 1, Stats().myDrawingUnderTheBall ) << reset;
		EXPECT_EQ( 0, impl->GetBallTracker().GetStrikes() );
		// Decided at the end of a window, once the drawings of the last 300
		// steps, about 1.6 each at 3 units, took the strikes above 2.
		EXPECT_EQ( 0, step % CBallTracker::WINDOW_STEPS ) << reset;
		EXPECT_EQ( 180, step ) << reset;
		if( reset )
			EXPECT_NEAR( 0, Ball()->GetCenterPosition().y, 1e-5f );
		else
			EXPECT_NEAR( y, Ball()->GetCenterPosition().y, 0.05f );
	}
}

} // namespace
} // namespace quillo
