#ifndef QUILLO_FULL_STROKEGEOMETRY_H
#define QUILLO_FULL_STROKEGEOMETRY_H

#include <vector>

#include "vorn/utils/math/mathutils.h"

namespace quillo {

// Polygon helpers on a list of points p0 ... pn-1 whose last point connects
// back to the first. Sums are taken in double, so that a run of collinear
// pixel points has an area of exactly 0.

// The shoelace sum is greater than 0.
bool HasPositiveWinding( const std::vector< vorn::math::Vec2 >& points );

// The absolute area.
float GetPolygonArea( const std::vector< vorn::math::Vec2 >& points );

// The centroid of a polygon of positive winding with the given area; (0, 0)
// when the area is 0.
vorn::math::Vec2 GetPolygonCentroid( const std::vector< vorn::math::Vec2 >& points, float area );

// The crossing of the segments a1-a2 and b1-b2, or (0, 0) when they are
// parallel or do not meet.
vorn::math::Vec2 IntersectSegments( const vorn::math::Vec2& a1, const vorn::math::Vec2& a2, const vorn::math::Vec2& b1, const vorn::math::Vec2& b2 );

// Whether the boxes around the two segments overlap: segments whose boxes do
// not can never meet, and are passed over before the exact test.
inline bool SegmentBoxesOverlap( const vorn::math::Vec2& a1, const vorn::math::Vec2& a2, const vorn::math::Vec2& b1, const vorn::math::Vec2& b2 )
{
	return !( ( a1.x < b1.x && a1.x < b2.x && a2.x < b1.x && a2.x < b2.x ) || ( a1.x > b1.x && a1.x > b2.x && a2.x > b1.x && a2.x > b2.x )
		|| ( a1.y < b1.y && a1.y < b2.y && a2.y < b1.y && a2.y < b2.y ) || ( a1.y > b1.y && a1.y > b2.y && a2.y > b1.y && a2.y > b2.y ) );
}

// The smallest squared distance from the point to an edge of the closed
// outline (the last point connects to the first); the largest float for an
// empty outline.
float GetSquaredDistanceToOutline( const vorn::math::Vec2& point, const std::vector< vorn::math::Vec2 >& outline );

// The closed loop of a stroke whose end runs over an earlier part of it: the
// last segment that crosses an earlier one cuts the stroke, and the loop is
// the crossing point followed by the points between the two segments. A
// stroke without such a crossing is returned whole.
std::vector< vorn::math::Vec2 > CutStrokeAtLoop( const std::vector< vorn::math::Vec2 >& stroke );

} // end of namespace quillo

#endif
