// The map data file read from and written to "MapData" trees.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/utils/mapdatafile.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// Parses the text and fills a map from it. The tree is released here, as the map keeps nothing of
// it that the tests need afterwards.
CLevelMapData ReadMap( const std::string& text, std::function< bool( const CLevelEntry& ) > rule = nullptr )
{
	vorn::CXmlNode* root = vorn::test::ParseXmlString( text );
	EXPECT_NE( nullptr, root );
	CLevelMapData map;
	// The rule has to be in place before the nodes are read, because the entries get their open
	// state during reading.
	map.myOpenRule = rule;
	vorn::XmlNodeToObject( root, map );
	vorn::ReleaseXmlNode( root );
	return map;
}

// Counts lines of exactly warning level; the comparison adds 0 or 1.
int WarningCount( const vorn::test::CLogCapture& log )
{
	int count = 0;
	for( const auto& line : log.Lines() )
		count += line.second == vorn::CLog::LINE_WARNING;
	return count;
}

// Id 3 comes first in the text and makes the list four long; id 0 then goes into its slot in
// front. The slots 1 and 2 are never named, yet carry their own index as id, so index and id agree
// throughout.
TEST(MapData, EntriesGoToTheSlotOfTheirIdAndGapsHoldDefaultEntries)
{
	const CLevelMapData map = ReadMap(
		"<MapData>"
		"<LevelEntry id=\"3\" type=\"2\" island_id=\"4\"><LevelFilename>data/levels/c.xml</LevelFilename>"
		"<GfxPosition x=\"10\" y=\"-20\"/><StarAmount>7</StarAmount></LevelEntry>"
		"<LevelEntry id=\"0\"><LevelFilename>data/levels/a.xml</LevelFilename></LevelEntry>"
		"</MapData>" );
	ASSERT_EQ( 4u, map.myLevels.size() );
	for( int i = 0; i < 4; ++i )
		EXPECT_EQ( i, map.myLevels[ i ].myId );
	EXPECT_EQ( "data/levels/a.xml", map.myLevels[ 0 ].myLevelFilename );
	EXPECT_EQ( CMapPoint( 512, 384 ), map.myLevels[ 0 ].myGfxPosition ) << "a missing GfxPosition keeps the default";
	for( int gap : { 1, 2 } )
	{
		const CLevelEntry& entry = map.myLevels[ gap ];
		EXPECT_EQ( "", entry.myLevelFilename );
		EXPECT_EQ( CMapPoint( 512, 384 ), entry.myGfxPosition );
		EXPECT_EQ( 0, entry.myType );
		EXPECT_EQ( 0, entry.myIslandId );
		EXPECT_FALSE( entry.IsOpen() );
	}
	const CLevelEntry& third = map.myLevels[ 3 ];
	EXPECT_EQ( "data/levels/c.xml", third.myLevelFilename );
	EXPECT_EQ( CMapPoint( 10, -20 ), third.myGfxPosition );
	EXPECT_EQ( 2, third.GetType() );
	EXPECT_EQ( 4, third.myIslandId );
	EXPECT_EQ( 7, third.myStarAmount );
	EXPECT_FALSE( third.CanBeEntered() );
}

// The root's name is not checked, and unknown elements such as Comment are passed over. The first
// connection names entries that have not been read yet, so its ends can be judged only once the
// whole element is through.
TEST(MapData, TheLaterEntryOfAnIdWinsAndConnectionsMayComeFirst)
{
	const CLevelMapData map = ReadMap(
		"<Anything>"
		"<Connection id_first=\"1\" id_second=\"0\"/>"
		"<LevelEntry id=\"1\"><LevelFilename>first.xml</LevelFilename></LevelEntry>"
		"<Comment/>"
		"<LevelEntry id=\"1\"><LevelFilename>second.xml</LevelFilename></LevelEntry>"
		"<Connection id_first=\"0\"/>"
		"</Anything>" );
	ASSERT_EQ( 2u, map.myLevels.size() );
	// The second entry replaces the first in the same slot; the list does not grow by it.
	EXPECT_EQ( "second.xml", map.myLevels[ 1 ].myLevelFilename );
	ASSERT_EQ( 2u, map.myConnections.size() );
	EXPECT_EQ( 1, map.myConnections[ 0 ].myFirst );
	EXPECT_EQ( 0, map.myConnections[ 0 ].mySecond );
	EXPECT_EQ( 0, map.myConnections[ 1 ].mySecond ) << "a missing end reads as 0";
}

// Two entries are refused, -1 and 1000000000, the latter before it could make the list that long.
// Entry 4 gives five slots, so valid ends run from -1 to 4: the connections with 57, -2 and 5 go,
// and -1 to 4 stays. That makes five warnings.
TEST(MapData, IdsOutsideTheRangeAndConnectionsOffTheListAreSkippedWithAWarningEach)
{
	vorn::test::CLogCapture log;
	const CLevelMapData map = ReadMap(
		"<MapData>"
		"<LevelEntry id=\"-1\"><LevelFilename>negative.xml</LevelFilename></LevelEntry>"
		"<LevelEntry id=\"1000000000\"><LevelFilename>huge.xml</LevelFilename></LevelEntry>"
		"<LevelEntry id=\"4\"/>"
		"<Connection id_first=\"0\" id_second=\"57\"/>"
		"<Connection id_first=\"-1\" id_second=\"4\"/>"
		"<Connection id_first=\"-2\" id_second=\"4\"/>"
		"<Connection id_first=\"4\" id_second=\"5\"/>"
		"</MapData>" );
	EXPECT_EQ( 5u, map.myLevels.size() ) << "neither skipped id grows the list";
	EXPECT_FALSE( MapDataHasLevel( map, "negative.xml" ) );
	EXPECT_FALSE( MapDataHasLevel( map, "huge.xml" ) );
	ASSERT_EQ( 1u, map.myConnections.size() ) << "-1 stands for no level and is kept";
	EXPECT_EQ( -1, map.myConnections[ 0 ].myFirst );
	EXPECT_EQ( 5, WarningCount( log ) );
}

TEST(MapData, TheOpenRuleOpensFilledEntriesAndHarboursAndSeaExitsAlways)
{
	// Levels named "done" count as completed.
	const auto rule = []( const CLevelEntry& entry ) { return entry.myLevelFilename == "done"; };
	const CLevelMapData map = ReadMap(
		"<MapData>"
		"<LevelEntry id=\"0\" type=\"0\"><LevelFilename>done</LevelFilename></LevelEntry>"
		"<LevelEntry id=\"1\" type=\"0\"><LevelFilename>new</LevelFilename></LevelEntry>"
		"<LevelEntry id=\"2\" type=\"1\"><LevelFilename>new</LevelFilename></LevelEntry>"
		"<LevelEntry id=\"3\" type=\"2\"><LevelFilename>new</LevelFilename></LevelEntry>"
		"<LevelEntry id=\"4\" type=\"3\"><LevelFilename>new</LevelFilename></LevelEntry>"
		"<LevelEntry id=\"6\" type=\"2\"><LevelFilename>done</LevelFilename></LevelEntry>"
		"</MapData>",
		rule );
	// Types 0 and 2 follow the rule, so "done" opens them and "new" does not. Types 1 and 3 are
	// open even with "new". Index 5 is the gap before id 6, which stays closed because it has no
	// level.
	const std::vector< bool > open = { true, false, true, false, true, false, true };
	ASSERT_EQ( open.size(), map.myLevels.size() );
	for( std::size_t i = 0; i < open.size(); ++i )
		EXPECT_EQ( open[ i ], map.myLevels[ i ].IsOpen() ) << "entry " << i;
}

TEST(MapData, WritingGivesEveryEntryThenEveryConnectionAndReadsBackTheSame)
{
	CLevelMapData map;
	// Both new entries start with id 0. The id is what gets written and what picks the slot on
	// reading, so entry 1 needs its own, or it would overwrite entry 0 when read back.
	map.myLevels.resize( 2 );
	map.myLevels[ 1 ].myId = 1;
	map.myLevels[ 1 ].myLevelFilename = "data/levels/island1/level1.xml";
	map.myLevels[ 1 ].myGfxPosition = CMapPoint( 100, 200 );
	map.myLevels[ 1 ].myType = 1;
	map.myLevels[ 1 ].myIslandId = 2;
	map.myLevels[ 1 ].myStarAmount = 3;
	// Set to show further down that it does not survive the round trip; without a rule the entry
	// read back is closed.
	map.myLevels[ 1 ].myOpen = true;
	map.myConnections.push_back( CLevelConnection( 0, 1 ) );

	vorn::CXmlNode* root = vorn::ObjectToXmlNode( map, "MapData" );
	// The description fixes the order too: entries by index, then connections. The default entry 0
	// is written out in full, with an empty file name.
	EXPECT_EQ( "MapData{"
		"LevelEntry[id=0 island_id=0 type=0]{LevelFilename,GfxPosition[x=512 y=384],StarAmount'0'},"
		"LevelEntry[id=1 island_id=2 type=1]{LevelFilename'data/levels/island1/level1.xml',GfxPosition[x=100 y=200],StarAmount'3'},"
		"Connection[id_first=0 id_second=1]}",
		vorn::test::DescribeXmlTree( root ) );
	CLevelMapData back;
	vorn::XmlNodeToObject( root, back );
	vorn::ReleaseXmlNode( root );
	ASSERT_EQ( 2u, back.myLevels.size() );
	EXPECT_EQ( "data/levels/island1/level1.xml", back.myLevels[ 1 ].myLevelFilename );
	EXPECT_EQ( CMapPoint( 100, 200 ), back.myLevels[ 1 ].myGfxPosition );
	EXPECT_EQ( 1, back.myLevels[ 1 ].myType );
	EXPECT_EQ( 2, back.myLevels[ 1 ].myIslandId );
	EXPECT_EQ( 3, back.myLevels[ 1 ].myStarAmount );
	EXPECT_FALSE( back.myLevels[ 1 ].IsOpen() ) << "the open flag is not stored";
	ASSERT_EQ( 1u, back.myConnections.size() );
	EXPECT_EQ( 1, back.myConnections[ 0 ].mySecond );
	EXPECT_TRUE( MapDataHasLevel( back, "data/levels/island1/level1.xml" ) );
	EXPECT_FALSE( MapDataHasLevel( back, "data/levels/Island1/level1.xml" ) ) << "file names compare case-sensitively";
}

} // namespace
} // namespace quillo
