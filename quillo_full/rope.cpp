#include "quillo_full/rope.h"

#include <cmath>

#include "quillo_full/drawnbodies.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/options/globaloptions.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

const char* const ROPE_NAME_PART = "da_rope";

namespace {

int ropeCounter = 0;

b2PhysVec2 ToPhys(const CFloatPoint& p)
{
	return b2PhysVec2( p.x, p.y );
}

bool IsRope(const CQuilloGraphicsBridge* bridge)
{
	return bridge && bridge->NameContains( ROPE_NAME_PART );
}

// A rest of the stroke shorter than this part of a piece is dropped: it
// would not show.
const float MIN_TAIL_PART = 0.001f;
// How far, as a part of a whole piece, a piece read from its box may be off
// and still count as whole.
const float STANDARD_PIECE_TOLERANCE = 0.002f;

// The box of one piece from its start to its end.
CRopePiece MakePiece(const CFloatPoint& start, const CFloatPoint& end, float halfThickness, float overlap, float friction, float density)
{
	CRopePiece piece;
	piece.box.reset( new b2BoxDef );
	MakeLineBox( *piece.box, ToPhys( start ), ToPhys( end ), halfThickness, overlap );
	piece.box->friction = friction;
	piece.box->density = density;
	piece.box->restitution = 0.0f;
	piece.start = start;
	return piece;
}

} // end of anonymous namespace

bool IsRopeBody(const b2PhysBody* body)
{
	return IsRope( GetBridge( body ) );
}

int NextRopeNumber()
{
	return ++ropeCounter;
}

std::string MakeRopeName(int number, bool removeable)
{
	return std::string( removeable ? "removeable_" : "" ) + ROPE_NAME_PART + "_" + std::to_string( number );
}

std::vector< CRopePiece > SplitIntoRopePieces(const std::vector< CFloatPoint >& points, const CFloatPoint& extents, float friction,
	float density, float overlap, size_t maxPieces)
{
	std::vector< CRopePiece > pieces;
	const float length = extents.x;
	if( points.size() < 2 || !( length > 0.0f ) || !std::isfinite( length ) )
		return pieces;
	for( const CFloatPoint& p : points )
		if( !std::isfinite( p.x ) || !std::isfinite( p.y ) )
			return pieces;

	CFloatPoint start = points[ 0 ];
	CFloatPoint reached = start;
	float remaining = length;
	size_t i = 1;
	// Every pass either moves on to the next point or lays a piece, and the
	// pieces are limited: the walk ends even where a piece length is lost in
	// the rounding of large coordinates.
	while( i < points.size() && pieces.size() < maxPieces )
	{
		const float distance = ( points[ i ] - reached ).Length();
		if( remaining > 0.0f && distance < remaining )
		{
			reached = points[ i ];
			remaining -= distance;
			++i;
			continue;
		}

		// A chord from the piece's start towards the point beyond it.
		const CFloatPoint towards = points[ i ] - start;
		const float chord = towards.Length();
		const CFloatPoint direction = chord > 0.0f ? CFloatPoint( towards.x / chord, towards.y / chord ) : CFloatPoint( 0.0f, 0.0f );
		const CFloatPoint end( start.x + length * direction.x, start.y + length * direction.y );

		pieces.push_back( MakePiece( start, end, extents.y, overlap, friction, density ) );
		start = end;
		reached = end;
		remaining = length;
	}
	if( pieces.size() == maxPieces )
		return pieces;

	// The rest of the stroke, shorter than a piece, is covered too, so that
	// the rope ends where the stroke does (on the pin it was drawn to): half
	// a piece or more becomes a shorter last piece, less stretches the last
	// piece to the stroke's end.
	const CFloatPoint& last = points.back();
	const float tail = ( last - start ).Length();
	if( !( tail > length * MIN_TAIL_PART ) )
		return pieces;
	if( pieces.empty() || tail >= 0.5f * length )
		pieces.push_back( MakePiece( start, last, extents.y, overlap, friction, density ) );
	else
	{
		const CFloatPoint lastStart = pieces.back().start;
		pieces.back() = MakePiece( lastStart, last, extents.y, overlap, friction, density );
	}
	return pieces;
}

float GetRopePieceHalfLength(b2PhysBody* piece)
{
	const COptionsGameplay& options = GameplayOptions();
	const float standard = 0.5f * options.ropeExtents.x;
	const vorn::physics::b2Shape* shape = piece ? piece->GetShapeList() : nullptr;
	if( shape == nullptr || shape->GetType() != vorn::physics::e_polyShape )
		return standard;
	const float half = static_cast< const vorn::physics::b2PolyShape* >( shape )->m_localOBB.extents.x - options.ropeOverlap;
	// The box's float extents give a whole piece back only nearly; a piece
	// that is nearly whole is taken as whole, so that every link of a rope
	// of whole pieces sits where it always did.
	if( !( half > 0.0f ) || std::fabs( half - standard ) < STANDARD_PIECE_TOLERANCE * standard )
		return half > 0.0f ? standard : 0.0f;
	return half;
}

b2PhysBody* GetFirstRopeBody(b2PhysBody* body)
{
	for( ;; )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( !IsRope( bridge ) || bridge->GetPrevRopeBody() == nullptr )
			return body;
		body = bridge->GetPrevRopeBody();
	}
}

std::vector< b2PhysBody* > CollectRopeChain(b2PhysBody* first)
{
	std::vector< b2PhysBody* > chain;
	for( b2PhysBody* body = first; body; )
	{
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( !IsRope( bridge ) )
			break;
		chain.push_back( body );
		body = bridge->GetNextRopeBody();
	}
	return chain;
}

//.............................................................................

CRopeInfo::CRopeInfo() :
	color( 0, 0, 0, 255 )
{
}

CRopeInfo::CRopeInfo(b2PhysBody* body) :
	color( 0, 0, 0, 255 )
{
	Fill( body );
}

void CRopeInfo::Fill(b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	if( !IsRope( bridge ) )
		return;
	bodies = CollectRopeChain( GetFirstRopeBody( body ) );
	color = bridge->GetColor();
	name = bridge->GetName();
}

} // end of namespace quillo
