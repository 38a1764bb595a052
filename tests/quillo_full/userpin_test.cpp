#include "quillo_full/userpincontainer.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/collisionpairrules.h"
#include "quillo_full/collisionpairtable.h"
#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/mousepath.h"
#include "quillo_full/options/globaloptions.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;

class UserPinTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		world = MakeWorld();
		world->SetFilter( &filter );
		pins = new CUserPinContainer( world );
	}

	void TearDown() override
	{
		delete pins;
		for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
		{
			delete GetBridge( body );
			filter.GetCollisionPairs().RemoveBody( body );
		}
		delete world;
		GameplayOptions() = COptionsGameplay();
		EXPECT_EQ( 0, filter.GetCollisionPairs().GetEntryCount() );
	}

	// A body with a bridge of its own name.
	b2PhysBody* AddBox(const std::string& name, float x, float y, float hx = 0.5f, float hy = 0.5f, float density = 1.0f)
	{
		b2PhysBody* body = MakeBox( world, x, y, hx, hy, density );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( body, CSpritePtr() );
		bridge->SetName( name );
		SetBridge( body, bridge );
		return body;
	}

	// Rope pieces side by side, linked through their bridges.
	std::vector< b2PhysBody* > AddRopePieces(float x, float y, int count)
	{
		std::vector< b2PhysBody* > pieces;
		for( int i = 0; i < count; ++i )
		{
			pieces.push_back( AddBox( "da_rope_test", x + i, y, 0.6f, 0.1f ) );
			if( i > 0 )
			{
				GetBridge( pieces[ i ] )->SetPrevRopeBody( pieces[ i - 1 ] );
				GetBridge( pieces[ i - 1 ] )->SetNextRopeBody( pieces[ i ] );
			}
		}
		return pieces;
	}

	int Rules(b2PhysBody* a, b2PhysBody* b) const
	{
		return filter.GetCollisionPairs().GetRuleCount( a, b );
	}

	// The world's collision filter, with its pair table.
	CCollisionPairFilter filter;
	b2PhysWorld* world = nullptr;
	CUserPinContainer* pins = nullptr;
	vorn::test::CLogCapture log;
};

TEST_F(UserPinTest, TheHitTestIsStrict)
{
	struct Case
	{
		float x;
		float margin;
		bool over;
	};
	const Case cases[] = {
		{ 0.5f, 0.0f, false },   // the rim is outside
		{ 0.49f, 0.0f, true },
		{ 0.6f, 0.2f, true },
		{ 0.7f, 0.2f, false },
		{ -0.49f, 0.0f, true },
	};
	CUserPin pin( world );
	pin.SetRadius( 0.5f );
	pin.SetPosition( b2PhysVec2( 0, 0 ) );
	for( const Case& c : cases )
		EXPECT_EQ( c.over, pin.IsPointOver( CFloatPoint( c.x, 0 ), c.margin ) ) << c.x << " " << c.margin;
	// The radius comes from the options when the pin is made.
	GameplayOptions().userPinInGameRadius = 0.8f;
	EXPECT_FLOAT_EQ( 0.8f, CUserPin( world ).GetRadius() );
}

// A stroke started on a pin that goes while it is drawn (erased, or gone
// with the level) starts on none: the path never hands out the freed pin.
TEST_F(UserPinTest, AStrokeLetsGoOfItsStartPinWhenThePinIsGone)
{
	CMousePath path;
	CUserPin* pin = new CUserPin( world );
	path.SetStartPin( pin );
	EXPECT_EQ( pin, path.GetStartPin() );
	delete pin;
	// Another pin may take the freed memory: it is still not the start pin.
	CUserPin other( world );
	vorn::test::CLogCapture log;
	EXPECT_EQ( nullptr, path.GetStartPin() );
	EXPECT_EQ( nullptr, path.GetStartPin() );
	EXPECT_EQ( 1u, log.Lines().size() );

	path.SetStartPin( &other );
	EXPECT_EQ( &other, path.GetStartPin() );
	path.Clear();
	EXPECT_EQ( nullptr, path.GetStartPin() );
	EXPECT_EQ( 1u, log.Lines().size() );
}

TEST_F(UserPinTest, LookupsFindTheFirstPinAndCountWithTheSquaredRadius)
{
	EXPECT_EQ( nullptr, pins->PinAt( CFloatPoint( 0, 0 ), 0 ) );
	EXPECT_EQ( 0, pins->CountPinsNear( CFloatPoint( 0, 0 ), nullptr, 4 ) );
	EXPECT_FALSE( pins->AnyPinInside( { CFloatPoint( -1, -1 ), CFloatPoint( 1, -1 ), CFloatPoint( 1, 1 ), CFloatPoint( -1, 1 ) } ) );

	CUserPin* first = pins->AddAt( b2PhysVec2( 0, 0 ), CSpritePtr() );
	CUserPin* second = pins->AddAt( b2PhysVec2( 0.2f, 0 ), CSpritePtr() );
	EXPECT_EQ( first, pins->PinAt( CFloatPoint( 0.1f, 0 ), 0 ) );
	EXPECT_EQ( second, pins->PinAt( CFloatPoint( 0.5f, 0 ), 0 ) );

	// The value is a squared radius, and the edge counts.
	CUserPinContainer single( world );
	single.AddAt( b2PhysVec2( 0, 0 ), CSpritePtr() );
	struct Case
	{
		float x;
		float squaredRadius;
		int count;
	};
	const Case cases[] = {
		{ 2.0f, 4.0f, 1 },    // exactly 2 away
		{ 2.01f, 4.0f, 0 },
		{ 0.5f, 0.25f, 1 },
		{ 0.55f, 0.35f, 1 },  // the pin radius as callers pass it reaches about 0.59
		{ 0.6f, 0.35f, 0 },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.count, single.CountPinsNear( CFloatPoint( c.x, 0 ), nullptr, c.squaredRadius ) ) << c.x;
	EXPECT_EQ( 2, pins->CountPinsNear( CFloatPoint( 0.1f, 0 ), nullptr, 0.25f ) );

	// Inside an outline whose last edge closes it.
	EXPECT_TRUE( pins->AnyPinInside( { CFloatPoint( -1, -1 ), CFloatPoint( 1, -1 ), CFloatPoint( 1, 1 ), CFloatPoint( -1, 1 ) } ) );
	EXPECT_TRUE( pins->AnyPinInside( { CFloatPoint( 0.1f, 1 ), CFloatPoint( -1, -1 ), CFloatPoint( 1, -1 ) } ) );
	EXPECT_FALSE( pins->AnyPinInside( { CFloatPoint( 2, 2 ), CFloatPoint( 3, 2 ), CFloatPoint( 3, 3 ) } ) );
}

TEST_F(UserPinTest, DraggingKeepsTheAnchorAndTheEditorsPinIsNeither)
{
	b2PhysBody* body = AddBox( "removeable", 0, 0 );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 0.25f, 0 ), body, CSpritePtr() );
	EXPECT_TRUE( pin->IsAnchored() );
	EXPECT_TRUE( pin->IsRemoveable() );
	pin->SetPosition( b2PhysVec2( 3, 3 ) );
	EXPECT_TRUE( pin->IsAnchored() );
	EXPECT_EQ( body, pin->GetAnchorBody() );
	EXPECT_FLOAT_EQ( 3, pin->GetPosition().x );

	// The two-argument form places an editor's pin.
	pin->SetPosition( b2PhysVec2( 4, 4 ), CSpritePtr() );
	EXPECT_FALSE( pin->IsAnchored() );
	EXPECT_FALSE( pin->IsRemoveable() );
}

TEST_F(UserPinTest, APinFollowsItsAnchorBody)
{
	b2PhysBody* body = AddBox( "removeable", 2, 0, 1, 0.25f, 1.0f );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 3, 0 ), body, CSpritePtr() );
	EXPECT_FLOAT_EQ( 1, pin->GetLocalAnchor().x );
	// Turned by a quarter about its centre, the anchor goes below it.
	body->SetCenterPosition( b2PhysVec2( 2, 0 ), 1.5707964f );
	pins->UpdatePins();
	EXPECT_NEAR( 2, pin->GetPosition().x, 1e-5f );
	EXPECT_NEAR( 1, pin->GetPosition().y, 1e-5f );
	// A pin on nothing stays where it was put.
	CUserPin* loose = pins->AddAt( b2PhysVec2( 5, 5 ), CSpritePtr() );
	pins->UpdatePins();
	EXPECT_FLOAT_EQ( 5, loose->GetPosition().x );
}

TEST_F(UserPinTest, BodiesOnOnePinNeverCollideWithEachOther)
{
	b2PhysBody* ground = world->GetGroundBody();
	b2PhysBody* a = AddBox( "a", 0, 0 );
	b2PhysBody* b = AddBox( "b", 3, 0 );
	b2PhysBody* c = AddBox( "c", 6, 0 );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 1, 0 ), ground, CSpritePtr() );
	pin->JoinToBody( a );
	pin->JoinToBody( b );
	EXPECT_EQ( 1, Rules( a, b ) );
	pin->JoinToBody( c );
	// (C, A) and (C, B): every pair on the pin, touching or not.
	EXPECT_EQ( 1, Rules( c, a ) );
	EXPECT_EQ( 1, Rules( c, b ) );
	EXPECT_EQ( -1, Rules( c, ground ) );
	EXPECT_EQ( 3u, pin->GetJoints().size() );
	EXPECT_EQ( 3u, pin->GetRules().size() );
	for( b2Joint* joint : pin->GetJoints() )
		EXPECT_EQ( ground, joint->GetBody1() );

	// A pin without an anchor body joins nothing.
	CUserPin* loose = pins->AddAt( b2PhysVec2( 9, 9 ), CSpritePtr() );
	loose->JoinToBody( a );
	EXPECT_TRUE( loose->GetJoints().empty() );
	EXPECT_TRUE( loose->GetAttachedBodies().empty() );
}

TEST_F(UserPinTest, RopePiecesTouchingTheOtherSideGetRulesToo)
{
	// Pieces 0..3 along y = 0; a plank that lies on pieces 1 and 2 only.
	std::vector< b2PhysBody* > rope = AddRopePieces( 0, 0, 4 );
	b2PhysBody* plank = AddBox( "plank", 1.5f, 0.45f, 0.7f, 0.5f );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 1.5f, 0.3f ), plank, CSpritePtr() );
	pin->JoinToBody( rope[ 1 ] );
	// Piece 2 touches the plank; piece 0 and 3 do not; piece 1 is joined.
	EXPECT_EQ( 1, Rules( rope[ 2 ], plank ) );
	EXPECT_EQ( -1, Rules( rope[ 0 ], plank ) );
	EXPECT_EQ( -1, Rules( rope[ 3 ], plank ) );
	EXPECT_EQ( -1, Rules( rope[ 1 ], plank ) );

	// A rope whose previous links reach the ground body ends the walk there:
	// the pieces after the joined one get nothing in that call, though they
	// touch the crate as well.
	std::vector< b2PhysBody* > hung = AddRopePieces( 0, 5, 3 );
	GetBridge( hung[ 0 ] )->SetPrevRopeBody( world->GetGroundBody() );
	b2PhysBody* crate = AddBox( "crate", 1, 5.5f, 2, 0.5f );
	CUserPin* other = pins->AddAttached( b2PhysVec2( 1, 5.5f ), crate, CSpritePtr() );
	other->JoinToBody( hung[ 1 ] );
	EXPECT_EQ( 1, Rules( hung[ 0 ], crate ) );
	EXPECT_EQ( -1, Rules( hung[ 2 ], crate ) );
}

TEST_F(UserPinTest, ABodyHeldTwiceIsLetGoOfEntirely)
{
	b2PhysBody* ground = world->GetGroundBody();
	b2PhysBody* a = AddBox( "a", 0, 0 );
	b2PhysBody* b = AddBox( "b", 1, 0 );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 0, 0 ), ground, CSpritePtr() );
	pin->JoinToBody( b );
	pin->JoinToBody( a );
	pin->CreateJoint( ground, a, b2PhysVec2( 0, 0 ) );
	pin->AttachBody( a );
	ASSERT_EQ( 3u, pin->GetAttachedBodies().size() );
	ASSERT_EQ( 3, world->GetJointCount() );
	EXPECT_EQ( 2, Rules( a, b ) );

	pin->OnBodyRemoved( a );
	EXPECT_EQ( std::vector< b2PhysBody* >{ b }, pin->GetAttachedBodies() );
	EXPECT_EQ( 1u, pin->GetJoints().size() );
	EXPECT_EQ( 1, world->GetJointCount() );
	EXPECT_TRUE( pin->GetRules().empty() );
	EXPECT_EQ( 0, Rules( a, b ) );
	EXPECT_EQ( ground, pin->GetAnchorBody() );
}

TEST_F(UserPinTest, APinMovesToAnotherBodyWhenItsAnchorGoes)
{
	b2PhysBody* anchor = AddBox( "anchor", 0, 0 );
	b2PhysBody* first = AddBox( "first", 0.5f, 0 );
	b2PhysBody* second = AddBox( "second", -0.5f, 0 );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 0, 0 ), anchor, CSpritePtr() );
	pin->SetRemoveable( false );
	pin->JoinToBody( first );
	pin->JoinToBody( second );
	ASSERT_EQ( 2, world->GetJointCount() );

	pins->OnBodyRemoved( anchor );
	ASSERT_EQ( 1u, pins->GetPins().size() );
	const CUserPin* moved = pins->GetPins()[ 0 ];
	EXPECT_EQ( first, moved->GetAnchorBody() );
	EXPECT_EQ( std::vector< b2PhysBody* >{ second }, moved->GetAttachedBodies() );
	ASSERT_EQ( 1u, moved->GetJoints().size() );
	EXPECT_EQ( first, moved->GetJoints()[ 0 ]->GetBody1() );
	EXPECT_EQ( second, moved->GetJoints()[ 0 ]->GetBody2() );
	EXPECT_EQ( 1, world->GetJointCount() );
	EXPECT_FALSE( moved->IsRemoveable() );
	EXPECT_FLOAT_EQ( 0, moved->GetPosition().x );

	// A pin that holds nothing else goes with its body.
	pins->OnBodyRemoved( first );
	ASSERT_EQ( 1u, pins->GetPins().size() );
	pins->OnBodyRemoved( second );
	EXPECT_TRUE( pins->GetPins().empty() );
	EXPECT_EQ( 0, world->GetJointCount() );
}

TEST_F(UserPinTest, JoiningSkipsTheAnchorItselfAndBodiesAlreadyHeld)
{
	b2PhysBody* plank = AddBox( "plank", 0, 0, 2, 0.5f );
	b2PhysBody* crate = AddBox( "crate", 0, 0 );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 0, 0 ), plank, CSpritePtr() );
	pins->AttachPinsTouching( plank );
	EXPECT_TRUE( pin->GetJoints().empty() );
	pins->AttachPinsTouching( crate );
	pins->AttachPinsTouching( crate );
	EXPECT_EQ( 1u, pin->GetJoints().size() );
	EXPECT_EQ( std::vector< b2PhysBody* >{ crate }, pin->GetAttachedBodies() );
	// Too far: the pin lies outside the body's reach.
	b2PhysBody* far = AddBox( "far", 5, 0 );
	pins->AttachPinsTouching( far );
	EXPECT_EQ( 1u, pin->GetJoints().size() );
	// Not anchored: left alone.
	CUserPin* loose = pins->AddAt( b2PhysVec2( 5, 0 ), CSpritePtr() );
	pins->AttachPinsTouching( far );
	EXPECT_TRUE( loose->GetJoints().empty() );
}

TEST_F(UserPinTest, AttachingAnchorsOnTheBodyUnderThePinOrOnTheGround)
{
	b2PhysBody* body = AddBox( "crate", 0, 0 );
	CUserPin* on = pins->AddAt( b2PhysVec2( 0.2f, 0 ), CSpritePtr() );
	CUserPin* near = pins->AddAt( b2PhysVec2( 1.2f, 0 ), CSpritePtr() );
	CUserPin* away = pins->AddAt( b2PhysVec2( 10, 0 ), CSpritePtr() );
	CUserPin* nowhere = pins->AddAt( b2PhysVec2( 1.0e30f, -1.0e30f ), CSpritePtr() );
	pins->AttachAll();
	EXPECT_EQ( body, on->GetAnchorBody() );
	EXPECT_EQ( body, near->GetAnchorBody() );   // within the pin buffer
	EXPECT_EQ( world->GetGroundBody(), away->GetAnchorBody() );
	EXPECT_EQ( world->GetGroundBody(), nowhere->GetAnchorBody() );
	for( const CUserPin* pin : pins->GetPins() )
		EXPECT_TRUE( pin->IsAnchored() );

	// Removing takes the first removeable pin under the point.
	EXPECT_FALSE( pins->RemoveAt( CFloatPoint( 0.2f, 0 ), false ) );
	EXPECT_TRUE( pins->RemoveAt( CFloatPoint( 0.2f, 0 ), true ) );
	EXPECT_EQ( 3u, pins->GetPins().size() );
	EXPECT_FALSE( pins->RemoveAt( CFloatPoint( 0.2f, 0 ), true ) );
}

TEST_F(UserPinTest, TheUserPinElementRoundTrips)
{
	GameplayOptions().userPinInGameRadius = 0.4f;
	b2PhysBody* body = AddBox( "crate", 0, 0 );
	CUserPin* pin = pins->AddAttached( b2PhysVec2( 1.5f, -2.25f ), body, CSpritePtr() );
	pin->SetRemoveable( false );
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( *pin, "UserPin" );
	EXPECT_EQ( "UserPin[gfx_file=data/gfx/game_pin_01.xml removeable=0]{Position[x=1.5 y=-2.25],Radius'0.4'}",
		vorn::test::DescribeXmlTree( node ) );

	GameplayOptions().userPinInGameRadius = 0.35f;
	CUserPin read( world );
	vorn::XmlNodeToObject( node, read );
	vorn::ReleaseXmlNode( node );
	EXPECT_FLOAT_EQ( 1.5f, read.GetPosition().x );
	EXPECT_FLOAT_EQ( -2.25f, read.GetPosition().y );
	EXPECT_FALSE( read.IsRemoveable() );
	EXPECT_FALSE( read.IsAnchored() );
	EXPECT_EQ( nullptr, read.GetAnchorBody() );
	// The radius read is not used.
	EXPECT_FLOAT_EQ( 0.35f, read.GetRadius() );

	// A container reads every "UserPin" child in order.
	node = vorn::test::ParseXmlString( "<UserPins><UserPin removeable=\"1\"><Position x=\"1\" y=\"2\"/></UserPin><Other/>"
		"<UserPin><Position x=\"nan\" y=\"2\"/></UserPin></UserPins>" );
	vorn::XmlNodeToObject( node, *pins );
	vorn::ReleaseXmlNode( node );
	ASSERT_EQ( 3u, pins->GetPins().size() );
	EXPECT_FLOAT_EQ( 1, pins->GetPins()[ 1 ]->GetPosition().x );
	EXPECT_TRUE( pins->GetPins()[ 1 ]->IsRemoveable() );
	// A position that is not a number is refused; the pin stays where a new
	// pin is.
	EXPECT_FLOAT_EQ( 0, pins->GetPins()[ 2 ]->GetPosition().x );
	EXPECT_TRUE( std::isfinite( pins->GetPins()[ 2 ]->GetPosition().y ) );
}

} // namespace
} // namespace quillo
