#ifndef QUILLO_FULL_STROKERASTER_H
#define QUILLO_FULL_STROKERASTER_H

#include <cstdint>

#include "vorn/utils/containers/array2d/array2d.h"
#include "vorn/utils/math/vector2.h"

namespace quillo {

// The recogniser paints a stroke into a byte grid (0 empty, anything else
// painted) and then counts how many painted cells each candidate shape
// covers. Every helper either paints or counts, and returns a count.
typedef vorn::CArray2D< char > CStrokeGrid;

enum ERasterMode
{
	RASTER_PAINT,
	RASTER_COUNT
};

// The cells y1 <= y < y2 of column x, all clamped into the grid (the ends may
// come in either order). Painting returns the number of cells visited.
int RasterVerticalSpan( CStrokeGrid& grid, int x, int y1, int y2, ERasterMode mode );

// The cells x1 <= x < x2 of row y, clamped likewise. A span whose ends meet
// after clamping paints nothing and counts its one cell when it is painted.
int RasterHorizontalSpan( CStrokeGrid& grid, int x1, int x2, int y, ERasterMode mode );

// A filled midpoint circle; radius 0 counts the centre cell, a negative
// radius nothing.
int RasterDisc( CStrokeGrid& grid, int cx, int cy, int radius, ERasterMode mode );

// A filled polygon by scan lines over the rows from its smallest to its
// largest y; -1 for fewer than 3 points.
int RasterPolygon( CStrokeGrid& grid, const int16_t* xs, const int16_t* ys, int n, ERasterMode mode );

// Reads clamp into the grid; an empty grid has no painted cell.
bool IsCellFilled( const CStrokeGrid& grid, int x, int y );

// Walks from 'from' toward 'to', one cell along the longer axis per step, and
// returns the first point on a painted cell; 'to' when there is none.
vorn::math::CVector2< float > MarchToFilledCell( const CStrokeGrid& grid, const vorn::math::CVector2< float >& from,
	const vorn::math::CVector2< float >& to );

} // end of namespace quillo

#endif
