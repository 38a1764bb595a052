// The level-solutions window as the player sees it, on a virtual display
// with the shipped sprites: the summary of a level with an elegant and an
// old-school solution, then the table of three solutions sorted by time
// with one row marked awesome. The pictures are kept under
// artefacts/levelsolutions/ in the build tree.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/ui/levelsolutionswidget.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/ui/widget.h"

namespace quillo {
namespace {

const char* const LEVEL = "data/levels/island1/level1.xml";

CLevelStats Solution( const std::string& playback, unsigned int time, int objects, int pins, int ropes, int clicks )
{
	CLevelStats stats;
	stats.myPlaybackFile = playback;
	stats.myTime = time;
	stats.myDrawnObjects = objects;
	stats.myDrawnPins = pins;
	stats.myDrawnRopes = ropes;
	stats.myClickedBall = clicks;
	return stats;
}

class LevelSolutionsDisplayTest : public test::CDisplayTest
{
protected:
	void SetUpScene() override
	{
		std::filesystem::create_directories( ArtefactPath( "levelsolutions" ) );
		CSolutionManager* store = CSolutionManager::GetSingleton();
		store->Clear();
		store->AddSolution( LEVEL, Solution( "My Solutions/level1_a.xml", 12500, 1, 0, 0, 0 ) );
		store->AddSolution( LEVEL, Solution( "My Solutions/level1_b.xml", 8200, 3, 1, 1, 0 ) );
		store->AddSolution( LEVEL, Solution( "My Solutions/level1_c.xml", 21000, 2, 0, 0, 2 ) );
	}

	void TearDown() override
	{
		SetMapPopUpHandler( nullptr );
		CSolutionManager::GetSingleton()->Clear();
		CGlobalOptions::Delete();
		test::CDisplayTest::TearDown();
	}

	void Play( unsigned int ms )
	{
		for( unsigned int done = 0; done < ms; done += 17 )
		{
			if( GetMapPopUpHandler() )
				GetMapPopUpHandler()->Update();
			RunFrame( 17 );
		}
	}

	void Keep( const std::string& name )
	{
		ShowFrames();
		SaveArtefact( "levelsolutions/" + name + ".png" );
	}
};

bool IsTick( const test::SRgb& c )
{
	return c.g > c.r + 40 && c.g > c.b + 40;
}

// The rightmost pixel of the picture's row that is not wholly transparent,
// -1 for none.
int RightmostInk( const vorn::CPngImage& picture, int row )
{
	for( int x = picture.width - 1; x >= 0; --x )
		if( picture.rgba[ 4 * ( static_cast< size_t >( row ) * picture.width + x ) + 3 ] != 0 )
			return x;
	return -1;
}

// A button at the bottom of the window stands on the card: on its middle
// row its look (the first of its looks picture) ends at least 6 pixels
// left of the card's edge, the window's picture.
void ExpectOnTheCard( const vorn::ui::CWidget* button, const std::string& looksFile )
{
	ASSERT_NE( nullptr, button ) << looksFile;
	vorn::CPngImage card;
	vorn::CPngImage looks;
	ASSERT_TRUE( vorn::ReadPngFile( "data/gfx/ui/solutions_background.png", card ) );
	ASSERT_TRUE( vorn::ReadPngFile( looksFile, looks ) );
	const vorn::CRect< int > at = button->GetRelativeRect();
	const int middle = at.h / 2;
	ASSERT_LT( at.y + middle, card.height );
	const int buttonRight = at.x + RightmostInk( looks, middle );
	const int cardRight = RightmostInk( card, at.y + middle );
	EXPECT_LE( buttonRight + 6, cardRight ) << looksFile << " at " << at;
}

TEST_F(LevelSolutionsDisplayTest, TheSummaryThenTheTableWithAnAwesomeRow)
{
	ShowLevelSolutions( LEVEL, nullptr );
	Play( 1500 );
	Keep( "1_summary" );
	CLevelSolutionsWidget* window = dynamic_cast< CLevelSolutionsWidget* >( GetMapPopUpHandler()->GetCurrentWindow() );
	ASSERT_NE( nullptr, window );
	EXPECT_FALSE( window->IsMoving() );
	// The elegant and the old-school boxes are ticked (green), the awesome
	// one is not.
	EXPECT_GT( Count( 270 + 90, 60 + 361, 14, IsTick ), 10 );
	EXPECT_GT( Count( 270 + 86, 60 + 413, 14, IsTick ), 10 );
	EXPECT_LT( Count( 270 + 86, 60 + 466, 14, IsTick ), 3 );

	window->OnShowSolutionsTab();
	Play( 200 );
	window->SortBy( 0 );
	window->SelectSolution( 1 );
	window->OnToggleAwesomeMark( 0 );
	Play( 300 );
	Keep( "2_table_by_time_second_marked" );
	ASSERT_NE( nullptr, window->GetListView() );
	EXPECT_EQ( "My Solutions/level1_a.xml", window->GetListView()->shownSolutions[ 1 ].myPlaybackFile );
	EXPECT_TRUE( window->GetListView()->shownSolutions[ 1 ].myHasAwesomeSolution );
}

// The Play level button of the summary and the Replay button of the table
// lie on the card, clear of its right edge.
TEST_F(LevelSolutionsDisplayTest, ThePlayAndReplayButtonsStandOnTheCard)
{
	ShowLevelSolutions( LEVEL, nullptr );
	Play( 1500 );
	Keep( "3_play_level_button" );
	CLevelSolutionsWidget* window = dynamic_cast< CLevelSolutionsWidget* >( GetMapPopUpHandler()->GetCurrentWindow() );
	ASSERT_NE( nullptr, window );
	ASSERT_NE( nullptr, window->GetSummaryView() );
	ExpectOnTheCard( window->GetSummaryView()->playLevelButton, "data/gfx/ui/solutions_play_level_button_looks.png" );

	window->OnShowSolutionsTab();
	Play( 200 );
	window->SelectSolution( 0 );
	Play( 300 );
	Keep( "4_replay_button" );
	ASSERT_NE( nullptr, window->GetListView() );
	ExpectOnTheCard( window->GetListView()->viewLevelButton, "data/gfx/ui/solutions_view_level_button_looks.png" );
}

} // namespace
} // namespace quillo
