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

} // namespace
} // namespace quillo
