// The first island's map as the player sees it, on a virtual display with
// the shipped map data and sprites: opened after the first level, with the
// big star rising, the next route drawn, level 2's thumbnail and name on
// hover, a scribble and part of it erased, and level 2 chosen; the hover
// label, which holds every level's name on its one line; a new player's
// first-visit hint; the island's top and bottom with the star counter and
// the compass. The pictures are kept under artefacts/levelmap/ in the build
// tree.
//
// It runs in a throw-away working folder that sees the repository's data
// (the thumbnails are made there, as the developer command makes them); the
// player's progress and scribbles go to the test program's own HOME.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/camera.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/levelmapwidget.h"
#include "quillo_full/ui/quillolevelcallback.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/ui/quillolevelmapimpl.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/utils/levelcache.h"
#include "quillo_full/utils/maptutorial.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/fontalign.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/mouse.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace quillo {
namespace {

const char* const LEVEL_1 = "data/levels/island1/level1.xml";
const char* const LEVEL_2 = "data/levels/island1/level2.xml";
const char* const LEVEL_3 = "data/levels/island1/level3.xml";

class CCallbackRecorder : public IQuilloLevelCallback
{
public:
	void LoadLevel( const std::string& levelFile ) override { calls.push_back( levelFile ); }
	void PlayPlayback( const std::string& playbackFile, const std::string& ) override { calls.push_back( playbackFile ); }
	std::vector< std::string > calls;
};

bool IsInk( const test::SRgb& c )
{
	return c.r < 90 && c.g < 90 && c.b < 90;
}

class LevelMapDisplayTest : public test::CDisplayTest
{
protected:
	void SetUpScene() override
	{
		const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
		root = std::filesystem::path( ::testing::TempDir() ) / ( std::string( "levelmap_display_" ) + info->name() );
		std::filesystem::remove_all( root );
		std::filesystem::create_directories( root / "work" );
		std::filesystem::create_directories( root / "home" );
		repository = std::filesystem::current_path();
		std::filesystem::create_directory_symlink( repository / "data", root / "work" / "data" );
		std::filesystem::current_path( root / "work" );
		// The test program has a HOME of its own; what an earlier run left
		// there goes.
		for( const char* file : { "data/map/island01_drawing.xml", "data/map/map_colors.xml", "data/player_level_list.xml" } )
			std::filesystem::remove( vorn::CFileSystemUtils::GetAppDataPath( file ) );
		std::filesystem::create_directories( ArtefactPath( "levelmap" ) );

		for( const char* level : { LEVEL_1, LEVEL_2 } )
			CreateLevelCache( level, GetLevelDrawingCacheFile( level ), GetLevelBigThumbnailFile( level ), GetLevelSmallThumbnailFile( level ) );
		UseLevelCamera();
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

	// Frames of 17 ms, the map stepped in each.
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
		SaveArtefact( "levelmap/" + name + ".png" );
	}

	// The pointer moved to a map point, in steps of a person's hand.
	void MoveTo( float x, float y, int steps = 8 )
	{
		const CFloatPoint to = MapToDisplay( CFloatPoint( x, y ) );
		for( int i = 1; i <= steps; ++i )
		{
			const float t = static_cast< float >( i ) / static_cast< float >( steps );
			pointer = CFloatPoint( pointer.x + ( to.x - pointer.x ) * t, pointer.y + ( to.y - pointer.y ) * t );
			vorn::CMouse::GetSingleton()->OnMouseMove( static_cast< int >( std::lround( pointer.x ) ), static_cast< int >( std::lround( pointer.y ) ) );
			Play( 17 );
		}
	}

	// Opens the map of the island with the player on the level, the way the
	// game opens it; the map's widget.
	CLevelMapWidget* OpenMap( const std::string& currentLevel, int island )
	{
		map.reset( new CQuilloLevelMap );
		map->SetLevelCallback( &callback );
		map->SetCurrentLevel( currentLevel );
		map->CreateMap( island );
		return map->GetImpl()->GetWidget();
	}

	CFloatPoint LevelPosition( int id ) const { return map->GetImpl()->GetLevelPosition( id ); }

	// Whether each pixel of the rectangle is dark, row by row.
	std::vector< bool > DarkIn( const vorn::CRect< int >& area ) const
	{
		std::vector< bool > dark;
		dark.reserve( static_cast< size_t >( area.w ) * static_cast< size_t >( area.h ) );
		for( int y = area.y; y < area.y + area.h; ++y )
			for( int x = area.x; x < area.x + area.w; ++x )
				dark.push_back( IsInk( At( x, y ) ) );
		return dark;
	}

	int InkIn( const vorn::CRect< int >& area ) const
	{
		const std::vector< bool > dark = DarkIn( area );
		return static_cast< int >( std::count( dark.begin(), dark.end(), true ) );
	}

	std::filesystem::path root;
	std::filesystem::path repository;
	std::unique_ptr< CQuilloLevelMap > map;
	CCallbackRecorder callback;
	CFloatPoint pointer = CFloatPoint( 512, 384 );
};

bool IsGold( const test::SRgb& c )
{
	return c.r > 200 && c.g > 140 && c.b < c.g - 50;
}

TEST_F(LevelMapDisplayTest, TheFirstIslandAfterTheFirstLevel)
{
	CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
	levels->SetLevelCompleted( CQuilloLevelMap::DEFAULT_LEVEL, true );
	levels->SetLevelCompleted( LEVEL_1, true );

	CLevelMapWidget* widget = OpenMap( LEVEL_1, 1 );
	ASSERT_EQ( 18u, widget->GetLevels().size() ) << "the draw-a-box level, ten levels, the harbour, the second island's harbour and its five levels";
	ASSERT_TRUE( map->GetImpl()->GetBall().IsValid() );

	Play( 600 );
	Keep( "1_opened_star_rising" );
	const CFloatPoint at = MapToDisplay( LevelPosition( 1 ) );
	EXPECT_GT( Count( static_cast< int >( at.x ), static_cast< int >( at.y ) - 120, 110, IsGold ), 200 ) << "the big star rises from level 1";

	Play( 3000 );
	Keep( "2_next_route_drawn" );
	EXPECT_TRUE( widget->GetNextRouteSprite().IsValid() );

	const CFloatPoint level2 = LevelPosition( 2 );
	MoveTo( level2.x, level2.y );
	Play( 200 );
	Keep( "3_hover_level2" );
	ASSERT_NE( nullptr, widget->GetHoveredBox() );
	EXPECT_EQ( 2, widget->GetHoveredBox()->level );
	EXPECT_EQ( "Up the Step", widget->GetHoveredBox()->name );
	const CFloatPoint card = MapToDisplay( CFloatPoint( level2.x, level2.y - 130.0f ) );
	EXPECT_GT( Count( static_cast< int >( card.x ), static_cast< int >( card.y ), 90, []( const test::SRgb& c ) { return c.r > 235 && c.g > 225 && c.b > 200; } ), 5000 )
		<< "the hover card over level 2";

	// A scribble on free grass, right of the path.
	const CFloatPoint from( level2.x + 150.0f, level2.y - 150.0f );
	MoveTo( from.x, from.y );
	const int inkBefore = Count( static_cast< int >( MapToDisplay( from ).x ) + 60, static_cast< int >( MapToDisplay( from ).y ), 80, IsInk );
	vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
	MoveTo( from.x + 120.0f, from.y + 10.0f, 30 );
	vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
	Play( 300 );
	Keep( "4_scribble" );
	const int inkAfter = Count( static_cast< int >( MapToDisplay( from ).x ) + 60, static_cast< int >( MapToDisplay( from ).y ), 80, IsInk );
	EXPECT_GT( inkAfter, inkBefore + 100 ) << "the stroke shows in the first colour (dark ink)";

	MoveTo( from.x + 60.0f, from.y - 40.0f );
	vorn::CMouse::GetSingleton()->OnMouseButtonDown( 4 );
	MoveTo( from.x + 60.0f, from.y + 50.0f, 20 );
	vorn::CMouse::GetSingleton()->OnMouseButtonUp( 4 );
	Play( 300 );
	Keep( "5_part_erased" );
	const int inkErased = Count( static_cast< int >( MapToDisplay( from ).x ) + 60, static_cast< int >( MapToDisplay( from ).y ), 80, IsInk );
	EXPECT_LT( inkErased, inkAfter ) << "the eraser took part of the stroke";

	MoveTo( level2.x, level2.y );
	vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
	Play( 100 );
	vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
	Play( 700 );
	Keep( "6_level2_chosen_fading" );
	Play( 1000 );
	EXPECT_EQ( std::vector< std::string >{ LEVEL_2 }, callback.calls );
}

// The label shows the name of the level under the pointer on one line: a
// name that breaks is cut to its first line. Level 3 has the longest name
// of the first island; every level's name is laid out as the label lays it
// out.
TEST_F(LevelMapDisplayTest, TheHoverLabelHoldsEachLevelsNameOnItsLine)
{
	CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
	for( const std::string& done : { std::string( CQuilloLevelMap::DEFAULT_LEVEL ), std::string( LEVEL_1 ), std::string( LEVEL_2 ) } )
		levels->SetLevelCompleted( done, true );
	CreateLevelCache( LEVEL_3, GetLevelDrawingCacheFile( LEVEL_3 ), GetLevelBigThumbnailFile( LEVEL_3 ), GetLevelSmallThumbnailFile( LEVEL_3 ) );
	CLevelMapWidget* widget = OpenMap( LEVEL_2, 1 );
	Play( 3000 );

	const CFloatPoint level3 = LevelPosition( 3 );
	MoveTo( level3.x, level3.y );
	Play( 200 );
	Keep( "7_hover_level3" );
	ASSERT_NE( nullptr, widget->GetHoveredBox() );
	EXPECT_EQ( "Round and Round", widget->GetHoveredBox()->name );

	vorn::CTextSprite* label = dynamic_cast< vorn::CTextSprite* >( widget->GetHoverText().Get() );
	ASSERT_NE( nullptr, label );
	ASSERT_EQ( "Round and Round", label->GetText() );
	vorn::CFont* font = label->GetFont();
	ASSERT_NE( nullptr, font );
	ASSERT_NE( nullptr, font->GetAlignment() );
	int named = 0;
	for( int i = 0; i < levels->GetLevelCount(); ++i )
	{
		const std::string file = levels->GetLevelFile( i );
		if( file.empty() )
			continue;
		const std::string name = levels->GetLevelName( file );
		++named;
		EXPECT_EQ( static_cast< int >( name.size() ), font->GetAlignment()->BreakLine( *font, name, label->GetFontRect(), 0 ) )
			<< "\"" << name << "\" in a label " << label->GetFontRect().w << " wide";
	}
	EXPECT_GE( named, 16 );
}

// Level 2's name, "Up the Step", hangs its p's below the line: the label's
// plate holds every letter whole. What the label brings under its plate is
// what is dark there while it shows and not once the pointer has left; the
// level's box, whose look follows the pointer, is left out.
TEST_F(LevelMapDisplayTest, TheHoverLabelsPlateHoldsTheTailsOfItsLetters)
{
	CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
	levels->SetLevelCompleted( CQuilloLevelMap::DEFAULT_LEVEL, true );
	levels->SetLevelCompleted( LEVEL_1, true );
	CLevelMapWidget* widget = OpenMap( LEVEL_1, 0 );
	Play( 3000 );

	const CFloatPoint level2 = LevelPosition( 2 );
	MoveTo( level2.x, level2.y );
	Play( 200 );
	Keep( "10_hover_label_tails" );
	vorn::CTextSprite* label = dynamic_cast< vorn::CTextSprite* >( widget->GetHoverText().Get() );
	ASSERT_NE( nullptr, label );
	ASSERT_EQ( "Up the Step", label->GetText() );
	const vorn::CRect< int > plate = label->GetRect();
	// The plate's panel and its border end 3 pixels above the picture's
	// bottom edge.
	const vorn::CRect< int > under( plate.x, plate.y + plate.h - 2, plate.w, 16 );
	EXPECT_GT( InkIn( vorn::CRect< int >( plate.x, plate.y, plate.w, plate.h - 4 ) ), 150 ) << "the name is written on the plate at " << plate;
	const std::vector< bool > shown = DarkIn( under );

	MoveTo( level2.x + 150.0f, level2.y - 150.0f );
	Play( 200 );
	Keep( "11_label_gone" );
	ASSERT_EQ( nullptr, widget->GetHoveredBox() );
	const std::vector< bool > gone = DarkIn( under );
	const int box = static_cast< int >( MapToDisplay( level2 ).x );
	int tails = 0;
	for( size_t i = 0; i < shown.size(); ++i )
	{
		const int x = under.x + static_cast< int >( i ) % under.w;
		tails += shown[ i ] && !gone[ i ] && std::abs( x - box ) > 40;
	}
	EXPECT_EQ( 0, tails ) << "dark pixels of the label under its plate at " << plate;
}

bool Overlap( const vorn::CRect< int >& a, const vorn::CRect< int >& b )
{
	return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A new player's first map: the first-visit hint's page, once it has faded
// in, shows whole, in front of the island's boxes and routes and beside the
// star counter, whatever of the map lies under it.
TEST_F(LevelMapDisplayTest, TheFirstVisitHintShowsWholeOverTheMap)
{
	OpenMap( CQuilloLevelMap::DEFAULT_LEVEL, 0 );
	// The page comes 2 s into the map and takes 1.4 s to fade in.
	Play( 4300 );
	Keep( "7_first_visit_hint" );
	ASSERT_TRUE( map->GetMapHints().IsValid() );
	const CMapTutorial* hint = map->GetMapHints()->GetRunningTutorial();
	ASSERT_NE( nullptr, hint );
	ASSERT_TRUE( hint->GetPicture().IsValid() ) << "the page is up";
	ASSERT_EQ( 255, hint->GetPicture()->GetAlpha() );

	vorn::CPngImage page;
	ASSERT_TRUE( vorn::ReadPngFile( "data/tutorials/map_hint_first_visit.png", page ) );
	const vorn::CRect< int > at = hint->GetPicture()->GetRect();
	ASSERT_EQ( page.width, at.w );
	ASSERT_EQ( page.height, at.h );
	int opaque = 0;
	int covered = 0;
	for( int y = 0; y < page.height; ++y )
	{
		for( int x = 0; x < page.width; ++x )
		{
			const unsigned char* p = &page.rgba[ 4 * ( static_cast< size_t >( y ) * page.width + x ) ];
			if( p[ 3 ] != 255 )
				continue;
			++opaque;
			const test::SRgb shown = At( at.x + x, at.y + y );
			covered += std::abs( shown.r - p[ 0 ] ) + std::abs( shown.g - p[ 1 ] ) + std::abs( shown.b - p[ 2 ] ) > 30;
		}
	}
	ASSERT_GT( opaque, page.width * page.height / 2 );
	EXPECT_EQ( 0, covered ) << "pixels of the page covered by the map, of " << opaque;

	const StarCounterDisplay* counter = map->GetImpl()->GetStarCounter();
	ASSERT_NE( nullptr, counter );
	for( const vorn::CSmartPtr< vorn::CSprite >* sprite : { &counter->GetStarSprite(), &counter->GetTextSprite() } )
	{
		ASSERT_TRUE( sprite->IsValid() );
		EXPECT_FALSE( Overlap( ( *sprite )->GetRect(), at ) ) << "the star counter lies beside the page at " << at;
	}
}

// The first island's compass is part of the map and moves with it; the star
// counter stays in the screen's top left corner. Neither at the island's
// top (level 10, by the harbour) nor at its bottom (the first level) do the
// two meet.
TEST_F(LevelMapDisplayTest, TheCompassLiesClearOfTheStarCounterAtTheIslandsTopAndBottom)
{
	const struct
	{
		const char* level;
		const char* picture;
	} views[] = { { "data/levels/island1/level10.xml", "8_island_top" }, { CQuilloLevelMap::DEFAULT_LEVEL, "9_island_bottom" } };
	for( const auto& view : views )
	{
		SCOPED_TRACE( view.level );
		OpenMap( view.level, 0 );
		Play( 1500 );
		Keep( view.picture );
		const std::vector< vorn::CSmartPtr< vorn::CSprite > >& backgrounds = map->GetImpl()->GetWidget()->GetBackgrounds();
		ASSERT_EQ( 1u, backgrounds.size() ) << "the first island's compass";
		const vorn::CRect< int > compass = backgrounds[ 0 ]->GetRect();
		const CFloatPoint from = MapToDisplay( CFloatPoint( static_cast< float >( compass.x ), static_cast< float >( compass.y ) ) );
		const CFloatPoint to = MapToDisplay( CFloatPoint( static_cast< float >( compass.x + compass.w ), static_cast< float >( compass.y + compass.h ) ) );
		const vorn::CRect< int > shown( static_cast< int >( from.x ), static_cast< int >( from.y ), static_cast< int >( to.x - from.x ), static_cast< int >( to.y - from.y ) );
		const StarCounterDisplay* counter = map->GetImpl()->GetStarCounter();
		ASSERT_NE( nullptr, counter );
		for( const vorn::CSmartPtr< vorn::CSprite >* sprite : { &counter->GetStarSprite(), &counter->GetTextSprite() } )
		{
			ASSERT_TRUE( sprite->IsValid() );
			EXPECT_FALSE( Overlap( ( *sprite )->GetRect(), shown ) ) << "the compass shows at " << shown.x << ", " << shown.y;
		}
	}
}

} // namespace
} // namespace quillo
