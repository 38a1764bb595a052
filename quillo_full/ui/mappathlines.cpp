#include "quillo_full/ui/mappathlines.h"

#include <cmath>

#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

// The level box's radius and a margin: where a line stops short of a level.
const float LEVEL_CLEARANCE = 27.5f + 5.0f;
// Line points per pixel of length.
const float POINTS_PER_PIXEL = 0.5f;
const float START_ANGLE = 0.075f;
// Squared distance from the straight line past which the line turns back.
const float DRIFT_LIMIT_SQUARED = 5.0f * 5.0f;
const float HATCH_STEP = 10.0f;
const float HATCH_STEP_MIN = 0.25f;
const float HATCH_STEP_MAX = 1.0f;
const float HATCH_ANGLE_MIN = 0.7f;
const float HATCH_ANGLE_MAX = 2.5f;
const float HATCH_LENGTH_MIN = 7.5f;
const float HATCH_LENGTH_MAX = 18.0f;
// A segment's hatching stops this close to the segment's end.
const float HATCH_END = 10.0f;
// Bounds for map data with absurd positions: a line across the widest map
// (the editing desktop, 20480 x 15360) needs fewer points than this, and a
// segment of such a line far fewer strokes.
const int MAX_LINE_POINTS = 16384;
const int MAX_HATCHES_PER_SEGMENT = 64;

CPathPoint Unit( const CPathPoint& v )
{
	const float length = std::sqrt( v.x * v.x + v.y * v.y );
	if( length == 0.0f )
		return CPathPoint( 0, 0 );
	return CPathPoint( v.x / length, v.y / length );
}

CPathPoint Rotate( const CPathPoint& v, float angle )
{
	const float c = std::cos( angle );
	const float s = std::sin( angle );
	return CPathPoint( v.x * c - v.y * s, v.x * s + v.y * c );
}

CPathPoint Scaled( const CPathPoint& v, float s )
{
	return CPathPoint( v.x * s, v.y * s );
}

} // end of anonymous namespace

std::vector< CPathPoint > MakeWanderingLine( const CPathEnd& a, const CPathEnd& b )
{
	const CPathPoint from( static_cast< float >( a.x ), static_cast< float >( a.y ) );
	const CPathPoint to( static_cast< float >( b.x ), static_cast< float >( b.y ) );
	const CPathPoint n = Unit( to - from );
	const CPathPoint start = from + Scaled( n, LEVEL_CLEARANCE );
	const CPathPoint end = to - Scaled( n, LEVEL_CLEARANCE );

	// Levels closer than twice the clearance give ends that have passed each
	// other: the line then runs back from the one to the other.
	const CPathPoint span = end - start;
	const float length = std::sqrt( span.x * span.x + span.y * span.y );
	const CPathPoint m = Unit( span );

	std::vector< CPathPoint > points;
	const float wanted = length * POINTS_PER_PIXEL;
	const int count = wanted < static_cast< float >( MAX_LINE_POINTS ) ? static_cast< int >( wanted ) : MAX_LINE_POINTS;
	points.reserve( static_cast< size_t >( count ) + 2 );
	points.push_back( start );
	if( count > 0 )
	{
		const float step = length / static_cast< float >( count );
		float angle = vorn::RandomFloat( -START_ANGLE, START_ANGLE );
		CPathPoint u = Rotate( m, angle );
		CPathPoint straight = start;
		CPathPoint wander = start;
		for( int i = 0; i < count; ++i )
		{
			straight = straight + Scaled( m, step );
			wander = wander + Scaled( u, step );
			const CPathPoint drift = wander - straight;
			if( drift.x * drift.x + drift.y * drift.y > DRIFT_LIMIT_SQUARED )
			{
				// Turn the other way and lean back towards the end; the blend
				// is not normalised again.
				angle = -angle;
				const float q = vorn::RandomFloat( 0, 1 );
				u = Scaled( Unit( end - wander ), q ) + Scaled( u, 1 - q );
			}
			u = Rotate( u, vorn::RandomFloat( 0, angle ) );
			points.push_back( wander );
		}
	}
	points.push_back( end );
	return points;
}

std::vector< CPathPoint > MakeHatchedLine( const CPathEnd& a, const CPathEnd& b )
{
	const std::vector< CPathPoint > line = MakeWanderingLine( a, b );
	std::vector< CPathPoint > points;
	points.reserve( line.size() * 2 );
	float side = -1;
	for( size_t i = 0; i + 1 < line.size(); ++i )
	{
		const CPathPoint& target = line[ i + 1 ];
		CPathPoint q = line[ i ];
		CPathPoint d = Unit( target - q );
		const CPathPoint v = Scaled( d, HATCH_STEP );
		CPathPoint left;
		int strokes = 0;
		do
		{
			q = q + Scaled( v, vorn::RandomFloat( HATCH_STEP_MIN, HATCH_STEP_MAX ) );
			d = Rotate( d, vorn::RandomFloat( -HATCH_ANGLE_MAX, -HATCH_ANGLE_MIN ) * side );
			points.push_back( q + Scaled( d, vorn::RandomFloat( HATCH_LENGTH_MIN, HATCH_LENGTH_MAX ) ) );
			side = -side;
			left = target - q;
		}
		while( left.x * left.x + left.y * left.y > HATCH_END * HATCH_END && ++strokes < MAX_HATCHES_PER_SEGMENT );
	}
	return points;
}

} // end of namespace quillo
