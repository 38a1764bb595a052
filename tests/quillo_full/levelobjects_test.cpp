// The objects of a level and their removal: the eraser, the editor's delete,
// the script removals, the stars and the drawing of the whole level; and a
// scene in which a pinned plank with a rope and the ball on it is erased.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/collectable.h"
#include "quillo_full/constantforce.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/wallpin.h"
#include "tests/quillo_full/physicstaskfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RemoveCollisionJoint.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;

const vorn::CColor< unsigned char > ink( 40, 40, 40, 255 );

class LevelObjectsTest : public CPhysicsTaskTest
{
protected:
	CWallPin* AddWallPin(float x, float y)
	{
		CWallPin* pin = new CWallPin;
		pin->SetWorldPosition( CFloatPoint( x, y ) );
		task->AddWallPin( pin );
		return pin;
	}

	b2PhysBody* DrawBox(float x, float y, float w, float h)
	{
		std::vector< CFloatPoint > outline;
		return task->AddObject( b2PhysVec2( x, y ), 0, b2PhysVec2( w, h ), 0, CSpritePtr(), false, true, outline );
	}

	bool Exists(b2PhysBody* body)
	{
		for( b2PhysBody* other = World()->GetBodyList(); other; other = other->GetNext() )
			if( other == body )
				return true;
		return false;
	}
};

TEST_F(LevelObjectsTest, TheEraserTakesARemoveableBodyWithinReach)
{
	struct Case
	{
		const char* name;
		bool circle;
		float gap;
		bool erased;
	};
	// A quarter of a unit, plain for circles and squared for polygons.
	const Case cases[] = {
		{ "removeable", true, 0.2f, true },
		{ "removeable", true, 0.3f, false },
		{ "removeable", false, 0.3f, true },    // 0.09
		{ "removeable", false, 0.6f, false },   // 0.36
		{ "level_rock", true, 0.0f, false },    // the level's own geometry
	};
	for( const Case& c : cases )
	{
		task->ResetWorld();
		b2PhysBody* body = c.circle ? AddCircle( c.name, 0, 0, 1 ) : AddBox( c.name, 0, 0, 1, 1 );
		const int erased = moments.erased;
		task->EraseObjectAt( CFloatPoint( 1 + c.gap, 0 ) );
		EXPECT_EQ( c.erased, !Exists( body ) ) << c.name << " " << c.circle << " " << c.gap;
		EXPECT_EQ( c.erased ? erased + 1 : erased, moments.erased );
		EXPECT_EQ( c.erased ? 1 : 0, Stats().myErasedObjects );
	}

	// The editor erases without telling the level; a static body is never
	// the player's to erase, and nothing goes while the world is overloaded.
	task->ResetWorld();
	task->SetEditorMode( true );
	b2PhysBody* editor = AddCircle( "removeable", 0, 0, 1 );
	b2PhysBody* fixed = AddCircle( "removeable", 5, 0, 1, 0.0f );
	b2PhysBody* kept = AddCircle( "removeable", 10, 0, 1 );
	const int erased = moments.erased;
	task->EraseObjectAt( CFloatPoint( 0, 0 ) );
	task->EraseObjectAt( CFloatPoint( 5, 0 ) );
	vorn::physics::b2SetWorldOverloaded( true );
	task->EraseObjectAt( CFloatPoint( 10, 0 ) );
	EXPECT_FALSE( Exists( editor ) );
	EXPECT_TRUE( Exists( fixed ) );
	EXPECT_TRUE( Exists( kept ) );
	EXPECT_EQ( erased, moments.erased );
}

TEST_F(LevelObjectsTest, ErasingOverAPinTakesOnlyThePin)
{
	b2PhysBody* body = AddBox( "removeable", 0, 0, 1, 1 );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0.5f, 0 ), 0, ink ) );
	task->EraseObjectAt( CFloatPoint( 0.5f, 0 ) );
	EXPECT_TRUE( Pins().GetPins().empty() );
	EXPECT_TRUE( Exists( body ) );
	EXPECT_EQ( 0, moments.erased );
	task->EraseObjectAt( CFloatPoint( 0.5f, 0 ) );
	EXPECT_FALSE( Exists( body ) );
}

TEST_F(LevelObjectsTest, RemovingAStarRenumbersTheOthers)
{
	for( int i = 0; i < 3; ++i )
		task->AddCollectable( CFloatPoint( 5.0f * i, 0 ) );
	std::vector< CCollectable >& stars = impl->GetStars();
	const unsigned int second = stars[ 1 ].serial;
	const unsigned int third = stars[ 2 ].serial;
	EXPECT_NE( second, third );

	EXPECT_TRUE( task->RemoveObjectAt( CFloatPoint( 5, 0.5f ) ) );
	ASSERT_EQ( 2u, stars.size() );
	EXPECT_EQ( 0, stars[ 0 ].index );
	EXPECT_EQ( 1, stars[ 1 ].index );
	// The old third star is now the second, and known as itself.
	EXPECT_FLOAT_EQ( 10, stars[ 1 ].position.x );
	EXPECT_EQ( third, stars[ 1 ].serial );
	EXPECT_EQ( 1, impl->FindStar( third ) );
	EXPECT_EQ( -1, impl->FindStar( second ) );

	// Collecting keeps the star in the list; a second collection tells
	// nobody; out of range nothing happens.
	impl->CollectOrRemoveStar( 0, false );
	impl->CollectOrRemoveStar( 0, false );
	impl->CollectOrRemoveStar( 7, true );
	impl->CollectOrRemoveStar( -1, false );
	EXPECT_TRUE( stars[ 0 ].collected );
	EXPECT_EQ( 2u, stars.size() );
}

TEST_F(LevelObjectsTest, TheEditorsDeleteTakesTheFirstKindThatApplies)
{
	b2PhysBody* body = AddBox( "crate", 0, 0, 1, 1, 0.0f );
	task->AddCollectable( CFloatPoint( 0, 0 ) );
	AddWallPin( 0, 0 );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 0, 0 ), CSpritePtr(), true ) );

	EXPECT_TRUE( task->RemoveObjectAt( CFloatPoint( 0.1f, 0 ) ) );
	EXPECT_TRUE( impl->GetWallPins().empty() );
	EXPECT_EQ( 1u, Pins().GetPins().size() );
	EXPECT_TRUE( task->RemoveObjectAt( CFloatPoint( 0.1f, 0 ) ) );
	EXPECT_TRUE( Pins().GetPins().empty() );
	EXPECT_EQ( 1u, impl->GetStars().size() );
	EXPECT_TRUE( task->RemoveObjectAt( CFloatPoint( 0.1f, 0 ) ) );
	EXPECT_TRUE( impl->GetStars().empty() );
	EXPECT_TRUE( Exists( body ) );
	EXPECT_TRUE( task->RemoveObjectAt( CFloatPoint( 0.1f, 0 ) ) );
	// Gone at once, not at the next step.
	EXPECT_EQ( 1, World()->GetBodyCount() );
	EXPECT_FALSE( task->RemoveObjectAt( CFloatPoint( 0.1f, 0 ) ) );
}

TEST_F(LevelObjectsTest, ScriptsRemoveBodiesAndJoints)
{
	// A crate held to the background by one wall pin, to its neighbour by
	// another and by a user pin, and kept apart from a rock.
	b2PhysBody* crate = AddBox( "removeable_crate", 0, 0, 1, 1 );
	b2PhysBody* other = AddBox( "removeable_other", 1.5f, 0, 1, 1 );
	b2PhysBody* rock = AddBox( "rock", 0, 5, 1, 1 );
	CWallPin* first = AddWallPin( -0.5f, 0 );
	CWallPin* second = AddWallPin( 0.8f, 0 );
	task->AttachPins();
	ASSERT_EQ( 1u, first->GetJoints().size() );
	ASSERT_EQ( 1u, second->GetJoints().size() );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0.7f, 0.5f ), 0, ink ) );
	ASSERT_EQ( 2u, Pins().GetPins().size() );
	vorn::physics::b2PhysJointDef keepApart;
	keepApart.type = vorn::physics::e_removeCollisionJoint;
	keepApart.body1 = crate;
	keepApart.body2 = rock;
	World()->CreateJoint( &keepApart );

	// One joint: the user pins let go, and the first wall pin holding it.
	task->RemoveAJoint( crate );
	EXPECT_TRUE( first->GetJoints().empty() );
	EXPECT_EQ( 1u, second->GetJoints().size() );
	task->RemoveAJoint( nullptr );

	// All joints but the one that only keeps bodies apart.
	task->RemoveAllJoints( crate );
	EXPECT_TRUE( second->GetJoints().empty() );
	int left = 0;
	for( vorn::physics::b2PhysJointNode* node = crate->GetJointList(); node; node = node->next )
	{
		EXPECT_EQ( vorn::physics::e_removeCollisionJoint, node->joint->GetType() );
		++left;
	}
	EXPECT_EQ( 1, left );
	for( const CUserPin* pin : Pins().GetPins() )
		for( b2Joint* joint : pin->GetJoints() )
			EXPECT_TRUE( joint->GetBody1() != crate && joint->GetBody2() != crate );

	// Every removeable body goes; the level's own rock stays.
	task->RemoveAllBodies();
	EXPECT_FALSE( Exists( crate ) );
	EXPECT_FALSE( Exists( other ) );
	EXPECT_TRUE( Exists( rock ) );
	task->Update( 0.016f );
	EXPECT_EQ( 0, World()->GetJointCount() );
}

TEST_F(LevelObjectsTest, DraggableHandlesHoldWhatLiesUnderThePoint)
{
	// A wall pin lying over a star is found first, then the star.
	task->AddCollectable( CFloatPoint( 0, 0 ) );
	CWallPin* pin = AddWallPin( 0, 0 );
	CDraggableTarget target = impl->FindDraggableAt( CFloatPoint( 0.1f, 0 ), true );
	EXPECT_EQ( CDraggableTarget::WALL_PIN, target.kind );
	EXPECT_EQ( pin, target.wallPin );
	target = impl->FindDraggableAt( CFloatPoint( 0.5f, 0 ), true );
	EXPECT_EQ( CDraggableTarget::STAR, target.kind );
	EXPECT_EQ( 0, target.star );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( 0.5f, 0 ), CSpritePtr(), true ) );
	EXPECT_EQ( CDraggableTarget::USER_PIN, impl->FindDraggableAt( CFloatPoint( 0.5f, 0 ), true ).kind );

	// The player may take hold of the ball and rockets only; the editor of
	// anything, a rope as a whole.
	b2PhysBody* drawn = DrawBox( 10, 0, 2, 2 );
	b2PhysBody* rocket = AddBox( "da_rocket_1", 15, 0 );
	task->AddBall( CFloatPoint( 20, 0 ) );
	task->AddRope( b2PhysVec2( 25, 0 ), 0, { CFloatPoint( 0, 0 ), CFloatPoint( 3.2f, 0 ) }, CSpritePtr(), 0, true, ink );
	struct Case
	{
		float x;
		bool allowAll;
		int kind;
		size_t bodies;
	};
	const Case cases[] = {
		{ 10, false, CDraggableTarget::NOTHING, 0 },
		{ 10, true, CDraggableTarget::BODY, 1 },
		{ 11.5f, true, CDraggableTarget::BODY, 1 },   // near enough
		{ 15, false, CDraggableTarget::BODY, 1 },
		{ 20, false, CDraggableTarget::BODY, 1 },
		{ 26.5f, false, CDraggableTarget::NOTHING, 0 },
		{ 26.5f, true, CDraggableTarget::BODIES, 3 },
		{ 40, true, CDraggableTarget::NOTHING, 0 },
	};
	for( const Case& c : cases )
	{
		target = impl->FindDraggableAt( CFloatPoint( c.x, 0 ), c.allowAll );
		EXPECT_EQ( c.kind, target.kind ) << c.x << " " << c.allowAll;
		EXPECT_EQ( c.bodies, target.bodies.size() ) << c.x << " " << c.allowAll;
	}
	EXPECT_EQ( drawn, impl->FindDraggableAt( CFloatPoint( 10, 0 ), true ).bodies[ 0 ] );
	EXPECT_EQ( rocket, impl->FindDraggableAt( CFloatPoint( 15, 0 ), false ).bodies[ 0 ] );
}

TEST_F(LevelObjectsTest, TheDrawingOfAnEmptyLevelSpansTheScreen)
{
	vorn::test::CLogCapture log;
	vorn::CSmartPtr< CQuilloDrawingData > drawing = task->CreateLevelDrawing();
	ASSERT_TRUE( drawing.IsValid() );
	ASSERT_EQ( DRAWING_TYPE_COLLECTION, drawing->GetType() );
	const std::vector< CQuilloDrawingData* >& members = static_cast< CQuilloDrawingDataCollection* >( drawing.Get() )->GetDrawings();
	ASSERT_EQ( 2u, members.size() );
	ASSERT_EQ( 1u, members[ 0 ]->GetPoints().size() );
	EXPECT_EQ( Vec2f( 0, 0 ), members[ 0 ]->GetPoints()[ 0 ] );
	ASSERT_EQ( 1u, members[ 1 ]->GetPoints().size() );
	EXPECT_EQ( Vec2f( 1024, 768 ), members[ 1 ]->GetPoints()[ 0 ] );
}

TEST_F(LevelObjectsTest, TheStarElementRoundTrips)
{
	CCollectable star;
	star.position = CFloatPoint( 2.5f, -1 );
	star.radius = 0.75f;
	star.index = 4;
	star.collected = true;
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( star, "Collectable" );
	EXPECT_EQ( "Collectable[gfx_file=]{Position[x=2.5 y=-1],Radius'0.75'}", vorn::test::DescribeXmlTree( node ) );
	CCollectable read;
	vorn::XmlNodeToObject( node, read );
	vorn::ReleaseXmlNode( node );
	EXPECT_FLOAT_EQ( 2.5f, read.position.x );
	EXPECT_FLOAT_EQ( 0.75f, read.radius );
	EXPECT_EQ( -1, read.index );
	EXPECT_FALSE( read.collected );
	EXPECT_FALSE( read.sprite.IsValid() );

	// What the element lacks, or cannot use, the star keeps.
	vorn::test::CLogCapture log;
	node = vorn::test::ParseXmlString( "<Collectable><Position x=\"inf\" y=\"3\"/><Radius>-2</Radius></Collectable>" );
	vorn::XmlNodeToObject( node, read );
	vorn::ReleaseXmlNode( node );
	EXPECT_FLOAT_EQ( 0.75f, read.radius );
	EXPECT_TRUE( std::isfinite( read.position.x ) );
	EXPECT_FALSE( log.Lines().empty() );
}

//.............................................................................

// A plank pinned to the level's wall, a rope hung from the plank's far end,
// a rocket on the plank and the ball rolling along it; then the player
// erases the plank. Nothing may keep pointing at it: no pin, rope link,
// joint, pair rule or force; the rope keeps hanging by the pin that moves
// onto it. Run under the address sanitizer, any use of the plank after the
// world freed it is caught.
TEST_F(LevelObjectsTest, ErasingAPinnedPlankLeavesNothingPointingAtIt)
{
	AddBox( "wall", -1, 0, 1, 4, 0.0f );
	AddBox( "floor", 0, 10, 20, 0.5f, 0.0f );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( -0.5f, -2 ), 0, ink ) );
	b2PhysBody* plank = DrawBox( 3, -2, 7, 0.5f );
	ASSERT_NE( nullptr, plank );
	ASSERT_EQ( 1u, Pins().GetPins()[ 0 ]->GetJoints().size() );

	// A pin near the plank's free end, and a rope hung from it.
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 6, -2 ), 0, ink ) );
	std::vector< CFloatPoint > stroke = { CFloatPoint( 0, 0 ), CFloatPoint( 0.1f, 2 ), CFloatPoint( 0, 4.2f ) };
	task->AddRope( b2PhysVec2( 6, -2 ), 0, stroke, CSpritePtr(), 0, true, ink );
	std::vector< b2PhysBody* > rope;
	for( b2PhysBody* body : task->GetBodies() )
		if( GetBridge( body ) && GetBridge( body )->NameContains( "da_rope" ) )
			rope = CRopeInfo( body ).bodies;
	ASSERT_EQ( 4u, rope.size() );
	const CUserPin* hanger = task->GetUserPinAt( CFloatPoint( 6, -2 ), 0 );
	ASSERT_NE( nullptr, hanger );
	EXPECT_EQ( plank, hanger->GetAnchorBody() );
	ASSERT_EQ( 1u, hanger->GetJoints().size() );

	int rocketDeleted = 0;
	struct CCountedRocket : public IPhysicsConstantForce
	{
		CCountedRocket(b2PhysBody* body, int& deleted) : myBody( body ), myDeleted( deleted ) {}
		~CCountedRocket() override { ++myDeleted; }
		void Apply(float) override { myBody->ApplyForce( b2PhysVec2( 0, -1 ), myBody->GetCenterPosition() ); }
		bool IsOnBody(const b2PhysBody* body) const override { return body == myBody; }
		b2PhysBody* myBody;
		int& myDeleted;
	};
	task->AddConstantForce( new CCountedRocket( plank, rocketDeleted ) );

	// A ledge under the plank keeps it level.
	AddBox( "ledge", 4.5f, -1.25f, 0.5f, 0.5f, 0.0f );

	// The ball rolls along the plank.
	task->AddBall( CFloatPoint( 1, -3.3f ) );
	task->StoreResetPositions();
	for( int i = 0; i < 20; ++i )
		task->Update( 0.016f );
	task->KickBall( b2PhysVec2( GameplayOptions().ballClickForceLinear, 0 ), 0 );
	for( int i = 0; i < 20; ++i )
		task->Update( 0.016f );
	EXPECT_GT( Ball()->GetLinearVelocity().x, 0.5f );

	// The player erases the plank.
	const CCollisionPairTable& pairs = *CCollisionPairTable::Of( task->GetWorld() );
	const int pairsBefore = pairs.GetEntryCount();
	task->EraseObjectAt( CFloatPoint( 3, -2 ) );
	EXPECT_FALSE( Exists( plank ) );
	EXPECT_EQ( 1, rocketDeleted );
	EXPECT_EQ( 0, ReferencesTo( plank ) );
	EXPECT_EQ( 0, pairs.GetEntryCountOf( plank ) );
	EXPECT_LE( pairs.GetEntryCount(), pairsBefore );
	// The wall's pin stays; the plank's pin moved onto the rope's top piece.
	ASSERT_EQ( 2u, Pins().GetPins().size() );
	const CUserPin* moved = task->GetUserPinAt( CFloatPoint( 6, -2 ), 0 );
	ASSERT_NE( nullptr, moved );
	EXPECT_EQ( rope.front(), moved->GetAnchorBody() );
	EXPECT_TRUE( task->GetUserPinAt( CFloatPoint( -0.5f, -2 ), 0 )->GetJoints().empty() );

	// The world frees the plank at its next step; everything goes on.
	for( int i = 0; i < 120; ++i )
		task->Update( 0.016f );
	EXPECT_EQ( 3u, impl->GetRopeLinks().GetLinks().size() );
	for( b2Joint* joint = World()->GetJointList(); joint; joint = joint->GetNext() )
		EXPECT_TRUE( Exists( joint->GetBody1() ) && Exists( joint->GetBody2() ) );
	// The rope fell with its pin; the ball is somewhere on the floor.
	EXPECT_GT( rope.front()->GetCenterPosition().y, 0.0f );
	EXPECT_LT( Ball()->GetCenterPosition().y, 9.5f );
}

} // namespace
} // namespace quillo
