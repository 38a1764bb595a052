#ifndef QUILLO_FULL_TRIANGULATION_H
#define QUILLO_FULL_TRIANGULATION_H

#include <cstdint>
#include <vector>

#include "vorn/utils/math/vector2.h"

namespace quillo {

// Cutting a closed outline into triangles: up to 64 points go in, the first
// one repeated at the end; up to 64 triangles come out as index triples into
// those points. A triangle count of 0 means the outline could not be cut
// (fewer than three distinct points, no area, or an outline that crosses or
// touches itself); callers then fall back to a chain of line boxes.

const int HGRD_MAX_POINTS = 64;
const int HGRD_MAX_TRIANGLES = 64;

struct HGRD_VectorContainer
{
	struct Point
	{
		float x;
		float y;
	};

	// No points.
	HGRD_VectorContainer();

	Point points[ HGRD_MAX_POINTS ];
	int32_t count;
};

struct HGRD_TriangleHelper
{
	// Index k (0, 1 or 2) of the triangle's corners.
	int32_t& operator[]( int k ) { return indices[ k ]; }
	const int32_t& operator[]( int k ) const { return indices[ k ]; }

	int32_t indices[ 3 ];
};

struct HGRD_TriangleData
{
	HGRD_TriangleData();

	HGRD_TriangleHelper triangles[ HGRD_MAX_TRIANGLES ];
	int32_t count;
};

// Every triangle has a positive area (its corners run so that half of
// a x b + b x c + c x a is above 0), the triangles cover the outline once,
// and both windings of the outline are accepted. A count outside 0 ... 64 is
// clamped into it.
HGRD_TriangleData HGRD_Triangulate( const HGRD_VectorContainer& outline );

// The first min(n, 64) points of the outline in a container, triangulated.
HGRD_TriangleData TriangulateOutline( const std::vector< vorn::math::CVector2< float > >& outline );

} // end of namespace quillo

#endif
