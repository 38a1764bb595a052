// Ropes: pieces laid along a stroke, their names, their breakable links,
// the pins at their ends, erasing them and the level's "Ropes" element.
#include "quillo_full/rope.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/drawnbodies.h"
#include "tests/quillo_full/physicstaskfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;
using vorn::physics::b2RevoluteJoint;

const vorn::CColor< unsigned char > green( 10, 160, 40, 255 );

std::vector< CFloatPoint > Line(float length, int segments = 7)
{
	std::vector< CFloatPoint > points;
	for( int i = 0; i <= segments; ++i )
		points.push_back( CFloatPoint( length * i / segments, 0 ) );
	return points;
}

std::vector< CRopePiece > Split(const std::vector< CFloatPoint >& points, float length = 1.0f, size_t maxPieces = 512)
{
	return SplitIntoRopePieces( points, CFloatPoint( length, 0.2f ), 0.9f, 0.5f, 0.2f, maxPieces );
}

TEST(RopePieces, AStrokeBecomesPiecesThatReachItsEnd)
{
	struct Case
	{
		float length;
		size_t pieces;
		// The last piece's length: a rest of half a piece or more is a piece
		// of its own, a shorter one lengthens the last piece.
		float last;
	};
	const Case cases[] = {
		{ 3.6f, 4, 0.6f },
		{ 5.2f, 5, 1.2f },
		{ 1.01f, 1, 1.01f },
		{ 1.0f, 1, 1.0f },
		{ 0.9f, 1, 0.9f },
		{ 0.3f, 1, 0.3f },    // shorter than half a piece, and nothing to lengthen
		{ 0.0005f, 0, 0.0f }, // nothing that would show
	};
	for( const Case& c : cases )
	{
		const std::vector< CRopePiece > pieces = Split( Line( c.length ) );
		ASSERT_EQ( c.pieces, pieces.size() ) << c.length;
		if( pieces.empty() )
			continue;
		const b2BoxDef& last = *pieces.back().box;
		// Half its length plus the overlap long, from its start to the
		// stroke's end.
		EXPECT_NEAR( 0.5f * c.last + 0.2f, last.extents.x, 1e-4f ) << c.length;
		EXPECT_NEAR( c.length - c.last, pieces.back().start.x, 1e-4f ) << c.length;
		EXPECT_NEAR( c.length, last.localPosition.x + last.extents.x - 0.2f, 1e-4f ) << c.length;
	}

	const std::vector< CRopePiece > pieces = Split( Line( 3.6f ) );
	for( size_t i = 0; i + 1 < pieces.size(); ++i )
	{
		const b2BoxDef& box = *pieces[ i ].box;
		EXPECT_FLOAT_EQ( static_cast< float >( i ), pieces[ i ].start.x );
		// Half a piece plus the overlap long, the half thickness thick.
		EXPECT_FLOAT_EQ( 0.7f, box.extents.x );
		EXPECT_FLOAT_EQ( 0.2f, box.extents.y );
		EXPECT_FLOAT_EQ( i + 0.5f, box.localPosition.x );
		EXPECT_FLOAT_EQ( 0.9f, box.friction );
		EXPECT_FLOAT_EQ( 0.5f, box.density );
		EXPECT_FLOAT_EQ( 0.0f, box.restitution );
	}
	EXPECT_FLOAT_EQ( 0.9f, pieces.back().box->friction );
	EXPECT_FLOAT_EQ( 0.5f, pieces.back().box->density );

	// Nothing to lay for one point, no length or points nowhere.
	EXPECT_TRUE( Split( { CFloatPoint( 0, 0 ) } ).empty() );
	EXPECT_TRUE( Split( Line( 5 ), 0.0f ).empty() );
	EXPECT_TRUE( Split( Line( 5 ), std::nanf( "" ) ).empty() );
	EXPECT_TRUE( Split( { CFloatPoint( 0, 0 ), CFloatPoint( std::nanf( "" ), 1 ) } ).empty() );
	// A stroke of thousands of units stops at the limit, and so does a piece
	// length lost in the rounding of far coordinates.
	EXPECT_EQ( 512u, Split( Line( 1.0e6f ) ).size() );
	EXPECT_EQ( 10u, Split( { CFloatPoint( 1.0e7f, 0 ), CFloatPoint( 1.0e7f + 5, 0 ) }, 1.0e-3f, 10 ).size() );
}

TEST(RopePieces, ASharpCornerIsCutByAChord)
{
	// 0.8 to the right, then 0.8 down: the first piece reaches from the
	// start towards the corner's far side.
	// The rest beyond it is short: the piece reaches on to the end.
	const std::vector< CRopePiece > pieces = Split( { CFloatPoint( 0, 0 ), CFloatPoint( 0.8f, 0 ), CFloatPoint( 0.8f, 0.8f ) } );
	ASSERT_EQ( 1u, pieces.size() );
	const float angle = std::atan2( 0.8f, 0.8f );
	EXPECT_NEAR( angle, pieces[ 0 ].box->localRotation, 1e-5f );
	EXPECT_NEAR( 0.4f, pieces[ 0 ].box->localPosition.x, 1e-5f );
	EXPECT_NEAR( 0.4f, pieces[ 0 ].box->localPosition.y, 1e-5f );
}

TEST(RopeNames, NumbersComeFromOneCounterThatNeverResets)
{
	const int first = NextRopeNumber();
	EXPECT_EQ( first + 1, NextRopeNumber() );
	EXPECT_EQ( "da_rope_" + std::to_string( first ), MakeRopeName( first, false ) );
	EXPECT_EQ( "removeable_da_rope_12", MakeRopeName( 12, true ) );
}

//.............................................................................

class RopeTest : public CPhysicsTaskTest
{
protected:
	// A rope along the x axis from (x, y), of the length.
	std::string DrawRope(float x, float y, float length, bool removeable = true)
	{
		task->AddRope( b2PhysVec2( x, y ), 0, Line( length ), CSpritePtr(), 0, removeable, green );
		return LastRopeName();
	}

	std::string LastRopeName()
	{
		// The newest body comes first in the world's list.
		const CQuilloGraphicsBridge* bridge = GetBridge( World()->GetBodyList() );
		return bridge ? bridge->GetName() : std::string();
	}

	// The rope of the body, first piece first.
	std::vector< b2PhysBody* > Rope(const std::string& name)
	{
		const std::vector< b2PhysBody* > pieces = impl->GetBodiesByName( name );
		return pieces.empty() ? pieces : CRopeInfo( pieces.front() ).bodies;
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

	std::vector< b2RevoluteJoint* > Joints()
	{
		std::vector< b2RevoluteJoint* > joints;
		for( b2Joint* joint = World()->GetJointList(); joint; joint = joint->GetNext() )
		{
			EXPECT_EQ( vorn::physics::e_revoluteJoint, joint->GetType() );
			joints.push_back( static_cast< b2RevoluteJoint* >( joint ) );
		}
		return joints;
	}

	// The "Ropes" element of the level; the caller releases it.
	vorn::CXmlNode* WriteRopes()
	{
		vorn::CXmlNode* node = vorn::CXmlNode::Create();
		node->SetName( "Ropes" );
		vorn::CXmlSerializer xml( node, vorn::CXmlSerializer::MODE_WRITE );
		impl->SerializeRopes( xml );
		return node;
	}

	void ReadRopes(vorn::CXmlNode* node)
	{
		vorn::CXmlSerializer xml( node, vorn::CXmlSerializer::MODE_READ );
		impl->SerializeRopes( xml );
	}

	void ReadRopes(const std::string& text)
	{
		vorn::CXmlNode* node = vorn::test::ParseXmlString( text );
		ReadRopes( node );
		vorn::ReleaseXmlNode( node );
	}

	static std::string Attribute(const vorn::CXmlNode* node, const std::string& name)
	{
		return node->HasAttribute( name ) ? vorn::AnyToString( node->GetAttribute( name ) ) : std::string( "-" );
	}
};

TEST_F(RopeTest, ADrawnRopeIsAChainOfNamedPieces)
{
	const std::string name = DrawRope( 1, -2, 3.0f );
	const std::vector< b2PhysBody* > rope = Rope( name );
	ASSERT_EQ( 3u, rope.size() );
	EXPECT_EQ( 0u, name.find( "removeable_da_rope_" ) );
	EXPECT_EQ( 1, moments.ropes );
	EXPECT_EQ( 1, Stats().myDrawnRopes );
	for( size_t i = 0; i < rope.size(); ++i )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( rope[ i ] );
		EXPECT_EQ( name, bridge->GetName() );
		EXPECT_EQ( 4, bridge->GetShapeKind() );
		EXPECT_FALSE( bridge->IsSerializable() );
		EXPECT_EQ( green, bridge->GetColor() );
		EXPECT_EQ( i > 0 ? rope[ i - 1 ] : nullptr, bridge->GetPrevRopeBody() );
		EXPECT_EQ( i + 1 < rope.size() ? rope[ i + 1 ] : nullptr, bridge->GetNextRopeBody() );
		EXPECT_NEAR( 1.5f + i, rope[ i ]->GetCenterPosition().x, 1e-5f );
		EXPECT_NEAR( -2, rope[ i ]->GetCenterPosition().y, 1e-5f );
		EXPECT_EQ( ROPE_PIECE_GROUP, rope[ i ]->GetShapeList()->m_groupIndex );
	}

	// The next rope takes the next number, also after the level is reset.
	const int number = std::stoi( name.substr( name.rfind( '_' ) + 1 ) );
	task->ResetWorld();
	EXPECT_EQ( "da_rope_" + std::to_string( number + 1 ), DrawRope( 0, 0, 2, false ) );
}

// The stroke comes relative to the position and turned by the angle, as a
// drawn body's outline does: the rope lies along the turned stroke.
TEST_F(RopeTest, ARopeIsLaidAlongItsStrokeTurnedByTheAngle)
{
	const float angles[] = { 0.0f, 1.5707963f, -0.6f, 3.1415927f };
	for( float angle : angles )
	{
		task->ResetWorld();
		task->AddRope( b2PhysVec2( 1, -2 ), angle, Line( 3.0f ), CSpritePtr(), 0, true, green );
		const std::vector< b2PhysBody* > rope = Rope( LastRopeName() );
		ASSERT_EQ( 3u, rope.size() ) << angle;
		for( size_t i = 0; i < rope.size(); ++i )
		{
			const float along = 0.5f + i;
			EXPECT_NEAR( 1 + along * std::cos( angle ), rope[ i ]->GetCenterPosition().x, 1e-4f ) << angle << " piece " << i;
			EXPECT_NEAR( -2 + along * std::sin( angle ), rope[ i ]->GetCenterPosition().y, 1e-4f ) << angle << " piece " << i;
		}
	}
}

TEST_F(RopeTest, FivePiecesHangOnEightBreakableJoints)
{
	const std::vector< b2PhysBody* > rope = Rope( DrawRope( 0, 0, 5.2f ) );
	ASSERT_EQ( 5u, rope.size() );
	const std::vector< b2RevoluteJoint* > joints = Joints();
	ASSERT_EQ( 8u, joints.size() );
	std::set< std::pair< b2PhysBody*, b2PhysBody* > > links;
	for( b2RevoluteJoint* joint : joints )
	{
		EXPECT_TRUE( joint->m_breakable );
		EXPECT_FALSE( joint->m_collideConnected );
		EXPECT_FALSE( joint->m_enableLimit );
		EXPECT_FALSE( joint->m_enableMotor );
		EXPECT_EQ( nullptr, joint->GetUserData() );
		links.insert( std::make_pair( joint->GetBody1(), joint->GetBody2() ) );
	}
	// Two joints for each pair of neighbours, the earlier piece first.
	ASSERT_EQ( 4u, links.size() );
	for( size_t i = 1; i < rope.size(); ++i )
		EXPECT_EQ( 1u, links.count( std::make_pair( rope[ i - 1 ], rope[ i ] ) ) );
	EXPECT_EQ( 4u, impl->GetRopeLinks().GetLinks().size() );
}

TEST_F(RopeTest, ALinkSitsAtTheEndFacingThePreviousPiece)
{
	struct Case
	{
		float angle;
		b2PhysVec2 anchor;
	};
	const Case cases[] = {
		{ 0.0f, b2PhysVec2( 2.5f, 0 ) },
		{ 1.5707964f, b2PhysVec2( 3, -0.5f ) },
	};
	for( const Case& c : cases )
	{
		task->ResetWorld();
		CRopeInfo rope;
		rope.bodies.push_back( AddBox( "da_rope_x", 2, 0, 0.7f, 0.2f ) );
		rope.bodies.push_back( AddBox( "da_rope_x", 3, 0, 0.7f, 0.2f ) );
		rope.bodies.back()->SetCenterPosition( b2PhysVec2( 3, 0 ), c.angle );
		impl->JoinRopePieces( rope );
		const std::vector< b2RevoluteJoint* > joints = Joints();
		ASSERT_EQ( 2u, joints.size() );
		for( b2RevoluteJoint* joint : joints )
		{
			EXPECT_NEAR( c.anchor.x, joint->GetAnchor1().x, 1e-5f ) << c.angle;
			EXPECT_NEAR( c.anchor.y, joint->GetAnchor1().y, 1e-5f ) << c.angle;
			EXPECT_NEAR( c.anchor.x, joint->GetAnchor2().x, 1e-5f ) << c.angle;
		}
	}

	// A null piece ends the linking; one piece alone has no link.
	task->ResetWorld();
	CRopeInfo broken;
	broken.bodies = { AddBox( "da_rope_y", 0, 0 ), AddBox( "da_rope_y", 1, 0 ), nullptr, AddBox( "da_rope_y", 3, 0 ) };
	impl->JoinRopePieces( broken );
	EXPECT_EQ( 2, World()->GetJointCount() );
	CRopeInfo single;
	single.bodies = { AddBox( "da_rope_z", 5, 0 ) };
	impl->JoinRopePieces( single );
	EXPECT_EQ( 2, World()->GetJointCount() );
}

TEST_F(RopeTest, ABreakCheckCountsStepsPulledApart)
{
	CRopeInfo rope;
	rope.bodies = { AddBox( "da_rope_x", 0, 0, 0.7f, 0.2f ), AddBox( "da_rope_x", 1, 0, 0.7f, 0.2f ) };
	impl->JoinRopePieces( rope );
	const std::vector< b2RevoluteJoint* > joints = Joints();
	ASSERT_EQ( 2u, joints.size() );

	struct Case
	{
		float gap;
		int checks;
		bool broken;
	};
	// The break distance is 0.25, exclusive; the eleventh check in a row
	// breaks; a check within the distance starts the count again.
	const Case cases[] = {
		{ 0.25f, 20, false },
		{ 0.3f, 10, false },
		{ 0.0f, 1, false },
		{ 0.3f, 10, false },
		{ 0.3f, 1, true },
	};
	for( const Case& c : cases )
	{
		rope.bodies[ 1 ]->SetCenterPosition( b2PhysVec2( 1 + c.gap, 0 ), 0 );
		for( int i = 0; i < c.checks; ++i )
			for( b2RevoluteJoint* joint : joints )
				joint->CheckBreak();
		for( b2RevoluteJoint* joint : joints )
			EXPECT_EQ( c.broken, joint->IsBroken() ) << c.gap << " " << c.checks;
	}
	EXPECT_TRUE( rope.bodies[ 0 ]->IsJointBroken() );
	EXPECT_TRUE( rope.bodies[ 1 ]->IsJointBroken() );
}

TEST_F(RopeTest, BothJointsOfALinkGiveWayInTheSameStep)
{
	// A rope from a fixed post to a crate far too heavy for it.
	b2PhysBody* post = AddBox( "post", -0.5f, 0, 0.5f, 0.5f, 0.0f );
	b2PhysBody* crate = AddBox( "crate", 5, 0, 1, 1, 300.0f );
	ASSERT_TRUE( task->AddUserPin( CFloatPoint( -0.2f, 0 ), CSpritePtr(), true ) );
	task->AttachPins();
	ASSERT_EQ( post, Pins().GetPins()[ 0 ]->GetAnchorBody() );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 4.0f, 0 ), 0, green ) );
	ASSERT_EQ( crate, Pins().GetPins()[ 1 ]->GetAnchorBody() );
	const std::vector< b2PhysBody* > rope = Rope( DrawRope( -0.2f, 0, 4.2f ) );
	ASSERT_EQ( 4u, rope.size() );
	ASSERT_EQ( 1u, Pins().GetPins()[ 0 ]->GetJoints().size() );
	ASSERT_EQ( 1u, Pins().GetPins()[ 1 ]->GetJoints().size() );

	std::vector< b2RevoluteJoint* > links;
	for( const CRopeLinks::CLink& link : impl->GetRopeLinks().GetLinks() )
	{
		links.push_back( link.first );
		links.push_back( link.second );
	}
	ASSERT_EQ( 6u, links.size() );

	int torn = 0;
	int steps = 0;
	for( ; steps < 300 && torn == 0; ++steps )
	{
		task->Update( 0.016f );
		for( size_t i = 0; i < links.size(); i += 2 )
		{
			// The twins of a link are never seen apart.
			EXPECT_EQ( links[ i ]->IsBroken(), links[ i + 1 ]->IsBroken() ) << "step " << steps << " link " << i / 2;
			torn += links[ i ]->IsBroken();
		}
	}
	ASSERT_GT( torn, 0 ) << steps;
	// Torn links are no longer watched; their joints stay in the world.
	EXPECT_EQ( static_cast< size_t >( 3 - torn ), impl->GetRopeLinks().GetLinks().size() );
	EXPECT_EQ( 8, World()->GetJointCount() );
}

TEST_F(RopeTest, ARopeHangsFromThePinsAtItsEnds)
{
	b2PhysBody* left = AddBox( "left", 0, 0, 0.5f, 0.5f, 0.0f );
	AddBox( "right", 10, 0, 0.5f, 0.5f, 0.0f );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0, 0 ), 0, green ) );
	// From the pin out into empty space: joined at the first piece only.
	const std::vector< b2PhysBody* > rope = Rope( DrawRope( 0, 0, 3.2f ) );
	ASSERT_EQ( 3u, rope.size() );
	const CUserPin* pin = Pins().GetPins()[ 0 ];
	ASSERT_EQ( 1u, pin->GetJoints().size() );
	EXPECT_EQ( left, pin->GetJoints()[ 0 ]->GetBody1() );
	EXPECT_EQ( rope.front(), pin->GetJoints()[ 0 ]->GetBody2() );

	// Between two pins: joined at both ends.
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 10, 0 ), 0, green ) );
	std::vector< CFloatPoint > points = { CFloatPoint( 0, 0 ), CFloatPoint( 5, 3 ), CFloatPoint( 10, 0 ) };
	task->AddRope( b2PhysVec2( 0, 0 ), 0, points, CSpritePtr(), 0, true, green );
	const std::vector< b2PhysBody* > second = Rope( LastRopeName() );
	EXPECT_EQ( 2u, pin->GetJoints().size() );
	EXPECT_EQ( second.front(), pin->GetJoints()[ 1 ]->GetBody2() );
	ASSERT_EQ( 1u, Pins().GetPins()[ 1 ]->GetJoints().size() );
	EXPECT_EQ( second.back(), Pins().GetPins()[ 1 ]->GetJoints()[ 0 ]->GetBody2() );
}

TEST_F(RopeTest, ARopeBetweenTwoPinsEndsAtThem)
{
	AddBox( "left", 0, 0, 0.5f, 0.5f, 0.0f );
	AddBox( "right", 6, 0, 0.5f, 0.5f, 0.0f );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 0, 0 ), 0, green ) );
	ASSERT_TRUE( task->AddGamePin( CFloatPoint( 6, 0 ), 0, green ) );
	const b2PhysVec2 pins[ 2 ] = { b2PhysVec2( 0, 0 ), b2PhysVec2( 6, 0 ) };
	struct Case
	{
		const char* what;
		std::vector< CFloatPoint > stroke;
	};
	// Strokes whose rest beyond the last whole piece is short or long, and
	// one that ends beside the pin rather than on its point.
	const Case cases[] = {
		{ "a short rest", { CFloatPoint( 0, 0 ), CFloatPoint( 3, 1.2f ), CFloatPoint( 6, 0 ) } },
		{ "a long rest", { CFloatPoint( 0, 0 ), CFloatPoint( 3, 1.9f ), CFloatPoint( 6, 0 ) } },
		{ "an end beside the pin", { CFloatPoint( 0, 0 ), CFloatPoint( 3, 1.5f ), CFloatPoint( 6.2f, 0.1f ) } },
	};
	std::vector< std::string > names;
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		task->AddRope( b2PhysVec2( 0, 0 ), 0, c.stroke, CSpritePtr(), 0, true, green );
		names.push_back( LastRopeName() );
		const std::vector< b2PhysBody* > rope = Rope( names.back() );
		ASSERT_GE( rope.size(), 2u );
		EXPECT_LT( ( RopeStart( rope ) - pins[ 0 ] ).Length(), 1e-4f );
		EXPECT_LT( ( RopeEnd( rope ) - pins[ 1 ] ).Length(), 1e-4f );
		// Each pin's joint sits on the end of its piece.
		for( int i = 0; i < 2; ++i )
		{
			const CUserPin* pin = Pins().GetPins()[ i ];
			ASSERT_FALSE( pin->GetJoints().empty() );
			b2Joint* joint = pin->GetJoints().back();
			EXPECT_EQ( i == 0 ? rope.front() : rope.back(), joint->GetBody2() );
			EXPECT_LT( ( joint->GetAnchor2() - pins[ i ] ).Length(), 1e-4f );
		}
		// The last link sits where the piece before the last one ends.
		const b2PhysVec2 link = rope[ rope.size() - 2 ]->GetWorldPoint( b2PhysVec2( 0.5f, 0 ) );
		for( const CRopeLinks::CLink& l : impl->GetRopeLinks().GetLinks() )
		{
			if( l.first->GetBody2() == rope.back() )
			{
				EXPECT_LT( ( l.first->GetAnchor1() - link ).Length(), 1e-4f );
			}
		}
	}

	// Hanging, the ropes stay on their pins.
	for( int i = 0; i < 60; ++i )
		task->Update( 0.017f );
	for( const std::string& name : names )
	{
		const std::vector< b2PhysBody* > rope = Rope( name );
		EXPECT_LT( ( RopeStart( rope ) - pins[ 0 ] ).Length(), 0.05f );
		EXPECT_LT( ( RopeEnd( rope ) - pins[ 1 ] ).Length(), 0.05f );
	}
}

TEST_F(RopeTest, NoRopeFromOnePointOrAnOverloadedWorld)
{
	task->AddRope( b2PhysVec2( 0, 0 ), 0, { CFloatPoint( 0, 0 ) }, CSpritePtr(), 0, true, green );
	EXPECT_EQ( 0, moments.ropes );
	vorn::physics::b2SetWorldOverloaded( true );
	task->AddRope( b2PhysVec2( 0, 0 ), 0, Line( 3 ), CSpritePtr(), 0, true, green );
	EXPECT_EQ( 0, moments.ropes );
	vorn::physics::b2SetWorldOverloaded( false );
	// The editor counts nothing.
	task->SetEditorMode( true );
	DrawRope( 0, 0, 3 );
	EXPECT_EQ( 0, moments.ropes );
	EXPECT_EQ( 3, World()->GetBodyCount() - 1 );
}

TEST_F(RopeTest, ErasingOnePieceTakesTheWholeRopeAndNothingElse)
{
	const std::string first = DrawRope( 0, 0, 4.2f );
	const std::string second = DrawRope( 0, 3, 2.2f );
	const std::string fixed = DrawRope( 0, 6, 2.2f, false );
	ASSERT_EQ( 4u, Rope( first ).size() );
	const std::vector< b2PhysBody* > doomed = Rope( first );

	task->EraseObjectAt( CFloatPoint( 2.5f, 0.1f ) );
	EXPECT_TRUE( impl->GetBodiesByName( first ).empty() );
	EXPECT_EQ( 2u, impl->GetBodiesByName( second ).size() );
	EXPECT_EQ( 1, moments.erased );
	// The world destroys the pieces, and their links, at its next step.
	task->Update( 0.016f );
	EXPECT_EQ( 4, World()->GetJointCount() );
	EXPECT_EQ( 2u, impl->GetRopeLinks().GetLinks().size() );
	// Every piece was let go of by the level's keepers.
	EXPECT_EQ( std::set< b2PhysBody* >( doomed.begin(), doomed.end() ), std::set< b2PhysBody* >( moments.removed.begin(), moments.removed.end() ) );

	// A rope the player may not erase stays; the editor removes it.
	task->EraseObjectAt( CFloatPoint( 1, 6 ) );
	EXPECT_EQ( 2u, impl->GetBodiesByName( fixed ).size() );
	EXPECT_TRUE( task->RemoveObjectAt( CFloatPoint( 1, 6 ) ) );
	EXPECT_TRUE( impl->GetBodiesByName( fixed ).empty() );
	EXPECT_EQ( 2, World()->GetJointCount() );
}

TEST_F(RopeTest, TheRopesElementWritesEveryRopeOnceAndReadsItBack)
{
	AddBox( "crate", 0, 5 );
	const std::string name = DrawRope( 0, 0, 2.0f );
	AddBox( "barrel", 0, 8 );
	// Every other body writes an empty description (ground, crate, barrel),
	// then each rope comes whole, in the order the ropes were made: a level
	// read back makes its ropes after its other bodies, and so writes them
	// in the same place again.
	vorn::CXmlNode* node = WriteRopes();
	ASSERT_EQ( 4, node->GetChildCount() );
	const int ropeAt = 3;
	for( int i = 0; i < 4; ++i )
	{
		const vorn::CXmlNode* child = node->GetChild( i );
		EXPECT_EQ( "RopeBodies", child->GetName() );
		EXPECT_EQ( i == ropeAt ? name : std::string(), Attribute( child, "game_specific" ) );
		ASSERT_GE( child->GetChildCount(), 1 );
		EXPECT_EQ( "Color", child->GetChild( 0 )->GetName() );
		EXPECT_EQ( i == ropeAt ? "160" : "0", Attribute( child->GetChild( 0 ), "g" ) );
		EXPECT_EQ( i == ropeAt ? 3 : 1, child->GetChildCount() );
	}
	// The pieces in rope order, numbered from 1, without graphics.
	const vorn::CXmlNode* rope = node->GetChild( ropeAt );
	for( int i = 1; i <= 2; ++i )
	{
		const vorn::CXmlNode* piece = rope->GetChild( i );
		EXPECT_EQ( "RBody", piece->GetName() );
		EXPECT_EQ( std::to_string( i ), Attribute( piece, "id" ) );
		for( int j = 0; j < piece->GetChildCount(); ++j )
			EXPECT_NE( "Gfx", piece->GetChild( j )->GetName() );
	}

	// Read into a fresh level: the pieces where they were, linked and
	// dressed as drawn, and written again the same.
	const std::string written = vorn::test::DescribeXmlTree( rope );
	task->ResetWorld();
	ReadRopes( node );
	vorn::ReleaseXmlNode( node );
	const std::vector< b2PhysBody* > pieces = Rope( name );
	ASSERT_EQ( 2u, pieces.size() );
	EXPECT_NEAR( 0.5f, pieces[ 0 ]->GetCenterPosition().x, 1e-5f );
	EXPECT_NEAR( 1.5f, pieces[ 1 ]->GetCenterPosition().x, 1e-5f );
	EXPECT_EQ( green, GetBridge( pieces[ 0 ] )->GetColor() );
	EXPECT_EQ( 4, GetBridge( pieces[ 0 ] )->GetShapeKind() );
	EXPECT_EQ( 2, World()->GetJointCount() );
	node = WriteRopes();
	ASSERT_EQ( 2, node->GetChildCount() );
	// The ground first, then the rope.
	EXPECT_EQ( written, vorn::test::DescribeXmlTree( node->GetChild( 1 ) ) );
	vorn::ReleaseXmlNode( node );

	// Descriptions without pieces and other children are passed over.
	ReadRopes( "<Ropes><RopeBodies game_specific=\"da_rope_9\"/><Other/></Ropes>" );
	EXPECT_EQ( 3, World()->GetBodyCount() );
}

TEST_F(RopeTest, OldRopesAreDrawnAgainAndStrangeNamesAreReplaced)
{
	vorn::test::CLogCapture log;
	// A rope stored as its stroke.
	ReadRopes( "<Ropes><RopeBody game_specific=\"removeable_da_rope_3\"><Color r=\"1\" g=\"2\" b=\"3\" a=\"255\"/>"
		"<RopeData>0,0;3.2,0;</RopeData></RopeBody>"
		"<RopeBody game_specific=\"da_rope_4\"><RopeData>1,1;</RopeData></RopeBody></Ropes>" );
	EXPECT_EQ( 3u, impl->GetBodiesByName( "removeable_da_rope_3" ).size() );
	EXPECT_EQ( 4, World()->GetJointCount() );
	EXPECT_TRUE( impl->GetBodiesByName( "da_rope_4" ).empty() );

	// Pieces named as the ball would pass for it; a piece the world element
	// refuses is left out.
	const std::string piece = "<Shapes><Shape shape_type=\"2\"><Density>0.5</Density><Vertices>"
		"<Vertex x=\"-0.7\" y=\"-0.2\"/><Vertex x=\"0.7\" y=\"-0.2\"/><Vertex x=\"0.7\" y=\"0.2\"/><Vertex x=\"-0.7\" y=\"0.2\"/>"
		"</Vertices></Shape></Shapes>";
	ReadRopes( "<Ropes><RopeBodies game_specific=\"da_ball\"><RBody><Position x=\"5\" y=\"0\"/>" + piece + "</RBody>"
		"<RBody><Position x=\"5.5\" y=\"0\"/><Shapes><Shape shape_type=\"2\"><Vertices><Vertex x=\"0\" y=\"0\"/>"
		"<Vertex x=\"1\" y=\"0\"/></Vertices></Shape></Shapes></RBody>"
		"<RBody><Position x=\"6\" y=\"0\"/>" + piece + "</RBody></RopeBodies></Ropes>" );
	EXPECT_EQ( nullptr, Ball() );
	const std::string renamed = LastRopeName();
	EXPECT_EQ( 0u, renamed.find( "da_rope_" ) );
	EXPECT_EQ( 2u, impl->GetBodiesByName( renamed ).size() );
	EXPECT_FALSE( log.Lines().empty() );
}

} // namespace
} // namespace quillo
