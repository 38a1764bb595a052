/*
 * Drives the level solutions window by calling its methods directly, with one test sending real
 * mouse events through the desktop. Each test puts solutions into the global solution store if it
 * needs any, opens the window on one level file, and reads back the checkboxes, rows and cells
 * that the views expose. A recording listener shows what the window asks of its owner. Switching
 * between summary and table takes effect only at the next Update, so a test has to update the
 * window before it reads the new view. The store and the options are global, so every test has to
 * leave them cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/solutioninfo.h"
#include "quillo_full/ui/levelboxinterface.h"
#include "quillo_full/ui/levelsolutionswidget.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/quillo_full/utils/gamelines.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/ui/desktopwidget.h"

namespace quillo {
namespace {

using test::WriteFile;

const char* const LEVEL = "data/levels/f.xml";

// Writes each call down as one line of text, in order, so that a test can compare the whole
// history or just the latest call.
class CListener : public ILevelBoxInterface
{
public:
	void LoadLevel( const std::string& levelFile ) override { calls.push_back( "load " + levelFile ); }
	void PlayPlayback( const std::string& playbackFile, const std::string& levelFile ) override { calls.push_back( "play " + playbackFile + " " + levelFile ); }
	void UpdateLevelFlag( const std::string& levelFile ) override { calls.push_back( "flag " + levelFile ); }
	void RefreshStarCount() override { calls.push_back( "stars" ); }
	std::vector< std::string > calls;
};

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

// The window over an in-memory screen in a throw-away installation whose
// cell and mark sprites are text sprites.
class LevelSolutionsTest : public vorn::test::CGfxTest
{
protected:
	// The folders are entered before the sprites are written, because the sprite paths are
	// relative and have to land in the throw-away installation. The store is cleared last, so no
	// solution from an earlier test is left in it.
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		folders.Enter();
		time.reset( new vorn::test::CFakeTime( 1000 ) );
		for( const char* name : { "awesome", "time", "objects", "pins", "ropes", "nudges" } )
			WriteFile( std::string( "data/gfx/ui/solutions_item_" ) + name + ".xml", TEXT_SPRITE );
		WriteFile( "data/gfx/ui/solutions_mark_awesome.xml", TEXT_SPRITE );
		WriteFile( "data/gfx/ui/solutions_desc.xml", TEXT_SPRITE );
		CSolutionManager::GetSingleton()->Clear();
	}

	// The window goes first: its destruction calls the listener, and the clock and the folders it
	// was opened under are still there at that point. The rest is undone in the reverse order of
	// SetUp.
	void TearDown() override
	{
		window.reset();
		CSolutionManager::GetSingleton()->Clear();
		CGlobalOptions::Delete();
		time.reset();
		folders.Leave();
		vorn::test::CGfxTest::TearDown();
	}

	// The new window is built before reset destroys the previous one, so on a second call both
	// exist for a moment, and the old one reports its closing to its own owner.
	void Open( ILevelBoxInterface* owner )
	{
		window.reset( new CLevelSolutionsWidget( vorn::ui::CDesktopWidget::GetSingleton(), LEVEL, owner ) );
	}

	// Slid in and showing the table.
	void OpenTable( ILevelBoxInterface* owner )
	{
		Open( owner );
		window->SlideIn();
		// Sixty updates are enough for the slide to finish. The single Update after the tab
		// request carries out the switch, and without it GetListView would still be null.
		for( int i = 0; i < 60; ++i )
			window->Update();
		window->OnShowSolutionsTab();
		window->Update();
		ASSERT_NE( nullptr, window->GetListView() );
	}

	// The playback files from the top row down, which makes the sort order comparable in one line.
	// The table has to be showing, since the list view is used unchecked.
	std::vector< std::string > Playbacks() const
	{
		std::vector< std::string > files;
		for( const CLevelStats& stats : window->GetListView()->shownSolutions )
			files.push_back( stats.myPlaybackFile );
		return files;
	}

	// A text sprite keeps the text it is given, so the tests can read a cell's content through
	// GetText.
	static constexpr const char* TEXT_SPRITE = "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"40\" h=\"20\"/><Text></Text></Sprite>";

	test::CProgressFolders folders;
	std::unique_ptr< vorn::test::CFakeTime > time;
	std::unique_ptr< CLevelSolutionsWidget > window;
	// Declared after the window and therefore destroyed before it. That is why TearDown resets the
	// window itself instead of leaving it to the destructor.
	CListener listener;
};

TEST_F(LevelSolutionsTest, TheReportNamesTheKindsOfTheLevel_AndTheSummaryTicksThemWithoutTakingClicks)
{
	// One object and no pins, ropes or clicks: this single solution earns both the elegant and the
	// old-school tick, and without a mark the awesome box stays empty.
	CSolutionManager::GetSingleton()->AddSolution( LEVEL, Solution( "a.xml", 5000, 1, 0, 0, 0 ) );
	// The capture has to exist before the window is shown, as the report is written during that
	// call.
	vorn::test::CLogCapture log;
	ShowLevelSolutions( LEVEL, nullptr );
	for( const char* line : { "Solutions for << data/levels/f.xml", "  Single Object: 1", "  No hinges: 1", "  No ropes: 1", "  Has Awesome: 0" } )
		EXPECT_TRUE( log.Contains( line ) ) << line;
	ASSERT_NE( nullptr, GetMapPopUpHandler() );
	CLevelSolutionsWidget* shown = dynamic_cast< CLevelSolutionsWidget* >( GetMapPopUpHandler()->GetCurrentWindow() );
	ASSERT_NE( nullptr, shown );
	const CSolutionsSummaryView* summary = shown->GetSummaryView();
	ASSERT_NE( nullptr, summary );
	ASSERT_EQ( 3u, summary->checkBoxes.size() );
	const bool expected[ 3 ] = { true, true, false };
	for( int i = 0; i < 3; ++i )
	{
		EXPECT_EQ( expected[ i ], summary->checkBoxes[ i ]->IsChecked() ) << i;
		EXPECT_EQ( 0, summary->checkBoxes[ i ]->GetClickButtons() ) << "a click never toggles the box";
	}
	// The handler is global and the fixture resets only its own window, so the test has to drop
	// the handler itself.
	SetMapPopUpHandler( nullptr );
}

// Checkbox 1 is the old-school one. The two runs differ only in the stroke count, 1 against 2,
// which pins the limit exactly.
TEST_F(LevelSolutionsTest, OldSchoolAllowsOneStrokeUnderTheBall)
{
	CLevelStats once = Solution( "a.xml", 5000, 2, 0, 0, 0 );
	once.myDrawingUnderTheBall = 1;
	CSolutionManager::GetSingleton()->AddSolution( LEVEL, once );
	Open( nullptr );
	EXPECT_TRUE( window->GetSummaryView()->checkBoxes[ 1 ]->IsChecked() );
	// Without this the first solution would still earn the tick. A new window is then opened so
	// that its summary is made from the changed store.
	CSolutionManager::GetSingleton()->Clear();
	once.myDrawingUnderTheBall = 2;
	CSolutionManager::GetSingleton()->AddSolution( LEVEL, once );
	Open( nullptr );
	EXPECT_FALSE( window->GetSummaryView()->checkBoxes[ 1 ]->IsChecked() );
}

TEST_F(LevelSolutionsTest, AHeaderSortsAscending_ASecondClickDoesNothing_TiesGoByTime)
{
	// Time, objects and pins each give a different order, so a sort by the wrong column cannot
	// pass. Columns are numbered 0 for time, 1 for objects and 2 for pins.
	CSolutionManager* store = CSolutionManager::GetSingleton();
	store->AddSolution( LEVEL, Solution( "slow.xml", 9000, 1, 2, 0, 0 ) );
	store->AddSolution( LEVEL, Solution( "fast.xml", 3000, 3, 2, 0, 0 ) );
	store->AddSolution( LEVEL, Solution( "middle.xml", 6000, 2, 1, 0, 0 ) );
	OpenTable( &listener );
	EXPECT_EQ( 1, window->GetListView()->sortColumn ) << "the table opens sorted by drawn objects";
	EXPECT_EQ( ( std::vector< std::string >{ "slow.xml", "middle.xml", "fast.xml" } ), Playbacks() );

	window->SortBy( 0 );
	EXPECT_EQ( ( std::vector< std::string >{ "fast.xml", "middle.xml", "slow.xml" } ), Playbacks() );
	EXPECT_TRUE( window->GetListView()->headers[ 0 ]->IsSelected() );
	EXPECT_FALSE( window->GetListView()->headers[ 1 ]->IsSelected() );
	// The selection serves as the witness: a sort that really happens resets it to -1, as the sort
	// by pins below shows, so a surviving 1 proves that nothing was done.
	window->SelectSolution( 1 );
	window->SortBy( 0 );
	EXPECT_EQ( 1, window->GetListView()->selectedRow ) << "sorting by the same column again does nothing";

	window->SortBy( 2 );
	// The middle one has 1 pin and comes first. The other two have 2 pins each, so 3000 ms goes
	// before 9000 ms.
	EXPECT_EQ( ( std::vector< std::string >{ "middle.xml", "fast.xml", "slow.xml" } ), Playbacks() ) << "equal pins: the shorter time first";
	EXPECT_EQ( -1, window->GetListView()->selectedRow );
	// Three rows of six cells, stored row by row with the mark cell first. Cell 1 is therefore the
	// time of the top row, 6000 ms shown as 00:06:00, and cell 2 its object count.
	ASSERT_EQ( 18u, window->GetListView()->cells.size() );
	EXPECT_EQ( "00:06:00", window->GetListView()->cells[ 1 ]->GetText() );
	EXPECT_EQ( "2", window->GetListView()->cells[ 2 ]->GetText() );
}

TEST_F(LevelSolutionsTest, AtMostSeventeenRowsAreShown)
{
	for( int i = 0; i < 20; ++i )
		CSolutionManager::GetSingleton()->AddSolution( LEVEL, Solution( "s" + std::to_string( i ) + ".xml", 1000u * i, 1, 0, 0, 0 ) );
	OpenTable( nullptr );
	EXPECT_EQ( 17u, window->GetListView()->rows.size() );
	EXPECT_EQ( 17u, window->GetListView()->shownSolutions.size() );
	// The rows are 0 to 16, so 17 is the first index outside. It is a valid index among the 20
	// stored solutions, which shows that the limit is the table and not the store. With no row
	// selected there is no mark button either.
	window->SelectSolution( 17 );
	EXPECT_EQ( -1, window->GetListView()->selectedRow ) << "rows outside the table are ignored";
	EXPECT_EQ( nullptr, window->GetListView()->markButton );
}

TEST_F(LevelSolutionsTest, TheAwesomeMarkShowsAfterTheRebuild_KeepsTheRowAndASecondClickRemovesIt)
{
	CSolutionManager* store = CSolutionManager::GetSingleton();
	store->AddSolution( LEVEL, Solution( "one.xml", 4000, 1, 0, 0, 0 ) );
	store->AddSolution( LEVEL, Solution( "two.xml", 3000, 2, 0, 0, 0 ) );
	OpenTable( &listener );
	// The table opens sorted by objects, so row 1 is two.xml, which is also the solution added
	// last and hence the back of the store's list.
	window->SelectSolution( 1 );
	CSolutionsListView* view = window->GetListView();
	ASSERT_NE( nullptr, view->markButton );
	EXPECT_EQ( Localize( "LOL_MARK_SOLUTION_AS" ), view->markButton->GetSprite()->GetText() );

	window->OnToggleAwesomeMark( 0 );
	EXPECT_TRUE( store->HasAwesomeSolution( LEVEL ) );
	EXPECT_TRUE( store->GetLevelSolutions( LEVEL ).back().myHasAwesomeSolution ) << "the store's record of two.xml";
	EXPECT_EQ( 1, view->selectedRow );
	EXPECT_TRUE( view->rows[ 1 ]->IsSelected() );
	// Row 1 times six cells plus column 0 gives cell 6. Cell 0, the mark of the unselected row,
	// has to stay empty.
	EXPECT_EQ( "A", view->cells[ 6 ]->GetText() ) << "the mark cell of row 1";
	EXPECT_EQ( "", view->cells[ 0 ]->GetText() );
	EXPECT_EQ( Localize( "LOL_REMOVE_THE_MARK" ), view->markButton->GetSprite()->GetText() );
	EXPECT_EQ( ( std::vector< std::string >{ "stars" } ), listener.calls );

	window->OnToggleAwesomeMark( 0 );
	EXPECT_FALSE( store->HasAwesomeSolution( LEVEL ) );
	EXPECT_EQ( "", view->cells[ 6 ]->GetText() );
	EXPECT_EQ( Localize( "LOL_MARK_SOLUTION_AS" ), view->markButton->GetSprite()->GetText() );

	// Row 1 is still selected after both toggles, so two.xml is the one played. Playing also
	// closes the window, which empties the table.
	window->OnPlaySolution();
	EXPECT_EQ( "play two.xml data/levels/f.xml", listener.calls.back() );
	EXPECT_TRUE( window->IsDone() );
	EXPECT_TRUE( view->cells.empty() );
	window.reset();
	EXPECT_EQ( "flag data/levels/f.xml", listener.calls.back() ) << "closing refreshes the level's badges";
}

TEST_F(LevelSolutionsTest, ClosingWhileSlidingInDoesNothing_WithoutAListenerPlayOnlyCloses)
{
	Open( nullptr );
	window->SlideIn();
	window->Update();
	window->Close();
	EXPECT_FALSE( window->IsDone() ) << "still sliding in";
	for( int i = 0; i < 60; ++i )
		window->Update();
	// The same call as before, now that the slide is over, so only the sliding can have held it
	// back.
	window->Close();
	EXPECT_TRUE( window->IsDone() );

	// This window never slid in, so it is not held back by the slide and is done at once.
	Open( nullptr );
	window->OnPlayLevel();
	EXPECT_TRUE( window->IsDone() );

	Open( &listener );
	window->OnPlayLevel();
	EXPECT_EQ( "load data/levels/f.xml", listener.calls.back() );

	// Opened by name: the handler builds it without a listener.
	CPopUpHandler handler;
	EXPECT_TRUE( handler.OpenPopUp( POPUP_LEVELSOLUTIONS, { LEVEL } ) );
	CLevelSolutionsWidget* named = dynamic_cast< CLevelSolutionsWidget* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, named );
	EXPECT_EQ( LEVEL, named->GetLevelFile() );
}

TEST_F(LevelSolutionsTest, EachDescriptionButtonExplainsItsKindInAMessageBox)
{
	// The display's size before the window opens, as in the game.
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	desktop->Resize( 1024, 768 );
	Open( &listener );
	window->SlideIn();
	for( int i = 0; i < 60; ++i )
		window->Update();
	test::CGameLines game;
	for( const vorn::ui::CButtonWidget* button : window->GetSummaryView()->descriptions )
	{
		const vorn::CRect< int > r = button->GetRect();
		// A full click as the desktop sees it: the pointer moves to the middle of the button, then
		// the left button goes down and up there.
		for( int kind : { vorn::ui::EVENT_MOUSE_MOVE, vorn::ui::EVENT_MOUSE_BUTTON_DOWN, vorn::ui::EVENT_MOUSE_BUTTON_UP } )
		{
			vorn::ui::CMouseEvent event( kind, r.x + r.w / 2, r.y + r.h / 2, vorn::ui::MOUSE_BUTTON_LEFT, nullptr );
			desktop->OnEvent( &event );
		}
	}
	std::vector< std::string > expected;
	// The keys stand in the order of the description buttons. The leading Game:: is cut off
	// because the recorded lines come without it.
	for( const char* key : { "LOL_YOU_CAN_ONLY", "LOL_CLICKING_THE_BALL", "LOL_DONE_AN_OVERLY" } )
		expected.push_back( SolutionInfoLine( Localize( key ), Localize( "LOL_DESCRIPTION" ) ).substr( std::string( "Game::" ).size() ) );
	EXPECT_EQ( expected, game.Lines() );
	EXPECT_TRUE( listener.calls.empty() );
}

TEST_F(LevelSolutionsTest, TheTabsSwitchViewsAtTheNextUpdate)
{
	Open( nullptr );
	window->OnShowSummaryTab();
	EXPECT_FALSE( window->IsSwitchRequested() ) << "the summary's own tab";
	// The request is only noted here. The summary stays in place until Update swaps the views, so
	// both sides of the switch are checked.
	window->OnShowSolutionsTab();
	EXPECT_NE( nullptr, window->GetSummaryView() );
	window->Update();
	EXPECT_EQ( nullptr, window->GetSummaryView() );
	ASSERT_NE( nullptr, window->GetListView() );
	// The store is empty in this test, and the table view is still created, just without rows.
	EXPECT_TRUE( window->GetListView()->rows.empty() );
	window->OnShowSolutionsTab();
	EXPECT_FALSE( window->IsSwitchRequested() );
	window->OnShowSummaryTab();
	window->Update();
	EXPECT_NE( nullptr, window->GetSummaryView() );
	EXPECT_EQ( nullptr, window->GetListView() );
}

} // namespace
} // namespace quillo
