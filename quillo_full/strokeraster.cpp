/*
 * Paints shapes into a byte grid or counts the painted cells they cover. Polygons and discs of
 * positive radius are split into rows for RasterHorizontalSpan, which does their clamping,
 * painting and counting, and they add up what it returns. The caller's grid carries the painted
 * cells from one call to the next. MarchToFilledCell only reads it, looking for paint along a
 * line.
 */
#include "quillo_full/strokeraster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillo {

namespace {

typedef vorn::math::CVector2< float > Vec2;

int Clamp( int value, int low, int high )
{
	return std::max( low, std::min( value, high ) );
}

bool IsEmpty( const CStrokeGrid& grid )
{
	return grid.GetWidth() <= 0 || grid.GetHeight() <= 0;
}

// Division rounding toward minus infinity, for the fixed-point crossings left
// of the grid.
int64_t FloorDivide( int64_t value, int64_t divisor )
{
	// Integer division cuts toward zero, which is one too high for a negative inexact result:
	// -81920 / 65536 gives -1, and the step down makes it -2.
	int64_t quotient = value / divisor;
	if( ( value % divisor != 0 ) && ( ( value < 0 ) != ( divisor < 0 ) ) )
		--quotient;
	return quotient;
}

// x / 65536 rounded half up, for a 16.16 fixed-point value.
int RoundFixed( int64_t value )
{
	return static_cast< int >( FloorDivide( value + 32768, 65536 ) );
}

} // end of anonymous namespace

int RasterVerticalSpan( CStrokeGrid& grid, int x, int y1, int y2, ERasterMode mode )
{
	// Without cells Clamp would still answer 0, an index that does not exist.
	if( IsEmpty( grid ) )
		return 0;
	x = Clamp( x, 0, grid.GetWidth() - 1 );
	y1 = Clamp( y1, 0, grid.GetHeight() - 1 );
	y2 = Clamp( y2, 0, grid.GetHeight() - 1 );
	if( y2 < y1 )
		std::swap( y1, y2 );

	// The cells lie inside the grid now: walk them without clamping each.
	char* cell = &grid.At( x, y1 );
	// One width further is the same column a row down. As y2 is at most the last row, the pointer
	// stays in the grid even after the final step.
	const int stride = grid.GetWidth();
	if( mode == RASTER_PAINT )
	{
		for( int y = y1; y < y2; ++y, cell += stride )
			*cell = 1;
		return y2 - y1;
	}
	int count = 0;
	for( int y = y1; y < y2; ++y, cell += stride )
		count += *cell != 0 ? 1 : 0;
	return count;
}

int RasterHorizontalSpan( CStrokeGrid& grid, int x1, int x2, int y, ERasterMode mode )
{
	if( IsEmpty( grid ) )
		return 0;
	x1 = Clamp( x1, 0, grid.GetWidth() - 1 );
	x2 = Clamp( x2, 0, grid.GetWidth() - 1 );
	y = Clamp( y, 0, grid.GetHeight() - 1 );
	if( x2 < x1 )
		std::swap( x1, x2 );

	// Taken in either mode: ends -5 and -2 both clamp to 0, and the cell there is read, not
	// written.
	if( x1 == x2 )
		return grid.At( x1, y ) != 0 ? 1 : 0;

	char* row = &grid.At( x1, y );
	const int length = x2 - x1;
	if( mode == RASTER_PAINT )
	{
		std::fill( row, row + length, static_cast< char >( 1 ) );
		return length;
	}
	int count = 0;
	for( int i = 0; i < length; ++i )
		count += row[ i ] != 0 ? 1 : 0;
	return count;
}

int RasterDisc( CStrokeGrid& grid, int cx, int cy, int radius, ERasterMode mode )
{
	if( radius < 0 )
		return 0;
	if( radius == 0 )
		return IsCellFilled( grid, cx, cy ) ? 1 : 0;

	int count = 0;
	int i = 0;
	int r = radius;
	// The sign of d decides whether r shrinks in this step; g is what d gains when it does. Both
	// are kept up by additions, so no square root is needed.
	int d = 1 - radius;
	int g = 5 - 2 * radius;
	bool first = true;
	int previousR = r;
	while( r >= i )
	{
		// The rows at +-r change only when r does; +-i rows are new each step.
		if( first || r != previousR )
		{
			count += RasterHorizontalSpan( grid, cx - i, cx + i, cy + r, mode );
			if( r != 0 )
				count += RasterHorizontalSpan( grid, cx - i, cx + i, cy - r, mode );
		}
		// Where r equals i both branches mean the same rows, and a second visit would count them
		// twice.
		if( r != i )
		{
			count += RasterHorizontalSpan( grid, cx - r, cx + r, cy + i, mode );
			if( i != 0 )
				count += RasterHorizontalSpan( grid, cx - r, cx + r, cy - i, mode );
		}
		first = false;
		previousR = r;
		if( d >= 0 )
		{
			d += g;
			g += 4;
			--r;
		}
		else
		{
			d += 2 * i + 3;
			g += 2;
		}
		++i;
	}
	return count;
}

int RasterPolygon( CStrokeGrid& grid, const int16_t* xs, const int16_t* ys, int n, ERasterMode mode )
{
	if( n < 3 )
		return -1;

	// Kept between calls: the recogniser rasterises many candidates per stroke.
	static std::vector< int64_t > crossings;

	int top = ys[ 0 ];
	int bottom = ys[ 0 ];
	for( int k = 1; k < n; ++k )
	{
		top = std::min< int >( top, ys[ k ] );
		bottom = std::max< int >( bottom, ys[ k ] );
	}

	int count = 0;
	for( int j = top; j <= bottom; ++j )
	{
		crossings.clear();
		for( int k = 0; k < n; ++k )
		{
			const int previous = k == 0 ? n - 1 : k - 1;
			int x0 = xs[ previous ];
			int y0 = ys[ previous ];
			int x1 = xs[ k ];
			int y1 = ys[ k ];
			if( y0 == y1 )
				continue;
			if( y0 > y1 )
			{
				std::swap( x0, x1 );
				std::swap( y0, y1 );
			}
			// An edge owns its top row but not its bottom one, so a vertex passed on the way down
			// counts once and crossings stay paired. The polygon's last row would then have none,
			// so there the lower end counts instead.
			const bool crosses = ( y0 <= j && j < y1 ) || ( j == bottom && y0 < j && j <= y1 );
			if( !crosses )
				continue;
			// 16.16 fixed point; the fraction is cut before it is multiplied.
			const int64_t fraction = ( static_cast< int64_t >( j - y0 ) * 65536 ) / ( y1 - y0 );
			crossings.push_back( static_cast< int64_t >( x0 ) * 65536 + fraction * ( x1 - x0 ) );
		}
		std::sort( crossings.begin(), crossings.end() );
		// Sorted crossings pair up as entry and exit. The nudges of 1/65536 settle ties: a left
		// edge at 2.5 starts at cell 3, a right edge at 2.5 ends before cell 2.
		for( std::size_t c = 0; c + 1 < crossings.size(); c += 2 )
			count += RasterHorizontalSpan( grid, RoundFixed( crossings[ c ] + 1 ), RoundFixed( crossings[ c + 1 ] - 1 ), j, mode );
	}
	return count;
}

bool IsCellFilled( const CStrokeGrid& grid, int x, int y )
{
	if( IsEmpty( grid ) )
		return false;
	return grid.AtClamped( x, y ) != 0;
}

Vec2 MarchToFilledCell( const CStrokeGrid& grid, const Vec2& from, const Vec2& to )
{
	const Vec2 direction = to - from;
	const float longer = std::max( std::fabs( direction.x ), std::fabs( direction.y ) );
	const float distance = direction.Length();
	if( !( longer > 0.0f ) )
		return to;

	const Vec2 step( direction.x / longer, direction.y / longer );
	const float width = static_cast< float >( grid.GetWidth() );
	const float height = static_cast< float >( grid.GetHeight() );
	Vec2 current = from;
	// From (0,0) to (3,4) the step is (0.75,1) and the length 5, so five points are tried, the
	// last being (3,4).
	for( int i = 0; distance > static_cast< float >( i ); ++i )
	{
		// IsCellFilled clamps, so without the range test a point outside the grid would be
		// answered by an edge cell.
		if( current.x >= 0.0f && current.x < width && current.y >= 0.0f && current.y < height
			&& IsCellFilled( grid, static_cast< int >( current.x ), static_cast< int >( current.y ) ) )
			return current;
		current = current + step;
	}
	return to;
}

} // end of namespace quillo
