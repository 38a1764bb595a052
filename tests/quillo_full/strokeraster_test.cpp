#include "quillo_full/strokeraster.h"

#include <cmath>

#include <gtest/gtest.h>

namespace quillo {
namespace {

typedef vorn::math::CVector2< float > Vec2;

int PaintedCells( const CStrokeGrid& grid )
{
	int count = 0;
	for( int y = 0; y < grid.GetHeight(); ++y )
		for( int x = 0; x < grid.GetWidth(); ++x )
			count += grid.At( x, y ) != 0 ? 1 : 0;
	return count;
}

TEST( StrokeRaster, SpansLeaveOutTheirEndCell )
{
	CStrokeGrid grid( 10, 4 );
	EXPECT_EQ( 1, RasterHorizontalSpan( grid, 5, 6, 1, RASTER_PAINT ) );
	EXPECT_TRUE( IsCellFilled( grid, 5, 1 ) );
	EXPECT_FALSE( IsCellFilled( grid, 6, 1 ) );
	EXPECT_EQ( 1, PaintedCells( grid ) );

	// Meeting ends count their painted cell in either mode, and paint nothing.
	EXPECT_EQ( 1, RasterHorizontalSpan( grid, 5, 5, 1, RASTER_COUNT ) );
	EXPECT_EQ( 1, RasterHorizontalSpan( grid, 5, 5, 1, RASTER_PAINT ) );
	EXPECT_EQ( 0, RasterHorizontalSpan( grid, 7, 7, 1, RASTER_PAINT ) );
	EXPECT_FALSE( IsCellFilled( grid, 7, 1 ) );

	// Clamped into the grid, either order.
	EXPECT_EQ( 9, RasterHorizontalSpan( grid, 100, -5, 9, RASTER_PAINT ) );
	EXPECT_EQ( 9, RasterHorizontalSpan( grid, 0, 10, 3, RASTER_COUNT ) );
	EXPECT_FALSE( IsCellFilled( grid, 9, 3 ) );

	EXPECT_EQ( 3, RasterVerticalSpan( grid, 20, 3, 0, RASTER_PAINT ) );
	EXPECT_EQ( 3, RasterVerticalSpan( grid, 9, 0, 3, RASTER_COUNT ) );
	// Rows 0 to 2 of column 5: the painted (5, 3) is the clamped end cell.
	EXPECT_EQ( 1, RasterVerticalSpan( grid, 5, 4, 0, RASTER_COUNT ) );
	EXPECT_EQ( 1 + 9 + 3, PaintedCells( grid ) );

	CStrokeGrid empty;
	EXPECT_EQ( 0, RasterHorizontalSpan( empty, 0, 5, 0, RASTER_PAINT ) );
	EXPECT_EQ( 0, RasterVerticalSpan( empty, 0, 0, 5, RASTER_COUNT ) );
	EXPECT_FALSE( IsCellFilled( empty, 0, 0 ) );
}

TEST( StrokeRaster, Disc )
{
	CStrokeGrid grid( 21, 21 );
	EXPECT_EQ( 0, RasterDisc( grid, 10, 10, 0, RASTER_COUNT ) );
	EXPECT_EQ( 0, RasterDisc( grid, 10, 10, -1, RASTER_PAINT ) );
	grid.Set( 10, 10, 1 );
	grid.Set( 11, 10, 1 );
	EXPECT_EQ( 1, RasterDisc( grid, 10, 10, 0, RASTER_COUNT ) ) << "radius 0 counts the centre cell only";

	grid.Fill( 0 );
	EXPECT_GT( RasterDisc( grid, 10, 10, 6, RASTER_PAINT ), 0 );
	for( int y = 0; y < 21; ++y )
	{
		for( int x = 0; x < 21; ++x )
		{
			const float d = std::sqrt( static_cast< float >( ( x - 10 ) * ( x - 10 ) + ( y - 10 ) * ( y - 10 ) ) );
			if( d <= 5.0f )
			{
				EXPECT_TRUE( IsCellFilled( grid, x, y ) ) << x << "," << y;
			}
			if( d > 6.5f )
			{
				EXPECT_FALSE( IsCellFilled( grid, x, y ) ) << x << "," << y;
			}
		}
	}
	// Counting the same disc again finds every cell it painted.
	const int painted = PaintedCells( grid );
	EXPECT_GE( RasterDisc( grid, 10, 10, 6, RASTER_COUNT ), painted );
	CStrokeGrid clean( 21, 21 );
	EXPECT_EQ( 0, RasterDisc( clean, 10, 10, 6, RASTER_COUNT ) );
}

TEST( StrokeRaster, Polygon )
{
	CStrokeGrid grid( 20, 20 );
	const int16_t xs[] = { 0, 10, 10, 0 };
	const int16_t ys[] = { 0, 0, 10, 10 };
	EXPECT_EQ( -1, RasterPolygon( grid, xs, ys, 2, RASTER_PAINT ) );
	EXPECT_EQ( 0, PaintedCells( grid ) );

	// Eleven rows (the last row counts), each from cell 0 to cell 9.
	EXPECT_EQ( 110, RasterPolygon( grid, xs, ys, 4, RASTER_PAINT ) );
	EXPECT_EQ( 110, PaintedCells( grid ) );
	EXPECT_TRUE( IsCellFilled( grid, 9, 10 ) );
	EXPECT_FALSE( IsCellFilled( grid, 10, 5 ) );
	EXPECT_FALSE( IsCellFilled( grid, 5, 11 ) );
	EXPECT_EQ( 110, RasterPolygon( grid, xs, ys, 4, RASTER_COUNT ) );

	// A triangle covering half of the square counts about half of it.
	const int16_t tx[] = { 0, 10, 0 };
	const int16_t ty[] = { 0, 10, 10 };
	const int half = RasterPolygon( grid, tx, ty, 3, RASTER_COUNT );
	EXPECT_GT( half, 45 );
	EXPECT_LT( half, 65 );

	// Either winding paints the same cells.
	const int16_t rxs[] = { 0, 0, 10, 10 };
	const int16_t rys[] = { 10, 0, 0, 10 };
	EXPECT_EQ( 110, RasterPolygon( grid, rxs, rys, 4, RASTER_COUNT ) );
}

TEST( StrokeRaster, MarchToFilledCell )
{
	CStrokeGrid grid( 30, 30 );
	EXPECT_EQ( Vec2( 15, 15 ), MarchToFilledCell( grid, Vec2( 0, 0 ), Vec2( 15, 15 ) ) ) << "nothing painted";
	EXPECT_EQ( Vec2( 4, 4 ), MarchToFilledCell( grid, Vec2( 4, 4 ), Vec2( 4, 4 ) ) );

	RasterHorizontalSpan( grid, 0, 30, 10, RASTER_PAINT );
	const Vec2 hit = MarchToFilledCell( grid, Vec2( 5, 0 ), Vec2( 5, 20 ) );
	EXPECT_EQ( Vec2( 5, 10 ), hit );

	// From outside the grid the walk starts testing once inside it.
	const Vec2 diagonal = MarchToFilledCell( grid, Vec2( -10, -10 ), Vec2( 20, 20 ) );
	EXPECT_FLOAT_EQ( 10.0f, diagonal.x );
	EXPECT_FLOAT_EQ( 10.0f, diagonal.y );

	// The target itself is never tested: the walk stops before it.
	CStrokeGrid single( 30, 30 );
	single.Set( 20, 20, 1 );
	EXPECT_EQ( Vec2( 20, 20 ), MarchToFilledCell( single, Vec2( 0, 20 ), Vec2( 20, 20 ) ) );
	EXPECT_EQ( Vec2( 20, 20 ), MarchToFilledCell( single, Vec2( 29, 20 ), Vec2( 20, 20 ) ) );
	EXPECT_EQ( Vec2( 20, 20 ), MarchToFilledCell( single, Vec2( 20, 29 ), Vec2( 20, 15 ) ) );
}

} // namespace
} // namespace quillo
