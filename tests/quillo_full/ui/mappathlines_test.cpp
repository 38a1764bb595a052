/*
 * Checks the two generators of map path lines: one returns the points of a wandering line between
 * two positions, the other the hatch strokes along such a line. Both draw from the global random
 * generator, so each test seeds it first and can replay a line by seeding again. The tests cover
 * the exact ends and point counts, the bounds on the wandering, and ends that are too close, equal
 * or extremely far apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quillo_full/ui/mappathlines.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

float DistanceToLineY( const CPathPoint& p, float y )
{
	return std::fabs( p.y - y );
}

// The side of the directed segment a -> b on which p lies: 1, -1 or 0.
int Side( const CPathPoint& a, const CPathPoint& b, const CPathPoint& p )
{
	// The sign of the cross product. For a (0, 0), b (2, 0) and p (1, 5) it is 2 x 5 - 0 x 1 = 10,
	// so the side is 1; p (1, -5) gives -1.
	const float cross = ( b.x - a.x ) * ( p.y - a.y ) - ( b.y - a.y ) * ( p.x - a.x );
	return ( cross > 0 ) - ( cross < 0 );
}

TEST(MapPathLinesTest, TheWanderingLineHasCountPlusTwoPointsFromAPrimeExactlyToBPrime)
{
	vorn::CRandomSeed( 7 );
	const std::vector< CPathPoint > line = MakeWanderingLine( CPathEnd( 100, 100 ), CPathEnd( 300, 100 ) );
	// L = 267.5 - 132.5 = 135, count = 67.
	ASSERT_EQ( 69u, line.size() );
	EXPECT_EQ( CPathPoint( 132.5f, 100 ), line.front() );
	EXPECT_EQ( CPathPoint( 267.5f, 100 ), line.back() );
	for( size_t i = 1; i + 1 < line.size(); ++i )
		EXPECT_GT( line[ i ].x, line[ i - 1 ].x ) << "it wanders, but goes on: point " << i;
}

TEST(MapPathLinesTest, TheSameSeedGivesTheSameLines)
{
	vorn::CRandomSeed( 42 );
	const std::vector< CPathPoint > first = MakeWanderingLine( CPathEnd( 10, 500 ), CPathEnd( 700, 80 ) );
	const std::vector< CPathPoint > firstHatch = MakeHatchedLine( CPathEnd( 10, 500 ), CPathEnd( 700, 80 ) );
	// Seeding again restarts the sequence, so the calls have to be repeated in the same order: the
	// hatching continues with the numbers the wandering line left.
	vorn::CRandomSeed( 42 );
	EXPECT_EQ( first, MakeWanderingLine( CPathEnd( 10, 500 ), CPathEnd( 700, 80 ) ) );
	EXPECT_EQ( firstHatch, MakeHatchedLine( CPathEnd( 10, 500 ), CPathEnd( 700, 80 ) ) );
	vorn::CRandomSeed( 43 );
	EXPECT_NE( first, MakeWanderingLine( CPathEnd( 10, 500 ), CPathEnd( 700, 80 ) ) ) << "another seed, another line";
}

TEST(MapPathLinesTest, ShortAndDegenerateLines)
{
	struct Case
	{
		CPathEnd a, b;
		size_t points;
		CPathPoint first, last;
	};
	// In the first case the ends are 132.5 and 140 - 32.5 = 107.5, so the length is 25, with 12
	// inner points and the two ends making 14.
	const Case cases[] = {
		// Under 65 px apart the ends pass each other: from A' back to B'.
		{ CPathEnd( 100, 100 ), CPathEnd( 140, 100 ), 14, CPathPoint( 132.5f, 100 ), CPathPoint( 107.5f, 100 ) },
		// L below 2: count 0, just the two ends.
		{ CPathEnd( 100, 100 ), CPathEnd( 166, 100 ), 2, CPathPoint( 132.5f, 100 ), CPathPoint( 133.5f, 100 ) },
		// Exactly 65 apart: both ends at the middle.
		{ CPathEnd( 0, 0 ), CPathEnd( 0, 65 ), 2, CPathPoint( 0, 32.5f ), CPathPoint( 0, 32.5f ) },
		// The same position: no direction, the line is A, B.
		{ CPathEnd( 300, 300 ), CPathEnd( 300, 300 ), 2, CPathPoint( 300, 300 ), CPathPoint( 300, 300 ) },
	};
	for( const Case& c : cases )
	{
		vorn::CRandomSeed( 3 );
		const std::vector< CPathPoint > line = MakeWanderingLine( c.a, c.b );
		ASSERT_EQ( c.points, line.size() ) << c.a.x << " -> " << c.b.x;
		EXPECT_EQ( c.first, line.front() );
		EXPECT_EQ( c.last, line.back() );
		// A length of zero gives no direction to divide by, so a careless division would show up
		// here as a point that is not finite.
		for( const CPathPoint& p : line )
			EXPECT_TRUE( std::isfinite( p.x ) && std::isfinite( p.y ) );
	}

	vorn::CRandomSeed( 3 );
	const std::vector< CPathPoint > back = MakeWanderingLine( CPathEnd( 100, 100 ), CPathEnd( 140, 100 ) );
	EXPECT_LT( back[ 6 ].x, back[ 0 ].x ) << "it runs leftwards";
}

TEST(MapPathLinesTest, TheLineStaysNearTheStraightLine)
{
	for( int seed = 1; seed <= 20; ++seed )
	{
		vorn::CRandomSeed( seed );
		const std::vector< CPathPoint > line = MakeWanderingLine( CPathEnd( 0, 300 ), CPathEnd( 1000, 300 ) );
		float furthest = 0;
		// The straight line is horizontal, so the difference in y is the whole distance from it.
		for( const CPathPoint& p : line )
			furthest = std::max( furthest, DistanceToLineY( p, 300 ) );
		EXPECT_LT( furthest, 15.0f ) << "seed " << seed;
		EXPECT_GT( furthest, 0.5f ) << "seed " << seed << ": it does wander";
	}
}

TEST(MapPathLinesTest, TheHatchingHasAStrokePerSegmentOnAlternatingSides)
{
	for( int seed = 1; seed <= 5; ++seed )
	{
		vorn::CRandomSeed( seed );
		const std::vector< CPathPoint > line = MakeWanderingLine( CPathEnd( 50, 600 ), CPathEnd( 900, 200 ) );
		// The same seed again makes the hatching run along the very line made above, which is what
		// allows stroke i to be compared with segment i.
		vorn::CRandomSeed( seed );
		const std::vector< CPathPoint > hatch = MakeHatchedLine( CPathEnd( 50, 600 ), CPathEnd( 900, 200 ) );
		// Line points are 2 px apart: exactly one stroke per segment.
		ASSERT_EQ( line.size() - 1, hatch.size() ) << "seed " << seed;
		for( size_t i = 0; i < hatch.size(); ++i )
		{
			const int side = Side( line[ i ], line[ i + 1 ], hatch[ i ] );
			EXPECT_EQ( i % 2 == 0 ? 1 : -1, side ) << "seed " << seed << ", stroke " << i;
			const float dx = hatch[ i ].x - line[ i ].x;
			const float dy = hatch[ i ].y - line[ i ].y;
			EXPECT_LE( std::sqrt( dx * dx + dy * dy ), 18.0f + 10.0f );
		}
	}
}

TEST(MapPathLinesTest, DegenerateLinesGetOneStroke)
{
	vorn::CRandomSeed( 11 );
	// Count 0: one segment of 1 px from A' to B'; the same position gives a
	// segment of length 0.
	EXPECT_EQ( 1u, MakeHatchedLine( CPathEnd( 100, 100 ), CPathEnd( 166, 100 ) ).size() );
	EXPECT_EQ( 1u, MakeHatchedLine( CPathEnd( 300, 300 ), CPathEnd( 300, 300 ) ).size() );
}

TEST(MapPathLinesTest, AbsurdPositionsGiveBoundedLines)
{
	vorn::CRandomSeed( 5 );
	// Each coordinate fits an int but their difference, 4000000000, does not. The number of inner
	// points is capped at 16384 however long the line is.
	const std::vector< CPathPoint > line = MakeWanderingLine( CPathEnd( -2000000000, 0 ), CPathEnd( 2000000000, 0 ) );
	EXPECT_LE( line.size(), 16384u + 2u );
	// Floats near 2000000000 are 128 apart, so taking 32.5 off rounds back to the same value.
	EXPECT_FLOAT_EQ( 2000000000.0f, line.back().x ) << "32.5 px short, within float precision";
	const std::vector< CPathPoint > hatch = MakeHatchedLine( CPathEnd( -2000000000, 0 ), CPathEnd( 2000000000, 0 ) );
	// The hatching follows a newly drawn line here, so only counts are compared: at least one
	// stroke per segment and at most 64.
	EXPECT_LE( hatch.size(), ( line.size() - 1 ) * 64 );
	EXPECT_GE( hatch.size(), line.size() - 1 );
}

} // end of anonymous namespace
} // end of namespace quillo
