/*
 * Checks the console from its log lines up to its window. A CLogListenerForConsole collects lines,
 * lays them out in pixel rows once it has a font, and draws the part that a CLotsATextSprite
 * scrolls into view. CConsoleWidget puts such a sprite on the screen, and CConsoleWindow adds an
 * input line with a history. The log tests mostly use a listener of their own, while the window
 * tests open the console on a desktop with Toggle and then type or click.
 */
#include <thread>

#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/systemfontloader.h"
#include "vorn/ui/consolewidget.h"
#include "vorn/ui/consolewindow.h"
#include "vorn/ui/loglistenerforconsole.h"
#include "vorn/ui/lotsatextsprite.h"
#include "vorn/ui/textinputwidget.h"
#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/ui/windowwidget.h"

namespace vorn {
namespace test {
namespace {

typedef CRect< int > R;

class ConsoleLogTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		font = new CFont;
		// The loader is a temporary, used for what its constructor does to the font; the fixture
		// keeps the font and deletes it.
		CSystemFontLoader( font, "" );
	}

	void TearDown() override
	{
		// The listeners local to a test body are gone by now, so the font outlives them.
		delete font;
		CUiTest::TearDown();
	}

	void Log(CLogListenerForConsole& listener, int lines)
	{
		for( int i = 0; i < lines; ++i )
			listener.OnLine( "line\n", CLog::LINE_NORMAL );
	}

	CFont* font = nullptr;
};

TEST_F(ConsoleLogTest, KeepsLinesFromDebugUpAndDropsIndentMarkers)
{
	CLogListenerForConsole listener;
	listener.OnLine( "", CLog::LINE_INDENT );
	listener.OnLine( "", CLog::LINE_UNINDENT );
	listener.OnLine( "debug\n", CLog::LINE_DEBUG );
	listener.OnLine( "error\n", CLog::LINE_ERROR );
	// Four lines went in, but the two indent markers leave no entry.
	ASSERT_EQ( 2, listener.GetEntryCount() );
	EXPECT_EQ( "debug\n", listener.GetEntry( 0 ).text );
	// Without a font every entry is one row.
	EXPECT_EQ( 2, listener.GetLineCount() );
}

TEST_F(ConsoleLogTest, BuiltInFontGivesFifteenRowsPerLine)
{
	CLogListenerForConsole listener;
	listener.OnLine( "\n", CLog::LINE_NORMAL );
	listener.OnLine( std::string( 500, 'W' ) + "\n", CLog::LINE_NORMAL );
	listener.SetFont( font );
	// Two entries of 15 rows each: an entry with only a line break takes full height, and 500 wide
	// letters are not wrapped onto a second line.
	EXPECT_EQ( 30, listener.GetLineCount() );
	EXPECT_EQ( 15, listener.GetEntry( 1 ).top );
	// Changing the font lays out the existing entries anew, not just later ones.
	listener.SetFont( nullptr );
	EXPECT_EQ( 2, listener.GetLineCount() );
}

TEST_F(ConsoleLogTest, ViewShowsTheNewestRowsAtScrollOne)
{
	CLogListenerForConsole listener;
	listener.SetFont( font );
	Log( listener, 20 );
	CLotsATextSprite* sprite = new CLotsATextSprite( 400, 180 );
	sprite->SetDrawer( &listener );
	// 20 lines of 15 rows make 300, and the image shows 180 of them, so the newest view starts at
	// 300 - 180 = 120.
	EXPECT_EQ( R( 0, 120, 400, 180 ), sprite->GetViewRect() );
	sprite->SetScroll( 0.0f );
	EXPECT_EQ( 0, sprite->GetViewRect().y );
	delete sprite;

	// Shorter text than the image sits at its bottom.
	CLogListenerForConsole shortLog;
	shortLog.SetFont( font );
	Log( shortLog, 2 );
	CLotsATextSprite* small = new CLotsATextSprite( 400, 180 );
	small->SetDrawer( &shortLog );
	// 2 * 15 - 180 = -150: a negative top leaves the first 150 rows of the image without text.
	EXPECT_EQ( -150, small->GetViewRect().y );
	// With no image to draw into, a forced draw still has to report a redraw.
	EXPECT_TRUE( shortLog.Draw( nullptr, small->GetViewRect(), true ) );
	delete small;
}

TEST_F(ConsoleLogTest, RedrawsOnlyWhenANewLineIsInView)
{
	CLogListenerForConsole listener;
	listener.SetFont( font );
	Log( listener, 20 );
	CPixelMemory image( 400, 180 );

	// Newest rows shown: the next line starts inside the view.
	const R newest( 0, 120, 400, 180 );
	EXPECT_TRUE( listener.Draw( &image, newest, false ) );
	// Nothing was logged and the view is the same, so the second call has nothing to do.
	EXPECT_FALSE( listener.Draw( &image, newest, false ) );
	// The new line's top is row 300, exactly where the view ends (120 + 180), and that still
	// counts as in view.
	Log( listener, 1 );
	EXPECT_TRUE( listener.Draw( &image, newest, false ) );

	// Oldest rows shown: a line at the end changes nothing there.
	const R oldest( 0, 0, 400, 180 );
	// No line came in since the last draw; the different view alone asks for a redraw.
	EXPECT_TRUE( listener.Draw( &image, oldest, false ) );
	// This line starts at row 315, far below the view's end at 180.
	Log( listener, 1 );
	EXPECT_FALSE( listener.Draw( &image, oldest, false ) );
	EXPECT_TRUE( listener.Draw( &image, oldest, true ) );
}

TEST_F(ConsoleLogTest, SpriteRedrawsItsImageOnTheThreadStep)
{
	CLogListenerForConsole listener;
	listener.SetFont( font );
	CLotsATextSprite* sprite = new CLotsATextSprite( 400, 180 );
	sprite->SetDrawer( &listener );
	sprite->OnThreadStep();
	Log( listener, 1 );
	// The result is dropped: the call makes the listener take in the new line, so that the dirty
	// flag can be read without drawing.
	listener.GetLineCount();
	EXPECT_TRUE( listener.IsDirty() );
	sprite->OnThreadStep();
	EXPECT_FALSE( listener.IsDirty() );
	sprite->Resize( 600, 380 );
	EXPECT_EQ( 600, sprite->GetRect().w );
	EXPECT_EQ( 380, sprite->GetRect().h );
	delete sprite;
}

TEST_F(ConsoleLogTest, LinesFromOtherThreadsAreLaidOutOnTheMainThread)
{
	CLogListenerForConsole listener;
	listener.SetFont( font );
	std::vector< std::thread > threads;
	// 4 threads with 200 lines each give the 800 entries expected below. The main thread draws
	// meanwhile, so adding and laying out overlap.
	for( int t = 0; t < 4; ++t )
		threads.emplace_back( [ &listener ]() { for( int i = 0; i < 200; ++i ) listener.OnLine( "worker\n", CLog::LINE_ERROR ); } );
	CPixelMemory image( 400, 180 );
	for( int i = 0; i < 50; ++i )
		listener.Draw( &image, R( 0, 0, 400, 180 ), true );
	// The threads hold a reference to the local listener, so they must end before it does, and
	// before the counts are read.
	for( std::thread& thread : threads )
		thread.join();
	EXPECT_EQ( 800, listener.GetEntryCount() );
	EXPECT_EQ( 800 * 15, listener.GetLineCount() );
}

TEST_F(ConsoleLogTest, ConsoleWidgetFillsItsParentButTheBottomStrip)
{
	ui::CWidget parent( nullptr, R( 0, 0, 400, 200 ), false, "", "" );
	ui::CConsoleWidget* console = new ui::CConsoleWidget( &parent, "console" );
	// The strip left free is 20 high whatever the parent's size: 200 - 20 = 180 here, 400 - 20 =
	// 380 after the resize.
	EXPECT_EQ( R( 0, 0, 400, 180 ), console->GetRect() );
	parent.Resize( 600, 400 );
	EXPECT_EQ( R( 0, 0, 600, 380 ), console->GetRect() );
	EXPECT_EQ( 600, console->GetSprite()->GetRect().w );
	EXPECT_EQ( 380, console->GetSprite()->GetRect().h );
	EXPECT_EQ( 1, CSmartPtrManager< CSprite >::GetSingleton()->GetHolderCount( console->GetSprite().Get() ) - 1 );
}

TEST_F(ConsoleLogTest, FactoryConsoleWidgetLeavesTheListenerAlone)
{
	CLogListenerForConsole* listener = GetConsoleLogListener();
	ASSERT_NE( nullptr, listener );
	ui::CConsoleWidget* shown = new ui::CConsoleWidget( nullptr, "shown" );
	const int rows = listener->GetLineCount();
	// A widget made without a parent or name, as a factory makes it, must not disturb the layout
	// of the one being shown, neither when built nor when deleted.
	delete new ui::CConsoleWidget;
	EXPECT_EQ( rows, listener->GetLineCount() );
	delete shown;
	// With the shown widget gone the listener is back to one row per entry, as it is without a
	// font.
	EXPECT_EQ( listener->GetEntryCount(), listener->GetLineCount() );
}

//=============================================================================

class ConsoleWindowTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		// The console window opens inside the desktop, so one has to exist before the first
		// Toggle.
		Desktop();
	}

	// Calls the slot directly instead of sending a key. The console must be open, as a closed one
	// has no input to set the text on.
	void Enter(const std::string& line)
	{
		console.GetInput()->SetText( line );
		console.OnEnter();
	}

	CConsoleWindow console;
};

TEST_F(ConsoleWindowTest, OpensTheDevToolWindowWithItsParts)
{
	console.Toggle();
	ASSERT_TRUE( console.IsOpen() );
	ui::CWidget* desktop = ui::CDesktopWidget::GetSingleton();
	ui::CWidget* window = desktop->FindByName( "Dev-tool" );
	ASSERT_EQ( console.GetWindow(), window );
	EXPECT_EQ( R( 10, 10, 400, 200 ), window->GetRect() );
	// The window's inside is 396 by 176 at (12, 32), below the border of 2 and the title bar of
	// 20. The input takes the lowest 20 rows and the log the other 156, so the input starts at 32
	// + 156 = 188.
	EXPECT_EQ( R( 12, 32, 396, 156 ), desktop->FindByName( "Dev-tool: console" )->GetRect() );
	EXPECT_EQ( R( 12, 188, 396, 20 ), desktop->FindByName( "Dev-tool: input" )->GetRect() );
	console.Toggle();
	EXPECT_FALSE( console.IsOpen() );
	// Closing removes the window from the desktop; it is not just hidden.
	EXPECT_EQ( nullptr, desktop->FindByName( "Dev-tool" ) );
}

TEST_F(ConsoleWindowTest, ReturnRunsTheLineWithEcho)
{
	console.Toggle();
	CLogCatcher log;
	Enter( "" );
	EXPECT_EQ( std::vector< std::string >( { "" } ), console.GetHistory() );
	Enter( "not(0)" );
	EXPECT_EQ( "", console.GetInput()->GetText() );
	EXPECT_EQ( 0, console.GetHistoryIndex() );
	EXPECT_GE( log.Count( "not(0)" ), 1 );
}

TEST_F(ConsoleWindowTest, HistoryRecallsAndStaysInside)
{
	console.Toggle();
	Enter( "x" );
	Enter( "y" );
	ui::CTextInputWidget* input = console.GetInput();
	input->SetText( "abc" );
	// The first step up stores the unfinished "abc" as a third entry and shows "y". Further steps
	// stop at "x", the way down ends at "abc" again, and neither end wraps around.
	struct { bool up; const char* shown; } steps[] = {
		{ true, "y" }, { true, "x" }, { true, "x" }, { false, "y" }, { false, "abc" }, { false, "abc" },
	};
	for( const auto& step : steps )
	{
		if( step.up )
			console.OnHistoryUp();
		else
			console.OnHistoryDown();
		EXPECT_EQ( step.shown, input->GetText() );
		EXPECT_GE( console.GetHistoryIndex(), 0 );
	}
	// The draft is stored once, although the steps pass its place again.
	EXPECT_EQ( std::vector< std::string >( { "x", "y", "abc" } ), console.GetHistory() );
}

TEST_F(ConsoleWindowTest, EmptyHistoryHasNothingToRecall)
{
	console.Toggle();
	console.OnHistoryUp();
	console.OnHistoryDown();
	EXPECT_EQ( "", console.GetInput()->GetText() );
	// With nothing to recall, neither direction may move the index or store an entry.
	EXPECT_EQ( 0, console.GetHistoryIndex() );
	EXPECT_TRUE( console.GetHistory().empty() );
}

TEST_F(ConsoleWindowTest, ReopeningKeepsHistoryAndCloseButtonRequests)
{
	console.Toggle();
	Enter( "x" );
	// The close button sits 25 left of the window's right edge: 410 - 25 = 385, with a width of
	// 20, so x 390 hits it.
	Mouse( ui::CDesktopWidget::GetSingleton(), ui::EVENT_MOUSE_BUTTON_DOWN, 390, 15 );
	Mouse( ui::CDesktopWidget::GetSingleton(), ui::EVENT_MOUSE_BUTTON_UP, 390, 15 );
	EXPECT_TRUE( console.IsCloseRequested() );
	// The click only left a request; the first Toggle closes the console and the second opens it
	// with the request cleared.
	console.Toggle();
	console.Toggle();
	EXPECT_FALSE( console.IsCloseRequested() );
	EXPECT_EQ( 1u, console.GetHistory().size() );
}

// The line typed into the console may close the console itself (as
// ToggleConsole does): the input that is sending its return key is deleted
// while it emits, and nothing of it may be touched afterwards.
TEST_F(ConsoleWindowTest, ALineThatClosesTheConsoleFromItsOwnInputLeavesNothingDangling)
{
	struct CCloser : public CConsoleCommand
	{
		// Runs in the middle of the input's return key signal, and deletes that input.
		std::string Execute() override { console->Toggle(); return ""; }
		CConsoleWindow* console = nullptr;
	} closer;
	closer.console = &console;
	CConsole* main = CApplicationFactory::GetSingleton()->GetConsole();
	main->RegisterCommand( "CloseTheConsole", &closer );

	console.Toggle();
	ui::CDesktopWidget* desktop = ui::CDesktopWidget::GetSingleton();
	// The key below goes to the widget with the focus, so the line runs from the input's own
	// signal, which a call of Enter would bypass.
	desktop->SetFocus( console.GetInput() );
	ASSERT_TRUE( ui::IsKeyboardFocus( console.GetInput() ) );
	console.GetInput()->SetText( "CloseTheConsole()" );
	Key( desktop, ui::EVENT_KEY_DOWN, 13, '\r' );

	EXPECT_FALSE( console.IsOpen() );
	EXPECT_EQ( nullptr, ui::GetKeyboardReceiver() );
	// The line is in the history although running it destroyed the window.
	EXPECT_EQ( std::vector< std::string >( { "CloseTheConsole()" } ), console.GetHistory() );
	// Keys and repeats after the close reach nothing.
	Key( desktop, ui::EVENT_KEY_UP, 13, '\r' );
	// The key is held while the clock moves on by 1000, so the repeat would fire into the deleted
	// input if anything still remembered it.
	Key( desktop, ui::EVENT_KEY_DOWN, 'a', 'a' );
	Advance( 1000 );
	desktop->UpdateKeyRepeat();
	Key( desktop, ui::EVENT_KEY_UP, 'a', 'a' );
	console.Toggle();
	EXPECT_EQ( "", console.GetInput()->GetText() );
	// The command is a local of this test, so the application's console must forget it before the
	// test returns.
	main->UnregisterCommand( "CloseTheConsole" );
}

TEST_F(ConsoleWindowTest, SlotsDoNothingWhileClosed)
{
	console.OnEnter();
	console.OnHistoryUp();
	console.OnHistoryDown();
	EXPECT_TRUE( console.GetHistory().empty() );
}

TEST_F(ConsoleWindowTest, DesktopDeletedFirstLeavesNoDanglingWindow)
{
	console.Toggle();
	// The desktop takes the open window with it, and the console has to notice that its window is
	// gone rather than keep the old pointer.
	delete ui::CDesktopWidget::GetSingleton();
	EXPECT_FALSE( console.IsOpen() );
	EXPECT_FALSE( console.IsCloseRequested() );
	// Toggle needs a desktop again before it can open a new window.
	Desktop();
	console.Toggle();
	EXPECT_TRUE( console.IsOpen() );
}

//=============================================================================

// Beside the console tests rather than the other factory tests: the console
// widget is only built with the paint library's fonts, like this file.
TEST(WidgetFactoryNames, EveryWidgetClassIsRegisteredAtStartUp)
{
	// The names are compared as a whole and in sorted order, so a newly registered widget class
	// needs its place in this list.
	const std::vector< std::string > expected = {
		"CButtonWidget", "CCheckboxWidget", "CConsoleWidget", "CDesktopWidget", "CModifiedButtonWidget",
		"CSliderWidget", "CTextInputWidget", "CWidget", "CWindowWidget" };
	EXPECT_EQ( expected, ui::CWidgetFactory::GetSingleton()->GetNames() );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
