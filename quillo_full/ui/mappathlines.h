#ifndef QUILLO_UI_MAPPATHLINES_H
#define QUILLO_UI_MAPPATHLINES_H

#include <vector>

#include "vorn/utils/math/vector2.h"

namespace quillo {

// The hand-drawn lines between two connected levels of an island map, as
// point lists for a drawing. Both stop 32.5 pixels short of each level's
// centre (the level box and a margin) and draw their randomness from the
// engine's repeatable generator (RandomFloat), so they differ from one map
// visit to the next unless the seed is fixed.

typedef vorn::math::CVector2< int > CPathEnd;
typedef vorn::math::CVector2< float > CPathPoint;

// A line that starts a little off course, keeps turning slightly one way and
// leans back towards the other end whenever it strays more than 5 pixels
// from the straight line: one point per 2 pixels, count + 2 points in all,
// the first and last exactly on the straight line's ends.
std::vector< CPathPoint > MakeWanderingLine( const CPathEnd& a, const CPathEnd& b );

// A zigzag hatching along a wandering line: strokes of 7.5 to 18 pixels on
// alternating sides, at least one per segment of the line (the line itself
// is not part of it).
std::vector< CPathPoint > MakeHatchedLine( const CPathEnd& a, const CPathEnd& b );

} // end of namespace quillo

#endif
