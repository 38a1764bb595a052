/*
 * Exercises a two-dimensional array whose reads and writes clamp coordinates to the nearest edge
 * cell. The tests fill arrays with numbers derived from their coordinates, then resize, crop,
 * paste or clear them and check which original cell ended up where. Empty arrays, and sizes that
 * cannot be allocated, must still accept every access.
 */
#include "vorn/utils/containers/array2d/array2d.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Each cell holds a number made of its coordinates, so moved cells show.
CArray2D< int > Numbered( int width, int height )
{
	CArray2D< int > array( width, height );
	for( int y = 0; y < height; ++y )
	{
		for( int x = 0; x < width; ++x )
			array.Set( x, y, 100 * x + y );
	}
	return array;
}

TEST( Array2D, ResizeKeepsTheOverlap )
{
	// Only the height shrinks here, so a cell that moved would reveal a mix-up of width and height
	// when rows are copied.
	CArray2D< int > tall = Numbered( 10, 11 );
	tall.Resize( 10, 10 );
	EXPECT_EQ( 10, tall.GetHeight() );
	EXPECT_EQ( 102, tall.At( 1, 2 ) );

	CArray2D< int > array = Numbered( 10, 10 );
	// Applied in turn to the same array: wider, taller, then smaller. The 5 by 5 corner lies
	// inside each size, so its diagonal must survive them all; cell (i, i) holds 100 * i + i.
	const int sizes[][ 2 ] = { { 20, 10 }, { 20, 20 }, { 5, 5 } };
	for( const auto& size : sizes )
	{
		array.Resize( size[ 0 ], size[ 1 ] );
		ASSERT_EQ( size[ 0 ] * size[ 1 ], array.Size() );
		for( int i = 0; i < 5; ++i )
			EXPECT_EQ( 101 * i, array.At( i, i ) ) << size[ 0 ] << "x" << size[ 1 ];
	}
}

TEST( Array2D, GrownCellsAreDefaultValues )
{
	CArray2D< int > array = Numbered( 2, 2 );
	array.Resize( 3, 3 );
	EXPECT_EQ( 101, array.At( 1, 1 ) );
	EXPECT_EQ( 0, array.At( 2, 2 ) );
	EXPECT_EQ( 0, array.At( 2, 0 ) );
}

TEST( Array2D, ColumnAccessReachesTheCellAtXAndY )
{
	CArray2D< int > array = Numbered( 4, 3 );
	// The first index is the column and the second the row: 100 * 3 + 2 = 302.
	EXPECT_EQ( 302, array[ 3 ][ 2 ] );
	array[ 1 ][ 2 ] = -5;
	EXPECT_EQ( -5, array.At( 1, 2 ) );
	const CArray2D< int >& constant = array;
	EXPECT_EQ( 201, constant[ 2 ][ 1 ] );
	// Outside the array the nearest edge cell answers; nothing beyond the
	// cells is touched.
	EXPECT_EQ( 302, array[ 9 ][ 9 ] );
	EXPECT_EQ( 0, array[ -1 ][ -1 ] );
}

TEST( Array2D, AccessClampsOnEverySide )
{
	CArray2D< int > array = Numbered( 4, 3 );
	// In a 4 by 3 array the last cell is (3, 2). So (4, 3) reads 302, (100, 1) reads cell (3, 1)
	// and (-3, 2) reads cell (0, 2).
	struct { int x, y, expected; } cases[] = {
		{ -1, -1, 0 }, { 4, 3, 302 }, { 100, 1, 301 }, { 2, -50, 200 }, { -3, 2, 2 },
	};
	for( const auto& c : cases )
	{
		EXPECT_EQ( c.expected, array.AtClamped( c.x, c.y ) ) << c.x << "," << c.y;
		EXPECT_EQ( c.expected, array.At( c.x, c.y ) ) << c.x << "," << c.y;
	}

	array.Set( -5, -5, 7 );
	EXPECT_EQ( 7, array.At( 0, 0 ) );
	array.Set( 9, 9, 8 );
	EXPECT_EQ( 8, array.At( 3, 2 ) );
}

TEST( Array2D, CropRepeatsEdgesAndFillReachesExactlyTheNewCells )
{
	CArray2D< int > array = Numbered( 4, 4 );
	// The window starts at (2, 2) and runs past the source. New cell (x, y) takes source cell (2 +
	// x, 2 + y) with each coordinate held at 3, so (1, 0) gets 302 and (3, 1) gets 303.
	array.Crop( 2, 2, 4, 4 );
	ASSERT_EQ( 4, array.GetWidth() );
	ASSERT_EQ( 16, array.Size() );
	EXPECT_EQ( 202, array.At( 0, 0 ) );
	EXPECT_EQ( 303, array.At( 1, 1 ) );
	EXPECT_EQ( 303, array.At( 3, 3 ) );  // the last row and column repeat
	EXPECT_EQ( 302, array.At( 1, 0 ) );
	EXPECT_EQ( 303, array.At( 3, 1 ) );

	array.Fill( 5 );
	for( int y = 0; y < 4; ++y )
	{
		for( int x = 0; x < 4; ++x )
			EXPECT_EQ( 5, array.At( x, y ) );
	}
}

TEST( Array2D, PasteDropsWhatFallsOutside )
{
	CArray2D< int > target( 3, 3 );
	target.Fill( -1 );
	target.Paste( -1, 1, Numbered( 3, 3 ) );
	// Indexed by row first. Target cell (x, y) takes source cell (x + 1, y - 1): (0, 1) gets 100.
	// Source column 0 and row 2 fall outside, and uncovered cells keep -1.
	const int expected[ 3 ][ 3 ] = { { -1, -1, -1 }, { 100, 200, -1 }, { 101, 201, -1 } };
	for( int y = 0; y < 3; ++y )
	{
		for( int x = 0; x < 3; ++x )
			EXPECT_EQ( expected[ y ][ x ], target.At( x, y ) ) << x << "," << y;
	}
}

TEST( Array2D, SetSizeDropsContentsAndEmptyArraysStaySafe )
{
	CArray2D< int > array = Numbered( 3, 3 );
	array.SetSize( 3, 3 );
	EXPECT_EQ( 201, array.At( 2, 1 ) );  // same size: nothing happens
	array.SetSize( 2, 2 );
	EXPECT_EQ( 0, array.At( 1, 1 ) );

	CArray2D< int > empty( 0, 0 );
	// With no edge cell to repeat, cropping an empty array gives default values.
	empty.Crop( 0, 0, 2, 2 );
	EXPECT_EQ( 4, empty.Size() );
	EXPECT_EQ( 0, empty.At( 1, 1 ) );

	// Sides from a damaged image: negative, or too large to count.
	CArray2D< int > negative( -4, 3 );
	EXPECT_EQ( 0, negative.Size() );
	// 70000 * 70000 is 4,900,000,000, more than a 32-bit int can count, so the array stays empty
	// with both sides zero.
	CArray2D< int > huge( 70000, 70000 );
	EXPECT_EQ( 0, huge.Size() );
	EXPECT_EQ( 0, huge.GetWidth() );
	huge.Set( 5, 5, 1 );  // the spare cell takes it
	huge.Resize( 3, 2 );
	EXPECT_EQ( 6, huge.Size() );

	CArray2D< int > copy( array );
	copy.Set( 0, 0, 9 );
	EXPECT_EQ( 0, array.At( 0, 0 ) );
}

} // namespace
} // namespace vorn
