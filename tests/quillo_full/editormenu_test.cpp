/*
 * Drives the editor's pause menu step by step and checks its faders, its slide in and out, and the
 * requests its buttons record. A test makes a menu with NewMenu or MenuInPlace, advances time and
 * calls Update through Step, then reads the menu's state. File choices and overwrite answers are
 * queued in a shared script before the click that needs them, and the script keeps a list of the
 * questions asked. Requests stay set on the menu, so tests of several outcomes take a new menu or
 * clear the request.
 */
#include "quillo_full/editormenu.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/blackfader.h"
#include "quillo_full/filedialogs.h"
#include "quillo_full/mainmenuwidget.h"
#include "tests/quillo_full/editormenutestfixture.h"
#include "tests/quillo_full/scriptedfiledialogs.h"

namespace quillo {
namespace {

using vorn::test::ClickOn;

// Adds scripted file dialogs and one owned menu to the shared fixture. The dialogs are installed
// before a menu exists and removed after it is gone.
class EditorMenuTest : public test::CEditorMenuTest
{
protected:
	void SetUp() override
	{
		test::CEditorMenuTest::SetUp();
		dialogs.reset( new test::CScriptedDialogsInstalled );
	}

	void TearDown() override
	{
		// The menu goes before the dialogs it asks, and both go before the base fixture deletes a
		// leftover black fader job and leaves the test's folders.
		menu.reset();
		dialogs.reset();
		test::CEditorMenuTest::TearDown();
	}

	CEditorMenu* NewMenu()
	{
		// The new menu is constructed before reset deletes the old one, so on a second call two
		// menus exist for a moment.
		menu.reset( new CEditorMenu );
		return menu.get();
	}

	// One menu step: a little more than the step period, then the update.
	void Step()
	{
		// The period itself is not enough, as the menu steps only once more than STEP_PERIOD has
		// passed; hence the one extra.
		Advance( CEditorMenu::STEP_PERIOD + 1 );
		menu->Update();
	}

	// A new menu, slid into its place, where the player clicks its rows.
	CEditorMenu* MenuInPlace()
	{
		NewMenu();
		// The limit of 100 steps turns a slide that never ends into a failed check instead of a
		// hang.
		for( int i = 0; i < 100 && !menu->GetWindow()->IsSlideDone(); ++i )
			Step();
		// EXPECT rather than ASSERT, because gtest's fatal checks can't be used in a function that
		// returns a value.
		EXPECT_TRUE( menu->GetWindow()->IsSlideDone() );
		return menu.get();
	}

	// With no file queued, a dialog counts as cancelled.
	test::SDialogScript& Script() { return *dialogs->script; }

	std::unique_ptr< test::CScriptedDialogsInstalled > dialogs;
	std::unique_ptr< CEditorMenu > menu;
};

// The two directions differ. Going up, the distance is divided and truncated, so 64 / 65 adds 0
// and the fader waits, while (96 - 10) / 2 = 43 takes 10 to 53. Going down, at least one is taken
// off, so 10 with divisor 65 still falls to 9. Divisor 1 covers the whole distance either way.
TEST(EditorMenuFaderTest, OneStepTowardsTheTarget_TruncatedTowardZero)
{
	struct SCase
	{
		int alpha;
		int target;
		int divisor;
		int expected;
		const char* what;
	};
	const SCase cases[] = {
		{ 0, 64, 65, 0, "below the target, the distance under the divisor: waits" },
		{ 0, 64, 64, 1, "the distance equals the divisor: one up" },
		{ 10, 96, 2, 53, "half the way up" },
		{ 10, 0, 65, 9, "above the target: at least one down" },
		{ 1, 0, 65, 0, "one above: reaches it" },
		{ 50, 0, 2, 25, "half the way down" },
		{ 30, 7, 1, 7, "the last step of a cycle reaches the target from above" },
		{ 3, 90, 1, 90, "the last step of a cycle reaches the target from below" },
		{ 40, 40, 17, 40, "at the target: stays" },
	};
	for( const SCase& c : cases )
		EXPECT_EQ( c.expected, CEditorMenu::FaderStep( c.alpha, c.target, c.divisor ) ) << c.what;
}

TEST_F(EditorMenuTest, TheMenuComesUpInFrontOfFourFadersAndTheTitleFader)
{
	NewMenu();
	ASSERT_NE( nullptr, menu->GetWindow() );
	EXPECT_EQ( "mainmenu Window", menu->GetWindow()->GetName() );
	ASSERT_EQ( 4u, menu->GetFaders().size() );
	const int top = menu->GetWindow()->GetTopLayer();
	// All faders start invisible, on the window's top layer, and ignore the camera so that they
	// stay put on the screen.
	for( const auto& fader : menu->GetFaders() )
	{
		ASSERT_TRUE( fader.IsValid() );
		EXPECT_EQ( 0, fader->GetAlpha() );
		EXPECT_EQ( top, fader->GetZ() );
		EXPECT_FALSE( fader->GetUseCamera() );
	}
	ASSERT_TRUE( menu->GetTitleFader().IsValid() );
	EXPECT_EQ( top, menu->GetTitleFader()->GetZ() );
	for( int target : menu->GetFaderTargets() )
	{
		EXPECT_GE( target, 0 );
		EXPECT_LE( target, CEditorMenu::FADER_TARGET_MAX );
	}
	// The seven buttons of the editor form.
	EXPECT_NE( nullptr, menu->GetWindow()->GetContinueButton() );
	EXPECT_NE( nullptr, menu->GetWindow()->GetRestartButton() );
	EXPECT_NE( nullptr, menu->GetWindow()->GetLoadLevelButton() );
	EXPECT_NE( nullptr, menu->GetWindow()->GetSaveButton() );
	EXPECT_NE( nullptr, menu->GetWindow()->GetUploadButton() );
	EXPECT_NE( nullptr, menu->GetWindow()->GetOptionsButton() );
	EXPECT_NE( nullptr, menu->GetWindow()->GetQuitButton() );
}

TEST_F(EditorMenuTest, NothingMovesUntilMoreThanTheStepPeriodHasPassed)
{
	NewMenu();
	Advance( CEditorMenu::STEP_PERIOD );
	// This update must not use up the elapsed time: the single unit added below completes the step
	// only if the time before it still counts.
	menu->Update();
	EXPECT_EQ( 0, menu->GetStepCount() );
	EXPECT_EQ( 0, menu->GetTitleFader()->GetAlpha() );
	Advance( 1 );
	menu->Update();
	EXPECT_EQ( 1, menu->GetStepCount() );
	EXPECT_EQ( 1, menu->GetTitleFader()->GetAlpha() );
}

TEST_F(EditorMenuTest, FadersReachTheirTargetsAtTheLastStepAndNewTargetsAreDrawnRightAfter)
{
	NewMenu();
	// A copy, so that it still holds the first cycle's targets after the menu draws new ones.
	const std::vector< int > targets = menu->GetFaderTargets();
	// A cycle is LAST_STEP + 1 steps long, as step 0 counts too. The check against passing the
	// target suits this first cycle, where the faders rise from 0; later one may start above a
	// lower new target.
	for( int step = 0; step <= CEditorMenu::LAST_STEP; ++step )
	{
		// The alpha never passes the target on the way.
		for( size_t i = 0; i < targets.size(); ++i )
			ASSERT_LE( menu->GetFaders()[ i ]->GetAlpha(), targets[ i ] ) << "step " << step;
		Step();
		if( step < CEditorMenu::LAST_STEP )
		{
			ASSERT_EQ( targets, menu->GetFaderTargets() ) << "targets drawn before the cycle ended, step " << step;
		}
	}
	// The faders stand at the old targets here, while GetFaderTargets may already return the next
	// ones.
	for( size_t i = 0; i < targets.size(); ++i )
		EXPECT_EQ( targets[ i ], menu->GetFaders()[ i ]->GetAlpha() ) << "fader " << i;
	EXPECT_EQ( 0, menu->GetStepCount() );

	// Targets are drawn anew; over some cycles they move.
	bool moved = false;
	// A single draw could repeat the old targets by chance, so up to five draws are compared.
	for( int cycle = 0; cycle < 5 && !moved; ++cycle )
	{
		moved = menu->GetFaderTargets() != targets;
		for( int step = 0; step <= CEditorMenu::LAST_STEP; ++step )
			Step();
	}
	EXPECT_TRUE( moved );
}

TEST_F(EditorMenuTest, TheTitleFaderRisesTo175AndFallsByTwoWhileClosing)
{
	NewMenu();
	// Rising by one a step, the fader needs 175 steps; the other 25 show that it holds there.
	for( int i = 0; i < 200; ++i )
		Step();
	EXPECT_EQ( CEditorMenu::TITLE_TOP, menu->GetTitleFader()->GetAlpha() );

	menu->StartClosing();
	Step();
	EXPECT_EQ( 173, menu->GetTitleFader()->GetAlpha() );
	// From 173, 86 steps of two leave 1, and the next must stop at 0 instead of going below it.
	for( int i = 0; i < 100; ++i )
		Step();
	EXPECT_EQ( 0, menu->GetTitleFader()->GetAlpha() );

	// The faders sink to 0 and keep that target.
	for( int i = 0; i <= CEditorMenu::LAST_STEP; ++i )
		Step();
	// The run of LAST_STEP + 1 steps above includes a cycle's last step wherever it began, and on
	// that step the faders land on their targets.
	for( size_t i = 0; i < menu->GetFaders().size(); ++i )
	{
		EXPECT_EQ( 0, menu->GetFaderTargets()[ i ] );
		EXPECT_EQ( 0, menu->GetFaders()[ i ]->GetAlpha() );
	}
}

TEST_F(EditorMenuTest, ClosingSlidesTheWindowUpOutOfViewAndIsTimedFromItsStart)
{
	NewMenu();
	for( int i = 0; i < 60; ++i )
		Step();
	const int shownY = menu->GetWindow()->GetRect().y;
	EXPECT_NEAR( 119, shownY, 1 );
	EXPECT_EQ( 0u, menu->GetTimeSinceClosingBegan() );

	menu->GetWindow()->GetContinueButton()->myOnClicked.Emit();
	EXPECT_TRUE( menu->IsClosing() );
	Advance( 700 );
	EXPECT_EQ( 700u, menu->GetTimeSinceClosingBegan() );
	for( int i = 0; i < 60; ++i )
		Step();
	// Shown at 119, the window must end at -648 or higher up.
	EXPECT_LE( menu->GetWindow()->GetRect().y, shownY - 767 );

	// A second close changes nothing: the start stays.
	const unsigned int since = menu->GetTimeSinceClosingBegan();
	// No time passes between the two reads, so a restarted timer would show 0 here.
	menu->StartClosing();
	EXPECT_EQ( since, menu->GetTimeSinceClosingBegan() );
}

TEST_F(EditorMenuTest, EachButtonRecordsItsRequestAndClosing_LaterClicksAreIgnored)
{
	struct SCase
	{
		const char* what;
		vorn::ui::CButtonWidget* ( CMainMenuWidget::*button )() const;
		bool ( CEditorMenu::*request )() const;
	};
	const SCase cases[] = {
		{ "clear", &CMainMenuWidget::GetRestartButton, &CEditorMenu::IsClearRequested },
		{ "quit", &CMainMenuWidget::GetQuitButton, &CEditorMenu::IsQuitRequested },
	};
	for( const SCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		// Each case needs a new menu, since the one before is closing and takes no more clicks.
		MenuInPlace();
		ClickOn( ( menu->GetWindow()->*c.button )() );
		EXPECT_TRUE( ( menu.get()->*c.request )() );
		EXPECT_TRUE( menu->IsClosing() );
		// Nothing else is asked for, then or later: the window on its way
		// out takes no click.
		for( const SCase& other : cases )
		{
			ClickOn( ( menu->GetWindow()->*other.button )() );
			if( other.request != c.request )
			{
				EXPECT_FALSE( ( menu.get()->*other.request )() ) << other.what;
			}
		}
		ClickOn( menu->GetWindow()->GetLoadLevelButton() );
		ClickOn( menu->GetWindow()->GetSaveButton() );
		// An empty list shows that no dialog was even opened, which the two requests alone would
		// not tell from a cancelled one.
		EXPECT_TRUE( Script().asked.empty() );
		EXPECT_FALSE( menu->IsLoadRequested() );
		EXPECT_FALSE( menu->IsSaveRequested() );
	}
}

// Upload records its request and keeps the menu open: its boxes come over
// the menu, and the player who closes them is back in it. A closing menu
// takes no upload.
TEST_F(EditorMenuTest, UploadKeepsTheMenuOpen)
{
	MenuInPlace();
	ClickOn( menu->GetWindow()->GetUploadButton() );
	EXPECT_TRUE( menu->IsUploadRequested() );
	EXPECT_FALSE( menu->IsClosing() );
	// Without this the last check would still see the first click's request.
	menu->ClearUploadRequest();
	ClickOn( menu->GetWindow()->GetQuitButton() );
	ASSERT_TRUE( menu->IsClosing() );
	ClickOn( menu->GetWindow()->GetUploadButton() );
	EXPECT_FALSE( menu->IsUploadRequested() );
}

TEST_F(EditorMenuTest, QuitFadesTheScreenToBlack)
{
	NewMenu();
	EXPECT_EQ( nullptr, GetBlackFaderJob() );
	// The job made here outlives the test body; the base fixture's TearDown deletes it.
	menu->OnQuitClicked();
	ASSERT_NE( nullptr, GetBlackFaderJob() );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, GetBlackFaderJob()->GetFader()->GetMode() );
}

TEST_F(EditorMenuTest, ACancelledDialogKeepsTheMenuOpenAndTheNextClickAsksAgain)
{
	NewMenu();
	menu->GetWindow()->GetSaveButton()->myOnClicked.Emit();
	EXPECT_FALSE( menu->IsClosing() );
	EXPECT_FALSE( menu->IsSaveRequested() );
	menu->GetWindow()->GetLoadLevelButton()->myOnClicked.Emit();
	EXPECT_FALSE( menu->IsClosing() );
	EXPECT_FALSE( menu->IsLoadRequested() );

	const std::string folder = GetMyLevelsFolder();
	Script().files.push_back( folder + "ramp.png" );
	menu->GetWindow()->GetSaveButton()->myOnClicked.Emit();
	// Cancelled dialogs are listed too. The third entry is not followed by an overwrite question,
	// as no ramp.png exists in the folder.
	const std::vector< std::string > asked = { "save " + folder, "open " + folder, "save " + folder };
	EXPECT_EQ( asked, Script().asked );
	EXPECT_TRUE( menu->IsSaveRequested() );
	EXPECT_EQ( folder + "ramp.png", menu->GetSaveFileName() );
	EXPECT_FALSE( menu->IsClosing() ) << "the editor task closes it once the level is saved";
}

TEST_F(EditorMenuTest, LoadTakesTheChosenFile)
{
	NewMenu();
	Script().files.push_back( GetMyLevelsFolder() + "tower.png" );
	menu->OnLoadClicked();
	EXPECT_TRUE( menu->IsLoadRequested() );
	EXPECT_EQ( GetMyLevelsFolder() + "tower.png", menu->GetLoadFileName() );
	// Unlike a save, a load closes the menu at once.
	EXPECT_TRUE( menu->IsClosing() );
}

TEST_F(EditorMenuTest, SavingOverAnExistingLevelAsksFirst_NoWritesNothing)
{
	const std::string path = GetMyLevelsFolder() + "my ramp.png";
	WriteLevel( path, "the old level" );

	NewMenu();
	Script().files.push_back( path );
	// The answer No to the overwrite question, which comes second, after the save dialog has
	// returned the path.
	Script().overwrites.push_back( false );
	menu->OnSaveClicked();
	ASSERT_EQ( 2u, Script().asked.size() );
	EXPECT_EQ( "overwrite " + path, Script().asked[ 1 ] );
	EXPECT_FALSE( menu->IsSaveRequested() );
	EXPECT_FALSE( menu->IsClosing() );

	Script().files.push_back( path );
	Script().overwrites.push_back( true );
	menu->OnSaveClicked();
	EXPECT_TRUE( menu->IsSaveRequested() );
	EXPECT_EQ( path, menu->GetSaveFileName() );

	// A new name is not asked about.
	NewMenu();
	// The script outlives the menu and still lists the four questions asked so far.
	Script().asked.clear();
	Script().files.push_back( GetMyLevelsFolder() + "new one.png" );
	menu->OnSaveClicked();
	EXPECT_EQ( 1u, Script().asked.size() );
	EXPECT_TRUE( menu->IsSaveRequested() );
}

// At the program's end the UI task may end before the editor: the desktop
// goes first with the menu's window, and the menu then has nothing to
// delete twice.
TEST_F(EditorMenuTest, TheMenuOutlivesTheDesktopGoingFirst)
{
	NewMenu();
	ASSERT_NE( nullptr, menu->GetWindow() );
	delete vorn::ui::CDesktopWidget::GetSingleton();
	EXPECT_EQ( nullptr, menu->GetWindow() );
	// Runs the menu's destructor while the desktop and the window are already gone; the reset in
	// TearDown then finds nothing left to delete.
	menu.reset();
}

} // namespace
} // end of namespace quillo
