/*
 * Checks a path that takes points one at a time and keeps two thinned copies of them, a fine and a
 * coarse one, along with the outermost points and the bounding rectangle. The first tests feed
 * points through AddPoint and compare the copies and extremes with values worked out by hand. The
 * later ones turn paths into XML trees and back, or start from XML text to try odd, broken and
 * oversized input. Thinning tolerances live in the global gameplay options, which the tests share.
 */
#include "quillo_full/mousepath.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/options/globaloptions.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

typedef CMousePath::Vec2 Vec2;
typedef std::vector< Vec2 > Points;

// Goes through AddPoint, so the copies are thinned and the extremes gathered on the way; the
// result need not hold every point of the input.
CMousePath PathOf( const Points& input )
{
	CMousePath path;
	for( const Vec2& p : input )
		path.AddPoint( p );
	return path;
}

struct ThinningCase
{
	const char* name;
	Points input;
	// The fine copy expected from GetPoints(); the coarse one follows.
	Points path;
	Points simplified;
};

TEST( MousePath, ThinsTheFineAndTheCoarseCopyWithTheirOwnTolerances )
{
	// The first two points are stored as they come. After that, a point no farther from the last
	// stored one than the plot distance is skipped. Beyond it, the last stored point is measured
	// against the line from its predecessor to the new point: if close enough it is replaced,
	// otherwise the new point is appended. Distances are squared. In the short step case (12, 2)
	// is 8 away from (10, 0): above 3, so the fine copy takes it, but not above 9, so the coarse
	// copy skips it.
	const ThinningCase cases[] = {
		{ "collinear middle point dropped", { { 0, 0 }, { 10, 0 }, { 20, 0 } }, { { 0, 0 }, { 20, 0 } }, { { 0, 0 }, { 20, 0 } } },
		// Squared distance 1 from the straight line: above 0.15, not above 4.5.
		{ "a pixel off the line", { { 0, 0 }, { 10, 1 }, { 20, 0 } }, { { 0, 0 }, { 10, 1 }, { 20, 0 } }, { { 0, 0 }, { 20, 0 } } },
		{ "the first two points even when equal", { { 5, 5 }, { 5, 5 } }, { { 5, 5 }, { 5, 5 } }, { { 5, 5 }, { 5, 5 } } },
		// 1 and 4 are not above the fine plot of 3; 4 is, and replaces.
		{ "fine copy waits for two pixels", { { 0, 0 }, { 10, 0 }, { 11, 0 }, { 12, 0 } }, { { 0, 0 }, { 12, 0 } }, { { 0, 0 }, { 10, 0 } } },
		// 9 is not above the coarse plot of 9; 16 is. The fine copy moved on
		// to 13 and then waits again.
		{ "coarse copy waits for four pixels", { { 0, 0 }, { 10, 0 }, { 13, 0 }, { 14, 0 } }, { { 0, 0 }, { 13, 0 } }, { { 0, 0 }, { 14, 0 } } },
		// A step of 43 pixels shrinks the coarse tolerance to about 4.25, below
		// the corner's squared distance of about 4.40.
		{ "long steps keep shallow corners", { { 0, 0 }, { 100, 0 }, { 143, 3 } }, { { 0, 0 }, { 100, 0 }, { 143, 3 } }, { { 0, 0 }, { 100, 0 }, { 143, 3 } } },
		{ "a short step does not", { { 0, 0 }, { 10, 0 }, { 12, 2 } }, { { 0, 0 }, { 10, 0 }, { 12, 2 } }, { { 0, 0 }, { 10, 0 } } },
		{ "coordinates cut toward zero", { { 12.7f, -3.7f }, { -0.9f, 99.99f } }, { { 12, -3 }, { 0, 99 } }, { { 12, -3 }, { 0, 99 } } },
	};
	for( const ThinningCase& c : cases )
	{
		const CMousePath path = PathOf( c.input );
		EXPECT_EQ( c.path, path.GetPoints() ) << c.name;
		EXPECT_EQ( c.simplified, path.GetSimplifiedPoints() ) << c.name;
	}
}

TEST( MousePath, TolerancesComeFromTheGameplayOptionsAtEveryPoint )
{
	CMousePath path;
	// A reference to the global options, so the assignments below act on a path that already
	// exists.
	COptionsGameplay& options = GameplayOptions();
	options.highDetailPixelPlot = 0.5f;
	options.highDetailPixelChange = 0.0f;
	for( const Vec2& p : Points{ { 0, 0 }, { 1, 0 }, { 2, 1 } } )
		path.AddPoint( p );
	// (2, 1) is at squared distance 2 from (1, 0): above the new fine plot of 0.5, though the
	// default of 3 would have skipped it. The coarse copy still has its plot of 9 and does skip
	// it.
	EXPECT_EQ( ( Points{ { 0, 0 }, { 1, 0 }, { 2, 1 } } ), path.GetPoints() );
	EXPECT_EQ( ( Points{ { 0, 0 }, { 1, 0 } } ), path.GetSimplifiedPoints() );

	// A change takes effect with the next point.
	options.lowDetailPixelPlot = 0.5f;
	options.lowDetailPixelChange = 0.0f;
	path.AddPoint( Vec2( 3, 3 ) );
	// (1, 0) is at squared distance 0.5 from the line to (3, 3), above the new tolerance of 0, so
	// it stays; the default would have let it be replaced. (2, 1) was skipped earlier and does not
	// come back.
	EXPECT_EQ( ( Points{ { 0, 0 }, { 1, 0 }, { 3, 3 } } ), path.GetSimplifiedPoints() );
	// The options outlive this test, and other tests count on the default tolerances.
	options = COptionsGameplay();
}

TEST( MousePath, KeepsTheExtremesOfEveryPointGiven )
{
	CMousePath first;
	first.AddPoint( Vec2( 0, 0 ) );
	for( const Vec2& extreme : { first.GetLeft(), first.GetRight(), first.GetTop(), first.GetBottom(), first.GetRectMin(), first.GetRectMax() } )
		EXPECT_EQ( Vec2( 0, 0 ), extreme );

	// With only negative coordinates, maxima that started from 0 would show up here.
	CMousePath negative;
	negative.AddPoint( Vec2( -5, -7 ) );
	EXPECT_EQ( Vec2( -5, -7 ), negative.GetRectMax() );
	EXPECT_EQ( Vec2( -5, -7 ), negative.GetRight() );
	EXPECT_EQ( Vec2( -5, -7 ), negative.GetBottom() );

	// Ties: the newer point for right and bottom, the older for left and top.
	// Points that the copies drop still count.
	const CMousePath path = PathOf( { { 10, 10 }, { 10, 10 }, { 11, 10 }, { 11, 11 }, { 10, 11 }, { 30, 40 }, { 30, 5 }, { 2, 40 }, { 2, 20 } } );
	// (2, 40) comes before (2, 20) and stays leftmost, while (30, 5) comes after (30, 40) and
	// takes over as rightmost. In the same way (2, 40) replaces (30, 40) at the bottom.
	EXPECT_EQ( Vec2( 2, 40 ), path.GetLeft() );
	EXPECT_EQ( Vec2( 30, 5 ), path.GetRight() );
	EXPECT_EQ( Vec2( 30, 5 ), path.GetTop() );
	EXPECT_EQ( Vec2( 2, 40 ), path.GetBottom() );
	// The corners take x and y separately, so (2, 5) is a corner without being a point of the
	// path.
	EXPECT_EQ( Vec2( 2, 5 ), path.GetRectMin() );
	EXPECT_EQ( Vec2( 30, 40 ), path.GetRectMax() );
}

TEST( MousePath, ClearRestoresTheFreshPath )
{
	const CMousePath fresh;
	CMousePath path = PathOf( { { 1, 2 }, { 30, 40 } } );
	path.SetCenter( Vec2( 3, 4 ) );
	path.Clear();
	EXPECT_TRUE( path.GetPoints().empty() );
	EXPECT_TRUE( path.GetSimplifiedPoints().empty() );
	EXPECT_EQ( nullptr, path.GetStartPin() );
	EXPECT_EQ( Vec2( 0, 0 ), path.GetCenter() );
	// Clear has to bring back the starting limits; zeros here would stretch every later rectangle
	// to the origin.
	EXPECT_EQ( fresh.GetLeft(), path.GetLeft() );
	EXPECT_EQ( fresh.GetRight(), path.GetRight() );
	EXPECT_EQ( fresh.GetTop(), path.GetTop() );
	EXPECT_EQ( fresh.GetBottom(), path.GetBottom() );
	EXPECT_EQ( fresh.GetRectMin(), path.GetRectMin() );
	EXPECT_EQ( fresh.GetRectMax(), path.GetRectMax() );
	// Minima start at the largest float and maxima at the lowest, so the first ordinary point
	// replaces both.
	EXPECT_EQ( std::numeric_limits< float >::max(), fresh.GetLeft().x );
	EXPECT_EQ( std::numeric_limits< float >::lowest(), fresh.GetRectMax().y );
	EXPECT_TRUE( path.IsEmpty() );
}

// The path's XML as a tree, and a path read back from a tree.
vorn::CXmlNode* Write( const CMousePath& path )
{
	// The caller has to release the tree with ReleaseXmlNode.
	return vorn::ObjectToXmlNode( path, "MousePath" );
}

vorn::CXmlNode* Parse( const std::string& text )
{
	vorn::CXmlHandler handler;
	vorn::CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseString( text );
	// The tree outlives the handler that built it, and the caller has to release it.
	return handler.GetRootNode();
}

// Returns the text of the single PData child under the element called list. An empty list gives an
// empty string and an absent or differently shaped one gives (missing), so the two cannot be
// confused.
std::string PData( const vorn::CXmlNode* root, const std::string& list )
{
	for( int i = 0; i < root->GetChildCount(); ++i )
	{
		const vorn::CXmlNode* child = root->GetChild( i );
		if( child->GetName() == list && child->GetChildCount() == 1 && child->GetChild( 0 )->GetName() == "PData" )
			return child->GetChild( 0 )->GetContent();
	}
	return "(missing)";
}

TEST( MousePath, WritesItsElementsInOrder )
{
	// The second (20, 0) is at distance 0 from the last stored point, so both copies drop it. (10,
	// 1) stays in the fine copy only, yet it sets the y of RectMax.
	const CMousePath path = PathOf( { { 0, 0 }, { 10, 1 }, { 20, 0 }, { 20, 0 } } );
	vorn::CXmlNode* root = Write( path );
	ASSERT_NE( nullptr, root );
	const char* names[] = { "RectMin", "RectMax", "PLeft", "PRight", "PTop", "PBottom", "PathPoints", "SimplifiedPathPoints" };
	// Stops on a wrong count, since the loop below asks for children 0 to 7.
	ASSERT_EQ( 8, root->GetChildCount() );
	for( int i = 0; i < 8; ++i )
		EXPECT_EQ( names[ i ], root->GetChild( i )->GetName() );
	EXPECT_EQ( "1", vorn::AnyToString( root->GetChild( 1 )->GetAttribute( "y" ) ) );
	EXPECT_EQ( "20", vorn::AnyToString( root->GetChild( 1 )->GetAttribute( "x" ) ) );
	EXPECT_EQ( "0,0;10,1;20,0;", PData( root, "PathPoints" ) );
	EXPECT_EQ( "0,0;20,0;", PData( root, "SimplifiedPathPoints" ) );
	vorn::ReleaseXmlNode( root );

	root = Write( CMousePath() );
	EXPECT_EQ( "", PData( root, "PathPoints" ) );
	vorn::ReleaseXmlNode( root );
}

TEST( MousePath, ReadsBackWhatItWrote )
{
	const CMousePath path = PathOf( { { 100, 200 }, { 130, 190 }, { 170, 260 }, { 120, 300 }, { 90, 250 }, { 101, 203 } } );
	vorn::CXmlNode* root = Write( path );
	CMousePath read;
	vorn::XmlNodeToObject( root, read );
	EXPECT_EQ( path.GetPoints(), read.GetPoints() );
	EXPECT_EQ( path.GetSimplifiedPoints(), read.GetSimplifiedPoints() );
	EXPECT_EQ( path.GetLeft(), read.GetLeft() );
	EXPECT_EQ( path.GetRight(), read.GetRight() );
	EXPECT_EQ( path.GetTop(), read.GetTop() );
	EXPECT_EQ( path.GetBottom(), read.GetBottom() );
	EXPECT_EQ( path.GetRectMin(), read.GetRectMin() );
	EXPECT_EQ( path.GetRectMax(), read.GetRectMax() );

	// Reading into a path with points appends to them.
	vorn::XmlNodeToObject( root, read );
	// Reading neither clears the path nor thins across the seam, so a caller who wants just the
	// stored points has to start from an empty path.
	EXPECT_EQ( 2 * path.GetPoints().size(), read.GetPoints().size() );
	vorn::ReleaseXmlNode( root );
}

struct ReadCase
{
	const char* name;
	const char* pdata;
	Points points;
};

TEST( MousePath, ReadsHostilePointListsSafely )
{
	const float huge = std::numeric_limits< float >::max();
	// Points are split at semicolons and their parts at commas, and empty ones do not count. So
	// 1,,2 gives (1, 2), a lone 3 has no y and is dropped, and 4,5,6 loses its third part. A bad
	// number costs only its own coordinate: -inf,3 gives (0, 3). 1e39 is beyond the float range of
	// about 3.4028e38 and reads as 0, while 3.4e38 still fits.
	const ReadCase cases[] = {
		{ "empty", "", {} },
		{ "plain", "1.5,2;3,-4;", { { 1.5f, 2 }, { 3, -4 } } },
		{ "no closing semicolon, blanks", " 7 , 8 ", { { 7, 8 } } },
		{ "empty pieces and parts dropped", ";;1,,2;;3;4,5,6;", { { 1, 2 }, { 4, 5 } } },
		{ "numbers that do not parse read as 0", "x,1;2,y;", { { 0, 1 }, { 2, 0 } } },
		{ "numbers that are not finite read as 0", "nan,inf;1e39,-1e39;-inf,3;3.4e38,1;", { { 0, 0 }, { 0, 0 }, { 0, 3 }, { 3.4e38f, 1 } } },
	};
	for( const ReadCase& c : cases )
	{
		const std::string text = std::string( "<MousePath><PathPoints><PData>" ) + c.pdata + "</PData></PathPoints></MousePath>";
		vorn::CXmlNode* root = Parse( text );
		ASSERT_NE( nullptr, root ) << c.name;
		CMousePath path;
		vorn::XmlNodeToObject( root, path );
		EXPECT_EQ( c.points, path.GetPoints() ) << c.name;
		// An absent coarse list stays empty; it is not derived from the fine one.
		EXPECT_TRUE( path.GetSimplifiedPoints().empty() ) << c.name;
		// An absent rectangle is the one around the points, (0, 0) without
		// points: never the fresh path's empty one, whose limits a replay
		// would take for coordinates.
		Vec2 low( huge, huge );
		Vec2 high( -huge, -huge );
		for( const Vec2& p : c.points )
		{
			low = Vec2( std::min( low.x, p.x ), std::min( low.y, p.y ) );
			high = Vec2( std::max( high.x, p.x ), std::max( high.y, p.y ) );
		}
		if( c.points.empty() )
			low = high = Vec2( 0, 0 );
		EXPECT_EQ( low, path.GetRectMin() ) << c.name;
		EXPECT_EQ( high, path.GetRectMax() ) << c.name;
		vorn::ReleaseXmlNode( root );
	}

	vorn::CXmlNode* root = Parse( "<MousePath><RectMin x=\"nan\" y=\"4\"/><PTop x=\"inf\" y=\"-inf\"/></MousePath>" );
	ASSERT_NE( nullptr, root );
	CMousePath path;
	vorn::XmlNodeToObject( root, path );
	// The valid y of 4 goes too: without RectMax the corner is not used, and without points the
	// rectangle falls back to (0, 0).
	EXPECT_EQ( Vec2( 0, 0 ), path.GetRectMin() );
	EXPECT_EQ( Vec2( 0, 0 ), path.GetRectMax() );
	EXPECT_TRUE( std::isfinite( path.GetTop().x ) );
	EXPECT_TRUE( std::isfinite( path.GetTop().y ) );
	vorn::ReleaseXmlNode( root );

	// Without RectMax, or with corners the wrong way round, the rectangle is
	// the points'; one given whole is taken as it is.
	const char* const rects[][ 2 ] = {
		{ "<RectMin x=\"3\" y=\"4\"/>", "3,9;2,4;" },
		{ "<RectMax x=\"3\" y=\"9\"/>", "3,9;2,4;" },
		{ "<RectMin x=\"5\" y=\"5\"/><RectMax x=\"1\" y=\"1\"/>", "3,9;2,4;" } };
	for( const auto& rect : rects )
	{
		vorn::CXmlNode* node = Parse( std::string( "<MousePath>" ) + rect[ 0 ] + "<PathPoints><PData>" + rect[ 1 ] + "</PData></PathPoints></MousePath>" );
		ASSERT_NE( nullptr, node );
		CMousePath read;
		vorn::XmlNodeToObject( node, read );
		// The two points span (2, 4) to (3, 9). Taking the first case's RectMin of (3, 4) would
		// leave the point (2, 4) outside, and the third case has a minimum of 5 above a maximum of
		// 1.
		EXPECT_EQ( Vec2( 2, 4 ), read.GetRectMin() ) << rect[ 0 ];
		EXPECT_EQ( Vec2( 3, 9 ), read.GetRectMax() ) << rect[ 0 ];
		vorn::ReleaseXmlNode( node );
	}
}

TEST( MousePath, ReadsNoMoreThanItsLimitOfPoints )
{
	std::string pdata;
	// AddPoint would thin away nearly all of these equal points. Reading keeps them, so the size
	// below depends on the limit alone.
	for( int i = 0; i < CMousePath::MAX_POINTS_READ + 10; ++i )
		pdata += "1,2;";
	vorn::CXmlNode* root = Parse( "<MousePath><SimplifiedPathPoints><PData>" + pdata + "</PData></SimplifiedPathPoints></MousePath>" );
	ASSERT_NE( nullptr, root );
	// Starts after parsing, so that only lines logged by the read are counted.
	vorn::test::CLogCapture log;
	CMousePath path;
	vorn::XmlNodeToObject( root, path );
	EXPECT_EQ( static_cast< std::size_t >( CMousePath::MAX_POINTS_READ ), path.GetSimplifiedPoints().size() );
	// One line for the whole list, not one for each of the ten points too many.
	EXPECT_EQ( 1u, log.Lines().size() );
	// The limit is spelled out in this text, so changing MAX_POINTS_READ means changing the number
	// here.
	EXPECT_TRUE( log.Contains( "CMousePath::Serialize() - SimplifiedPathPoints holds more than 16384 points, the rest is ignored" ) );
	vorn::ReleaseXmlNode( root );
}

} // namespace
} // namespace quillo
