// The island, island camera and sea route records of the sea map's files.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/ui/islanddata.h"
#include "quillo_full/ui/searoutes.h"
#include "tests/vorn/utils/xml/xmltestutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// Reads the text's root through the binding function.
template< class F >
void ReadRoot( const std::string& text, F bind )
{
	// The tree belongs to this helper and is released after bind, so what bind fills must not
	// point into it. A failed assertion leaves only this function; the calling test runs on.
	vorn::CXmlNode* root = vorn::test::ParseXmlString( text );
	ASSERT_NE( nullptr, root );
	vorn::CXmlSerializer xml( root, vorn::CXmlSerializer::MODE_READ );
	bind( xml );
	vorn::ReleaseXmlNode( root );
}

TEST(IslandData, IslandsAreReadInFileOrderWithDefaultsForWhatTheyLack)
{
	// Three entries to start with, so a list that was not emptied would hold 5 afterwards.
	std::vector< CIslandEntry > islands( 3 );
	ReadRoot(
		"<IslandData>"
		"<IslandEntry island_id=\"2\" star_amount=\"15\"><ImageFile>data/map/island02.png</ImageFile>"
		"<GfxPosition x=\"100\" y=\"-50\"/><LockPosition x=\"1.5\" y=\"2.25\"/><TextPosition x=\"-3\"/></IslandEntry>"
		"<Note/>"
		"<IslandEntry star_amount=\"4\"/>"
		"</IslandData>",
		[ & ]( vorn::CXmlSerializer& xml ) { SerializeIslandData( xml, islands ); } );
	ASSERT_EQ( 2u, islands.size() ) << "the list is emptied first, other children are skipped";
	EXPECT_EQ( 2, islands[ 0 ].myIslandId );
	EXPECT_EQ( 15, islands[ 0 ].myStarAmount );
	EXPECT_EQ( "data/map/island02.png", islands[ 0 ].myImageFile );
	EXPECT_EQ( CMapPoint( 100, -50 ), islands[ 0 ].myGfxPosition );
	EXPECT_FLOAT_EQ( 1.5f, islands[ 0 ].myLockPosition.x );
	EXPECT_FLOAT_EQ( 2.25f, islands[ 0 ].myLockPosition.y );
	EXPECT_FLOAT_EQ( -3.0f, islands[ 0 ].myTextPosition.x );
	// An axis that is left out reads as 0, even when the other one is given.
	EXPECT_FLOAT_EQ( 0.0f, islands[ 0 ].myTextPosition.y );
	EXPECT_EQ( -1, islands[ 1 ].myIslandId ) << "no island_id reads as -1";
	EXPECT_EQ( 4, islands[ 1 ].myStarAmount );
	EXPECT_EQ( CMapPoint( 0, 0 ), islands[ 1 ].myGfxPosition );
}

TEST(IslandData, ACameraEntryWithoutAnUpperLimitCoversEveryStarCountFromItsLowOne)
{
	std::vector< CIslandCameraData > cameras;
	ReadRoot(
		"<IslandsAndCameras>"
		"<IslandCameraData island_id=\"1\" camera_filename=\"data/map/island 1 camera.xml\" stars_low=\"10\"/>"
		"<IslandCameraData stars_high=\"5\"/>"
		"</IslandsAndCameras>",
		[ & ]( vorn::CXmlSerializer& xml ) { SerializeIslandCameras( xml, cameras ); } );
	ASSERT_EQ( 2u, cameras.size() );
	EXPECT_EQ( 1, cameras[ 0 ].myIslandId );
	EXPECT_EQ( "data/map/island 1 camera.xml", cameras[ 0 ].myCameraFilename );
	EXPECT_EQ( 10, cameras[ 0 ].myStarsLow );
	// A missing stars_high reads as 100000, a number high enough to act as no limit; stars_low
	// keeps the 10 from the file.
	EXPECT_EQ( 100000, cameras[ 0 ].myStarsHigh );
	// Unlike an island entry, whose missing id is -1, a camera entry without one gets 0, so it
	// cannot be told from one written for island 0.
	EXPECT_EQ( 0, cameras[ 1 ].myIslandId );
	EXPECT_EQ( "", cameras[ 1 ].myCameraFilename );
	EXPECT_EQ( 5, cameras[ 1 ].myStarsHigh );
}

TEST(IslandData, SeaRoutesOwnTheirDrawingsAndARouteWithoutOneGetsAnEmptyDrawing)
{
	CSeaRoutesHandler routes;
	// A leftover route that reading has to clear; otherwise there would be three.
	routes.myRoutes.emplace_back();
	ReadRoot(
		"<SeaRoutesHandler>"
		"<SeaRoute island1=\"1\" island2=\"2\"><DrawData version=\"1.3.1\"><Points><DrawData>10,20;30,40;50,60;</DrawData></Points></DrawData></SeaRoute>"
		"<SeaRoute island2=\"3\"/>"
		"<Other/>"
		"</SeaRoutesHandler>",
		[ & ]( vorn::CXmlSerializer& xml ) { routes.Serialize( xml ); } );
	ASSERT_EQ( 2u, routes.myRoutes.size() );
	EXPECT_EQ( 1, routes.myRoutes[ 0 ].myIsland1 );
	EXPECT_EQ( 2, routes.myRoutes[ 0 ].myIsland2 );
	ASSERT_NE( nullptr, routes.myRoutes[ 0 ].myDrawing );
	// Each point ends in a semicolon, and the last semicolon does not open a fourth, empty point.
	EXPECT_EQ( 3u, routes.myRoutes[ 0 ].myDrawing->GetPoints().size() );
	EXPECT_EQ( 0, routes.myRoutes[ 1 ].myIsland1 );
	// A route read from a file has a drawing object even when the file gives none, so an empty
	// drawing, not null, is the sign to look for.
	ASSERT_NE( nullptr, routes.myRoutes[ 1 ].myDrawing );
	EXPECT_TRUE( routes.myRoutes[ 1 ].myDrawing->IsEmpty() );

	// Written back, the routes read the same.
	vorn::CXmlNode* written = vorn::ObjectToXmlNode( routes, "SeaRoutesHandler" );
	CSeaRoutesHandler again;
	vorn::XmlNodeToObject( written, again );
	// Released before the checks, so the routes must hold their own copies of what they read.
	vorn::ReleaseXmlNode( written );
	ASSERT_EQ( 2u, again.myRoutes.size() );
	EXPECT_EQ( 3u, again.myRoutes[ 0 ].myDrawing->GetPoints().size() );
	EXPECT_EQ( 3, again.myRoutes[ 1 ].myIsland2 );
	routes.Clear();
	EXPECT_TRUE( routes.myRoutes.empty() );
}

TEST(IslandData, IslandsWriteTheirAttributesAndChildren)
{
	std::vector< CIslandEntry > islands( 1 );
	islands[ 0 ].myIslandId = 3;
	islands[ 0 ].myImageFile = "a.png";
	islands[ 0 ].myLockPosition = vorn::math::CVector2< float >( 0.5f, 2 );
	vorn::CXmlNode* root = vorn::CXmlNode::Create();
	root->SetName( "IslandData" );
	vorn::CXmlSerializer xml( root, vorn::CXmlSerializer::MODE_WRITE );
	SerializeIslandData( xml, islands );
	// Values that were never set are written too, here star_amount and two positions, all 0;
	// nothing is left out for being a default. Whole floats come out without a decimal part, 2 and
	// not 2.0.
	EXPECT_EQ( "IslandData{IslandEntry[island_id=3 star_amount=0]{ImageFile'a.png',GfxPosition[x=0 y=0],"
		"LockPosition[x=0.5 y=2],TextPosition[x=0 y=0]}}", vorn::test::DescribeXmlTree( root ) );
	vorn::ReleaseXmlNode( root );
}

} // namespace
} // namespace quillo
