#include "quillo_full/strokegeometry.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace quillo {
namespace {

using vorn::math::Vec2;
typedef std::vector< Vec2 > Points;

Points Reversed( Points points )
{
	return Points( points.rbegin(), points.rend() );
}

TEST( StrokeGeometry, WindingAreaAndCentroid )
{
	// Screen pixels, y down: this square runs clockwise on the screen and
	// has a positive shoelace sum.
	const Points square = { { 0, 0 }, { 4, 0 }, { 4, 2 }, { 0, 2 } };
	const Points concaveL = { { 0, 0 }, { 3, 0 }, { 3, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } };
	struct Case
	{
		const char* name;
		Points points;
		bool positive;
		float area;
		Vec2 centroid;
	} cases[] = {
		{ "square", square, true, 8.0f, { 2, 1 } },
		{ "concave L", concaveL, true, 5.0f, { 1.1f, 1.1f } },
		{ "triangle", { { 0, 0 }, { 6, 0 }, { 0, 3 } }, true, 9.0f, { 2, 1 } },
		{ "collinear", { { 0, 0 }, { 1, 1 }, { 5, 5 }, { 2, 2 } }, false, 0.0f, { 0, 0 } },
		{ "empty", {}, false, 0.0f, { 0, 0 } },
	};
	for( const Case& c : cases )
	{
		EXPECT_EQ( c.positive, HasPositiveWinding( c.points ) ) << c.name;
		EXPECT_FLOAT_EQ( c.area, GetPolygonArea( c.points ) ) << c.name;
		EXPECT_FLOAT_EQ( c.area, GetPolygonArea( Reversed( c.points ) ) ) << c.name;
		if( c.area > 0.0f )
		{
			EXPECT_FALSE( HasPositiveWinding( Reversed( c.points ) ) ) << c.name;
		}
		const Vec2 centroid = GetPolygonCentroid( c.points, GetPolygonArea( c.points ) );
		EXPECT_NEAR( c.centroid.x, centroid.x, 1e-5f ) << c.name;
		EXPECT_NEAR( c.centroid.y, centroid.y, 1e-5f ) << c.name;
	}
}

TEST( StrokeGeometry, CollinearPixelRunsHaveNoAreaHoweverLong )
{
	// In single precision the partial sums of such a run would round away
	// from 0; a stroke must still be seen as a line.
	Points line;
	for( int i = 0; i < 1000; ++i )
		line.push_back( Vec2( 1000.0f + 3 * i, 700.0f - 2 * i ) );
	for( int i = 998; i > 0; --i )
		line.push_back( Vec2( 1000.0f + 3 * i, 700.0f - 2 * i ) );
	EXPECT_EQ( 0.0f, GetPolygonArea( line ) );
}

TEST( StrokeGeometry, IntersectSegmentsGivesTheOriginWhenTheyDoNotMeet )
{
	EXPECT_EQ( Vec2( 1, 1 ), IntersectSegments( { 0, 0 }, { 2, 2 }, { 0, 2 }, { 2, 0 } ) );
	EXPECT_EQ( Vec2( 0, 0 ), IntersectSegments( { 0, 1 }, { 2, 1 }, { 0, 3 }, { 2, 3 } ) ) << "parallel";
	EXPECT_EQ( Vec2( 0, 0 ), IntersectSegments( { 6, 6 }, { 7, 7 }, { 0, 10 }, { 10, 0 } ) ) << "apart";
}

TEST( StrokeGeometry, SquaredDistanceToAClosedOutline )
{
	const Points square = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
	EXPECT_FLOAT_EQ( 4.0f, GetSquaredDistanceToOutline( { 5, 2 }, square ) );
	EXPECT_FLOAT_EQ( 1.0f, GetSquaredDistanceToOutline( { -1, 5 }, square ) ) << "the closing edge counts";
	EXPECT_FLOAT_EQ( 0.0f, GetSquaredDistanceToOutline( { 10, 4 }, square ) );
	EXPECT_FLOAT_EQ( 25.0f, GetSquaredDistanceToOutline( { 13, 14 }, square ) ) << "nearest a corner";
	EXPECT_EQ( std::numeric_limits< float >::max(), GetSquaredDistanceToOutline( { 1, 1 }, {} ) );
}

TEST( StrokeGeometry, CutStrokeAtLoop )
{
	// A box drawn from left of its top-left corner, round, and down past the
	// start: the last segment crosses the first at (0, 0).
	const Points overshoot = { { -2, 0 }, { 5, 0 }, { 10, 0 }, { 10, 5 }, { 10, 10 }, { 5, 10 }, { 0, 10 }, { 0, 5 }, { 0, -3 } };
	EXPECT_EQ( ( Points{ { 0, 0 }, { 5, 0 }, { 10, 0 }, { 10, 5 }, { 10, 10 }, { 5, 10 }, { 0, 10 } } ), CutStrokeAtLoop( overshoot ) );

	// The last crossing segment counts: a stroke that crosses itself early
	// and again at its end is cut at the end.
	const Points twice = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 5, -5 }, { 0, 10 }, { -5, 5 }, { 3, -2 } };
	const Points cut = CutStrokeAtLoop( twice );
	ASSERT_FALSE( cut.empty() );
	EXPECT_NEAR( 5.0f / 7.0f, cut[ 0 ].x, 1e-5f );
	EXPECT_NEAR( 0.0f, cut[ 0 ].y, 1e-5f );
	EXPECT_EQ( ( Points( twice.begin() + 1, twice.begin() + 5 ) ), Points( cut.begin() + 1, cut.end() ) );

	const Points four = { { 0, 0 }, { 10, 0 }, { 5, 5 }, { 5, -5 } };
	EXPECT_EQ( four, CutStrokeAtLoop( four ) ) << "four points are too few for a loop";
	const Points open = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 2 } };
	EXPECT_EQ( open, CutStrokeAtLoop( open ) );
	EXPECT_EQ( Points{ Vec2( 3, 4 ) }, CutStrokeAtLoop( Points{ Vec2( 3, 4 ) } ) );
	EXPECT_TRUE( CutStrokeAtLoop( Points() ).empty() );
}

} // namespace
} // namespace quillo
