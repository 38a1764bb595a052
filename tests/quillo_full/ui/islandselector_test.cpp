#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/ui/islandselector.h"
#include "quillo_full/ui/xmlresourcemanager.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"

namespace quillo {
namespace {

using test::WriteFile;

// A sea of three islands in a throw-away installation and HOME: island 1
// open to all, island 2 needing 71 stars, island 3 needing 72; routes
// 1 - 2 (four points) and the exit route 12 - 1, none to island 3.
class IslandSelectorTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		folders.Enter();
		time.reset( new vorn::test::CFakeTime( 1000 ) );
		WriteFile( "data/level_list.xml",
			"<LevelList show_map=\"1\" version=\"2\"><LastPlayedLevel></LastPlayedLevel>"
			"<Level filename=\"data/levels/a.xml\" island_id=\"2\" position=\"1\"/>"
			"<Level filename=\"data/levels/b.xml\" island_id=\"2\" position=\"2\"/>"
			"<Level filename=\"data/levels/c.xml\" island_id=\"2\" position=\"3\"/>"
			"<StarManager/></LevelList>" );
		std::string islands = "<IslandData>";
		const int needs[] = { 0, 71, 72 };
		for( int i = 0; i < 3; ++i )
		{
			islands += "<IslandEntry island_id=\"" + std::to_string( i + 1 ) + "\" star_amount=\"" + std::to_string( needs[ i ] )
				+ "\"><ImageFile>data/gfx/island.xml</ImageFile><GfxPosition x=\"" + std::to_string( 1000 * i )
				+ "\" y=\"0\"/><LockPosition x=\"10\" y=\"10\"/><TextPosition x=\"5\" y=\"5\"/></IslandEntry>";
		}
		islands += "</IslandData>";
		WriteFile( "data/map/island_data.xml", islands );
		WriteFile( "data/map/sea_routes.xml",
			"<SeaRoutesHandler>"
			"<SeaRoute island1=\"1\" island2=\"2\"><DrawData version=\"1.3.1\"><Points><DrawData>100,100;200,100;300,100;400,100;</DrawData></Points></DrawData></SeaRoute>"
			"<SeaRoute island1=\"12\" island2=\"1\"><DrawData version=\"1.3.1\"><Points><DrawData>0,0;50,50;</DrawData></Points></DrawData></SeaRoute>"
			"</SeaRoutesHandler>" );
		// Plain sprites for every picture and text of the sea.
		for( const char* file : { "data/gfx/island.xml", "data/gfx/ui/map_star_lock.xml", "data/gfx/ui/map_star_lock_open.xml",
			"data/gfx/ui/map_icon_text.xml", "data/gfx/ui/island_x_of_x_text.xml", "data/gfx/ui/island_text_1.xml",
			"data/gfx/ui/island_text_2.xml", "data/gfx/ui/island_text_3.xml", "data/gfx/ui/map_select_seastuff.xml" } )
			WriteFile( file, "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"40\" h=\"20\"/><Text></Text></Sprite>" );
		GameplayOptions().showFloatingMovingBoat = true;
	}

	void TearDown() override
	{
		sea.reset();
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		time.reset();
		folders.Leave();
		vorn::test::CGfxTest::TearDown();
	}

	void SetStars( int count, int lastSeen )
	{
		CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
		CStarManager& stars = levels->GetStarManager();
		stars.ClearStars();
		for( int i = 0; i < count; ++i )
		{
			// Only stars of the list's levels count.
			levels->AddLevel( "data/levels/star" + std::to_string( i ) + ".xml" );
			stars.CollectStar( "data/levels/star" + std::to_string( i ) + ".xml", 0 );
		}
		stars.myLastSeenStarCount = lastSeen;
	}

	void Build( bool starAnimation )
	{
		sea.reset( new CIslandSelector );
		sea->SetCaches( &xmlCache, &drawingCache );
		sea->LoadIslandData( CIslandSelector::ISLAND_DATA_FILE, starAnimation );
	}

	void Run( unsigned int ms )
	{
		for( unsigned int done = 0; done < ms; done += 17 )
		{
			time->Advance( 17 );
			sea->Update();
		}
	}

	test::CProgressFolders folders;
	std::unique_ptr< vorn::test::CFakeTime > time;
	CXmlResourceManager xmlCache;
	CQuilloDrawingResourceManager drawingCache;
	std::unique_ptr< CIslandSelector > sea;
};

// The message form switches only when both the stars and the need are
// above 70.
TEST_F(IslandSelectorTest, TheLockMessageHasItsShortFormOnlyAboveSeventyStarsOnBothSides)
{
	struct { int stars; int need; bool shortForm; } cases[] = {
		{ 70, 71, false }, { 71, 72, true }, { 0, 5, false }, { 71, 70, false }, { 100, 250, true } };
	for( const auto& c : cases )
	{
		const std::string text = MakeIslandLockMessage( c.stars, c.need );
		const std::string need = std::to_string( c.need );
		const std::string expected = c.shortForm
			? Localize( "LOL_YOU_NEED" ) + " " + need + " " + Localize( "LOL_STARS_TO_ENTER" )
			: Localize( "LOL_SORRY,_YOU_HAVE" ) + " " + need + " " + Localize( "LOL_SORRY,_YOU_HAVE_P2" );
		EXPECT_EQ( expected, text ) << c.stars << " against " << c.need;
	}
	EXPECT_EQ( "Game::OpenPopUp( \"popup_messagebox\", \"" + MakeIslandLockMessage( 70, 71 ) + "\", \"\", \""
		+ Localize( "LOL_NEEDS_MORE_STARS" ) + "\" )", MakeIslandLockLine( 70, 71 ) );
}

TEST_F(IslandSelectorTest, ALockedIslandAnswersWithTheMessage_TheExactCountIsOpen)
{
	SetStars( 70, 70 );
	Build( false );
	sea->ShowRoutes( 1, false );
	sea->OnIslandClicked( 1 );
	EXPECT_NE( std::string::npos, sea->GetLockMessageLine().find( Localize( "LOL_SORRY,_YOU_HAVE" ) + " 71 " ) );
	EXPECT_EQ( -1, sea->GetDestination() );
	EXPECT_TRUE( sea->GetLockSprite( 1 ).IsValid() );

	SetStars( 71, 71 );
	Build( false );
	EXPECT_FALSE( sea->GetLockSprite( 1 ).IsValid() ) << "71 stars open an island needing 71";
	EXPECT_TRUE( sea->GetLockSprite( 2 ).IsValid() );
	sea->ShowRoutes( 1, false );
	sea->OnIslandClicked( 2 );
	EXPECT_NE( std::string::npos, sea->GetLockMessageLine().find( Localize( "LOL_YOU_NEED" ) + " 72 " ) );
	sea->OnIslandClicked( 1 );
	EXPECT_EQ( 2, sea->GetDestination() );
	EXPECT_EQ( 4u, sea->GetBoatPath().size() );
	sea->OnIslandClicked( 7 );
	sea->OnIslandClicked( -1 );
	EXPECT_EQ( 2, sea->GetDestination() ) << "indexes outside the islands are ignored";
}

TEST_F(IslandSelectorTest, TheIslandTheBoatSailsToOpensAtOnceOnASecondClick)
{
	SetStars( 71, 71 );
	Build( false );
	sea->Show( 1 );
	sea->SetBoatPosition( CFloatPoint( 100, 100 ) );
	sea->ShowRoutes( 1, false );
	sea->OnIslandClicked( 1 );
	ASSERT_EQ( 2, sea->GetDestination() );
	sea->OnIslandClicked( 1 );
	EXPECT_EQ( 2, sea->GetOpenIsland() );
	EXPECT_EQ( -1, sea->GetDestination() );
	EXPECT_TRUE( sea->IsHidden() );
	EXPECT_FALSE( sea->GetBoat().IsValid() );
}

TEST_F(IslandSelectorTest, WithoutTheFloatingBoatTheIslandOpensWithoutATrip)
{
	SetStars( 71, 71 );
	GameplayOptions().showFloatingMovingBoat = false;
	Build( false );
	sea->Show( 1 );
	sea->ShowRoutes( 1, false );
	sea->OnIslandClicked( 1 );
	EXPECT_EQ( 2, sea->GetOpenIsland() );
	EXPECT_EQ( -1, sea->GetDestination() );
	EXPECT_TRUE( sea->GetBoatPath().empty() );
	EXPECT_TRUE( sea->IsHidden() );
}

TEST_F(IslandSelectorTest, WithoutASeaRouteTheIslandOpensAtTheNextUpdate)
{
	SetStars( 72, 72 );
	Build( false );
	sea->Show( 1 );
	sea->SetBoatPosition( CFloatPoint( 100, 100 ) );
	sea->ShowRoutes( 1, false );
	sea->OnIslandClicked( 2 );
	EXPECT_EQ( 3, sea->GetDestination() );
	EXPECT_TRUE( sea->GetBoatPath().empty() );
	EXPECT_EQ( -1, sea->GetOpenIsland() );
	sea->Update();
	EXPECT_EQ( 3, sea->GetOpenIsland() );
	EXPECT_TRUE( sea->IsHidden() );
}

// The walker runs ahead along the path, the boat follows: each step adds
// at most 2 to the velocity, which stays below 18; the boat faces its way.
TEST_F(IslandSelectorTest, TheBoatIsPulledAfterTheWalkerAtBoundedSpeed)
{
	SetStars( 71, 71 );
	Build( false );
	sea->Show( 1 );
	sea->SetBoatPosition( CFloatPoint( 100, 100 ) );
	sea->ShowRoutes( 1, false );
	sea->OnIslandClicked( 1 );
	float lastSpeed = 0;
	for( int i = 0; i < 40; ++i )
	{
		time->Advance( 17 );
		sea->Update();
		const CFloatPoint v = sea->GetBoatVelocity();
		const float speed = std::sqrt( v.x * v.x + v.y * v.y );
		EXPECT_LE( speed, 18.0f + 1e-3f );
		EXPECT_LE( speed - lastSpeed, 2.0f + 1e-3f );
		lastSpeed = speed;
		if( sea->IsHidden() )
			break;
	}
	EXPECT_EQ( 2, sea->GetOpenIsland() ) << "the trip's end opens the island";
	EXPECT_FALSE( sea->GetBoat().IsValid() );
}

// The count reads (completed + bonus) / (twice the island's levels); after
// an unlock the new island's name and count are kept apart (their fading in
// at the next showing is checked on the display, seaview_display_test).
TEST_F(IslandSelectorTest, TheCountAndTheUnlockedIslandsNamesShowTheNextTime)
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( "data/levels/a.xml", true );
	SetStars( 71, 60 );
	Build( true );
	ASSERT_TRUE( sea->GetCountText( 1 ).IsValid() );
	EXPECT_EQ( "1 / 6", sea->GetCountText( 1 )->GetText() );
	EXPECT_TRUE( sea->IsLockAnimationPending() ) << "island 2's lock opens now";
	ASSERT_EQ( 2u, sea->GetUnlockNames().size() ) << "name and count of island 2 wait for the next showing";
	EXPECT_EQ( sea->GetCountText( 1 ).Get(), sea->GetUnlockNames()[ 1 ].Get() );

	// Without the unlock (a map opened from the menu) there is no lock
	// animation and the names belong with the islands.
	Build( false );
	EXPECT_FALSE( sea->IsLockAnimationPending() );
	EXPECT_TRUE( sea->GetUnlockNames().empty() );
	EXPECT_TRUE( sea->HasNewlyUnlockedIsland() );
	SetStars( 71, 71 );
	EXPECT_FALSE( sea->HasNewlyUnlockedIsland() );
}

TEST_F(IslandSelectorTest, ThroughASeaExitTheExitRouteIsDrawnFirstAndTheOthersTwoSecondsLater)
{
	SetStars( 71, 71 );
	Build( false );
	sea->Show( 1 );
	const int now = sea->GetClockMs();
	sea->ShowRoutes( 1, true );
	EXPECT_EQ( now + 50, sea->GetRouteTime( 1 ) );
	EXPECT_EQ( now + 2050, sea->GetRouteTime( 0 ) );

	// The boat sails the exit route first, then the way to the island.
	sea->SetBoatPosition( CFloatPoint( 0, 0 ) );
	sea->OnIslandClicked( 1 );
	ASSERT_EQ( 6u, sea->GetBoatPath().size() );
	EXPECT_EQ( CFloatPoint( 0, 0 ), sea->GetBoatPath()[ 0 ] );
	EXPECT_EQ( CFloatPoint( 100, 100 ), sea->GetBoatPath()[ 2 ] );

	// Without the exit flag the routes come after 50 ms.
	sea->ShowRoutes( 1, false );
	EXPECT_EQ( sea->GetClockMs() + 50, sea->GetRouteTime( 0 ) );
	EXPECT_EQ( nullptr, sea->GetRouteDrawing( 1 ) );
}

// The second island lies right of x = 2048 on the sea, as the shipped one
// does: the routes from it, the way back to the first island and its own
// exit route, start there and are drawn without a line about a damaged
// drawing.
TEST_F(IslandSelectorTest, TheRoutesFromAnIslandFarRightAreTakenWithoutDamageLines)
{
	WriteFile( "data/map/sea_routes.xml",
		"<SeaRoutesHandler>"
		"<SeaRoute island1=\"1\" island2=\"2\"><DrawData version=\"1.3.1\"><Points><DrawData>590,170;1400,600;2115,1750;</DrawData></Points></DrawData></SeaRoute>"
		"<SeaRoute island1=\"22\" island2=\"2\"><DrawData version=\"1.3.1\"><Points><DrawData>2160,1900;2115,1750;</DrawData></Points></DrawData></SeaRoute>"
		"</SeaRoutesHandler>" );
	SetStars( 71, 71 );
	Build( false );
	const struct
	{
		int slot;
		float firstX;
		const char* what;
	} routes[] = { { 0, 2115, "the way back to the first island" }, { 1, 2160, "the exit route" } };
	vorn::test::CLogCapture log;
	sea->ShowRoutes( 2, true );
	for( const auto& route : routes )
	{
		const CQuilloDrawingDataCollection* drawing = sea->GetRouteDrawing( route.slot );
		ASSERT_NE( nullptr, drawing ) << route.what;
		ASSERT_EQ( 1u, drawing->GetDrawings().size() ) << route.what;
		ASSERT_FALSE( drawing->GetDrawings()[ 0 ]->GetPoints().empty() ) << route.what;
		EXPECT_EQ( route.firstX, drawing->GetDrawings()[ 0 ]->GetPoints().front().x + drawing->GetMoveByOffset().x ) << route.what;
	}
	EXPECT_EQ( "", log.Joined() ) << "no line for routes the map made itself";
}

} // namespace
} // namespace quillo
