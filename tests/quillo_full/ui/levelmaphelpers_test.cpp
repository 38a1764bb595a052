/*
 * Checks the rules that decide what the level map shows and lets the player reach: camera files,
 * access between levels, island ids, sea routes, route styles and the geometry of map items. Most
 * tests build small lists of entries and connections by hand and run a table of cases through one
 * function. Connections name entries by their index in the list, and several cases give indices
 * outside it. The open flag of an entry stands for a completed level in the route cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "quillo_full/ui/cameramanager.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/searoutes.h"

namespace quillo {
namespace {

// The type has to be set before SetOpen, because SetOpen decides by type whether a closed state is
// accepted.
CLevelEntry Entry( int type, int island, bool open, const std::string& file = "" )
{
	CLevelEntry entry;
	entry.myType = type;
	entry.myIslandId = island;
	entry.myLevelFilename = file;
	entry.SetOpen( open );
	return entry;
}

// The lower star bound is inclusive and the upper one exclusive: 9 stars on island 1 fall in 0 to
// 10, while 10 stars already belong to the second record. A count of 100000 or -1 lies in no
// range, and island 3 has no record, so these find no file.
TEST(CameraManagerTest, TheFirstRecordWhoseStarRangeHoldsTheCountGivesTheCameraFile)
{
	CCameraManager manager( nullptr );
	std::vector< CIslandCameraData > cameras( 3 );
	cameras[ 0 ] = { 1, "first.xml", 0, 10 };
	cameras[ 1 ] = { 1, "second.xml", 10, 100000 };
	cameras[ 2 ] = { 2, "other.xml", 0, 100000 };
	manager.SetIslandCameras( cameras );
	const struct
	{
		int island;
		int stars;
		const char* file;
	} cases[] = {
		{ 1, 0, "first.xml" },
		{ 1, 9, "first.xml" },
		{ 1, 10, "second.xml" },
		{ 1, 99999, "second.xml" },
		{ 1, 100000, "" },
		{ 1, -1, "" },
		{ 2, 50, "other.xml" },
		{ 3, 5, "" },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.file, manager.GetCameraFile( c.island, c.stars ) ) << "island " << c.island << ", " << c.stars << " stars";
}

TEST(LevelMapHelpersTest, ALevelIsAccessibleFromAnOpenNeighbourThatIsNoSeaGate)
{
	const struct
	{
		CLevelEntry neighbour;
		bool accessible;
		const char* what;
	} cases[] = {
		{ Entry( CLevelEntry::TYPE_LEVEL, 1, true ), true, "open level" },
		{ Entry( CLevelEntry::TYPE_LEVEL, 1, false ), false, "closed level" },
		{ Entry( CLevelEntry::TYPE_SEA_EXIT, 2, true ), false, "open sea exit" },
		{ Entry( CLevelEntry::TYPE_HARBOUR, 2, true ), true, "harbour of island 2" },
		{ Entry( CLevelEntry::TYPE_HARBOUR, 1, true ), false, "harbour of island 1" },
	};
	for( const auto& c : cases )
	{
		// Entry 0 is closed itself, so access can only come from the neighbour at index 1.
		const std::vector< CLevelEntry > levels = { Entry( CLevelEntry::TYPE_LEVEL, 1, false ), c.neighbour };
		EXPECT_EQ( c.accessible, IsLevelAccessible( 0, levels, { { 1, 0 } } ) ) << c.what;
	}
	const std::vector< CLevelEntry > levels = { Entry( CLevelEntry::TYPE_LEVEL, 1, false ), Entry( CLevelEntry::TYPE_LEVEL, 1, true ) };
	// Entry 1 is open but no connection names it, so being in the list is not enough. The indices
	// 7 and -1 must be skipped without reading outside the two entries.
	EXPECT_FALSE( IsLevelAccessible( 0, levels, { { 0, 7 }, { -1, 0 } } ) ) << "neighbours outside the list";
	EXPECT_FALSE( IsLevelAccessible( 0, levels, {} ) );
}

// An island id of 0 means not yet assigned. A pass walks the connections in list order and sees
// ids set earlier in the same pass, so the order of the list decides how far an id gets per pass.
TEST(LevelMapHelpersTest, IslandIdsSpreadAlongChains_OneConnectionPerPassWhenListedTowardsTheId)
{
	std::vector< CLevelEntry > short_chain = { Entry( 0, 3, false ), Entry( 0, 0, false ), Entry( 0, 0, false ) };
	PropagateIslandIds( short_chain, { { 0, 1 }, { 1, 2 } } );
	EXPECT_EQ( 3, short_chain[ 1 ].myIslandId );
	EXPECT_EQ( 3, short_chain[ 2 ].myIslandId );

	std::vector< CLevelConnection > outwards;
	std::vector< CLevelConnection > inwards;
	for( int i = 0; i < 6; ++i )
	{
		outwards.push_back( { i, i + 1 } );
		// Inserting at the front reverses the order: 5-6 comes first and 0-1 last. A pass then
		// moves the id by one connection only, since the links further out were visited before it
		// arrived. After five passes entry 5 has the id and entry 6 still has 0.
		inwards.insert( inwards.begin(), CLevelConnection( i, i + 1 ) );
	}
	std::vector< CLevelEntry > chain( 7, Entry( 0, 0, false ) );
	chain[ 0 ].myIslandId = 3;
	// Propagation changes the entries in place, so the second chain is copied before either run.
	std::vector< CLevelEntry > listedInwards = chain;
	PropagateIslandIds( chain, outwards );
	PropagateIslandIds( listedInwards, inwards );
	for( int i = 1; i <= 6; ++i )
		EXPECT_EQ( 3, chain[ i ].myIslandId ) << "listed outwards, entry " << i;
	for( int i = 1; i <= 5; ++i )
		EXPECT_EQ( 3, listedInwards[ i ].myIslandId ) << "listed inwards, entry " << i;
	EXPECT_EQ( 0, listedInwards[ 6 ].myIslandId ) << "five passes reach five connections";

	// The harbour sits between the id and the last entry, so both stay at 0. The connection to
	// index 9 leads outside the three entries and must be ignored.
	std::vector< CLevelEntry > gates = { Entry( 0, 3, false ), Entry( CLevelEntry::TYPE_HARBOUR, 0, false ), Entry( 0, 0, false ) };
	PropagateIslandIds( gates, { { 0, 1 }, { 1, 2 }, { 2, 9 } } );
	EXPECT_EQ( 0, gates[ 1 ].myIslandId ) << "harbours neither pass nor receive ids";
	EXPECT_EQ( 0, gates[ 2 ].myIslandId );
}

// The caller owns the drawing that FindRoute returns, hence the unique_ptr around each result.
// Asking from island 2 to 1 gives the points in reverse order, and that reversal must happen on a
// copy so that later lookups still find the stored direction.
TEST(LevelMapHelpersTest, SeaRoutesAreFoundBothWays_TheOtherWayReversed)
{
	CSeaRoutesHandler routes;
	routes.myRoutes.resize( 1 );
	routes.myRoutes[ 0 ].myIsland1 = 1;
	routes.myRoutes[ 0 ].myIsland2 = 2;
	routes.myRoutes[ 0 ].myDrawing.reset( new CQuilloDrawingData( { { 1, 1 }, { 2, 2 }, { 3, 3 } }, Color( 0, 0, 0, 255 ), Vec2i( 0, 0 ) ) );

	std::unique_ptr< CQuilloDrawingData > forth( routes.FindRoute( 1, 2 ) );
	std::unique_ptr< CQuilloDrawingData > back( routes.FindRoute( 2, 1 ) );
	ASSERT_TRUE( forth && back );
	EXPECT_EQ( Vec2f( 1, 1 ), forth->GetPoints().front() );
	EXPECT_EQ( Vec2f( 3, 3 ), back->GetPoints().front() );
	EXPECT_EQ( Vec2f( 1, 1 ), back->GetPoints().back() );
	EXPECT_EQ( Vec2f( 1, 1 ), routes.myRoutes[ 0 ].myDrawing->GetPoints().front() ) << "the stored route stays";
	EXPECT_EQ( nullptr, routes.FindRoute( 1, 3 ) );
}

// The zero is part of the fixed text and not padding to two digits, so 12 becomes island012 and
// not island12. The data files have to be named accordingly.
TEST(LevelMapHelpersTest, IslandDrawingFilesPutTheNumberAfterALiteralZero)
{
	EXPECT_EQ( "data/map/island00_drawing.xml", GetIslandDrawingFile( 0 ) );
	EXPECT_EQ( "data/map/island01_drawing.xml", GetIslandDrawingFile( 1 ) );
	EXPECT_EQ( "data/map/island012_drawing.xml", GetIslandDrawingFile( 12 ) );
}

// In these cases two open ends give a dark route and two closed ends a light one. With just one
// open end the route is light if that end is the current level, a sea exit or the harbour of
// island 1, and dark otherwise. Swapping the ends does not change the result.
TEST(LevelMapHelpersTest, RoutesBetweenDoneLevelsAreDark_NewWaysLight)
{
	const std::string current = "current.xml";
	const struct
	{
		CLevelEntry a;
		CLevelEntry b;
		ERouteStyle style;
		const char* what;
	} cases[] = {
		{ Entry( 0, 1, true, "a.xml" ), Entry( 0, 1, true, "b.xml" ), ROUTE_DARK, "both completed" },
		{ Entry( 0, 1, true, "a.xml" ), Entry( 0, 1, false, "b.xml" ), ROUTE_DARK, "completed to new, away from the current level" },
		{ Entry( 0, 1, true, current ), Entry( 0, 1, false, "b.xml" ), ROUTE_LIGHT, "from the current level to a new one" },
		{ Entry( 0, 1, false, "b.xml" ), Entry( 0, 1, true, current ), ROUTE_LIGHT, "the same, listed the other way" },
		{ Entry( 0, 1, true, current ), Entry( 0, 1, true, "b.xml" ), ROUTE_DARK, "from the current level to a completed one" },
		{ Entry( 0, 1, false, "a.xml" ), Entry( 0, 1, false, "b.xml" ), ROUTE_LIGHT, "neither completed" },
		{ Entry( CLevelEntry::TYPE_SEA_EXIT, 2, true ), Entry( 0, 2, false, "b.xml" ), ROUTE_LIGHT, "sea exit to a new level" },
		{ Entry( CLevelEntry::TYPE_HARBOUR, 1, true ), Entry( 0, 1, false, "b.xml" ), ROUTE_LIGHT, "island 1 harbour to a new level" },
		{ Entry( CLevelEntry::TYPE_HARBOUR, 2, true ), Entry( 0, 2, false, "b.xml" ), ROUTE_DARK, "island 2 harbour to a new level" },
		{ Entry( CLevelEntry::TYPE_SEA_EXIT, 2, true ), Entry( 0, 2, true, "b.xml" ), ROUTE_DARK, "sea exit to a completed level" },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.style, GetRouteStyle( c.a, c.b, current ) ) << c.what;
}

// Three things must hold together: one end is the current level, that end is open, and the other
// end is closed. This is narrower than the light style, which also covers routes between two
// closed levels.
TEST(LevelMapHelpersTest, OnlyACompletedCurrentLevelLeadsOnToANewOne)
{
	const std::string current = "current.xml";
	const struct
	{
		CLevelEntry a;
		CLevelEntry b;
		bool touches;
		const char* what;
	} cases[] = {
		{ Entry( 0, 1, true, current ), Entry( 0, 1, false, "b.xml" ), true, "completed current level to a new one" },
		{ Entry( 0, 1, false, "b.xml" ), Entry( 0, 1, true, current ), true, "the same, listed the other way" },
		{ Entry( 0, 1, false, current ), Entry( 0, 1, false, "b.xml" ), false, "unsolved current level to a new one" },
		{ Entry( 0, 1, false, "b.xml" ), Entry( 0, 1, false, current ), false, "the same, listed the other way" },
		{ Entry( 0, 1, true, current ), Entry( 0, 1, true, "b.xml" ), false, "to a completed level" },
		{ Entry( 0, 1, true, "a.xml" ), Entry( 0, 1, false, "b.xml" ), false, "away from the current level" },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.touches, RouteTouchesCurrentLevel( c.a, c.b, current ) ) << c.what;
	EXPECT_FALSE( RouteTouchesCurrentLevel( Entry( 0, 1, true ), Entry( 0, 1, false, "b.xml" ), "" ) ) << "no current level";
}

// The point (5, 5) projects onto (5, 0), 5 away. For (13, 4) the projection falls past the end, so
// the distance runs to (10, 0): offsets 3 and 4 give 5. A segment of zero length has no direction
// to project on and is measured as a point.
TEST(LevelMapHelpersTest, TheDistanceToASegmentIsMeasuredToItsNearestPoint)
{
	typedef vorn::math::CVector2< float > V;
	EXPECT_FLOAT_EQ( 5.0f, DistanceToSegment( V( 0, 0 ), V( 10, 0 ), V( 5, 5 ) ) );
	EXPECT_FLOAT_EQ( 5.0f, DistanceToSegment( V( 0, 0 ), V( 10, 0 ), V( 13, 4 ) ) ) << "past the end";
	EXPECT_FLOAT_EQ( 5.0f, DistanceToSegment( V( 2, 2 ), V( 2, 2 ), V( 5, 6 ) ) ) << "a point segment";
}

// Half the size is subtracted as a fraction before the cut. With centre 100 and width 57 that is
// 71.5, so 71; halving in integers first would give 72. With centre -100 it is -128.5, so -128,
// where rounding down would give -129. The case 10 with width 21 gives -0.5 and ends at 0.
TEST(LevelMapHelpersTest, ACentredRectangleTruncatesItsCornerTowardsZero)
{
	const struct
	{
		CMapPoint centre;
		int w, h;
		vorn::CRect< int > rect;
	} cases[] = {
		{ CMapPoint( 200, 400 ), 58, 58, vorn::CRect< int >( 171, 371, 58, 58 ) },
		{ CMapPoint( 100, 100 ), 57, 45, vorn::CRect< int >( 71, 77, 57, 45 ) },
		{ CMapPoint( -100, -100 ), 57, 45, vorn::CRect< int >( -128, -122, 57, 45 ) },
		{ CMapPoint( 10, -10 ), 21, 21, vorn::CRect< int >( 0, -20, 21, 21 ) },
		{ CMapPoint( 0, 0 ), 0, 0, vorn::CRect< int >( 0, 0, 0, 0 ) },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.rect, MakeCenteredRect( c.centre, c.w, c.h ) ) << c.centre.x << ", " << c.centre.y << " " << c.w << " x " << c.h;
}

TEST(LevelMapHelpersTest, TheCannotAccessLineQuotesItsTexts)
{
	const std::string line = MakeCannotAccessLine();
	// A position of 0 means the line starts with this call, and the closing quote in the search
	// text shows that the next argument is quoted too.
	EXPECT_EQ( 0u, line.find( "Game::OpenPopUp( \"popup_messagebox\", \"" ) ) << line;
	EXPECT_NE( std::string::npos, line.find( ", \"\", \"" ) ) << "no command";
	// The last " )" must begin two characters before the end, so nothing may follow the closing
	// bracket.
	EXPECT_EQ( line.size() - 2, line.rfind( " )" ) );
}

} // namespace
} // namespace quillo
