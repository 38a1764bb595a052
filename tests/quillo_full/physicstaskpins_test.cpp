// The pins of a level in its physics task: the player's game pins, the
// editor's pins, bodies drawn over pins, pins that lose their body, and the
// bodies that carry the pins while the level is edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "quillo_full/bodyplacement.h"
#include "quillo_full/bodyqueries.h"
#include "quillo_full/collisionpairtable.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/rope.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/physicstaskfixture.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/utils/xml/xmlnode.h"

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

	// The level written and read into a task of its own, prepared as a
	// level that starts.
	std::unique_ptr< CPhysicsTask > SavedAndLoaded(CPhysicsTask& from)
	{
		vorn::CXmlNode* level = from.GetImpl()->WriteLevelElement( "Level" );
		std::unique_ptr< CPhysicsTask > loaded( new CPhysicsTask );
		loaded->GetImpl()->ReadLevelElement( level );
		vorn::ReleaseXmlNode( level );
		return loaded;
	}

	// For each pin the names of the bodies it joins, its anchor among them,
	// sorted: "plank post". Which of the bodies under a pin anchors it is
	// the broad phase's order.
	static std::vector< std::string > PinnedNames(CPhysicsTask& in)
	{
		std::vector< std::string > pins;
		for( const CUserPin* pin : in.GetUserPins()->GetPins() )
		{
			std::vector< std::string > names( 1, NameOf( in, pin->GetAnchorBody() ) );
			for( b2PhysBody* body : pin->GetAttachedBodies() )
				names.push_back( NameOf( in, body ) );
			std::sort( names.begin(), names.end() );
			std::string line;
			for( const std::string& name : names )
				line += ( line.empty() ? "" : " " ) + name;
			// Each body held has its joint to the anchor.
			EXPECT_EQ( pin->GetAttachedBodies().size(), pin->GetJoints().size() ) << line;
			pins.push_back( line );
		}
		return pins;
	}

	static std::string NameOf(CPhysicsTask& in, b2PhysBody* body)
	{
		if( body == in.GetWorld()->GetGroundBody() )
			return "background";
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge == nullptr )
			return "?";
		const CRopeInfo rope( body );
		if( rope.bodies.empty() )
			return bridge->GetName();
		// A rope piece by its place in the rope.
		const size_t place = std::find( rope.bodies.begin(), rope.bodies.end(), body ) - rope.bodies.begin();
		return "rope[" + std::to_string( place ) + "/" + std::to_string( rope.bodies.size() ) + "]";
	}

	// A rope drawn in the editor along the points.
	std::vector< b2PhysBody* > EditorRope(const std::vector< CFloatPoint >& points)
	{
		task->AddRope( b2PhysVec2( 0, 0 ), 0, points, CSpritePtr(), 0, false, blue );
		const CRopeInfo rope( World()->GetBodyList() );
		return rope.bodies;
	}

	// Where the rope's first and last pieces end.
	static b2PhysVec2 RopeStart(const std::vector< b2PhysBody* >& rope)
	{
		return rope.front()->GetWorldPoint( b2PhysVec2( -GetRopePieceHalfLength( rope.front() ), 0 ) );
	}

	static b2PhysVec2 RopeEnd(const std::vector< b2PhysBody* >& rope)
	{
		return rope.back()->GetWorldPoint( b2PhysVec2( GetRopePieceHalfLength( rope.back() ), 0 ) );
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

TEST_F(PhysicsTaskPinsTest, ALevelPinHoldsEveryBodyUnderIt)
{
	// A static post, a plank across its top and a crate beside the pin.
	AddBox( "post", 0, 0, 0.5f, 2, 0.0f );
	b2PhysBody* plank = AddBox( "plank", 1.5f, -1.75f, 2, 0.25f );
	AddBox( "crate", 0.9f, -3, 0.25f, 0.25f );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 0, -1.75f ), CSpritePtr(), false ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 8, -3 ), CSpritePtr(), true ) );
	// The ball rolls free of a pin over it and a ledge.
	task->AddBall( CFloatPoint( 12, -3 ) );
	AddBox( "ledge", 12.6f, -3, 0.5f, 0.5f, 0.0f );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 12.2f, -3 ), CSpritePtr(), true ) );
	task->AttachPins();
	const std::vector< std::string > expected = { "plank post", "background", "ledge" };
	EXPECT_EQ( expected, PinnedNames( *task ) );

	// The plank hangs from the pin instead of falling with the pin on it.
	for( int i = 0; i < 120; ++i )
		task->Update( 0.017f );
	EXPECT_LT( GetDistanceToBody( CFloatPoint( 0, -1.75f ), plank ), 0.01f );
	const b2PhysVec2 pin = Pins().GetPins()[ 0 ]->GetWorldPosition();
	EXPECT_NEAR( 0, pin.x, 1e-4f );
	EXPECT_NEAR( -1.75f, pin.y, 1e-4f );

	// Saved after it started and loaded again, the level's pins hold the
	// same bodies (the plank is where it swung to, still on the pin).
	EXPECT_EQ( expected, PinnedNames( *SavedAndLoaded( *task ) ) );
}

TEST_F(PhysicsTaskPinsTest, APlayersPinKeepsItsBodiesThroughASaveAndALoad)
{
	AddBox( "removeable_a", 0, 0 );
	AddBox( "removeable_b", 0.6f, 0 );
	AddBox( "wall", 5, 0, 1, 3, 0.0f );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0.3f, 0 ), 0, blue ) );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 5.5f, -2 ), 0, blue ) );
	ASSERT_NE( nullptr, DrawBox( 7, -2, 4, 0.5f ) );
	const std::vector< std::string > pins = PinnedNames( *task );
	ASSERT_EQ( 2u, pins.size() );
	EXPECT_NE( std::string::npos, pins[ 1 ].find( "wall" ) ) << pins[ 1 ];
	EXPECT_NE( std::string::npos, pins[ 1 ].find( " " ) ) << pins[ 1 ];
	std::unique_ptr< CPhysicsTask > loaded = SavedAndLoaded( *task );
	EXPECT_EQ( pins, PinnedNames( *loaded ) );
	EXPECT_EQ( pins, PinnedNames( *SavedAndLoaded( *loaded ) ) );
}

TEST_F(PhysicsTaskPinsTest, ARopeHungFromALevelPinHangsFromIt)
{
	// The editor: the pins wait, and so do the ropes drawn from them.
	task->SetEditorMode( true );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( -3, -4 ), CSpritePtr(), true ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 3, -4 ), CSpritePtr(), true ) );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 8, -4 ), CSpritePtr(), true ) );
	const std::vector< b2PhysBody* > between = EditorRope( { CFloatPoint( -3, -4 ), CFloatPoint( 0, -2 ), CFloatPoint( 3, -4 ) } );
	const std::vector< b2PhysBody* > hanging = EditorRope( { CFloatPoint( 8, -4 ), CFloatPoint( 8, -1.3f ) } );
	ASSERT_FALSE( between.empty() );
	ASSERT_FALSE( hanging.empty() );
	for( const CUserPin* pin : Pins().GetPins() )
		EXPECT_TRUE( pin->GetJoints().empty() );
	task->SetEditorMode( false );

	// The level starts: each pin is nailed to the background and holds the
	// rope end on it, not a piece the rope passes.
	task->AttachPins();
	const std::string last = std::to_string( between.size() - 1 ) + "/" + std::to_string( between.size() );
	const std::vector< std::string > expected = { "background rope[0/" + std::to_string( between.size() ) + "]",
		"background rope[" + last + "]", "background rope[0/" + std::to_string( hanging.size() ) + "]" };
	EXPECT_EQ( expected, PinnedNames( *task ) );
	for( int i = 0; i < 120; ++i )
		task->Update( 0.017f );
	const struct
	{
		b2PhysVec2 rope;
		b2PhysVec2 pin;
	} ends[] = { { RopeStart( between ), b2PhysVec2( -3, -4 ) }, { RopeEnd( between ), b2PhysVec2( 3, -4 ) },
		{ RopeStart( hanging ), b2PhysVec2( 8, -4 ) } };
	for( const auto& end : ends )
		EXPECT_LT( ( end.rope - end.pin ).Length(), 0.05f ) << end.pin.x;
	// The free end hangs straight below its pin.
	EXPECT_NEAR( 8, RopeEnd( hanging ).x, 0.05f );
	EXPECT_GT( RopeEnd( hanging ).y, -1.4f );

	// A level saved with its ropes reads back with them hung the same way.
	std::unique_ptr< CPhysicsTask > loaded = SavedAndLoaded( *task );
	EXPECT_EQ( expected, PinnedNames( *loaded ) );
}

// While editing, a pin rides on the body that the test run pins it to: a
// wall pin on the first moving body under it (or the nearest within the pin
// buffer), none on a fixed body alone or on a rocket's force arrow; a user
// pin on the body it is anchored on, never the ball. Each body is moved in
// turn: the pin goes with its carrier and with no other. The test run's
// attachment then holds the carrier by that pin.
TEST_F(PhysicsTaskPinsTest, WhileEditingAPinRidesOnTheBodyTheTestRunPinsIt)
{
	struct SBody
	{
		const char* name;
		float x, y, hx, hy, density;
	};
	struct SCase
	{
		const char* what;
		std::vector< SBody > bodies;
		bool wallPin;
		b2PhysVec2 pin;
		// The carrier's name, empty for none.
		std::string carrier;
		bool ball = false;
		bool arrow = false;
	};
	const SCase cases[] = {
		{ "a wall pin on a box", { { "box", 0, 0, 1, 1, 1 } }, true, b2PhysVec2( 0.3f, 0.2f ), "box" },
		{ "a wall pin on a box over a fixed shelf", { { "shelf", 0, 0, 3, 0.5f, 0 }, { "box", 0.5f, -0.5f, 0.5f, 0.5f, 1 } }, true, b2PhysVec2( 0.5f, -0.2f ), "box" },
		{ "a wall pin on a fixed shelf alone", { { "shelf", 0, 0, 3, 0.5f, 0 } }, true, b2PhysVec2( 0.5f, 0 ), "" },
		{ "a wall pin beside a box, within the pin buffer", { { "box", 0, 0, 0.5f, 0.5f, 1 } }, true, b2PhysVec2( 1.1f, 0 ), "box" },
		{ "a wall pin beyond the pin buffer", { { "box", 0, 0, 0.5f, 0.5f, 1 } }, true, b2PhysVec2( 2.5f, 0 ), "" },
		{ "a wall pin on the ball", {}, true, b2PhysVec2( 0.25f, 0 ), BALL_NAME, true },
		{ "a rocket's pin on its force arrow over a box", { { "box", 0, 0, 1, 1, 1 } }, true, b2PhysVec2( 0.3f, 0 ), "", false, true },
		{ "a user pin on the ball and a box", { { "box", 0.9f, 0, 0.5f, 0.5f, 1 } }, false, b2PhysVec2( 0.6f, 0 ), "box", true },
		{ "a user pin on the ball alone", {}, false, b2PhysVec2( 0.25f, 0 ), "", true },
		{ "a user pin on a fixed shelf", { { "shelf", 0, 0, 3, 0.5f, 0 } }, false, b2PhysVec2( 0.5f, 0 ), "shelf" },
		{ "a user pin in the air", { { "box", 0, 0, 0.5f, 0.5f, 1 } }, false, b2PhysVec2( 4, 0 ), "" },
	};
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		task->ResetWorld();
		task->SetEditorMode( true );
		std::vector< b2PhysBody* > bodies;
		for( const SBody& body : c.bodies )
			bodies.push_back( AddBox( body.name, body.x, body.y, body.hx, body.hy, body.density ) );
		if( c.ball )
		{
			task->AddBall( CFloatPoint( 0, 0 ) );
			bodies.push_back( Ball() );
		}
		if( c.arrow )
		{
			CForceObject* force = new CForceObject;
			force->SetPosition( CFloatPoint( 0, 0 ) );
			force->SetDirection( CFloatPoint( 3, 0 ) );
			task->AddForceObject( force );
		}
		if( c.wallPin )
		{
			CWallPin* pin = new CWallPin;
			pin->SetWorldPosition( CFloatPoint( c.pin.x, c.pin.y ) );
			task->AddWallPin( pin );
		}
		else
			ASSERT_TRUE( task->AddUserPin( CFloatPoint( c.pin.x, c.pin.y ), CSpritePtr(), true ) );
		const auto pinAt = [ this, &c ]() {
			if( c.wallPin )
				return b2PhysVec2( impl->GetWallPins().front()->GetWorldPosition().x, impl->GetWallPins().front()->GetWorldPosition().y );
			return Pins().GetPins().front()->GetPosition();
		};

		for( b2PhysBody* body : bodies )
		{
			const std::string name = GetBridge( body )->GetName();
			const b2PhysVec2 from = body->GetCenterPosition();
			const float angle = body->GetRotation();
			const b2PhysVec2 local = body->GetLocalPoint( pinAt() );
			PlaceBody( body, from + b2PhysVec2( 3, -4 ), angle + 0.5f, b2PhysVec2( 0, 0 ), 0 );
			task->Update( 0 );
			if( name == c.carrier )
				EXPECT_LT( ( body->GetWorldPoint( local ) - pinAt() ).Length(), 1e-4f ) << name << " left its pin behind";
			else
				EXPECT_EQ( c.pin, pinAt() ) << name << " took the pin along";
			PlaceBody( body, from, angle, b2PhysVec2( 0, 0 ), 0 );
			task->Update( 0 );
			EXPECT_EQ( c.pin, pinAt() ) << name;
		}

		// The test run pins the carrier by that pin.
		task->SetEditorMode( false );
		task->AttachPins();
		b2PhysBody* carrier = c.carrier.empty() ? nullptr : task->FindBody( c.carrier );
		if( c.wallPin )
		{
			bool holds = false;
			for( b2Joint* joint : impl->GetWallPins().front()->GetJoints() )
				holds = holds || joint->GetBody1() == carrier || joint->GetBody2() == carrier;
			EXPECT_EQ( carrier != nullptr, holds );
		}
		else
		{
			EXPECT_EQ( carrier ? carrier : World()->GetGroundBody(), Pins().GetPins().front()->GetAnchorBody() );
		}
	}
}

// Out of the editor a pin holds its bodies by its joints: a body placed
// elsewhere does not take an unattached pin along, and one removed leaves
// the level's pins to the level.
TEST_F(PhysicsTaskPinsTest, OutOfTheEditorNoBodyCarriesAPin)
{
	b2PhysBody* box = AddBox( "box", 0, 0 );
	CWallPin* pin = new CWallPin;
	pin->SetWorldPosition( CFloatPoint( 0.2f, 0 ) );
	task->AddWallPin( pin );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( -0.2f, 0 ), CSpritePtr(), true ) );
	task->UpdateUndoState();
	PlaceBody( box, b2PhysVec2( 5, 0 ), 0, b2PhysVec2( 0, 0 ), 0 );
	task->Update( 0 );
	EXPECT_EQ( CFloatPoint( 0.2f, 0 ), pin->GetWorldPosition() );
	EXPECT_EQ( b2PhysVec2( -0.2f, 0 ), Pins().GetPins().front()->GetPosition() );

	// Editing carries them; the test run (out of the editor) lets go again.
	PlaceBody( box, b2PhysVec2( 0, 0 ), 0, b2PhysVec2( 0, 0 ), 0 );
	task->SetEditorMode( true );
	EXPECT_EQ( 2u, impl->GetPinCarriers().GetCount() );
	task->SetEditorMode( false );
	EXPECT_EQ( 0u, impl->GetPinCarriers().GetCount() );
	impl->RemoveBody( box, true );
	EXPECT_EQ( 1u, impl->GetWallPins().size() );
	EXPECT_EQ( 1u, Pins().GetPins().size() );
}

// While editing, a body that leaves takes along the pins that nothing else
// under them would carry, and hands the others on to a body there.
TEST_F(PhysicsTaskPinsTest, WhileEditingABodyThatLeavesTakesItsPinsAlongOrHandsThemOn)
{
	struct SCase
	{
		const char* what;
		bool wallPin;
		// A second moving box under the pin, and a fixed shelf under it.
		bool second;
		bool shelf;
		bool ball;
		bool stays;
	};
	const SCase cases[] = {
		{ "a wall pin on a lone box", true, false, false, false, false },
		{ "a wall pin on two boxes", true, true, false, false, true },
		{ "a wall pin on a box over a shelf", true, false, true, false, false },
		{ "a user pin on a lone box", false, false, false, false, false },
		{ "a user pin on two boxes", false, true, false, false, true },
		{ "a user pin on a box over a shelf", false, false, true, false, true },
		{ "a user pin on a box and the ball", false, false, false, true, false },
	};
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		task->ResetWorld();
		task->SetEditorMode( true );
		if( c.shelf )
			AddBox( "shelf", 0, 0.5f, 3, 0.5f, 0 );
		b2PhysBody* box = AddBox( "box", 0, -0.4f, 1, 0.5f );
		b2PhysBody* second = c.second ? AddBox( "second", 0.5f, 0, 0.5f, 0.5f ) : nullptr;
		if( c.ball )
			task->AddBall( CFloatPoint( 0.9f, 0 ) );
		const CFloatPoint at( 0.3f, 0.05f );
		if( c.wallPin )
		{
			CWallPin* pin = new CWallPin;
			pin->SetWorldPosition( at );
			task->AddWallPin( pin );
		}
		else
			ASSERT_TRUE( task->AddUserPin( at, CSpritePtr(), true ) );
		task->UpdateUndoState();
		// Whichever body under the pin the broad phase gives first carries it.
		b2PhysBody* carrier = c.wallPin ? impl->WallPinCarrierAt( at, nullptr ) : impl->UserPinCarrierAt( at, nullptr );
		std::vector< b2PhysBody* > left;
		for( b2PhysBody* body : { box, second, task->FindBody( "shelf" ) } )
			if( body && body != carrier )
				left.push_back( body );
		ASSERT_TRUE( carrier == box || carrier == second || carrier == task->FindBody( "shelf" ) );

		impl->RemoveBody( carrier, true );
		World()->DestroyPendingBodies();
		const size_t pins = c.wallPin ? impl->GetWallPins().size() : Pins().GetPins().size();
		ASSERT_EQ( c.stays ? 1u : 0u, pins );
		if( !c.stays )
			continue;
		// It rides on one body left under it.
		int carriers = 0;
		for( b2PhysBody* body : left )
		{
			const b2PhysVec2 from = body->GetCenterPosition();
			PlaceBody( body, from + b2PhysVec2( 2, 0 ), 0, b2PhysVec2( 0, 0 ), 0 );
			task->Update( 0 );
			const CFloatPoint now = c.wallPin ? impl->GetWallPins().front()->GetWorldPosition()
				: CFloatPoint( Pins().GetPins().front()->GetPosition().x, Pins().GetPins().front()->GetPosition().y );
			if( !( now == at ) )
			{
				++carriers;
				EXPECT_NEAR( at.x + 2, now.x, 1e-4f );
				EXPECT_NEAR( at.y, now.y, 1e-4f );
			}
			PlaceBody( body, from, 0, b2PhysVec2( 0, 0 ), 0 );
			task->Update( 0 );
		}
		EXPECT_EQ( 1, carriers );
	}
}

// Bodies that go one after another (the pieces of a rope, bodies of one
// name): the pin on them goes with the last, and never rides on one the
// world is about to destroy.
TEST_F(PhysicsTaskPinsTest, WhileEditingAPinOnBodiesThatAllGoGoesWithThem)
{
	for( const bool wallPin : { true, false } )
	{
		SCOPED_TRACE( wallPin ? "a wall pin" : "a user pin" );
		task->ResetWorld();
		task->SetEditorMode( true );
		AddBox( "removeable_pair", 0, 0, 1, 0.5f );
		AddBox( "removeable_pair", 0.5f, 0, 1, 0.5f );
		if( wallPin )
		{
			CWallPin* pin = new CWallPin;
			pin->SetWorldPosition( CFloatPoint( 0.25f, 0 ) );
			task->AddWallPin( pin );
		}
		else
			ASSERT_TRUE( task->AddUserPin( CFloatPoint( 0.25f, 0 ), CSpritePtr(), true ) );
		task->UpdateUndoState();
		ASSERT_EQ( 1u, impl->GetPinCarriers().GetCount() );
		impl->RemoveBodiesByName( "removeable_pair", true );
		EXPECT_TRUE( impl->GetWallPins().empty() );
		EXPECT_TRUE( Pins().GetPins().empty() );
		EXPECT_EQ( 0u, impl->GetPinCarriers().GetCount() );
		task->Update( 0 );
	}
}

} // namespace
} // namespace quillo
