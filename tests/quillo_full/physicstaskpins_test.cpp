// The pins of a level in its physics task: the player's game pins, the
// editor's pins, bodies drawn over pins and pins that lose their body.
#include <gtest/gtest.h>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/collisionpairtable.h"
#include "tests/quillo_full/physicstaskfixture.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace quillo {
namespace {

using namespace test;

const vorn::CColor< unsigned char > blue( 20, 40, 200, 255 );

class PhysicsTaskPinsTest : public CPhysicsTaskTest
{
protected:
	// A drawn box the player made, centred there.
	b2PhysBody* DrawBox(float x, float y, float w, float h, bool isStatic = false)
	{
		std::vector< CFloatPoint > outline;
		return task->AddObject( b2PhysVec2( x, y ), 0, b2PhysVec2( w, h ), 0, CSpritePtr(), isStatic, true, outline );
	}
};

TEST_F(PhysicsTaskPinsTest, AGamePinNeedsABodyCloseEnough)
{
	struct Case
	{
		const char* shape;
		float gap;
		bool placed;
	};
	// The pin radius is 0.35. A circle's distance is plain; a polygon's is
	// its squared distance, so a box takes pins from a little further out.
	const Case cases[] = {
		{ "circle", 0.3f, true },
		{ "circle", 0.4f, false },
		{ "circle", 0.0f, true },
		{ "box", 0.4f, true },    // 0.16
		{ "box", 0.6f, false },   // 0.36
		{ "box", -0.2f, true },   // inside
	};
	for( const Case& c : cases )
	{
		task->ResetWorld();
		const std::string shape = c.shape;
		b2PhysBody* body = shape == "circle" ? AddCircle( "removeable", 0, 0, 1 ) : AddBox( "removeable", 0, 0, 1, 1 );
		const CFloatPoint point( 1 + c.gap, 0 );
		EXPECT_EQ( c.placed, task->AddGamePin( point, 0, blue ) ) << shape << " " << c.gap;
		ASSERT_EQ( c.placed ? 1u : 0u, Pins().GetPins().size() ) << shape << " " << c.gap;
		if( c.placed )
		{
			const CUserPin* pin = Pins().GetPins()[ 0 ];
			EXPECT_EQ( body, pin->GetAnchorBody() );
			EXPECT_TRUE( pin->IsAnchored() );
			EXPECT_TRUE( pin->IsRemoveable() );
			EXPECT_FLOAT_EQ( point.x, pin->GetPosition().x );
		}
	}
}

TEST_F(PhysicsTaskPinsTest, TheBallTakesNoPinUnlessTheOptionsAllowIt)
{
	task->AddBall( CFloatPoint( 0, 0 ) );
	EXPECT_FALSE( task->AddGamePin( CFloatPoint( 0.2f, 0 ), 0, blue ) );
	EXPECT_TRUE( Pins().GetPins().empty() );
	EXPECT_EQ( 0, moments.pins );
	GameplayOptions().userPinsCanBeAttachedToTheBall = true;
	EXPECT_TRUE( task->AddGamePin( CFloatPoint( 0.2f, 0 ), 0, blue ) );
	EXPECT_EQ( 1u, Pins().GetPins().size() );
	EXPECT_EQ( 1, moments.pins );
}

TEST_F(PhysicsTaskPinsTest, APinWhereOneIsCountsAsPlacedButAddsNone)
{
	AddBox( "removeable", 0, 0, 2, 2 );
	EXPECT_TRUE( task->AddGamePin( CFloatPoint( 0, 0 ), 0, blue ) );
	// 0.5 away: within the squared pin radius (0.25 <= 0.35).
	EXPECT_TRUE( task->AddGamePin( CFloatPoint( 0.5f, 0 ), 0, blue ) );
	EXPECT_EQ( 1u, Pins().GetPins().size() );
	EXPECT_EQ( 2, moments.pins );
	EXPECT_EQ( 2, Stats().myDrawnPins );
	EXPECT_TRUE( task->AddGamePin( CFloatPoint( 0.7f, 0 ), 0, blue ) );
	EXPECT_EQ( 2u, Pins().GetPins().size() );
	EXPECT_EQ( task->GetUserPinAt( CFloatPoint( 0.1f, 0 ), 0 ), Pins().GetPins()[ 0 ] );
	EXPECT_EQ( nullptr, task->GetUserPinAt( CFloatPoint( 5, 5 ), 0 ) );

	// Nothing while the world is overloaded.
	vorn::physics::b2SetWorldOverloaded( true );
	EXPECT_FALSE( task->AddGamePin( CFloatPoint( -1, 0 ), 0, blue ) );
	EXPECT_FALSE( task->AddUserPin( CFloatPoint( -1, 0 ), CSpritePtr(), true ) );
	EXPECT_EQ( 2u, Pins().GetPins().size() );
	EXPECT_EQ( 3, moments.pins );
}

TEST_F(PhysicsTaskPinsTest, APinWhereTwoBodiesOverlapJoinsThem)
{
	b2PhysBody* a = AddBox( "removeable_a", 0, 0 );
	b2PhysBody* b = AddBox( "removeable_b", 0.6f, 0 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0.3f, 0 ), 0, blue ) );
	ASSERT_EQ( 1u, Pins().GetPins().size() );
	const CUserPin* pin = Pins().GetPins()[ 0 ];
	ASSERT_EQ( 1u, pin->GetJoints().size() );
	b2Joint* joint = pin->GetJoints()[ 0 ];
	EXPECT_TRUE( ( joint->GetBody1() == a && joint->GetBody2() == b ) || ( joint->GetBody1() == b && joint->GetBody2() == a ) );

	// With the option off the pin holds its own body only.
	task->ResetWorld();
	GameplayOptions().userPinsAttachToMultipleBodies = false;
	AddBox( "removeable_a", 0, 0 );
	AddBox( "removeable_b", 0.6f, 0 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0.3f, 0 ), 0, blue ) );
	EXPECT_TRUE( Pins().GetPins()[ 0 ]->GetJoints().empty() );
}

TEST_F(PhysicsTaskPinsTest, TheEditorsPinsWaitForTheLevelToBePrepared)
{
	b2PhysBody* body = AddBox( "crate", 0, 0 );
	EXPECT_TRUE( task->AddUserPin( CFloatPoint( 0.2f, 0 ), CSpritePtr(), false ) );
	// On the background only when forced or allowed.
	EXPECT_FALSE( task->AddUserPin( CFloatPoint( 5, 0 ), CSpritePtr(), false ) );
	EXPECT_TRUE( task->AddUserPin( CFloatPoint( 5, 0 ), CSpritePtr(), true ) );
	GameplayOptions().userPinsCanBeAttachedToBackground = true;
	EXPECT_TRUE( task->AddUserPin( CFloatPoint( 8, 0 ), CSpritePtr(), false ) );
	ASSERT_EQ( 3u, Pins().GetPins().size() );
	for( const CUserPin* pin : Pins().GetPins() )
	{
		EXPECT_FALSE( pin->IsAnchored() );
		EXPECT_FALSE( pin->IsRemoveable() );
	}
	task->AttachPins();
	EXPECT_EQ( body, Pins().GetPins()[ 0 ]->GetAnchorBody() );
	EXPECT_EQ( World()->GetGroundBody(), Pins().GetPins()[ 1 ]->GetAnchorBody() );
	// The player's eraser leaves them alone.
	task->EraseObjectAt( CFloatPoint( 5, 0 ) );
	EXPECT_EQ( 3u, Pins().GetPins().size() );
}

TEST_F(PhysicsTaskPinsTest, ABodyDrawnOverAPinIsJoinedToThePinsBody)
{
	b2PhysBody* wall = AddBox( "wall", 0, 0, 1, 3, 0.0f );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0.5f, -2 ), 0, blue ) );
	b2PhysBody* plank = DrawBox( 2, -2, 4, 0.5f );
	ASSERT_NE( nullptr, plank );
	const CUserPin* pin = Pins().GetPins()[ 0 ];
	ASSERT_EQ( 1u, pin->GetJoints().size() );
	EXPECT_EQ( wall, pin->GetJoints()[ 0 ]->GetBody1() );
	EXPECT_EQ( plank, pin->GetJoints()[ 0 ]->GetBody2() );
	// The plank swings about the pin instead of falling.
	for( int i = 0; i < 60; ++i )
		task->Update( 0.016f );
	EXPECT_FLOAT_EQ( 0, GetDistanceToBody( CFloatPoint( 0.5f, -2 ), plank ) );
	EXPECT_NEAR( 1.5f, ( plank->GetCenterPosition() - b2PhysVec2( 0.5f, -2 ) ).Length(), 0.05f );
	EXPECT_GT( plank->GetCenterPosition().y, -1.9f );

	// A drawing round the pin stays solid, so that it can be pinned.
	std::vector< CFloatPoint > outline = { CFloatPoint( -1, -1 ), CFloatPoint( 1, -1 ), CFloatPoint( 1, 1 ), CFloatPoint( -1, 1 ) };
	EXPECT_TRUE( impl->IsUserPinInside( { CFloatPoint( -0.5f, -3 ), CFloatPoint( 1.5f, -3 ), CFloatPoint( 1.5f, -1 ), CFloatPoint( -0.5f, -1 ) } ) );
	EXPECT_FALSE( impl->IsUserPinInside( outline ) );
}

TEST_F(PhysicsTaskPinsTest, ErasingTheAnchorBodyMovesThePinToTheNextBody)
{
	b2PhysBody* anchor = AddBox( "removeable_anchor", 0, 0, 1, 1 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0, 0 ), 0, blue ) );
	b2PhysBody* first = DrawBox( 1, 0, 2.5f, 0.5f );
	b2PhysBody* second = DrawBox( -1, 0, 2.5f, 0.5f );
	ASSERT_EQ( 2u, Pins().GetPins()[ 0 ]->GetJoints().size() );

	task->EraseObjectAt( CFloatPoint( 0, 0.8f ) );
	EXPECT_EQ( 1, moments.erased );
	ASSERT_EQ( 1u, Pins().GetPins().size() );
	const CUserPin* pin = Pins().GetPins()[ 0 ];
	EXPECT_EQ( first, pin->GetAnchorBody() );
	EXPECT_EQ( std::vector< b2PhysBody* >{ second }, pin->GetAttachedBodies() );
	EXPECT_EQ( 0, ReferencesTo( anchor ) );
	task->Update( 0.016f );
	EXPECT_EQ( 1, World()->GetJointCount() );
}

} // namespace
} // namespace quillo
