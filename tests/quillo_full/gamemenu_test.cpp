// The in-game menu and the on-screen tabs of the game task, with the real
// gameplay on a small level of the test's own, the repository's menu
// pictures, and the clock in the test's hand (the application clock follows
// the global one while the window has the focus): the fader and overlay
// steps, the requests and their times, the pause count, and the tabs'
// slides, hover and clicks.
#include "quillo_full/gamemenu.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/blackfader.h"
#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/mousecontroller.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/onscreenbuttons.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/optionsbox.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/quillomanagertask.h"
#include "quillo_full/quillotask.h"
#include "quillo_full/quillotaskimpl.h"
#include "quillo_full/ui/levelmaphelpers.h"
#include "quillo_full/ui/levelmapwidget.h"
#include "quillo_full/ui/levelsolutionswidget.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/ui/quillolevelmapimpl.h"
#include "quillo_full/ui/slideshow.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/utils/gamelines.h"
#include "tests/quillo_full/utils/managerasgame.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/quillo_full/utils/shippedkeys.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/consoleargs.h"
#include "vorn/eventbridge.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/keyboard.h"
#include "vorn/keynames.h"
#include "vorn/mouse.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/taskkeyboard.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/random/random.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;
typedef CQuilloTask::CQuilloTaskImpl Impl;

const char* const LEVEL_A = "data/levels/a.xml";
const char* const LEVEL_B = "data/levels/b.xml";

class GameMenuTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		folders.Enter();
		test::CGameplayTest::SetUp();
		const std::filesystem::path repository = folders.StartFolder();
		std::filesystem::create_directories( "data/levels" );
		std::filesystem::create_directories( "data/gfx/editor" );
		for( const char* linked : { "data/gfx/ui", "data/fonts", "data/locales", "data/sfx", "data/tutorials" } )
			std::filesystem::create_directory_symlink( repository / linked, linked );
		for( const char* tab : { "editor_play_background", "editor_stop_button" } )
		{
			const std::string name = std::string( "data/gfx/editor/" ) + tab;
			std::filesystem::copy_file( repository / ( name + ".xml" ), name + ".xml" );
			std::filesystem::copy_file( repository / ( name + ".png" ), name + ".png" );
		}
		for( const char* level : { LEVEL_A, LEVEL_B } )
			Write( level, "<Level version=\"1.8.0\"><MetaData><LevelName>test</LevelName></MetaData></Level>" );
		Write( DEFAULT_LEVEL_LIST_FILE, std::string( "<LevelList version=\"2\" show_map=\"0\"><LastPlayedLevel></LastPlayedLevel>"
			"<Level position=\"0\" filename=\"\"/>" ) +
			"<Level position=\"1\" filename=\"" + LEVEL_A + "\" island_id=\"1\"/>"
			"<Level position=\"2\" filename=\"" + LEVEL_B + "\" island_id=\"1\"/></LevelList>" );
		AddDataSprite( "data/gfx/black_hole.xml", "data/gfx/black_hole.png", 64, 48 );
		for( int i = 0; i <= 5; ++i )
		{
			const std::string fader = "data/gfx/title_fader_0" + std::to_string( i ) + ".png";
			Write( fader, "image" );
			factory->AddImage( fader, 256, 192 );
		}
		struct SImage { const char* file; int w; int h; };
		const SImage images[] = {
			{ "data/fonts/quillo_font.png", 384, 240 },
			{ "data/gfx/ui/pause_text_button_blue.png", 475, 150 },
			{ "data/gfx/ui/pause_text_button_green.png", 475, 150 },
			{ "data/gfx/ui/pause_text_button_yellow.png", 475, 150 },
			{ "data/gfx/ui/pause_text_button_red.png", 475, 150 },
			{ "data/gfx/ui/pause_close_button.png", 123, 162 },
			{ "data/gfx/ui/pause_background.png", 475, 529 },
			{ "data/gfx/ui/pause_title.png", 146, 53 },
			{ "data/gfx/ui/openmenu_background.png", 116, 84 },
			{ "data/gfx/ui/openmenu_menu_button.png", 116, 252 },
			{ "data/gfx/editor/editor_play_background.png", 120, 100 },
			{ "data/gfx/editor/editor_stop_button.png", 330, 102 },
		};
		for( const SImage& image : images )
			factory->AddImage( image.file, image.w, image.h );
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( 1024, 768 );
		GameplayOptions().showMapAfterLevelFinish = false;
		GameplayOptions().drawingAnimationDuration = 0;
		GameplayOptions().mouseOnlyMenu = 0;
		CQuilloLevelList::Delete();
		vorn::SeedRandomInt( 53 );
		// The first island's map of the two levels.
		std::filesystem::create_directories( "data/map" );
		Write( "data/map/map_data.xml", std::string( "<MapData>" ) +
			"<LevelEntry id=\"0\" type=\"0\" island_id=\"1\"><LevelFilename>" + LEVEL_A + "</LevelFilename><GfxPosition x=\"200\" y=\"400\"/></LevelEntry>"
			"<LevelEntry id=\"1\" type=\"0\" island_id=\"1\"><LevelFilename>" + LEVEL_B + "</LevelFilename><GfxPosition x=\"500\" y=\"400\"/></LevelEntry>"
			"<Connection id_first=\"0\" id_second=\"1\"/></MapData>" );
	}

	void TearDown() override
	{
		task.reset();
		tab.reset();
		vorn::RunFakeThreads( 0 );
		if( CBlackFaderUpdator* fader = GetBlackFaderJob() )
			delete fader;
		if( vorn::ui::CDesktopWidget::HasSingleton() )
			delete vorn::ui::CDesktopWidget::GetSingleton();
		CQuilloLevelList::Delete();
		test::CGameplayTest::TearDown();
		folders.Leave();
	}

	void Start( const std::string& name, const std::string& mode = std::string() )
	{
		vorn::CConsoleArgs args;
		args.AddString( name );
		if( !mode.empty() )
			args.AddString( mode );
		task.reset( new CQuilloTask );
		task->Init( &args );
	}

	Impl& impl() { return *task->GetImpl(); }
	CGameMenu* Menu() { return task->GetImpl() ? impl().GetMenu() : nullptr; }

	// A frame ms after the last one, as the kernel runs it.
	void Frame( unsigned int ms = 18 )
	{
		Advance( ms );
		task->Update();
		vorn::RunFakeThreads( 0 );
		vorn::CAnimationUpdator::GetSingleton()->Update( clock->GetTime() );
	}

	void Line( const std::string& line ) { task->HandleConsoleCommand( line ); }

	static void Click( vorn::ui::CButtonWidget* button )
	{
		ASSERT_NE( nullptr, button );
		button->myOnClicked.Emit();
	}

	int FaderMode() const
	{
		CBlackFaderUpdator* job = GetBlackFaderJob();
		return job ? job->GetFader()->GetMode() : -1;
	}

	// The player's hand on the engine's mouse, which hands every event to
	// the game, the map and the buttons as the program does.
	static vorn::CMouse* Mouse() { return vorn::CMouse::GetSingleton(); }
	// Pressed at the first point and dragged through the others, a frame
	// between moves.
	void Stroke( std::vector< CIntPoint > points, bool release = true )
	{
		Mouse()->OnMouseMove( points[ 0 ].x, points[ 0 ].y );
		Mouse()->OnMouseButtonDown( 1 );
		for( size_t i = 1; i < points.size(); ++i )
		{
			Mouse()->OnMouseMove( points[ i ].x, points[ i ].y );
			Frame();
		}
		if( release )
			Mouse()->OnMouseButtonUp( 1 );
	}
	int Bodies() { return impl().GetGameplay().GetPhysicsTask()->GetWorld()->GetBodyCount(); }

	// The player's click at a screen point: the desktop and the engine's
	// mouse hear the pointer come there, the left button go down and up.
	static void PlayerClick( int x, int y )
	{
		vorn::test::Click( x, y );
		Mouse()->OnMouseMove( x, y );
		Mouse()->OnMouseButtonDown( 1 );
		Mouse()->OnMouseButtonUp( 1 );
	}

	static void PlayerClickOn( const vorn::ui::CWidget* widget )
	{
		ASSERT_NE( nullptr, widget );
		const vorn::CRect< int > r = widget->GetRect();
		PlayerClick( r.x + r.w / 2, r.y + r.h / 2 );
	}
	const CMouseController* Pen() { return impl().GetGameplay().GetMouseController(); }

	static void GiveThePlayerAStar() { CQuilloLevelList::GetSingleton()->GetStarManager().CollectStar( LEVEL_A, 0 ); }

	// A solution of level a, replayed as the map starts it.
	void StartPlaybackOfLevelA()
	{
		Write( "solution.xml", std::string( "<Playback version=\"1.2.0\">\n<Level>" ) + LEVEL_A + "</Level>\n<LevelData>\n" +
			"<Level version=\"1.8.0\"><MetaData><LevelName>test</LevelName></MetaData></Level>\n</LevelData>\n"
			"<PlaybackData action=\"5\" time=\"100000\"></PlaybackData>\n</Playback>\n" );
		Start( LEVEL_A );
		impl().StartPlayback( "solution.xml", LEVEL_A );
	}

	test::CProgressFolders folders;
	std::unique_ptr< CQuilloTask > task;
	std::unique_ptr< CScreenTab > tab;
};

// ---------------------------------------------------------------------------
// The in-game menu

TEST(GameMenuFaderTest, AFaderEasesByTheShareOfTheCycleLeftTruncatedTowardsZero)
{
	struct SCase { int alpha; int target; int step; int expected; const char* why; };
	const SCase cases[] = {
		{ 0, 96, 0, 1, "96 / 65 is 1.48" },
		{ 50, 50, 0, 50, "at its target it stays" },
		{ 50, 50, 64, 50, "at its target it stays to the end" },
		{ 50, 40, 0, 49, "moving down it changes in the first step: 49.85 is 49" },
		{ 40, 50, 0, 40, "moving up by less than 65: 40.15 is 40" },
		{ 40, 50, 54, 40, "10 / 11 is not yet one" },
		{ 40, 50, 55, 41, "10 / 10 is one" },
		{ 10, 90, 64, 90, "the last step reaches the target" },
		{ 90, 0, 64, 0, "the last step reaches 0" },
		{ 96, 0, 1, 94, "96 - 96 / 64 = 94.5 is 94" },
	};
	for( const SCase& c : cases )
		EXPECT_EQ( c.expected, CGameMenu::NextFaderAlpha( c.alpha, c.target, c.step ) ) << c.why;
}

TEST_F(GameMenuTest, EscapeOpensTheLevelMenuAndItsFadersAndOverlayStepEvery17Ms)
{
	Start( LEVEL_A );
	Frame();
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_EQ( 1, impl().GetPauseCount() );
	CGameMenu* menu = Menu();
	ASSERT_NE( nullptr, menu->GetWindow() );
	EXPECT_NE( nullptr, menu->GetWindow()->GetRestartButton() ) << "the level's pause menu";
	EXPECT_EQ( nullptr, menu->GetWindow()->GetLoadLevelButton() ) << "no End row without stars";
	for( int i = 0; i < CGameMenu::FADER_COUNT; ++i )
	{
		ASSERT_NE( nullptr, menu->GetFader( i ) );
		EXPECT_EQ( 0, menu->GetFader( i )->GetAlpha() );
		EXPECT_EQ( 26, menu->GetFader( i )->GetZ() );
		EXPECT_FALSE( menu->GetFader( i )->GetUseCamera() );
	}
	ASSERT_NE( nullptr, menu->GetOverlay() );
	EXPECT_EQ( 27, menu->GetOverlay()->GetZ() );
	EXPECT_EQ( 0, menu->GetOverlay()->GetAlpha() );

	// A step needs more than 17 ms.
	Frame( 17 );
	EXPECT_EQ( 0, menu->GetStepCount() );
	Frame( 1 );
	EXPECT_EQ( 1, menu->GetStepCount() );
	EXPECT_EQ( 1, menu->GetOverlay()->GetAlpha() );

	// Over many cycles: every fader stays within 0..96 and meets its target
	// at the cycle's last step; the overlay rises by one a step to 175.
	std::vector< int > targets( CGameMenu::FADER_COUNT );
	for( int step = 1; step < 400; ++step )
	{
		const int cycleStep = menu->GetStepCount();
		const int overlay = menu->GetOverlay()->GetAlpha();
		for( int i = 0; i < CGameMenu::FADER_COUNT; ++i )
			targets[ i ] = menu->GetFaderTarget( i );
		Frame();
		EXPECT_EQ( std::min( 175, overlay + 1 ), menu->GetOverlay()->GetAlpha() );
		for( int i = 0; i < CGameMenu::FADER_COUNT; ++i )
		{
			const int alpha = menu->GetFader( i )->GetAlpha();
			EXPECT_GE( alpha, 0 );
			EXPECT_LE( alpha, 96 );
			if( cycleStep == 64 )
			{
				EXPECT_EQ( targets[ i ], alpha ) << "fader " << i << " at the end of the cycle";
			}
		}
	}
	EXPECT_EQ( 175, menu->GetOverlay()->GetAlpha() );
	EXPECT_EQ( 1, impl().GetPauseCount() ) << "the level stays paused";
}

TEST_F(GameMenuTest, EscapeWhileClosingChangesNothingAndTheMenuGoesAfter800Ms)
{
	Start( LEVEL_A );
	Frame();
	Line( "EscPressed()" );
	CGameMenu* menu = Menu();
	for( int i = 0; i < 40; ++i )
		Frame();
	const int overlay = menu->GetOverlay()->GetAlpha();
	EXPECT_EQ( 40, overlay );

	Line( "EscPressed()" );
	ASSERT_TRUE( menu->IsClosing() );
	for( int i = 0; i < CGameMenu::FADER_COUNT; ++i )
		EXPECT_EQ( 0, menu->GetFaderTarget( i ) );
	Frame();
	EXPECT_EQ( overlay - 2, menu->GetOverlay()->GetAlpha() ) << "the overlay falls by two while closing";

	Frame( 382 );
	Line( "EscPressed()" );
	EXPECT_EQ( menu, Menu() ) << "Escape again neither opens nor restarts the closing";
	EXPECT_EQ( 400u, menu->GetClosingTime() );
	for( int step = 0; step < 20; ++step )
		Frame( 20 );
	EXPECT_EQ( 800u, menu->GetClosingTime() );
	ASSERT_EQ( menu, Menu() ) << "800 ms is not more than 800";
	EXPECT_EQ( 0, menu->GetOverlay()->GetAlpha() ) << "not below 0";
	EXPECT_EQ( 1, impl().GetPauseCount() );
	Frame( 1 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
}

TEST_F(GameMenuTest, RestartReloadsInTheFirstClosingFrameAndTheMenuGoes800MsLater)
{
	Start( LEVEL_A );
	Frame();
	Line( "EscPressed()" );
	Frame();
	CLogCapture log;
	Click( Menu()->GetWindow()->GetRestartButton() );
	EXPECT_FALSE( log.Contains( std::string( "Loaded level: " ) + LEVEL_A ) ) << "the menu only records the request";
	Frame( 1 );
	EXPECT_TRUE( log.Contains( std::string( "Loaded level: " ) + LEVEL_A ) );
	ASSERT_NE( nullptr, Menu() ) << "it still slides away";
	EXPECT_FALSE( Menu()->HasRestartRequest() );
	Frame( 799 );
	EXPECT_NE( nullptr, Menu() );
	Frame( 1 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
}

TEST_F(GameMenuTest, QuitStopsTheMusicAtOnceAndAsksForTheMainMenuAfter700Ms)
{
	Start( LEVEL_A );
	Frame();
	Line( "EscPressed()" );
	Frame();
	std::unique_ptr< test::CGameLines > audio( new test::CGameLines( "Audio" ) );
	Click( Menu()->GetWindow()->GetQuitButton() );
	EXPECT_EQ( std::vector< std::string >{ "StopMusicFadeOut( 1000 )" }, audio->Lines() );
	audio.reset();
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );
	Frame( 700 );
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_FALSE( impl().WantsMainMenu() );
	CLogCapture log;
	Frame( 1 );
	EXPECT_EQ( nullptr, task->GetImpl() ) << "the task switched to the main menu";
	EXPECT_TRUE( log.Contains( "CQuilloTask - Game::StartSubTask( Menu )" ) );
}

TEST_F(GameMenuTest, EndLevelIsThereWithStarsAndShowsTheMapAfter700MsWithAFadeFromBlack)
{
	GiveThePlayerAStar();
	Start( LEVEL_B );
	Frame();
	Line( "EscPressed()" );
	Frame();
	Click( Menu()->GetWindow()->GetLoadLevelButton() );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );
	Frame( 700 );
	EXPECT_FALSE( impl().IsMapShown() );
	EXPECT_TRUE( Menu()->HasEndRequest() );
	Frame( 1 );
	EXPECT_TRUE( impl().IsMapShown() );
	EXPECT_FALSE( Menu()->HasEndRequest() );
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );
	EXPECT_EQ( 2, impl().GetPauseCount() );
	Frame( 99 );
	EXPECT_NE( nullptr, Menu() );
	Frame( 1 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_EQ( 1, impl().GetPauseCount() ) << "the map's pause";
}

// Escape has closed the menu: while it slides out, a click on any of its
// rows (End Level, Options, Restart, Quit to Menu, Close) asks for nothing,
// and the level goes on as the menu goes.
TEST_F(GameMenuTest, TheMenuOnItsWayOutTakesNoClick)
{
	GiveThePlayerAStar();
	Start( LEVEL_B );
	Frame();
	Line( "EscPressed()" );
	for( int i = 0; i < 60 && !Menu()->GetWindow()->IsSlideDone(); ++i )
		Frame();
	ASSERT_TRUE( Menu()->GetWindow()->IsSlideDone() );
	CMainMenuWidget* window = Menu()->GetWindow();
	test::CGameLines game;
	CLogCapture log;
	Line( "EscPressed()" );
	ASSERT_TRUE( Menu()->IsClosing() );
	for( const vorn::ui::CWidget* row : std::vector< const vorn::ui::CWidget* >{ window->GetLoadLevelButton(), window->GetOptionsButton(),
		window->GetRestartButton(), window->GetQuitButton(), window->GetContinueButton() } )
		PlayerClickOn( row );
	EXPECT_FALSE( Menu()->HasEndRequest() );
	EXPECT_FALSE( Menu()->HasRestartRequest() );
	EXPECT_FALSE( Menu()->HasQuitRequest() );
	EXPECT_EQ( std::vector< std::string >(), game.Lines() ) << "no box asked for";
	Frame( 801 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_FALSE( impl().IsMapShown() );
	EXPECT_FALSE( impl().WantsMainMenu() );
	EXPECT_FALSE( log.Contains( std::string( "Loaded level: " ) + LEVEL_B ) );
	EXPECT_EQ( 0, impl().GetPauseCount() );
}

TEST_F(GameMenuTest, OverTheMapTheMenuIsTheMapMenuAndItsCloseRowCloses)
{
	Start( "?open_map?" );
	ASSERT_TRUE( impl().IsMapShown() );
	EXPECT_EQ( 1, impl().GetPauseCount() );
	Frame();
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_EQ( 2, impl().GetPauseCount() );
	EXPECT_EQ( nullptr, Menu()->GetWindow()->GetRestartButton() );
	EXPECT_NE( nullptr, Menu()->GetWindow()->GetClearMapsButton() );
	Click( Menu()->GetWindow()->GetLoadLevelButton() );
	EXPECT_TRUE( Menu()->IsClosing() );
	EXPECT_FALSE( Menu()->HasEndRequest() ) << "over the map that row is Close";
	Frame( 801 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_EQ( 1, impl().GetPauseCount() );
	EXPECT_TRUE( impl().IsMapShown() );
}

TEST_F(GameMenuTest, ALevelThatOpensTheMenuTwiceHasOneMenuAndOnePause)
{
	Start( LEVEL_A );
	Frame();
	Line( "MenuOpen()" );
	CGameMenu* first = Menu();
	ASSERT_NE( nullptr, first );
	Line( "MenuOpen()" );
	EXPECT_EQ( first, Menu() );
	EXPECT_EQ( 1, impl().GetPauseCount() );
	Frame();
	Line( "EscPressed()" );
	Line( "MenuOpen()" );
	EXPECT_EQ( first, Menu() ) << "nor while it closes";
	Frame( 801 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
}

TEST_F(GameMenuTest, OverAReplayTheMenuIsTheReplayMenuAndHidesTheStopTab)
{
	GiveThePlayerAStar();
	StartPlaybackOfLevelA();
	ASSERT_NE( nullptr, impl().GetStopButton() );
	Frame();
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_EQ( nullptr, Menu()->GetWindow()->GetRestartButton() ) << "the replay's pause menu";
	EXPECT_NE( nullptr, Menu()->GetWindow()->GetContinueButton() );
	EXPECT_TRUE( impl().GetStopButton()->IsHidden() );

	// End playback: the map at the replay's level; the stop tab goes. The
	// program without the island map returns to the main menu.
	Click( Menu()->GetWindow()->GetLoadLevelButton() );
	Frame( 700 );
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_NE( nullptr, impl().GetStopButton() );
	Frame( 1 );
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_EQ( nullptr, impl().GetStopButton() );
	EXPECT_TRUE( impl().IsMapShown() );

	// Until a level loads the task is still in the replay: the menu over
	// this map is the replay's, not the map's.
	Frame( 100 );
	ASSERT_EQ( nullptr, Menu() );
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_NE( nullptr, Menu()->GetWindow()->GetContinueButton() );
	EXPECT_EQ( nullptr, Menu()->GetWindow()->GetClearMapsButton() );
}

TEST_F(GameMenuTest, TheMenuIsMadeInScreenCoordinatesAndPushesTheArrowCursor)
{
	Start( LEVEL_A );
	Frame();
	const size_t depth = CMouseCursor::GetSingleton()->GetStack().size();
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_TRUE( Menu()->GetWindow()->GetSpriteAdapter()->IsScreenSpace() );
	EXPECT_EQ( "mainmenu Window", Menu()->GetWindow()->GetName() );
	ASSERT_EQ( depth + 1, CMouseCursor::GetSingleton()->GetStack().size() );
	EXPECT_EQ( CMouseCursor::CURSOR_SYSTEM, CMouseCursor::GetSingleton()->GetCursorType() );
	Line( "EscPressed()" );
	Frame( 801 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_EQ( depth, CMouseCursor::GetSingleton()->GetStack().size() ) << "popped as it went";
}

// ---------------------------------------------------------------------------
// The tabs

TEST_F(GameMenuTest, TheMenuTabSlidesInAndSnapsAtTheSeventhStepMoreThan20MsApart)
{
	GameplayOptions().mouseOnlyMenu = 1;
	COpenMenuButton* menuTab = new COpenMenuButton;
	tab.reset( menuTab );
	CScreenTabWidget* widget = tab->GetWidget();
	ASSERT_NE( nullptr, widget );
	EXPECT_EQ( "MenuButton", widget->GetName() );
	EXPECT_EQ( 889, widget->GetRect().x );
	EXPECT_EQ( -100, widget->GetRect().y );
	EXPECT_EQ( 886.0f, widget->GetTargetX() );
	EXPECT_EQ( -28.0f, widget->GetTargetY() );
	EXPECT_EQ( widget->GetRect().x, widget->GetButton()->GetRect().x ) << "the button lies on the tab";

	Advance( 20 );
	tab->Update();
	EXPECT_EQ( -100.0f, widget->GetPositionY() ) << "20 ms is not more than 20";
	const float expectedY[] = { -64.0f, -46.0f, -37.0f, -32.5f, -30.25f, -29.125f, -28.0f };
	for( int step = 0; step < 7; ++step )
	{
		Advance( 21 );
		tab->Update();
		EXPECT_FLOAT_EQ( expectedY[ step ], widget->GetPositionY() ) << "step " << step + 1;
		EXPECT_EQ( step < 6, widget->IsMoving() ) << "step " << step + 1;
	}
	EXPECT_EQ( 886, widget->GetRect().x );
	EXPECT_EQ( -28, widget->GetRect().y );

	CLogCapture log;
	menuTab->Show();
	EXPECT_FALSE( log.Contains( "Show called: -28" ) ) << "not hidden: nothing";
	menuTab->Hide();
	menuTab->Show();
	EXPECT_TRUE( log.Contains( "Show called: -28" ) );
}

TEST_F(GameMenuTest, WithMouseOnlyMenu2TheTabComesDownOnlyWhileThePointerIsInTheCorner)
{
	GameplayOptions().mouseOnlyMenu = 2;
	tab.reset( new COpenMenuButton );
	CScreenTabWidget* widget = tab->GetWidget();
	ASSERT_NE( nullptr, widget );
	auto settle = [&]() { for( int i = 0; i < 12; ++i ) { Advance( 21 ); tab->Update(); } };
	settle();
	EXPECT_EQ( -100, widget->GetRect().y );

	struct SMove { int x; int y; int expectedY; const char* why; };
	const SMove moves[] = {
		{ 888, 0, -100, "left of the hot area" },
		{ 889, -28, 0, "its top-left corner is inside" },
		{ 1004, 43, 0, "its bottom-right pixel is inside" },
		{ 1000, 44, -100, "below it" },
		{ 950, 10, 0, "back inside" },
	};
	for( const SMove& move : moves )
	{
		tab->OnMouseMove( move.x, move.y );
		settle();
		EXPECT_EQ( move.expectedY, widget->GetRect().y ) << move.why;
	}

	// Hidden during a hover: up out of view, and the pointer is not heard.
	tab->OnMouseMove( 100, 300 );
	tab->OnMouseMove( 950, 10 );
	Advance( 21 );
	tab->Update();
	tab->Hide();
	settle();
	EXPECT_EQ( -100, widget->GetRect().y );
	tab->OnMouseMove( 100, 300 );
	tab->OnMouseMove( 950, 10 );
	EXPECT_EQ( -100.0f, widget->GetTargetY() );
	// Shown again: the shown height, though the pointer is in the corner.
	tab->Show();
	settle();
	EXPECT_EQ( -100, widget->GetRect().y );
	tab->OnMouseMove( 960, 12 );
	EXPECT_EQ( -100.0f, widget->GetTargetY() ) << "still inside since before: no change";
	tab->OnMouseMove( 100, 300 );
	tab->OnMouseMove( 960, 12 );
	EXPECT_EQ( 0.0f, widget->GetTargetY() );
}

TEST_F(GameMenuTest, WithoutMouseOnlyMenuThereIsNoTabWidget)
{
	tab.reset( new COpenMenuButton );
	EXPECT_EQ( nullptr, tab->GetWidget() );
	EXPECT_FALSE( tab->WasClicked() );
	Start( LEVEL_A );
	EXPECT_EQ( nullptr, impl().GetMenuButton() );
}

TEST_F(GameMenuTest, TheTabStandsStillWhileTheWindowHasNoFocus)
{
	GameplayOptions().mouseOnlyMenu = 1;
	tab.reset( new COpenMenuButton );
	vorn::CGlobalAppTimer::GetSingleton()->GetFocusHandler()->OnFocus( false );
	for( int i = 0; i < 5; ++i )
	{
		Advance( 21 );
		tab->Update();
	}
	EXPECT_EQ( -100, tab->GetWidget()->GetRect().y );
	vorn::CGlobalAppTimer::GetSingleton()->GetFocusHandler()->OnFocus( true );
	Advance( 21 );
	tab->Update();
	EXPECT_EQ( -64, tab->GetWidget()->GetRect().y );
}

TEST_F(GameMenuTest, TheStopTabMovesBetween718And662OnlyAndIsPlacedOnTheScreen)
{
	tab.reset( new CStopMenuButton );
	CScreenTabWidget* widget = tab->GetWidget();
	ASSERT_NE( nullptr, widget );
	EXPECT_EQ( "StopButton", widget->GetName() );
	EXPECT_TRUE( widget->GetSpriteAdapter()->IsScreenSpace() );
	EXPECT_EQ( widget->GetSpriteAdapter(), widget->GetButton()->GetSpriteAdapter() ) << "the button takes the tab's own adapter";
	EXPECT_NE( vorn::ui::CDesktopWidget::GetSingleton()->GetSpriteAdapter(), widget->GetSpriteAdapter() );
	EXPECT_EQ( 824 + 23, widget->GetButton()->GetRect().x );
	EXPECT_EQ( 718 + 5, widget->GetButton()->GetRect().y );

	std::vector< int > heights;
	auto run = [&]() { for( int i = 0; i < 12; ++i ) { Advance( 21 ); tab->Update(); heights.push_back( widget->GetRect().y ); } };
	run();
	tab->OnMouseMove( 900, 700 );
	run();
	EXPECT_EQ( 662, widget->GetRect().y );
	tab->Hide();
	run();
	EXPECT_EQ( 718, widget->GetRect().y ) << "hidden: back to where it peeks";
	tab->OnMouseMove( 100, 100 );
	tab->OnMouseMove( 900, 700 );
	run();
	EXPECT_EQ( 718, widget->GetRect().y ) << "the pointer is not heard while hidden";
	tab->Show();
	run();
	EXPECT_EQ( 718, widget->GetRect().y );
	for( int y : heights )
	{
		EXPECT_GE( y, 662 );
		EXPECT_LE( y, 718 );
	}
}

TEST_F(GameMenuTest, TheGameTaskHidesTheMenuTabForTheMenuShowsItAfterAndAClickOpensTheMenu)
{
	GameplayOptions().mouseOnlyMenu = 1;
	Start( LEVEL_A );
	GameplayOptions().mouseOnlyMenu = 1;
	ASSERT_NE( nullptr, impl().GetMenuButton() );
	COpenMenuButton* button = impl().GetMenuButton();
	for( int i = 0; i < 8; ++i )
		Frame( 21 );
	EXPECT_EQ( -28, button->GetWidget()->GetRect().y );

	// The pointer over the corner brings it down, unless a stroke is drawn.
	impl().OnMouseMove( 950, 10 );
	EXPECT_EQ( 0.0f, button->GetWidget()->GetTargetY() );
	impl().OnMouseMove( 300, 300 );
	EXPECT_EQ( -28.0f, button->GetWidget()->GetTargetY() );

	test::CGameLines game;
	Click( button->GetWidget()->GetButton() );
	Frame( 21 );
	EXPECT_EQ( std::vector< std::string >{ "EscPressed()" }, game.Lines() ) << "the option mouseOnlyMenuExecute runs";
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_TRUE( button->IsHidden() );
	impl().OnMouseMove( 950, 10 );
	EXPECT_EQ( -100.0f, button->GetWidget()->GetTargetY() ) << "paused: the pointer is not heard";

	CLogCapture log;
	Line( "EscPressed()" );
	Frame( 801 );
	EXPECT_EQ( nullptr, Menu() );
	EXPECT_FALSE( button->IsHidden() );
	EXPECT_TRUE( log.Contains( "Show called: -28" ) );
	EXPECT_EQ( -28.0f, button->GetWidget()->GetTargetY() );
}

TEST_F(GameMenuTest, AClickOnTheStopTabEndsTheReplayLikeAFinishedLevel)
{
	StartPlaybackOfLevelA();
	CStopMenuButton* stop = impl().GetStopButton();
	ASSERT_NE( nullptr, stop );
	Frame( 21 );
	EXPECT_FALSE( impl().IsLevelCompleted() );
	Click( stop->GetWidget()->GetButton() );
	Frame( 21 );
	EXPECT_TRUE( impl().IsLevelCompleted() );
	EXPECT_TRUE( impl().IsPlaybackCompleted() );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );
	// The replay ends: the map at its level takes the tab away (the program
	// without the island map returns to the main menu).
	Frame( 1001 );
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_EQ( nullptr, impl().GetStopButton() );
	EXPECT_TRUE( impl().IsMapShown() );
	// The task stays in replay mode until a level loads: the menu over this
	// map is the replay menu.
	Frame();
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_EQ( nullptr, Menu()->GetWindow()->GetRestartButton() );
	EXPECT_NE( nullptr, Menu()->GetWindow()->GetContinueButton() );
}

TEST_F(GameMenuTest, TheStarCounterShownOverALevelLiesBehindTheMenusDarkening)
{
	Start( LEVEL_A );
	Frame();
	// The pointer rests in the top-left corner: the counter shows.
	Mouse()->OnMouseMove( 10, 10 );
	StarCounterDisplay* counter = impl().GetLevelMap()->GetStarCounter();
	ASSERT_NE( nullptr, counter );
	ASSERT_NE( StarCounterDisplay::MODE_HIDDEN, counter->GetShownMode() );
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	const vorn::CSprite* overlay = Menu()->GetOverlay();
	ASSERT_NE( nullptr, overlay );
	for( const vorn::CSprite* sprite : { counter->GetStarSprite().Get(), counter->GetTextSprite().Get() } )
	{
		ASSERT_NE( nullptr, sprite );
		// Lower depths are drawn later, in front.
		EXPECT_GT( sprite->GetZ(), overlay->GetZ() ) << sprite->GetName() << " in front of the darkening";
		for( int i = 0; i < CGameMenu::FADER_COUNT; ++i )
			EXPECT_GT( sprite->GetZ(), Menu()->GetFader( i )->GetZ() ) << sprite->GetName();
		EXPECT_LT( sprite->GetZ(), 40 ) << sprite->GetName() << " behind the map's pictures";
	}
}

TEST_F(GameMenuTest, TheTutorialPagesLieBehindTheMenusDarkeningAndInFrontOfTheLevel)
{
	Start( LEVEL_A );
	Frame();
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	const vorn::CSprite* overlay = Menu()->GetOverlay();
	ASSERT_NE( nullptr, overlay );
	int pages = 0;
	for( const auto& entry : std::filesystem::directory_iterator( "data/tutorials" ) )
	{
		const std::string file = "data/tutorials/" + entry.path().filename().string();
		if( entry.path().extension() != ".xml" || file.find( "/text_" ) == std::string::npos )
			continue;
		vorn::CSmartPtr< vorn::CSprite > page( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
		ASSERT_TRUE( page.IsValid() ) << file;
		++pages;
		// Lower depths are drawn later, in front: a page shown when the
		// player opens the menu is darkened with the level, not laid over
		// the menu's title.
		EXPECT_GT( page->GetZ(), overlay->GetZ() ) << file << " in front of the darkening";
		for( int i = 0; i < CGameMenu::FADER_COUNT; ++i )
			EXPECT_GT( page->GetZ(), Menu()->GetFader( i )->GetZ() ) << file;
		EXPECT_LT( page->GetZ(), 80 ) << file << " behind the level's pieces";
	}
	EXPECT_GE( pages, 7 );
}

// ---------------------------------------------------------------------------
// The pointer taken: a menu, a pop-up or the window in the background ends
// the stroke under way as the player's release would, and nothing under a
// window takes its clicks.

TEST_F(GameMenuTest, AStrokeCutOffByTheMenuBecomesABodyAndTheNextStrokeStartsAnew)
{
	Start( LEVEL_A );
	Frame();
	const int bodies = Bodies();
	Stroke( { CIntPoint( 300, 300 ), CIntPoint( 350, 310 ), CIntPoint( 400, 320 ), CIntPoint( 450, 330 ), CIntPoint( 500, 340 ) }, false );
	ASSERT_TRUE( Pen()->IsDrawing() );

	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_FALSE( Pen()->IsDrawing() ) << "the menu ended the stroke";
	EXPECT_EQ( bodies + 1, Bodies() ) << "as the release would have";
	EXPECT_EQ( 0u, Pen()->GetMousePath().GetPathPoints().size() );

	// The player lets go over the menu and closes it.
	Mouse()->OnMouseMove( 600, 500 );
	Frame();
	Mouse()->OnMouseButtonUp( 1 );
	Line( "EscPressed()" );
	Frame( 801 );
	ASSERT_EQ( nullptr, Menu() );
	ASSERT_EQ( 0, impl().GetPauseCount() );
	Mouse()->OnMouseMove( 620, 520 );
	EXPECT_FALSE( Pen()->IsDrawing() ) << "no stroke goes on with no button held";

	// The next press starts a stroke of its own.
	Stroke( { CIntPoint( 100, 500 ), CIntPoint( 150, 520 ), CIntPoint( 200, 500 ), CIntPoint( 250, 520 ) }, false );
	ASSERT_TRUE( Pen()->IsDrawing() );
	EXPECT_EQ( 4u, Pen()->GetMousePath().GetPathPoints().size() );
	Mouse()->OnMouseButtonUp( 1 );
	EXPECT_EQ( bodies + 2, Bodies() );
}

TEST_F(GameMenuTest, AStrokeWhoseReleaseFallsWhileTheWindowIsInTheBackgroundEndsWithTheFocus)
{
	Start( LEVEL_A );
	Frame();
	const int bodies = Bodies();
	Stroke( { CIntPoint( 300, 300 ), CIntPoint( 360, 300 ), CIntPoint( 420, 300 ), CIntPoint( 480, 300 ) }, false );
	ASSERT_TRUE( Pen()->IsDrawing() );
	// The window loses the focus; the kernel pauses the game.
	vorn::CEventBridge::GetSingleton()->OnFocusChange( false );
	task->OnPause();
	EXPECT_FALSE( Pen()->IsDrawing() );
	EXPECT_EQ( bodies + 1, Bodies() );
	Mouse()->OnMouseButtonUp( 1 );
	vorn::CEventBridge::GetSingleton()->OnFocusChange( true );
	task->OnResume();
	Frame();
	Mouse()->OnMouseMove( 500, 400 );
	EXPECT_FALSE( Pen()->IsDrawing() );
	EXPECT_EQ( bodies + 1, Bodies() );
}

TEST_F(GameMenuTest, OverTheMapTheMenuEndsTheScribbleAndTheBoxesTakeNoClickThroughIt)
{
	// Level a is done: the box of b is one a click enters.
	for( const char* box : { "map_select_empty", "map_select_filled", "map_select_unreachable" } )
		factory->AddImage( std::string( "data/gfx/ui/" ) + box + ".png", 58, 58 );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_A;
	Start( "?open_map?" );
	ASSERT_TRUE( impl().IsMapShown() );
	CQuilloLevelMap::CQuilloLevelMapImpl* map = impl().GetLevelMap()->GetImpl();
	Frame();
	const auto boxB = MapToDisplay( vorn::math::CVector2< float >( 500, 400 ) );
	const auto freeSpace = MapToDisplay( vorn::math::CVector2< float >( 350, 650 ) );
	const int x = static_cast< int >( freeSpace.x );
	const int y = static_cast< int >( freeSpace.y );
	Mouse()->OnMouseMove( static_cast< int >( boxB.x ), static_cast< int >( boxB.y ) );
	Frame();
	ASSERT_NE( nullptr, map->GetWidget()->GetHoveredBox() ) << "the box of b is under the pointer";

	Stroke( { CIntPoint( x, y ), CIntPoint( x + 30, y ), CIntPoint( x + 60, y + 5 ), CIntPoint( x + 90, y + 10 ) }, false );
	ASSERT_TRUE( map->IsDrawing() );
	const size_t drawings = map->GetWidget()->GetDrawings().size();
	Line( "EscPressed()" );
	ASSERT_NE( nullptr, Menu() );
	EXPECT_FALSE( map->IsDrawing() ) << "the menu ended the scribble";
	EXPECT_FALSE( map->GetDrawingInput().IsStrokeActive() );
	EXPECT_EQ( drawings + 1, map->GetWidget()->GetDrawings().size() ) << "and kept it";

	// A click on the box of b through the menu.
	Mouse()->OnMouseButtonUp( 1 );
	Mouse()->OnMouseMove( static_cast< int >( boxB.x ), static_cast< int >( boxB.y ) );
	Frame();
	EXPECT_EQ( nullptr, map->GetWidget()->GetHoveredBox() ) << "no hover under the menu";
	Mouse()->OnMouseButtonDown( 1 );
	Frame();
	Mouse()->OnMouseButtonUp( 1 );
	Frame();
	EXPECT_EQ( "", map->GetWidget()->GetSelected() ) << "the box under the menu took the click";
	EXPECT_FALSE( map->IsDrawing() );

	// Closed, the map takes clicks again: a new scribble is a stroke of its
	// own, and the box plays its level.
	Line( "EscPressed()" );
	Frame( 801 );
	ASSERT_EQ( nullptr, Menu() );
	Stroke( { CIntPoint( x, y + 40 ), CIntPoint( x + 30, y + 40 ), CIntPoint( x + 60, y + 45 ) } );
	EXPECT_EQ( drawings + 2, map->GetWidget()->GetDrawings().size() );
	Mouse()->OnMouseMove( static_cast< int >( boxB.x ), static_cast< int >( boxB.y ) );
	Frame();
	Mouse()->OnMouseButtonDown( 1 );
	Frame();
	Mouse()->OnMouseButtonUp( 1 );
	Frame();
	EXPECT_EQ( LEVEL_B, map->GetWidget()->GetSelected() );
}

// ---------------------------------------------------------------------------
// Boxes over the in-game menu, as the program has them: the manager task
// "Game" plays level a, the keys are bound as the repository's start script
// binds them and go through the engine's keyboard, and the player's hand
// reaches the desktop and the engine's mouse.

class PopUpsOverTheMenuTest : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		const std::filesystem::path repository = folders.StartFolder();
		std::filesystem::create_directory_symlink( repository / "data/gfx/credits", "data/gfx/credits" );
		std::filesystem::copy_file( repository / "data/gfx/credits.xml", "data/gfx/credits.xml" );
	}

	// The game started on the level, or the map, with the start script's
	// keys bound.
	void StartGame( const std::string& name )
	{
		started.reset();
		keys.Init();
		for( const std::string& binding : test::ShippedBindings( folders.StartFolder() ) )
			keys.HandleConsoleCommand( binding );
		vorn::CConsoleArgs args;
		args.AddString( "Game" );
		args.AddString( name );
		started.reset( new test::CManagerAsGame( args ) );
		manager = started->Get();
		ASSERT_NE( nullptr, manager );
		game = dynamic_cast< CQuilloTask* >( manager->GetSubTask() );
		ASSERT_NE( nullptr, game );
	}

	void TearDown() override
	{
		started.reset();
		GameMenuTest::TearDown();
	}

	// A frame of the program: the keys of the frame, then the game.
	void ProgramFrame( unsigned int ms = 17 )
	{
		Advance( ms );
		vorn::CKeyboard::GetSingleton()->Update();
		manager->Update();
		vorn::RunFakeThreads( 0 );
		vorn::CAnimationUpdator::GetSingleton()->Update( clock->GetTime() );
	}

	void Frames( unsigned int ms )
	{
		for( unsigned int passed = 0; passed < ms; passed += 17 )
			ProgramFrame();
	}

	// Escape, the menu's Options and, once the box stands, its Credits: the
	// options box the show took the place of.
	void OpenTheCreditsOverTheMenu( COptionsBox*& options )
	{
		options = nullptr;
		Key( "escape" );
		ASSERT_NE( nullptr, GameMenu() );
		Frames( 1500 );
		HandOn( GameMenu()->GetWindow()->GetOptionsButton() );
		COptionsBox* box = dynamic_cast< COptionsBox* >( Shown() );
		ASSERT_NE( nullptr, box );
		Frames( 1000 );
		ASSERT_FALSE( box->IsMoving() );
		HandOn( box->GetCreditsButton() );
		ASSERT_NE( nullptr, dynamic_cast< CSlideShow* >( Shown() ) );
		options = box;
	}

	// A key pressed and let go between frames, by its name in the start
	// script.
	void Key( const char* name )
	{
		const int key = vorn::NameToKey( name );
		vorn::CEventBridge::GetSingleton()->OnKeyDown( key, 0 );
		vorn::CEventBridge::GetSingleton()->OnKeyUp( key, 0 );
		ProgramFrame();
	}

	// The player's click, then a frame.
	void Hand( int x, int y )
	{
		PlayerClick( x, y );
		ProgramFrame();
	}

	void HandOn( const vorn::ui::CWidget* widget )
	{
		PlayerClickOn( widget );
		ProgramFrame();
	}

	CGameMenu* GameMenu() const { return game->GetImpl() ? game->GetImpl()->GetMenu() : nullptr; }
	IPopUpWindow* Shown() const { return manager->GetPopUpHandler() ? manager->GetPopUpHandler()->GetCurrentWindow() : nullptr; }

	vorn::CTaskKeyboard keys;
	std::unique_ptr< test::CManagerAsGame > started;
	CQuilloManagerTask* manager = nullptr;
	CQuilloTask* game = nullptr;
};

// In a level and over the island map: Escape, the menu's Options, the box's
// Credits, a click on a card (over the menu's Close button), Escape (the
// credits end and the options come back), then keys of the level pressed
// over the options, and Escape. The keys over the box reach nothing below,
// neither at once nor as the box goes; Escape takes the box alone, and the
// menu under it stays until the next Escape.
TEST_F( PopUpsOverTheMenuTest, KeysAndClicksOverTheOptionsReachTheBoxAlone )
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_A;
	for( const char* start : { LEVEL_A, "?open_map?" } )
	{
		SCOPED_TRACE( start );
		StartGame( start );
		CLogCapture log;
		Frames( 500 );
		COptionsBox* options = nullptr;
		OpenTheCreditsOverTheMenu( options );
		ASSERT_NE( nullptr, options );
		Frames( 5000 );
		// Over the map the Close row is the frame's button.
		CMainMenuWidget* window = GameMenu()->GetWindow();
		const vorn::CRect< int > close = ( window->GetContinueButton() ? window->GetContinueButton() : window->GetLoadLevelButton() )->GetRect();
		Hand( close.x + close.w / 2, close.y + close.h / 2 );
		Frames( 2000 );
		Key( "escape" );
		options = dynamic_cast< COptionsBox* >( Shown() );
		ASSERT_NE( nullptr, options ) << "the credits went back to the options";
		Frames( 1200 );
		ASSERT_FALSE( options->IsMoving() );

		const bool collisions = DebugOptions().physicsShowWireframeCollisions;
		log.Clear();
		for( const char* key : { "space", "f7", "f6" } )
			Key( key );
		EXPECT_EQ( options, Shown() ) << "the box stays";
		EXPECT_FALSE( log.Contains( "Loaded level: " + std::string( LEVEL_A ) ) ) << "Space restarted the level under the box";
		EXPECT_EQ( collisions, DebugOptions().physicsShowWireframeCollisions ) << "F7 reached the level";

		Key( "escape" );
		for( int i = 0; i < 100 && manager->GetPopUpHandler(); ++i )
			ProgramFrame();
		ASSERT_EQ( nullptr, manager->GetPopUpHandler() );
		EXPECT_TRUE( log.Contains( "Pop-ups closed" ) );
		Frames( 1000 );
		if( game != manager->GetSubTask() )
		{
			ADD_FAILURE() << "F6 pressed over the box took the game to the editor once the box had gone";
			continue;
		}
		ASSERT_NE( nullptr, GameMenu() );
		EXPECT_FALSE( GameMenu()->IsClosing() ) << "one Escape closed the box and the menu under it";
		EXPECT_FALSE( log.Contains( "CGameMenu - closing" ) );
		EXPECT_FALSE( log.Contains( "Loaded level: " + std::string( LEVEL_A ) ) );

		Key( "escape" );
		ASSERT_NE( nullptr, GameMenu() );
		EXPECT_TRUE( GameMenu()->IsClosing() ) << "the next Escape closes the menu";
	}
}


// Every sprite of the widget and of the widgets below it.
void CollectSprites( const vorn::ui::CWidget* widget, std::vector< const vorn::CSprite* >& sprites )
{
	if( widget->GetSprite().IsValid() )
		sprites.push_back( widget->GetSprite().Get() );
	for( const vorn::ui::CWidget* child : widget->GetChildren() )
		CollectSprites( child, sprites );
}

bool Overlap( const vorn::CRect< int >& a, const vorn::CRect< int >& b )
{
	return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The credits from the options over a level and over the island map: the
// options box slides out over the first card, which shows at once, for a
// few frames. All that while the card lies in front of each picture of the
// box, lifted in front of the widgets before it as far as the show is, and
// of the menu below.
TEST_F( PopUpsOverTheMenuTest, TheFirstCardLiesInFrontOfTheOptionsAsTheyGo )
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_A;
	for( const char* start : { LEVEL_A, "?open_map?" } )
	{
		SCOPED_TRACE( start );
		StartGame( start );
		Frames( 500 );
		COptionsBox* options = nullptr;
		OpenTheCreditsOverTheMenu( options );
		ASSERT_NE( nullptr, options );
		CSlideShow* show = dynamic_cast< CSlideShow* >( Shown() );
		ASSERT_NE( nullptr, show );

		int framesOverTheCard = 0;
		for( int frame = 0; frame < 200 && manager->GetPopUpHandler()->GetLeavingWindow() == options; ++frame )
		{
			const vorn::CSmartPtr< vorn::CSprite >& card = show->GetSlides().front()->mySprite;
			if( card.IsValid() )
			{
				if( Overlap( options->GetRect(), card->GetRect() ) )
					++framesOverTheCard;
				std::vector< const vorn::CSprite* > drawn;
				CollectSprites( options, drawn );
				CollectSprites( GameMenu()->GetWindow(), drawn );
				// The map's star counter, pinned among the widgets' depths.
				for( StarCounterDisplay* counter : { GetMapStarCounter(), GetMapImplStarCounter() } )
					if( counter )
						for( const vorn::CSmartPtr< vorn::CSprite >* sprite : { &counter->GetStarSprite(), &counter->GetTextSprite() } )
							if( sprite->IsValid() )
								drawn.push_back( sprite->Get() );
				for( const vorn::CSprite* sprite : drawn )
					ASSERT_LT( card->GetZ(), sprite->GetZ() ) << sprite->GetName() << " over the card at frame " << frame;
			}
			ProgramFrame();
		}
		EXPECT_EQ( nullptr, manager->GetPopUpHandler()->GetLeavingWindow() ) << "the options never went";
		EXPECT_GT( framesOverTheCard, 0 ) << "the options went before they lay over the card";
		Key( "escape" );
		Frames( 1000 );
	}
}

// Over the island map a level's solutions come in a box of the map's own:
// the keys of the game pressed over it reach nothing below, and Escape
// closes the box alone, leaving the map without its menu.
TEST_F( PopUpsOverTheMenuTest, KeysOverALevelsSolutionsReachTheBoxAlone )
{
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( LEVEL_A, true );
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_A;
	StartGame( "?open_map?" );
	CLogCapture log;
	Frames( 500 );
	OpenLevelSolutionsPopUp( LEVEL_A, nullptr );
	ASSERT_NE( nullptr, GetMapPopUpHandler() );
	Frames( 1000 );

	const bool collisions = DebugOptions().physicsShowWireframeCollisions;
	for( const char* key : { "space", "f7", "f6" } )
		Key( key );
	Frames( 500 );
	EXPECT_EQ( collisions, DebugOptions().physicsShowWireframeCollisions ) << "F7 reached the game under the box";
	EXPECT_EQ( game, manager->GetSubTask() ) << "F6 took the game to the editor from under the box";
	EXPECT_FALSE( log.Contains( "Loaded level: " + std::string( LEVEL_A ) ) ) << "Space started a level under the box";

	Key( "escape" );
	for( int i = 0; i < 100 && GetMapPopUpHandler() && !GetMapPopUpHandler()->IsFinished(); ++i )
		ProgramFrame();
	Frames( 500 );
	EXPECT_EQ( nullptr, GameMenu() ) << "one Escape closed the box and opened the menu";
}
} // namespace
} // namespace quillo
