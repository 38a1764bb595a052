#include "vorn/gfx/opengl/framedamage.h"

#include <algorithm>
#include <cstring>

namespace vorn {

namespace {

// How far ahead the comparison looks for the quad it lost: a few quads
// that came or went (a spark, a stroke) are found again, a longer stretch
// counts as changed.
const size_t LOOK_AHEAD = 8;

SScreenBox Union(const SScreenBox& a, const SScreenBox& b)
{
	return SScreenBox{ std::min( a.left, b.left ), std::min( a.top, b.top ), std::max( a.right, b.right ), std::max( a.bottom, b.bottom ) };
}

bool Same(const SQuadList& a, size_t i, const SQuadList& b, size_t j)
{
	return SameQuad( a.looks[ i ], a.vertices + i * VERTEX_FLOATS, b.looks[ j ], b.vertices + j * VERTEX_FLOATS );
}

} // namespace

bool SameQuad(const SQuadLook& a, const float* aVertices, const SQuadLook& b, const float* bVertices)
{
	return a.texture == b.texture && std::memcmp( a.color, b.color, sizeof( a.color ) ) == 0 &&
		   std::memcmp( aVertices, bVertices, VERTEX_FLOATS * sizeof( float ) ) == 0;
}

CFrameDamage::CFrameDamage(size_t mostBoxes)
	: myMostBoxes( std::max< size_t >( 1, mostBoxes ) )
{
}

float CFrameDamage::GetArea() const
{
	float area = 0.0f;
	for( const SScreenBox& box : myBoxes )
		area += box.Area();
	return area;
}

void CFrameDamage::JoinOverlaps()
{
	for( size_t i = 0; i < myBoxes.size(); ++i )
	{
		for( size_t j = i + 1; j < myBoxes.size(); ++j )
		{
			if( !myBoxes[ i ].Meets( myBoxes[ j ] ) )
				continue;
			myBoxes[ i ] = Union( myBoxes[ i ], myBoxes[ j ] );
			myBoxes.erase( myBoxes.begin() + static_cast< std::ptrdiff_t >( j ) );
			// The grown box may meet boxes it did not meet before.
			j = i;
		}
	}
}

void CFrameDamage::Add(const SScreenBox& box)
{
	if( !( box.right > box.left && box.bottom > box.top ) )
		return;
	for( SScreenBox& kept : myBoxes )
	{
		if( kept.Meets( box ) )
		{
			kept = Union( kept, box );
			JoinOverlaps();
			return;
		}
	}
	if( myBoxes.size() < myMostBoxes )
	{
		myBoxes.push_back( box );
		return;
	}
	// Joined to the box that grows least by it.
	size_t best = 0;
	float bestGrowth = 0.0f;
	for( size_t i = 0; i < myBoxes.size(); ++i )
	{
		const float growth = Union( myBoxes[ i ], box ).Area() - myBoxes[ i ].Area();
		if( i == 0 || growth < bestGrowth )
		{
			best = i;
			bestGrowth = growth;
		}
	}
	myBoxes[ best ] = Union( myBoxes[ best ], box );
	JoinOverlaps();
}

void CFrameDamage::AddChangedTexels(const SQuadLook& look, const float* v, const STextureChange& change)
{
	// Corners: top left, bottom left, top right, bottom right; x, y, s, t.
	const float s0 = v[ 2 ], t0 = v[ 3 ], t1 = v[ 7 ], s2 = v[ 10 ];
	const float sLow = std::min( { s0, v[ 6 ], s2, v[ 14 ] } ), sHigh = std::max( { s0, v[ 6 ], s2, v[ 14 ] } );
	const float tLow = std::min( { t0, t1, v[ 11 ], v[ 15 ] } ), tHigh = std::max( { t0, t1, v[ 11 ], v[ 15 ] } );
	const float left = std::max( change.left, sLow ), right = std::min( change.right, sHigh );
	const float top = std::max( change.top, tLow ), bottom = std::min( change.bottom, tHigh );
	if( right < left || bottom < top )
		return;

	// An upright quad shows the changed texels in a part of it; a turned
	// one is taken whole.
	const bool upright = v[ 0 ] == v[ 4 ] && v[ 1 ] == v[ 9 ] && v[ 8 ] == v[ 12 ] && v[ 5 ] == v[ 13 ] && s0 == v[ 6 ] && s2 == v[ 14 ] &&
						 t0 == v[ 11 ] && t1 == v[ 15 ];
	if( !upright || s2 == s0 || t1 == t0 )
	{
		Add( look.box );
		return;
	}
	const float x0 = v[ 0 ], y0 = v[ 1 ], x2 = v[ 8 ], y1 = v[ 5 ];
	const float xa = x0 + ( left - s0 ) / ( s2 - s0 ) * ( x2 - x0 );
	const float xb = x0 + ( right - s0 ) / ( s2 - s0 ) * ( x2 - x0 );
	const float ya = y0 + ( top - t0 ) / ( t1 - t0 ) * ( y1 - y0 );
	const float yb = y0 + ( bottom - t0 ) / ( t1 - t0 ) * ( y1 - y0 );
	const SScreenBox part{ std::max( std::min( xa, xb ), look.box.left ), std::max( std::min( ya, yb ), look.box.top ),
		std::min( std::max( xa, xb ), look.box.right ), std::min( std::max( ya, yb ), look.box.bottom ) };
	// Texels on the edge of a quad still reach its border pixels.
	Add( SScreenBox{ part.left, part.top, std::max( part.right, part.left + 1.0f ), std::max( part.bottom, part.top + 1.0f ) } );
}

bool CFrameDamage::Compare(const SQuadList& before, const SQuadList& now, const std::vector< STextureChange >& changes, float mostArea)
{
	myBoxes.clear();
	size_t i = 0, j = 0;
	while( i < before.count && j < now.count )
	{
		if( GetArea() > mostArea )
			return false;
		if( Same( before, i, now, j ) )
		{
			++i;
			++j;
			continue;
		}
		// Quads that came (now ahead of before) or went (before ahead of
		// now) before the two lists agree again.
		size_t came = 0, went = 0;
		for( size_t k = 1; k <= LOOK_AHEAD && came == 0 && went == 0; ++k )
		{
			if( j + k < now.count && Same( before, i, now, j + k ) )
				came = k;
			else if( i + k < before.count && Same( before, i + k, now, j ) )
				went = k;
		}
		if( came == 0 && went == 0 )
		{
			Add( before.looks[ i++ ].box );
			Add( now.looks[ j++ ].box );
			continue;
		}
		for( ; came > 0; --came )
			Add( now.looks[ j++ ].box );
		for( ; went > 0; --went )
			Add( before.looks[ i++ ].box );
	}
	for( ; i < before.count; ++i )
		Add( before.looks[ i ].box );
	for( ; j < now.count; ++j )
		Add( now.looks[ j ].box );

	for( const STextureChange& change : changes )
		for( size_t q = 0; q < now.count; ++q )
			if( now.looks[ q ].texture == change.texture )
				AddChangedTexels( now.looks[ q ], now.vertices + q * VERTEX_FLOATS, change );
	return GetArea() <= mostArea;
}

} // end of namespace vorn
