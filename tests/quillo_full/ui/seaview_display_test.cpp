// The sea view as the player sees it, on a virtual display with the shipped
// map data and sprites: reached from the first island's harbour with the
// second island locked, the lock's message, the sea shown at once and the
// lock opening after a level that earned the stars, and the boat sailing to
// the second island. The pictures are kept under artefacts/seaview/ in the
// build tree.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/ui/islandselector.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/levelmapwidget.h"
#include "quillo_full/ui/quillolevelcallback.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/ui/quillolevelmapimpl.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/mouse.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {
namespace {

const char* const LEVEL_10 = "data/levels/island1/level10.xml";
const int HARBOUR = 11;

class CNoCallback : public IQuilloLevelCallback
{
public:
	void LoadLevel( const std::string& levelFile ) override { calls.push_back( levelFile ); }
	void PlayPlayback( const std::string& playbackFile, const std::string& ) override { calls.push_back( playbackFile ); }
	std::vector< std::string > calls;
};

class SeaViewDisplayTest : public test::CDisplayTest
{
protected:
	void SetUpScene() override
	{
		const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
		root = std::filesystem::path( ::testing::TempDir() ) / ( std::string( "seaview_display_" ) + info->name() );
		std::filesystem::remove_all( root );
		std::filesystem::create_directories( root / "work" );
		repository = std::filesystem::current_path();
		std::filesystem::create_directory_symlink( repository / "data", root / "work" / "data" );
		std::filesystem::current_path( root / "work" );
		for( const char* file : { "data/map/island01_drawing.xml", "data/map/sea_drawing.xml", "data/map/map_colors.xml", "data/player_level_list.xml" } )
			std::filesystem::remove( vorn::CFileSystemUtils::GetAppDataPath( file ) );
		std::filesystem::create_directories( ArtefactPath( "seaview" ) );
		UseLevelCamera();
		GameplayOptions().drawingAnimationDuration = 0;
	}

	void TearDown() override
	{
		map.reset();
		CQuilloLevelList::Delete();
		CGlobalOptions::Delete();
		test::CDisplayTest::TearDown();
		std::filesystem::current_path( repository );
		std::error_code error;
		std::filesystem::remove_all( root, error );
	}

	// The first island done, with stars for the given count of its levels.
	void Progress( int stars, int lastSeen )
	{
		CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
		levels->SetLevelCompleted( CQuilloLevelMap::DEFAULT_LEVEL, true );
		for( int i = 1; i <= 10; ++i )
		{
			const std::string file = "data/levels/island1/level" + std::to_string( i ) + ".xml";
			levels->SetLevelCompleted( file, true );
			if( i <= stars )
				levels->GetStarManager().CollectStar( file, 0 );
		}
		levels->GetStarManager().myLastSeenStarCount = lastSeen;
	}

	void OpenMap( int mode )
	{
		map.reset( new CQuilloLevelMap );
		map->SetLevelCallback( &callback );
		map->SetCurrentLevel( LEVEL_10 );
		map->CreateMap( mode );
	}

	void Play( unsigned int ms )
	{
		for( unsigned int done = 0; done < ms; done += 17 )
		{
			map->Update();
			RunFrame( 17 );
		}
	}

	void Keep( const std::string& name )
	{
		map->Update();
		ShowFrames();
		SaveArtefact( "seaview/" + name + ".png" );
	}

	CIslandSelector* Sea() const { return map->GetImpl()->GetSeaView(); }
	CLevelMapWidget* Island() const { return map->GetImpl()->GetWidget(); }

	// A person's click on the harbour box of the island view.
	void ClickHarbour()
	{
		const CFloatPoint at = map->GetImpl()->GetLevelPosition( HARBOUR );
		const CFloatPoint display = MapToDisplay( at );
		vorn::CMouse::GetSingleton()->OnMouseMove( static_cast< int >( std::lround( display.x ) ), static_cast< int >( std::lround( display.y ) ) );
		Play( 100 );
		vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
		Play( 100 );
		vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
	}

	// A click on an island's picture, which the sea view's pointer takes.
	void ClickIsland( int index )
	{
		const CIslandEntry& island = Sea()->GetIslands()[ static_cast< size_t >( index ) ];
		const CFloatPoint middle( island.myGfxPosition.x + 512.0f, island.myGfxPosition.y + 640.0f );
		const CFloatPoint display = MapToDisplay( middle );
		ASSERT_NE( nullptr, Sea()->GetMouseController() );
		vorn::CMouse* pointer = vorn::CMouse::GetSingleton();
		pointer->OnMouseMove( static_cast< int >( display.x ), static_cast< int >( display.y ) );
		Play( 100 );
		pointer->OnMouseButtonDown( 1 );
		Play( 100 );
		pointer->OnMouseButtonUp( 1 );
		Play( 34 );
	}

	std::filesystem::path root;
	std::filesystem::path repository;
	std::unique_ptr< CQuilloLevelMap > map;
	CNoCallback callback;
};

TEST_F(SeaViewDisplayTest, FromTheHarbourToTheLockedSecondIsland)
{
	Progress( 5, 5 );
	OpenMap( 0 );
	Play( 500 );
	ClickHarbour();
	Play( 3500 );
	ASSERT_FALSE( Sea()->IsHidden() ) << "the harbour leads to the sea";
	Keep( "1_sea_second_island_locked" );
	ASSERT_EQ( 2u, Sea()->GetIslands().size() );
	EXPECT_TRUE( Sea()->GetLockSprite( 1 ).IsValid() ) << "five stars do not open the second island";
	EXPECT_FALSE( Sea()->GetLockSprite( 0 ).IsValid() );
	ASSERT_TRUE( Sea()->GetCountText( 0 ).IsValid() );
	EXPECT_EQ( "11 / 22", Sea()->GetCountText( 0 )->GetText() ) << "eleven levels done of eleven, the total counted twice";
	EXPECT_TRUE( Sea()->GetBoat().IsValid() );

	ClickIsland( 1 );
	EXPECT_NE( std::string::npos, Sea()->GetLockMessageLine().find( "8 stars to enter" ) ) << Sea()->GetLockMessageLine();
	EXPECT_EQ( -1, Sea()->GetDestination() );
}

TEST_F(SeaViewDisplayTest, TheLockOpensAfterTheLevelThatEarnedTheStars_ThenTheBoatSailsThere)
{
	Progress( 8, 7 );
	OpenMap( 1 );
	ASSERT_FALSE( Sea()->IsHidden() ) << "the sea shows at once";
	Play( 900 );
	Keep( "2_lock_opening" );
	EXPECT_TRUE( Sea()->IsLockAnimationPending() );
	ASSERT_TRUE( Sea()->GetCountText( 1 ).IsValid() );
	EXPECT_EQ( 0, Sea()->GetCountText( 1 )->GetAlpha() ) << "the new island's count waits for the next showing";
	EXPECT_TRUE( Sea()->GetRouteSprite( 0 ).IsValid() ) << "the route to the island just opened";
	EXPECT_EQ( 8, CQuilloLevelList::GetSingleton()->GetStarManager().myLastSeenStarCount );
	Play( 2000 );
	EXPECT_TRUE( Sea()->IsHidden() ) << "back to the island the player came from";
	EXPECT_EQ( 1, Island()->GetIsland() );
	Play( 1500 );
	Keep( "3_back_on_the_first_island" );

	ClickHarbour();
	Play( 3500 );
	Keep( "4_sea_second_island_open" );
	ASSERT_TRUE( Sea()->GetCountText( 1 ).IsValid() );
	EXPECT_EQ( 255, Sea()->GetCountText( 1 )->GetAlpha() ) << "the new island's name and count show the next time";
	ASSERT_TRUE( Sea()->GetLockSprite( 1 ).IsValid() );
	EXPECT_EQ( 0, Sea()->GetLockSprite( 1 )->GetAlpha() ) << "the opened lock has gone";

	ClickIsland( 1 );
	EXPECT_EQ( 2, Sea()->GetDestination() );
	Play( 1200 );
	Keep( "5_boat_sailing" );
	for( int i = 0; i < 600 && !Sea()->IsHidden(); ++i )
		Play( 17 );
	EXPECT_TRUE( Sea()->IsHidden() );
	EXPECT_EQ( 2, Island()->GetIsland() );
	Play( 2000 );
	Keep( "6_second_island" );
	EXPECT_TRUE( callback.calls.empty() );
}

// After the level that earned the stars the map turns to the sea at once,
// within the lock's delay: the sea lies over the first island's map from the
// first frames, so that the island's own picture of its sea does not show
// as a lighter rectangle. Just inside and just outside the corner of that
// map the sea view shows the same sea.
TEST_F(SeaViewDisplayTest, AfterAnUnlockTheSeaCoversTheFirstIslandsMapAtOnce)
{
	Progress( 8, 7 );
	OpenMap( 1 );
	Play( 100 );
	Keep( "0_sea_at_once_after_the_unlock" );
	ASSERT_TRUE( Sea()->IsLockAnimationPending() ) << "the lock still waits to open";
	const CFloatPoint corner = MapToDisplay( CFloatPoint( 0, 0 ) );
	const test::SRgb inside = At( static_cast< int >( corner.x ) + 12, static_cast< int >( corner.y ) + 12 );
	const test::SRgb outside = At( static_cast< int >( corner.x ) - 12, static_cast< int >( corner.y ) - 12 );
	for( const test::SRgb& sea : { inside, outside } )
		EXPECT_GT( sea.b, sea.r + 30 ) << "sea: " << sea.r << ", " << sea.g << ", " << sea.b;
	EXPECT_LT( std::abs( inside.r - outside.r ) + std::abs( inside.g - outside.g ) + std::abs( inside.b - outside.b ), 40 )
		<< "inside " << inside.r << ", " << inside.g << ", " << inside.b
		<< "; outside " << outside.r << ", " << outside.g << ", " << outside.b;
}

} // namespace
} // namespace quillo
