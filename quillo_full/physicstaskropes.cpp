// The ropes of the physics task: a rope drawn by the player or read from a
// level becomes a chain of box pieces with breakable links, each piece
// showing a random cut of a rope picture, and joined at its ends to the
// user pins there.
#include "quillo_full/physicstaskimpl.h"

#include <algorithm>
#include <cmath>

#include "quillo_full/graphicsbridgefactory.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicsserializer.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/utils/colorelement.h"
#include "quillo_full/utils/vertexserializer.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using vorn::physics::b2PhysBodyDef;

namespace {

const int ROPE_PICTURE_COUNT = 5;
// Pixels the picture of a piece reaches beyond the piece's length.
const int ROPE_PICTURE_EXTRA = 8;

std::string RopePicture(int index)
{
	return "data/gfx/rope_piece_0" + std::to_string( index ) + ".png";
}

// The pin's point relative to the position of a stroke.
CFloatPoint PointOnPin(const CUserPin& pin, const b2PhysVec2& position)
{
	const b2PhysVec2 at = pin.GetWorldPosition();
	return CFloatPoint( at.x - position.x, at.y - position.y );
}

} // end of anonymous namespace

std::string CPhysicsTask::CPhysicsTaskImpl::AddNamedRope(const b2PhysVec2& position, const std::vector< CFloatPoint >& points, bool removeable,
	const vorn::CColor< unsigned char >& color)
{
	const std::string name = MakeRopeName( NextRopeNumber(), removeable );
	BuildRope( position, points, color, name );
	return name;
}

void CPhysicsTask::CPhysicsTaskImpl::BuildRope(const b2PhysVec2& position, const std::vector< CFloatPoint >& points,
	const vorn::CColor< unsigned char >& color, const std::string& name)
{
	if( points.size() < 2 )
		return;
	// A rope that starts or ends on a user pin hangs from it: that end of
	// the stroke goes to the pin's point, so that the rope ends at the pin.
	const CFloatPoint first( points.front().x + position.x, points.front().y + position.y );
	const CFloatPoint last( points.back().x + position.x, points.back().y + position.y );
	CUserPin* firstPin = myUserPins->PinAt( first, 0 );
	CUserPin* lastPin = myUserPins->PinAt( last, 0 );
	std::vector< CFloatPoint > stroke( points );
	if( firstPin )
		stroke.front() = PointOnPin( *firstPin, position );
	if( lastPin )
		stroke.back() = PointOnPin( *lastPin, position );

	const std::vector< b2PhysBody* > bodies = CreateRopeBodies( position, stroke, ROPE_PIECE_GROUP );
	if( bodies.empty() )
		return;
	SetRopePieceGraphics( bodies, color, name );
	if( firstPin )
		firstPin->JoinToBody( bodies.front() );
	if( lastPin )
		lastPin->JoinToBody( bodies.back() );
}

std::vector< b2PhysBody* > CPhysicsTask::CPhysicsTaskImpl::CreateRopeBodies(const b2PhysVec2& position, const std::vector< CFloatPoint >& points,
	int group)
{
	std::vector< b2PhysBody* > bodies;
	if( myWorld == nullptr )
		return bodies;
	const COptionsGameplay& options = GameplayOptions();
	// More pieces than the broad phase holds shapes could never be made.
	const size_t maxPieces = vorn::physics::b2MaxProxies;
	std::vector< CRopePiece > pieces = SplitIntoRopePieces( points, CFloatPoint( options.ropeExtents.x, options.ropeExtents.y ),
		options.ropeFriction, options.ropeDensity, options.ropeOverlap, maxPieces );
	if( pieces.size() == maxPieces )
		vorn::CLog::GetSingleton()->Warning() << "CPhysicsTaskImpl::CreateRopeBodies() - the rope is cut at " << maxPieces << " pieces" << std::endl;

	for( CRopePiece& piece : pieces )
	{
		b2BoxDef& box = *piece.box;
		b2PhysBodyDef def;
		def.position = position + box.localPosition;
		def.rotation = box.localRotation;
		box.localPosition.SetZero();
		box.localRotation = 0;
		box.groupIndex = static_cast< vorn::physics::int16 >( group );
		def.AddShape( &box );
		bodies.push_back( myWorld->CreateBody( &def ) );
		if( vorn::physics::b2IsWorldOverloaded() )
			return bodies;
	}

	if( !bodies.empty() )
	{
		CRopeInfo rope;
		rope.bodies = bodies;
		JoinRopePieces( rope );
	}
	return bodies;
}

void CPhysicsTask::CPhysicsTaskImpl::JoinRopePieces(const CRopeInfo& rope)
{
	if( rope.bodies.empty() )
		return;
	b2PhysBody* previous = rope.bodies.front();
	for( size_t i = 1; i < rope.bodies.size(); ++i )
	{
		b2PhysBody* current = rope.bodies[ i ];
		if( current == nullptr || previous == nullptr )
			return;
		// The end of the piece that faces the one before it (the last piece
		// may be shorter or longer than the others).
		const b2PhysVec2 anchor = current->GetWorldPoint( b2PhysVec2( -GetRopePieceHalfLength( current ), 0 ) );
		myRopeLinks.Link( myWorld, previous, current, anchor );
		previous = current;
	}
}

void CPhysicsTask::CPhysicsTaskImpl::SetRopePieceGraphics(const std::vector< b2PhysBody* >& bodies, const vorn::CColor< unsigned char >& color,
	const std::string& name)
{
	CCamera* camera = CCamera::GetSingleton();
	const int width = static_cast< int >( camera->GetWorldScale().x * GameplayOptions().ropeExtents.x + 0.5f ) + ROPE_PICTURE_EXTRA;
	b2PhysBody* previous = nullptr;
	for( b2PhysBody* body : bodies )
	{
		if( body == nullptr )
			continue;
		CSpritePtr sprite = LoadLevelSprite( RopePicture( vorn::RandomInt( 1, ROPE_PICTURE_COUNT ) ), "CPhysicsTaskImpl::SetRopePieceGraphics" );
		if( sprite.IsValid() )
		{
			const vorn::CRect< int > rect = sprite->GetRect();
			// A random stretch of a long picture, or a short one stretched.
			if( rect.w > width )
				sprite->SetImageRect( vorn::CRect< int >( vorn::RandomInt( 0, rect.w - width ), 0, width, rect.h ) );
			else if( rect.w < width )
				sprite->Resize( width, rect.h );
		}

		delete GetBridge( body );
		SetBridge( body, nullptr );
		CQuilloGraphicsBridge* bridge = CreateGraphicsBridge( nullptr, sprite );
		bridge->SetColor( color );
		bridge->SetSerializable( false );
		bridge->SetBody( body );
		bridge->SetName( name );
		if( previous )
			bridge->SetPrevRopeBody( previous );
		bridge->SetShapeKind( 4 );
		bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0, 0 ) );
		if( CQuilloGraphicsBridge* previousBridge = GetBridge( previous ) )
			previousBridge->SetNextRopeBody( body );
		SetBridge( body, bridge );
		previous = body;
	}
}

//.............................................................................

void CPhysicsTask::CPhysicsTaskImpl::SerializeRopes(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		if( myWorld == nullptr )
			return;
		// The world lists its newest body first: from the last, the ropes
		// keep the order they were read or made in.
		std::vector< b2PhysBody* > bodies;
		for( b2PhysBody* body = myWorld->GetBodyList(); body; body = body->GetNext() )
			bodies.push_back( body );
		std::vector< b2PhysBody* > written;
		std::vector< CRopeInfo > ropes;
		for( auto body = bodies.rbegin(); body != bodies.rend(); ++body )
		{
			if( std::find( written.begin(), written.end(), *body ) != written.end() )
				continue;
			// Any other body writes an empty description; readers skip it.
			// So does a body of the level's own named like a rope: it is
			// written with the level's bodies, and once more here it would
			// come back as a second, extra rope.
			CRopeInfo rope;
			const CQuilloGraphicsBridge* bridge = GetBridge( *body );
			if( bridge == nullptr || !bridge->IsSerializable() )
				rope.Fill( *body );
			if( rope.bodies.empty() )
				WriteRope( xml, rope );
			else
			{
				written.insert( written.end(), rope.bodies.begin(), rope.bodies.end() );
				ropes.push_back( rope );
			}
		}
		// The ropes after the empty descriptions: a level read back makes
		// its ropes after all its other bodies, and writes them in the same
		// place again.
		for( const CRopeInfo& rope : ropes )
			WriteRope( xml, rope );
		return;
	}

	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr || myWorld == nullptr )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child && ( child->GetName() == "RopeBodies" || child->GetName() == "RopeBody" ) )
			ReadRope( child, false );
	}
}

void CPhysicsTask::CPhysicsTaskImpl::WriteRope(vorn::CXmlSerializer& xml, const CRopeInfo& rope)
{
	xml.StartNode( "RopeBodies" );
	xml.WriteAttribute( "game_specific", vorn::CAnyContainer( rope.name ) );
	xml.WriteChildObject( rope.color, "Color" );
	for( size_t i = 0; i < rope.bodies.size(); ++i )
	{
		xml.StartNode( "RBody" );
		CPhysicsSerializer::WriteBody( xml, rope.bodies[ i ], static_cast< int >( i + 1 ), false );
		xml.EndNode( "RBody" );
	}
	xml.EndNode( "RopeBodies" );
}

std::vector< b2PhysBody* > CPhysicsTask::CPhysicsTaskImpl::ReadRope(vorn::CXmlNode* element, bool newName)
{
	CRopeInfo rope;
	if( element == nullptr || myWorld == nullptr )
		return rope.bodies;
	vorn::CXmlSerializer xml( element, vorn::CXmlSerializer::MODE_READ );
	if( element->HasAttribute( "game_specific" ) )
		rope.name = vorn::AnyToString( element->GetAttribute( "game_specific" ) );
	xml.ReadChildObject( rope.color, "Color" );

	const bool stroke = element->GetName() == "RopeBody";
	if( !stroke )
	{
		for( int j = 0; j < element->GetChildCount(); ++j )
		{
			vorn::CXmlNode* piece = element->GetChild( j );
			if( piece == nullptr || piece->GetName() != "RBody" )
				continue;
			vorn::CXmlSerializer pieceXml( piece, vorn::CXmlSerializer::MODE_READ );
			if( b2PhysBody* body = CPhysicsSerializer::ReadBody( pieceXml, myWorld, &myBridgeFactory ) )
				rope.bodies.push_back( body );
		}
		if( rope.bodies.empty() )
			return rope.bodies;
	}

	if( newName )
		rope.name = MakeRopeName( NextRopeNumber(), rope.name.find( "removeable" ) != std::string::npos );
	// Pieces named as something else (the ball, another object) would
	// pass for it in every lookup by name.
	else if( rope.name.find( ROPE_NAME_PART ) == std::string::npos )
	{
		const std::string renamed = MakeRopeName( NextRopeNumber(), rope.name.find( "removeable" ) != std::string::npos );
		vorn::CLog::GetSingleton()->Warning() << "CPhysicsTaskImpl::SerializeRopes() - a rope named \"" << rope.name << "\" is named " << renamed << std::endl;
		rope.name = renamed;
	}

	if( !stroke )
	{
		JoinRopePieces( rope );
		SetRopePieceGraphics( rope.bodies, rope.color, rope.name );
		return rope.bodies;
	}
	PointList points;
	if( vorn::CXmlNode* data = xml.GetChild( "RopeData" ) )
		ReadPointText( data->GetContent(), points );
	if( points.size() >= 2 )
		BuildRope( b2PhysVec2( 0, 0 ), points, rope.color, rope.name );
	return GetBodiesByName( rope.name );
}

std::vector< b2PhysBody* > CPhysicsTask::CPhysicsTaskImpl::GetBodiesByName(const std::string& name) const
{
	std::vector< b2PhysBody* > bodies;
	if( myWorld == nullptr )
		return bodies;
	for( b2PhysBody* body = myWorld->GetBodyList(); body; body = body->GetNext() )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge && bridge->HasName( name ) )
			bodies.push_back( body );
	}
	return bodies;
}

std::vector< b2PhysBody* > CPhysicsTask::CPhysicsTaskImpl::GetBodies() const
{
	std::vector< b2PhysBody* > bodies;
	if( myWorld == nullptr )
		return bodies;
	for( b2PhysBody* body = myWorld->GetBodyList(); body; body = body->GetNext() )
		bodies.push_back( body );
	return bodies;
}

} // end of namespace quillo
