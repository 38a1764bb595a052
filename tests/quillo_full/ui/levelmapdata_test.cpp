/*
 * Checks how level entries and connections of the map data travel between XML and records. Reading
 * goes through a real file: the element text is wrapped in a root, written, loaded as a tree and
 * turned into a record. The write test turns a record into a node in memory and reads that node
 * back. The open state is covered separately because it is set by calls and does not come from the
 * file.
 */
#include <gtest/gtest.h>

#include <string>

#include "quillo_full/ui/levelmapdata.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// The first child of a file's root read into a record.
template< class T >
T ReadElement( const std::string& element )
{
	const std::string file = vorn::CFileSystemUtils::GetAppDataPath( "data/test_levelmapdata.xml" );
	vorn::test::WriteTextFile( file, "<MapData>" + element + "</MapData>" );
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	T record;
	// With no root or no child the record keeps the values its constructor gave it, so a failed
	// load shows up as defaults in the expectations.
	if( root && root->GetChildCount() > 0 )
		vorn::XmlNodeToObject( root->GetChild( 0 ), record );
	vorn::ReleaseXmlNode( root );
	return record;
}

TEST(LevelMapDataTest, ALevelEntryReadsWhatItHasAndDefaultsTheRest)
{
	const CLevelEntry full = ReadElement< CLevelEntry >(
		"<LevelEntry id=\"4\" type=\"1\" island_id=\"2\"><LevelFilename>data/levels/island1/level3.xml</LevelFilename>"
		"<GfxPosition x=\"300\" y=\"-20\"/><StarAmount>3</StarAmount></LevelEntry>" );
	EXPECT_EQ( 4, full.myId );
	EXPECT_EQ( 1, full.GetType() );
	EXPECT_EQ( 2, full.myIslandId );
	EXPECT_EQ( "data/levels/island1/level3.xml", full.myLevelFilename );
	EXPECT_EQ( CMapPoint( 300, -20 ), full.myGfxPosition );
	EXPECT_EQ( 3, full.myStarAmount );
	// This entry has type 1, which SetOpen( false ) would leave open. Reading alone does not apply
	// that rule, so the entry stays closed until SetOpen is called.
	EXPECT_FALSE( full.IsOpen() ) << "not stored";

	const CLevelEntry bare = ReadElement< CLevelEntry >( "<LevelEntry><GfxPosition x=\"10\"/></LevelEntry>" );
	EXPECT_EQ( 0, bare.myId );
	EXPECT_EQ( "", bare.myLevelFilename );
	// Defaults apply per attribute: x comes from the element, while the absent y keeps 384.
	EXPECT_EQ( CMapPoint( 10, 384 ), bare.myGfxPosition );
	EXPECT_EQ( 0, bare.myStarAmount );
}

TEST(LevelMapDataTest, TheGatesAreAlwaysOpen_ALockedBoxCannotBeEntered)
{
	for( int type = 0; type < 4; ++type )
	{
		CLevelEntry entry;
		entry.myType = type;
		// For types 1 and 3 the argument is overridden and the entry still reports open; types 0
		// and 2 take it as given.
		entry.SetOpen( false );
		EXPECT_EQ( type == 1 || type == 3, entry.IsOpen() ) << type;
		entry.SetOpen( true );
		EXPECT_TRUE( entry.IsOpen() ) << type;
		EXPECT_EQ( type != 2, entry.CanBeEntered() ) << type;
	}
}

TEST(LevelMapDataTest, RecordsWriteInTheirOrderAndReadBack)
{
	CLevelEntry entry;
	entry.myId = 7;
	entry.myType = 3;
	entry.myIslandId = 12;
	entry.myLevelFilename = "data/levels/x.xml";
	entry.myGfxPosition = CMapPoint( 1, 2 );
	entry.myStarAmount = 5;
	vorn::CXmlNode* node = vorn::ObjectToXmlNode( entry, "LevelEntry" );
	ASSERT_NE( nullptr, node );
	// The counts are asserted, not just expected, because the indexed lookups below rely on them.
	ASSERT_EQ( 3, node->GetAttributeCount() );
	EXPECT_EQ( "id", node->GetAttributeName( 0 ) );
	EXPECT_EQ( "type", node->GetAttributeName( 1 ) );
	EXPECT_EQ( "island_id", node->GetAttributeName( 2 ) );
	ASSERT_EQ( 3, node->GetChildCount() );
	EXPECT_EQ( "LevelFilename", node->GetChild( 0 )->GetName() );
	EXPECT_EQ( "GfxPosition", node->GetChild( 1 )->GetName() );
	EXPECT_EQ( "StarAmount", node->GetChild( 2 )->GetName() );
	// A fresh record makes sure that the values compared below came out of the node.
	CLevelEntry copy;
	vorn::XmlNodeToObject( node, copy );
	vorn::ReleaseXmlNode( node );
	EXPECT_EQ( 7, copy.myId );
	EXPECT_EQ( 3, copy.myType );
	EXPECT_EQ( 12, copy.myIslandId );
	EXPECT_EQ( "data/levels/x.xml", copy.myLevelFilename );
	EXPECT_EQ( CMapPoint( 1, 2 ), copy.myGfxPosition );
	EXPECT_EQ( 5, copy.myStarAmount );

	const CLevelConnection connection = ReadElement< CLevelConnection >( "<Connection id_first=\"3\" id_second=\"-1\"/>" );
	EXPECT_EQ( 3, connection.myFirst );
	EXPECT_EQ( -1, connection.mySecond );
	const CLevelConnection empty = ReadElement< CLevelConnection >( "<Connection/>" );
	EXPECT_EQ( 0, empty.myFirst );
	EXPECT_EQ( 0, empty.mySecond );
}

} // end of anonymous namespace
} // end of namespace quillo
