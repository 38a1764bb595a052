/*
 * Checks that outlines are cut into triangles that tile them, and that outlines which cannot be
 * tiled give a count of 0. Small builders make the outlines, Closed and Reversed vary how they are
 * written, and ExpectTiling judges a result by its indices, the sign of its triangle areas and
 * their sum. The random test takes a count of 0 only when TouchesItself, a separate search for
 * crossing edges, finds a reason for it. The expected counts rest on one rule: a simple polygon of
 * n corners splits into n - 2 triangles.
 */
#include "quillo_full/triangulation.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/strokegeometry.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {
namespace {

typedef vorn::math::CVector2< float > Vec2;

std::vector< Vec2 > Closed( std::vector< Vec2 > outline )
{
	// An empty outline has no front() to repeat, and the "no points" case passes one through here.
	if( !outline.empty() )
		outline.push_back( outline.front() );
	return outline;
}

std::vector< Vec2 > Reversed( std::vector< Vec2 > outline )
{
	// A closed outline stays closed when reversed, since its first and last points are equal.
	return std::vector< Vec2 >( outline.rbegin(), outline.rend() );
}

// Corners run counterclockwise from the angle phase, in radians, without a closing point.
std::vector< Vec2 > RegularPolygon( int corners, float radius, float phase = 0.0f )
{
	std::vector< Vec2 > outline;
	for( int i = 0; i < corners; ++i )
	{
		// The float factor comes first, so i / corners is never an integer division that would
		// give 0 for every corner.
		const float a = phase + 6.2831853f * i / corners;
		outline.push_back( Vec2( radius * std::cos( a ), radius * std::sin( a ) ) );
	}
	return outline;
}

// Gives 2 * spikes corners, outer and inner in turn at half the spike spacing, so the inner ones
// are concave: 5 spikes make 10 corners and 8 triangles.
std::vector< Vec2 > Star( int spikes, float inner, float outer )
{
	std::vector< Vec2 > outline;
	for( int i = 0; i < 2 * spikes; ++i )
	{
		const float a = 3.14159265f * i / spikes;
		const float r = i % 2 == 0 ? outer : inner;
		outline.push_back( Vec2( r * std::cos( a ), r * std::sin( a ) ) );
	}
	return outline;
}

// The sign tells the winding: (0,0), (1,0), (0,1) gives 0.5, and the same points in reverse give
// -0.5.
float TriangleArea( const Vec2& a, const Vec2& b, const Vec2& c )
{
	// The body builder's own test: half of a x b + b x c + c x a.
	return 0.5f * ( ( a.x * b.y - a.y * b.x ) + ( b.x * c.y - b.y * c.x ) + ( c.x * a.y - c.y * a.x ) );
}

// Every triangle is a proper one of the given points, and together they
// cover exactly the area of the polygon of those points.
void ExpectTiling( const std::vector< Vec2 >& points, const HGRD_TriangleData& data, const std::string& name )
{
	// A failing ASSERT leaves only this helper, so the calling test goes on with its next case.
	ASSERT_GT( data.count, 0 ) << name;
	ASSERT_LE( data.count, HGRD_MAX_TRIANGLES ) << name;
	double total = 0.0;
	for( int t = 0; t < data.count; ++t )
	{
		HGRD_TriangleHelper triangle = data.triangles[ t ];
		for( int k = 0; k < 3; ++k )
		{
			// The indices must be proved in range before they are used to read points below.
			ASSERT_GE( triangle[ k ], 0 ) << name;
			ASSERT_LT( triangle[ k ], static_cast< int >( points.size() ) ) << name;
		}
		const float area = TriangleArea( points[ triangle[ 0 ] ], points[ triangle[ 1 ] ], points[ triangle[ 2 ] ] );
		// Strictly above 0 rules out flat triangles and clockwise ones, so the triangles must come
		// out counterclockwise even for a clockwise outline.
		EXPECT_GT( area, 0.0f ) << name << ": triangle " << t;
		total += area;
	}
	// With every area positive, gaps or overlaps show up as a wrong sum. The tolerance is
	// relative: an area of 4 may be off by 0.0004.
	const float expected = GetPolygonArea( points );
	EXPECT_NEAR( expected, total, expected * 1e-4 ) << name;
}

// Two edges that are not neighbours meet (the outline repeats its first
// point at the end; repeated neighbours are one corner).
bool TouchesItself( const std::vector< Vec2 >& closed )
{
	std::vector< Vec2 > ring;
	for( const Vec2& p : closed )
		if( ring.empty() || ring.back() != p )
			ring.push_back( p );
	// Drops the closing point too, as the modulo below supplies the closing edge. Left in, it
	// would add an edge of no length.
	while( ring.size() > 1 && ring.back() == ring.front() )
		ring.pop_back();
	const std::size_t n = ring.size();
	for( std::size_t i = 0; i < n; ++i )
	{
		// Edge i runs from corner i to i + 1, so starting at i + 2 skips the neighbour that shares
		// a corner with it.
		for( std::size_t j = i + 2; j < n; ++j )
		{
			// The first and last edges share corner 0 and would always meet. With four corners
			// only the pairs 0-2 and 1-3 are left to test.
			if( i == 0 && j == n - 1 )
				continue;
			Vec2 crossing;
			if( vorn::math::SegmentIntersection( ring[ i ], ring[ ( i + 1 ) % n ], ring[ j ], ring[ ( j + 1 ) % n ], crossing ) )
				return true;
		}
	}
	return false;
}

struct TilingCase
{
	const char* name;
	std::vector< Vec2 > outline;  // without its closing point
	int triangles;                // -1: any number
};

TEST( Triangulation, TilesSimpleOutlinesInEitherWinding )
{
	const std::vector< Vec2 > square = { Vec2( 0, 0 ), Vec2( 2, 0 ), Vec2( 2, 2 ), Vec2( 0, 2 ) };
	const std::vector< Vec2 > concaveL = { Vec2( 0, 0 ), Vec2( 3, 0 ), Vec2( 3, 1 ), Vec2( 1, 1 ), Vec2( 1, 3 ), Vec2( 0, 3 ) };
	// Four points on each side of the square, in runs of three collinear ones.
	const std::vector< Vec2 > collinearRuns = { Vec2( 0, 0 ), Vec2( 1, 0 ), Vec2( 2, 0 ), Vec2( 3, 0 ), Vec2( 3, 1 ), Vec2( 3, 2 ),
		Vec2( 3, 3 ), Vec2( 2, 3 ), Vec2( 1, 3 ), Vec2( 0, 3 ), Vec2( 0, 2 ), Vec2( 0, 1 ) };
	// A comb: deep notches whose ears are easy to get wrong.
	const std::vector< Vec2 > comb = { Vec2( 0, 0 ), Vec2( 7, 0 ), Vec2( 7, 4 ), Vec2( 6, 4 ), Vec2( 6, 1 ), Vec2( 5, 1 ), Vec2( 5, 4 ),
		Vec2( 4, 4 ), Vec2( 4, 1 ), Vec2( 3, 1 ), Vec2( 3, 4 ), Vec2( 2, 4 ), Vec2( 2, 1 ), Vec2( 1, 1 ), Vec2( 1, 4 ), Vec2( 0, 4 ) };
	// Pixel points seen through the camera: 1/32 world units apart.
	std::vector< Vec2 > drawnTriangle;
	for( int i = 0; i < 20; ++i )
		drawnTriangle.push_back( Vec2( i / 32.0f, 0.0f ) );
	drawnTriangle.push_back( Vec2( 10 / 32.0f, 15 / 32.0f ) );

	// The exact counts are corners less two, such as 16 - 2 = 14 for the comb. Outlines with
	// collinear corners take -1, so that only the tiling is judged and not how many triangles it
	// takes.
	const TilingCase cases[] = {
		{ "triangle", { Vec2( 0, 0 ), Vec2( 1, 0 ), Vec2( 0, 1 ) }, 1 },
		{ "square", square, 2 },
		{ "concave L", concaveL, 4 },
		{ "star", Star( 5, 1.0f, 3.0f ), 8 },
		{ "collinear runs", collinearRuns, -1 },
		{ "comb", comb, 14 },
		{ "drawn triangle with a long straight side", drawnTriangle, -1 },
		{ "63 corners", RegularPolygon( 63, 5.0f ), 61 },
	};
	for( const TilingCase& c : cases )
	{
		for( int reversed = 0; reversed < 2; ++reversed )
		{
			// Reversing comes before closing, so the closing point repeats the first point of the
			// order actually used.
			const std::vector< Vec2 > outline = Closed( reversed ? Reversed( c.outline ) : c.outline );
			const std::string name = std::string( c.name ) + ( reversed ? " (reversed)" : "" );
			const HGRD_TriangleData data = TriangulateOutline( outline );
			ExpectTiling( outline, data, name );
			if( c.triangles >= 0 )
			{
				EXPECT_EQ( c.triangles, data.count ) << name;
			}
		}
	}
}

TEST( Triangulation, TakesOutlinesWithOrWithoutTheClosingPointAndWithRepeatedPoints )
{
	const std::vector< Vec2 > open = { Vec2( 0, 0 ), Vec2( 4, 0 ), Vec2( 4, 3 ), Vec2( 0, 3 ) };
	// Nine entries but four distinct corners, with repeats at the start, in the middle and at the
	// end, hence two triangles.
	const std::vector< Vec2 > repeated = { Vec2( 0, 0 ), Vec2( 0, 0 ), Vec2( 4, 0 ), Vec2( 4, 3 ), Vec2( 4, 3 ), Vec2( 4, 3 ), Vec2( 0, 3 ), Vec2( 0, 0 ), Vec2( 0, 0 ) };
	ExpectTiling( open, TriangulateOutline( open ), "without the closing point" );
	ExpectTiling( Closed( open ), TriangulateOutline( Closed( open ) ), "with the closing point" );
	const HGRD_TriangleData data = TriangulateOutline( repeated );
	ExpectTiling( repeated, data, "repeated points" );
	EXPECT_EQ( 2, data.count );
}

TEST( Triangulation, FailsWithCountZero )
{
	const float nan = std::numeric_limits< float >::quiet_NaN();
	// A check of the total area would not catch all of these. The figure eight's signed area
	// cancels to 0, but the pentagram and the two touching squares keep a clear area and fail only
	// because the outline meets itself. The triangles field is not read here.
	const TilingCase cases[] = {
		{ "no points", {}, 0 },
		{ "two points", { Vec2( 0, 0 ), Vec2( 1, 1 ) }, 0 },
		{ "one point repeated", { Vec2( 1, 1 ), Vec2( 1, 1 ), Vec2( 1, 1 ), Vec2( 1, 1 ) }, 0 },
		{ "all points on a line", { Vec2( 0, 0 ), Vec2( 1, 1 ), Vec2( 2, 2 ), Vec2( 3, 3 ) }, 0 },
		{ "a line there and back", { Vec2( 0, 0 ), Vec2( 2, 0 ), Vec2( 4, 0 ), Vec2( 2, 0 ) }, 0 },
		{ "figure eight", { Vec2( 0, 0 ), Vec2( 2, 2 ), Vec2( 2, 0 ), Vec2( 0, 2 ) }, 0 },
		{ "figure eight of a stroke", { Vec2( 0, 0 ), Vec2( 1, 1 ), Vec2( 2, 2 ), Vec2( 3, 1 ), Vec2( 2, 0 ), Vec2( 1, 1 ), Vec2( 0, 2 ), Vec2( -1, 1 ) }, 0 },
		{ "pentagram", { Vec2( 0, 3 ), Vec2( 1.76f, -2.43f ), Vec2( -2.85f, 0.93f ), Vec2( 2.85f, 0.93f ), Vec2( -1.76f, -2.43f ) }, 0 },
		{ "two squares touching at a corner", { Vec2( 0, 0 ), Vec2( 1, 0 ), Vec2( 1, 1 ), Vec2( 2, 1 ), Vec2( 2, 2 ), Vec2( 1, 2 ), Vec2( 1, 1 ), Vec2( 0, 1 ) }, 0 },
		{ "a corner that is not a number", { Vec2( 0, 0 ), Vec2( 1, 0 ), Vec2( nan, 1 ), Vec2( 0, 1 ) }, 0 },
		{ "an infinite corner", { Vec2( 0, 0 ), Vec2( 1, 0 ), Vec2( std::numeric_limits< float >::infinity(), 1 ), Vec2( 0, 1 ) }, 0 },
	};
	for( const TilingCase& c : cases )
	{
		EXPECT_EQ( 0, TriangulateOutline( Closed( c.outline ) ).count ) << c.name;
		EXPECT_EQ( 0, TriangulateOutline( Reversed( Closed( c.outline ) ) ).count ) << c.name << " (reversed)";
	}
}

TEST( Triangulation, UsesTheFirst64PointsOnly )
{
	// 100 points around a circle: the first 64 are an arc closed by its chord.
	const std::vector< Vec2 > circle = Closed( RegularPolygon( 99, 10.0f ) );
	ASSERT_EQ( 100u, circle.size() );
	// The closing point is the 100th and so is cut off, which leaves 64 distinct corners and 62
	// triangles.
	const std::vector< Vec2 > arc( circle.begin(), circle.begin() + 64 );
	const HGRD_TriangleData data = TriangulateOutline( circle );
	ExpectTiling( arc, data, "first 64 of 100" );
	EXPECT_EQ( 62, data.count );

	// 64 points with the closing one among them: 63 corners, 61 triangles.
	const std::vector< Vec2 > full = Closed( RegularPolygon( 63, 10.0f ) );
	ASSERT_EQ( 64u, full.size() );
	EXPECT_EQ( 61, TriangulateOutline( full ).count );
}

TEST( Triangulation, ClampsTheCountOfTheContainer )
{
	HGRD_VectorContainer container;
	EXPECT_EQ( 0, container.count );
	EXPECT_EQ( 0, HGRD_Triangulate( container ).count );

	const std::vector< Vec2 > corners = RegularPolygon( HGRD_MAX_POINTS, 4.0f );
	for( int i = 0; i < HGRD_MAX_POINTS; ++i )
	{
		container.points[ i ].x = corners[ i ].x;
		container.points[ i ].y = corners[ i ].y;
	}
	// Counts outside the array must be clamped, not trusted: 1000 acts as HGRD_MAX_POINTS, and -3
	// as no points at all.
	container.count = 1000;
	EXPECT_EQ( HGRD_MAX_POINTS - 2, HGRD_Triangulate( container ).count );
	container.count = -3;
	EXPECT_EQ( 0, HGRD_Triangulate( container ).count );
	// The points past the count are still filled in, so a single triangle shows that they are
	// ignored.
	container.count = 3;
	EXPECT_EQ( 1, HGRD_Triangulate( container ).count );
}

TEST( Triangulation, TilesRandomSimpleOutlines )
{
	// Star-shaped outlines with random radii, on the pixel grid of the
	// camera, many with collinear or nearly collinear neighbours.
	std::mt19937 random( 26 );
	// At most 63 corners, so that the closing point still fits within the first 64 points.
	std::uniform_int_distribution< int > cornerCount( 3, 63 );
	std::uniform_int_distribution< int > radius( 2, 60 );
	int failed = 0;
	for( int round = 0; round < 300; ++round )
	{
		const int corners = cornerCount( random );
		std::vector< Vec2 > outline;
		for( int i = 0; i < corners; ++i )
		{
			// The angle only grows with i, so the outline goes once around the origin and cannot
			// cross itself before it is rounded.
			const float a = 6.2831853f * i / corners;
			const float r = static_cast< float >( radius( random ) );
			// Truncation moves points toward the origin: radius 5 at 45 degrees gives 3.54, then
			// 3, then 3 / 32. Small radii can make neighbours fall together.
			outline.push_back( Vec2( std::trunc( r * std::cos( a ) ) / 32.0f, std::trunc( r * std::sin( a ) ) / 32.0f ) );
		}
		// Odd rounds run clockwise, so both windings are covered.
		if( round % 2 == 1 )
			outline = Reversed( outline );
		outline = Closed( outline );
		const HGRD_TriangleData data = TriangulateOutline( outline );
		if( data.count == 0 )
		{
			// Rounding onto the grid may make an outline touch itself; only
			// then may it fail.
			EXPECT_TRUE( TouchesItself( outline ) ) << "random outline " << round;
			++failed;
			continue;
		}
		ExpectTiling( outline, data, "random outline " + std::to_string( round ) );
	}
	// Keeps the excuse above rare: if a tenth of the 300 outlines failed, the test would prove too
	// little even with each failure explained.
	EXPECT_LT( failed, 30 );
}

} // namespace
} // namespace quillo
