/*
 * Works on plain point lists: winding, area and centroid of a closed polygon, distance to its
 * edges, and the loop left by a stroke that crosses itself. The functions keep no state between
 * calls. Winding and area rest on one shoelace sum, while the centroid takes the area from its
 * caller.
 */
#include "quillo_full/strokegeometry.h"

#include <limits>

#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::math::Vec2;

namespace {

// Twice the signed area.
double ShoelaceSum( const std::vector< Vec2 >& points )
{
	// Each edge adds a cross product: the square (0,0), (2,0), (2,2), (0,2) sums to 8, so its area
	// is 4.
	double sum = 0.0;
	const std::size_t n = points.size();
	for( std::size_t i = 0; i < n; ++i )
	{
		const Vec2& a = points[ i ];
		const Vec2& b = points[ ( i + 1 ) % n ];
		sum += static_cast< double >( a.x ) * b.y - static_cast< double >( a.y ) * b.x;
	}
	return sum;
}

} // end of anonymous namespace

bool HasPositiveWinding( const std::vector< Vec2 >& points )
{
	return ShoelaceSum( points ) > 0.0;
}

float GetPolygonArea( const std::vector< Vec2 >& points )
{
	const double sum = ShoelaceSum( points );
	return static_cast< float >( ( sum < 0.0 ? -sum : sum ) * 0.5 );
}

Vec2 GetPolygonCentroid( const std::vector< Vec2 >& points, float area )
{
	if( area == 0.0f )
		return Vec2( 0.0f, 0.0f );

	double x = 0.0;
	double y = 0.0;
	const std::size_t n = points.size();
	for( std::size_t i = 0; i < n; ++i )
	{
		const Vec2& a = points[ i ];
		const Vec2& b = points[ ( i + 1 ) % n ];
		const double c = static_cast< double >( a.x ) * b.y - static_cast< double >( a.y ) * b.x;
		x += ( static_cast< double >( a.x ) + b.x ) * c;
		y += ( static_cast< double >( a.y ) + b.y ) * c;
	}
	// The cross products carry the winding's sign, an absolute area does not: that square gives 24
	// / (6 * 4) = 1 on both axes, but -1 when listed the other way round.
	const double divisor = 6.0 * area;
	return Vec2( static_cast< float >( x / divisor ), static_cast< float >( y / divisor ) );
}

Vec2 IntersectSegments( const Vec2& a1, const Vec2& a2, const Vec2& b1, const Vec2& b2 )
{
	Vec2 crossing( 0.0f, 0.0f );
	if( !vorn::math::SegmentIntersection( a1, a2, b1, b2, crossing ) )
		return Vec2( 0.0f, 0.0f );
	return crossing;
}

float GetSquaredDistanceToOutline( const Vec2& point, const std::vector< Vec2 >& outline )
{
	float best = std::numeric_limits< float >::max();
	const std::size_t n = outline.size();
	for( std::size_t i = 0; i < n; ++i )
	{
		const float d = vorn::math::DistanceSquaredToSegment( outline[ i ], outline[ ( i + 1 ) % n ], point );
		if( d == 0.0f )
			return 0.0f;
		if( d < best )
			best = d;
	}
	return best;
}

std::vector< Vec2 > CutStrokeAtLoop( const std::vector< Vec2 >& stroke )
{
	// Signed, so that an empty stroke starts last at -1 and skips the loop.
	const int n = static_cast< int >( stroke.size() );
	for( int last = n - 1; last >= 1; --last )
	{
		// Neighbouring segments share a point and would count as crossing; the gap of 4 keeps them
		// out. Counting d up from 0 finds the earliest partner, and so the longest loop for this
		// last.
		for( int d = 0; last - d >= 4; ++d )
		{
			Vec2 crossing;
			if( !SegmentBoxesOverlap( stroke[ last - 1 ], stroke[ last ], stroke[ d ], stroke[ d + 1 ] )
				|| !vorn::math::SegmentIntersection( stroke[ last - 1 ], stroke[ last ], stroke[ d ], stroke[ d + 1 ], crossing ) )
				continue;
			std::vector< Vec2 > loop;
			loop.reserve( static_cast< std::size_t >( last - d - 1 ) );
			loop.push_back( crossing );
			for( int k = d + 1; k <= last - 2; ++k )
				loop.push_back( stroke[ k ] );
			return loop;
		}
	}
	return stroke;
}

} // end of namespace quillo
