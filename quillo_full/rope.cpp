#include "quillo_full/rope.h"

#include <cmath>

#include "quillo_full/drawnbodies.h"
#include "quillo_full/graphicsbridge.h"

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

} // end of anonymous namespace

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

		CRopePiece piece;
		piece.box.reset( new b2BoxDef );
		MakeLineBox( *piece.box, ToPhys( start ), ToPhys( end ), extents.y, overlap );
		piece.box->friction = friction;
		piece.box->density = density;
		piece.box->restitution = 0.0f;
		piece.start = start;
		pieces.push_back( std::move( piece ) );

		start = end;
		reached = end;
		remaining = length;
	}
	return pieces;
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
