/*
 * Checks the main menu and the pause menus for the place, text and presence of their buttons, for
 * the sliding motion, for the layer they report and for what a click sends to the game. A test
 * takes a menu from NewMenu or PauseMenu, calls a Build method on it and reads the widgets back
 * through the getters; before the Build call there are no rows to look at. The desktop, camera,
 * level list and texts are shared by the whole process, so SetUp and TearDown bring them to a
 * known state around a test. Places are compared relative to the window, because a pause menu
 * begins its life above the screen.
 */
#include "quillo_full/mainmenuwidget.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

#include "quillo_full/camera.h"
#include "quillo_full/locales.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/utils/gamelines.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/ui/desktopwidget.h"

namespace quillo {
namespace {

using vorn::ui::CButtonWidget;
using vorn::ui::CWidget;

// The shipped menu pictures, by size, for the in-memory back end.
struct SImage
{
	// A path relative to the working folder, the same text under which the picture is announced to
	// the factory in SetUp.
	const char* file;
	int w;
	int h;
};

// The expected button sizes below follow from these pictures: a button is as wide as its picture
// and a third as high, so 180 / 3 = 60 for the main menu, 150 / 3 = 50 for a pause row and 162 / 3
// = 54 for the close button. The background and the title are expected at full size.
const SImage shippedImages[] = {
	{ "data/fonts/quillo_font.png", 384, 240 },
	{ "data/gfx/ui/mainmenu_text_button_blue.png", 522, 180 },
	{ "data/gfx/ui/mainmenu_text_button_green.png", 522, 180 },
	{ "data/gfx/ui/mainmenu_text_button_yellow.png", 522, 180 },
	{ "data/gfx/ui/mainmenu_text_button_red.png", 522, 180 },
	{ "data/gfx/ui/pause_text_button_blue.png", 475, 150 },
	{ "data/gfx/ui/pause_text_button_green.png", 475, 150 },
	{ "data/gfx/ui/pause_text_button_yellow.png", 475, 150 },
	{ "data/gfx/ui/pause_text_button_red.png", 475, 150 },
	{ "data/gfx/ui/pause_close_button.png", 123, 162 },
	{ "data/gfx/ui/pause_background.png", 475, 529 },
	{ "data/gfx/ui/pause_title.png", 146, 53 },
};

// The menus in folders of their own: the working folder holds the
// repository's menu pictures, font and texts, and an installed map drawing.
class MainMenuWidgetTest : public vorn::test::CUiTest
{
protected:
	void SetUp() override
	{
		vorn::test::CUiTest::SetUp();
		// From here on relative paths lead into the test's own folder, so this must come before
		// the directories, links and files below are made.
		folders.Enter();
		const std::filesystem::path repository = folders.StartFolder();
		// Makes data as well as data/gfx. Creating a symlink does not create its parent folders,
		// so the loop below would throw without them.
		std::filesystem::create_directories( "data/gfx" );
		for( const char* linked : { "data/gfx/ui", "data/fonts", "data/locales", "data/sfx" } )
			std::filesystem::create_directory_symlink( repository / linked, linked );
		// A real file and not a link: data/map is left out of the linked folders, so the test that
		// clears the maps works on a drawing of its own and the repository's stays out of reach.
		test::WriteFile( "data/map/island03_drawing.xml", "<Drawing/>\n" );
		for( const SImage& image : shippedImages )
			factory->AddImage( image.file, image.w, image.h );
		Desktop();
		// The camera outlives a test. Dropping it here gives the first menu a fresh one, whatever
		// zoom or offset an earlier test set.
		CCamera::Delete();
		ResetLocales();
	}

	void TearDown() override
	{
		// The menu was built on the desktop, so it is destroyed first, while the desktop and the
		// test's folders still stand. The base class comes last, the reverse of SetUp.
		menu.reset();
		CQuilloLevelList::Delete();
		CCamera::Delete();
		ResetLocales();
		folders.Leave();
		vorn::test::CUiTest::TearDown();
	}

	// The fixture owns the menu and the caller gets a plain pointer, good until the next call. The
	// new window is constructed before reset destroys the old one, so for a moment both exist on
	// the desktop.
	CMainMenuWidget* NewMenu( const vorn::CRect< int >& rect, bool screenCoordinates )
	{
		menu.reset( new CMainMenuWidget( vorn::ui::CDesktopWidget::GetSingleton(), rect, "mainmenu Window", screenCoordinates ) );
		return menu.get();
	}

	// The window covers the whole 1024 by 768 screen from 0,0, so a place relative to it is also
	// the screen place once the menu has slid in.
	CMainMenuWidget* PauseMenu() { return NewMenu( vorn::CRect< int >( 0, 0, 1024, 768 ), true ); }

	// A star of a level of the list: others count nothing.
	static void GiveThePlayerAStar()
	{
		// The star lives in the level list singleton and stays for the rest of the test; TearDown
		// deletes the list. A test that needs the state without stars has to look at it first.
		CQuilloLevelList::GetSingleton()->AddLevel( "data/levels/level01.xml" );
		CQuilloLevelList::GetSingleton()->GetStarManager().CollectStar( "data/levels/level01.xml", 0 );
	}

	// The button and its sprite are used unchecked, so a test must be sure the button exists
	// before asking for its text.
	static std::string Text( const CWidget* button ) { return button->GetSprite()->GetText(); }

	// The rectangle relative to the window (pause menus start their slide
	// 768 pixels up).
	vorn::CRect< int > Place( const CWidget* widget ) const
	{
		// With the window at y -768 the close button stands at 565 - 768 = -203, and -203 + 768
		// gives 565 again. The widget must belong to the current menu, whose corner is subtracted.
		vorn::CRect< int > r = widget->GetRect();
		r.x -= menu->GetRect().x;
		r.y -= menu->GetRect().y;
		return r;
	}

	test::CProgressFolders folders;
	std::unique_ptr< CMainMenuWidget > menu;
};

// Four separate, non-fatal checks, so that a failure tells which side is off and the test goes on.
// The text names the widget, since the reported line is the same for all callers.
void ExpectRect( const vorn::CRect< int >& expected, const vorn::CRect< int >& actual, const std::string& what )
{
	EXPECT_EQ( expected.x, actual.x ) << what;
	EXPECT_EQ( expected.y, actual.y ) << what;
	EXPECT_EQ( expected.w, actual.w ) << what;
	EXPECT_EQ( expected.h, actual.h ) << what;
}

TEST_F(MainMenuWidgetTest, TheMainMenuWithAndWithoutContinue_NewGameStaysAt413)
{
	// Both forms are held against the same numbers, which is what proves that the other rows do
	// not move up when continue is missing.
	for( bool withContinue : { true, false } )
	{
		CMainMenuWidget* main = NewMenu( vorn::CRect< int >( 261, 250, 522, 505 ), false );
		main->BuildMainMenu( withContinue );
		ExpectRect( vorn::CRect< int >( 261, 250, 522, 505 ), main->GetRect(), "the main menu does not slide" );

		EXPECT_EQ( withContinue, main->GetContinueButton() != nullptr );
		if( withContinue )
		{
			// Continue ends at 349 + 60 = 409, four pixels above new game. Without it the space
			// above 413 simply stays empty.
			ExpectRect( vorn::CRect< int >( 261, 349, 522, 60 ), main->GetContinueButton()->GetRect(), "continue" );
			EXPECT_EQ( Localize( "LOL_CONTINUE" ), Text( main->GetContinueButton() ) );
		}
		ExpectRect( vorn::CRect< int >( 261, 413, 522, 60 ), main->GetNewGameButton()->GetRect(), "new game" );
		ExpectRect( vorn::CRect< int >( 261, 473, 522, 60 ), main->GetLevelEditorButton()->GetRect(), "editor" );
		ExpectRect( vorn::CRect< int >( 261, 537, 522, 60 ), main->GetOptionsButton()->GetRect(), "options" );
		ExpectRect( vorn::CRect< int >( 261, 656, 522, 60 ), main->GetQuitButton()->GetRect(), "quit" );

		// Guards the text checks around it: if Localize handed back its key, both sides of them
		// would be equal and they would pass with no texts loaded.
		EXPECT_NE( "LOL_NEW_GAME", Localize( "LOL_NEW_GAME" ) ) << "the English texts are found";
		EXPECT_EQ( Localize( "LOL_NEW_GAME" ), Text( main->GetNewGameButton() ) );
		EXPECT_EQ( Localize( "LOL_LEVEL_EDITOR" ), Text( main->GetLevelEditorButton() ) );
		EXPECT_EQ( Localize( "LOL_OPTIONS" ), Text( main->GetOptionsButton() ) );
		EXPECT_EQ( Localize( "LOL_QUIT" ), Text( main->GetQuitButton() ) );
		ASSERT_NE( nullptr, main->GetLoadLevelButton() ) << "the load-level menu is reachable";
		// This row fills what is left between options, ending at 537 + 60 = 597, and quit,
		// starting at 656. That is 59 pixels, one less than the other rows.
		ExpectRect( vorn::CRect< int >( 261, 597, 522, 59 ), main->GetLoadLevelButton()->GetRect(), "load level" );
		EXPECT_EQ( Localize( "LOL_LOAD_LEVEL" ), Text( main->GetLoadLevelButton() ) );
		// The display test picks out the buttons to examine by this name, so changing it would
		// make that test skip them.
		EXPECT_EQ( "budget_button", main->GetNewGameButton()->GetName() );
		EXPECT_TRUE( main->GetDecorations().empty() );
		// New game, editor, options, load level and quit make five; continue is the sixth.
		EXPECT_EQ( withContinue ? 6u : 5u, main->GetChildren().size() );
	}
}

TEST_F(MainMenuWidgetTest, LevelAndReplayMenusGetTheirEndRowOnlyOnceThePlayerHasAStar)
{
	struct SRow
	{
		// A pointer to the getter and not to a button, because the menu is rebuilt in the loop
		// below and a stored button would belong to a destroyed window.
		CButtonWidget* ( CMainMenuWidget::*button )() const;
		vorn::CRect< int > rect;
		const char* key;
	};
	const vorn::CRect< int > close( 595, 565, 123, 54 );
	// Rows are 50 pixels apart. Between options at 319 and quit at 469 the places 369 and 419 are
	// open, and the end row takes 419 once there is a star.
	const std::vector< SRow > levelRows = {
		{ &CMainMenuWidget::GetContinueButton, close, "LOL_CLOSE" },
		{ &CMainMenuWidget::GetRestartButton, vorn::CRect< int >( 274, 269, 475, 50 ), "LOL_RESTART_LEVEL" },
		{ &CMainMenuWidget::GetOptionsButton, vorn::CRect< int >( 274, 319, 475, 50 ), "LOL_OPTIONS" },
		{ &CMainMenuWidget::GetQuitButton, vorn::CRect< int >( 274, 469, 475, 50 ), "LOL_QUIT_TO_MENU" },
	};
	// The replay menu has no restart row in its table; the rows it shares with the level menu keep
	// their places and do not close up.
	const std::vector< SRow > replayRows = {
		{ &CMainMenuWidget::GetContinueButton, close, "LOL_CLOSE" },
		{ &CMainMenuWidget::GetOptionsButton, vorn::CRect< int >( 274, 319, 475, 50 ), "LOL_OPTIONS" },
		{ &CMainMenuWidget::GetQuitButton, vorn::CRect< int >( 274, 469, 475, 50 ), "LOL_QUIT_TO_MENU" },
	};
	struct SMenu
	{
		void ( CMainMenuWidget::*build )();
		const std::vector< SRow >* rows;
		const char* endKey;
	} menus[] = {
		{ &CMainMenuWidget::BuildGamePauseMenu, &levelRows, "LOL_END_LEVEL" },
		{ &CMainMenuWidget::BuildPlaybackPauseMenu, &replayRows, "LOL_END_PLAYBACK" },
	};

	// The order matters: a star cannot be taken back within the test, so the round without stars
	// runs first.
	for( bool stars : { false, true } )
	{
		if( stars )
			GiveThePlayerAStar();
		for( const SMenu& m : menus )
		{
			CMainMenuWidget* pause = PauseMenu();
			( pause->*m.build )();
			const std::string what = std::string( m.endKey ) + ( stars ? " with a star" : " without stars" );
			for( const SRow& row : *m.rows )
			{
				CButtonWidget* button = ( pause->*row.button )();
				ASSERT_NE( nullptr, button ) << what << " " << row.key;
				ExpectRect( row.rect, Place( button ), what + " " + row.key );
				EXPECT_EQ( Localize( row.key ), Text( button ) ) << what;
			}
			if( stars )
			{
				// The end row is reached through GetLoadLevelButton, although its text is the one
				// for ending the level or the playback.
				ASSERT_NE( nullptr, pause->GetLoadLevelButton() ) << what;
				ExpectRect( vorn::CRect< int >( 274, 419, 475, 50 ), Place( pause->GetLoadLevelButton() ), what );
				EXPECT_EQ( Localize( m.endKey ), Text( pause->GetLoadLevelButton() ) );
			}
			else
				EXPECT_EQ( nullptr, pause->GetLoadLevelButton() ) << what;
			EXPECT_EQ( 2u, pause->GetDecorations().size() );
			ExpectRect( vorn::CRect< int >( 274, 119, 475, 529 ), Place( pause->GetDecorations()[ 0 ] ), "background" );
			// Both pictures start at y 119 and share a middle: 274 + 475 / 2 and 438 + 146 / 2
			// both come to 511 in whole pixels. The background is the first decoration and the
			// title the second.
			ExpectRect( vorn::CRect< int >( 438, 119, 146, 53 ), Place( pause->GetDecorations()[ 1 ] ), "title" );
			// The getter of a button that the chosen Build method did not make gives null.
			EXPECT_EQ( nullptr, pause->GetNewGameButton() );
			EXPECT_EQ( nullptr, pause->GetClearMapsButton() );
		}
	}
}

TEST_F(MainMenuWidgetTest, TheEditorMenuHasItsSevenButtons)
{
	CMainMenuWidget* pause = PauseMenu();
	pause->BuildEditorPauseMenu();
	// The getters run while this table is filled, so it has to stand after BuildEditorPauseMenu.
	// The six rows and the close button checked at the end make seven; the place at 419 stays
	// free. The first row is the restart button with the text for clearing the level.
	struct { CButtonWidget* button; int y; const char* key; } rows[] = {
		{ pause->GetRestartButton(), 219, "LOL_CLEAR_LEVEL" },
		{ pause->GetLoadLevelButton(), 269, "LOL_LOAD_LEVEL" },
		{ pause->GetSaveButton(), 319, "LOL_SAVE_LEVEL" },
		{ pause->GetUploadButton(), 369, "LOL_UPLOAD_LEVEL" },
		{ pause->GetOptionsButton(), 469, "LOL_OPTIONS" },
		{ pause->GetQuitButton(), 519, "LOL_QUIT_TO_MENU" },
	};
	for( const auto& row : rows )
	{
		ASSERT_NE( nullptr, row.button ) << row.key;
		ExpectRect( vorn::CRect< int >( 274, row.y, 475, 50 ), Place( row.button ), row.key );
		EXPECT_EQ( Localize( row.key ), Text( row.button ) );
	}
	ExpectRect( vorn::CRect< int >( 595, 565, 123, 54 ), Place( pause->GetContinueButton() ), "close" );
	EXPECT_EQ( Localize( "LOL_CLOSE" ), Text( pause->GetContinueButton() ) );
}

TEST_F(MainMenuWidgetTest, TheMapMenuKeepsCloseAndQuitAtTheirScreenPlaceUnderTheCamera)
{
	// Screen coordinates: the rows stand as they are.
	CMainMenuWidget* pause = PauseMenu();
	pause->BuildMapPauseMenu();
	// In the map menu the close button sits behind GetLoadLevelButton, and GetContinueButton gives
	// null, unlike in the other pause menus.
	ExpectRect( vorn::CRect< int >( 595, 565, 123, 54 ), Place( pause->GetLoadLevelButton() ), "close" );
	EXPECT_EQ( Localize( "LOL_CLOSE" ), Text( pause->GetLoadLevelButton() ) );
	ExpectRect( vorn::CRect< int >( 274, 319, 475, 50 ), Place( pause->GetOptionsButton() ), "options" );
	// Clear maps stands halfway between its neighbours: 319 + 75 = 394 and 394 + 75 = 469.
	ExpectRect( vorn::CRect< int >( 274, 394, 475, 50 ), Place( pause->GetClearMapsButton() ), "clear maps" );
	EXPECT_EQ( Localize( "LOL_CLEAR_MAPS" ), Text( pause->GetClearMapsButton() ) );
	ExpectRect( vorn::CRect< int >( 274, 469, 475, 50 ), Place( pause->GetQuitButton() ), "quit" );
	EXPECT_EQ( nullptr, pause->GetContinueButton() );

	// Widgets through the camera: the two are moved to the scene point of
	// their display place and shrunk by the zoom.
	vorn::ui::SetUseScreenCoordinates( false );
	// Zoom and offset are set before the menu is built, because the two buttons are converted
	// while BuildMapPauseMenu runs.
	CCamera::GetSingleton()->SetScale( 2.0f );
	CCamera::GetSingleton()->SetOffset( CFloatPoint( 612, 384 ) );
	pause = PauseMenu();
	pause->BuildMapPauseMenu();
	vorn::ui::SetUseScreenCoordinates( true );

	const CFloatPoint closeAt = CCamera::GetSingleton()->DisplayToScreen( CIntPoint( 595, 565 ) );
	// The expected place comes from the camera's own conversion, the size from the zoom of 2 with
	// the fraction cut: 123 / 2 gives 61 and 54 / 2 gives 27. Quit likewise becomes 237 by 25.
	ExpectRect( vorn::CRect< int >( static_cast< int >( closeAt.x ), static_cast< int >( closeAt.y ), 61, 27 ), Place( pause->GetLoadLevelButton() ), "close for the camera" );
	const CFloatPoint quitAt = CCamera::GetSingleton()->DisplayToScreen( CIntPoint( 274, 469 ) );
	ExpectRect( vorn::CRect< int >( static_cast< int >( quitAt.x ), static_cast< int >( quitAt.y ), 237, 25 ), Place( pause->GetQuitButton() ), "quit for the camera" );
	// Widget and sprite both carry a size. Shrinking the sprite a second time would leave it about
	// 30 pixels wide.
	EXPECT_EQ( 61, pause->GetLoadLevelButton()->GetSprite()->GetRect().w ) << "the sprite is shrunk once, not twice";
	ExpectRect( vorn::CRect< int >( 274, 319, 475, 50 ), Place( pause->GetOptionsButton() ), "the other rows stay" );
}

// Where a slide of 768 pixels stands after each step: 35 % of the way left,
// in single precision, the window at the truncated place; 19 steps take it
// within a third of a pixel, and the step after that only snaps.
std::vector< int > SlidePlaces( float from, float to )
{
	// Worked through from -768 to 0: the first step covers 0.35 * 768 = 268.8 and reaches -499.2,
	// shown as -499; the second reaches -324.48, shown as -324. The fraction is kept in position,
	// and only the stored place is cut towards zero.
	std::vector< int > places;
	float position = from;
	for( int step = 0; step < 19; ++step )
	{
		const float d = to - position;
		EXPECT_GT( d * d, 0.1f ) << "still moving at step " << step + 1;
		position += 0.35f * d;
		places.push_back( static_cast< int >( position ) );
	}
	// What is left shrinks by 0.65 a step: about 0.33 pixels after 18 steps, whose square is just
	// above 0.1, and about 0.21 after 19, which is below it.
	const float rest = to - position;
	EXPECT_LE( rest * rest, 0.1f ) << "the 20th step snaps";
	return places;
}

TEST_F(MainMenuWidgetTest, APauseMenuSlidesIn768PixelsIn19StepsAtLeast16MsApart_AndOutAgain)
{
	CMainMenuWidget* pause = PauseMenu();
	pause->BuildGamePauseMenu();
	EXPECT_EQ( -768, pause->GetRect().y ) << "the slide starts above the screen";
	EXPECT_EQ( 565 - 768, pause->GetContinueButton()->GetRect().y ) << "the buttons go along";

	Advance( 15 );
	pause->UpdateSlideIn();
	EXPECT_EQ( -768, pause->GetRect().y ) << "not before 16 ms";

	const std::vector< int > in = SlidePlaces( -768.0f, 0.0f );
	for( std::size_t step = 0; step < in.size(); ++step )
	{
		// The 15 ms spent before the loop still count, so one more makes the first step due.
		Advance( step == 0 ? 1 : 16 );
		pause->UpdateSlideIn();
		EXPECT_EQ( in[ step ], pause->GetRect().y ) << "step " << step + 1;
		// Too early for a step. The next round adds 16 to these 15, and the 31 ms still give a
		// single step.
		Advance( 15 );
		pause->UpdateSlideIn();
		EXPECT_EQ( in[ step ], pause->GetRect().y ) << "15 ms later, step " << step + 1;
	}
	const int rest = pause->GetRect().y;
	// The last place is about -0.21, which cuts to 0, so the window looks at rest before the
	// snapping step has run.
	EXPECT_EQ( 0, rest );
	EXPECT_EQ( 565, pause->GetContinueButton()->GetRect().y );

	pause->StartSlideOut();
	EXPECT_EQ( rest, pause->GetRect().y ) << "nothing moves before the next step";
	const std::vector< int > out = SlidePlaces( 0.0f, -768.0f );
	for( std::size_t step = 0; step < out.size() + 5; ++step )
	{
		Advance( 16 );
		pause->UpdateSlideIn();
		// After the 19 moving steps the last place is expected again, so the five extra updates
		// prove that the window stays put. It rests at -767 because -767.79 is cut towards zero.
		EXPECT_EQ( out[ std::min( step, out.size() - 1 ) ], pause->GetRect().y ) << "step " << step + 1;
	}
	EXPECT_EQ( -767, pause->GetRect().y ) << "the snapping step does not move the window again";
}

TEST_F(MainMenuWidgetTest, TheTopLayerIsTheHighestButtonOrDecorationDepth_MinusFiftyAtTheLeast)
{
	CMainMenuWidget* pause = PauseMenu();
	pause->BuildEditorPauseMenu();
	// Puts the whole menu below the floor of -50, so that a result above it can come only from the
	// depths set afterwards.
	for( CWidget* child : pause->GetChildren() )
		child->GetSprite()->SetZ( -60 );
	pause->GetOptionsButton()->GetSprite()->SetZ( 99 );
	EXPECT_EQ( -50, pause->GetTopLayer() ) << "the options button is not looked at";

	pause->GetSaveButton()->GetSprite()->SetZ( -20 );
	EXPECT_EQ( -20, pause->GetTopLayer() );
	pause->GetDecorations()[ 0 ]->GetSprite()->SetZ( 40 );
	EXPECT_EQ( 40, pause->GetTopLayer() );
}

TEST_F(MainMenuWidgetTest, OptionsOpensThePopUp_ClearMapsErasesOnlyThePlayersDrawingsAndClosesTheMenu)
{
	test::CGameLines game;
	// The same relative name as the installed drawing, but in the player's folder: clearing has to
	// tell the two apart by folder.
	const std::string userDrawing = folders.UserFile( "data/map/island03_drawing.xml" );
	const std::string userOther = folders.UserFile( "data/map/island09_drawing.xml" );
	test::WriteFile( userDrawing, "<Drawing player=\"1\"/>\n" );
	test::WriteFile( userOther, "<Drawing/>\n" );
	// A link planted in the player's folder: the file it names is not the
	// player's drawing and keeps its bytes; the link goes.
	const std::string linkedDrawing = folders.UserFile( "data/map/island04_drawing.xml" );
	const std::string outside = folders.UserFile( "outside.xml" );
	test::WriteFile( outside, "<Options/>\n" );
	ASSERT_EQ( 0, symlink( outside.c_str(), linkedDrawing.c_str() ) );

	CMainMenuWidget* pause = PauseMenu();
	pause->BuildMapPauseMenu();
	// Emitting the signal runs what is connected to the click without any pointer or frame.
	pause->GetOptionsButton()->myOnClicked.Emit();
	pause->GetClearMapsButton()->myOnClicked.Emit();

	// The options click gives the first line. One click on clear maps gives the other three: the
	// clearing line twice, then the one that closes the menu.
	EXPECT_EQ( ( std::vector< std::string >{ "OpenPopUp(popup_options)", "ClearUserDrawnMaps()", "ClearUserDrawnMaps()", "EscPressed()" } ),
		game.Lines() );
	EXPECT_FALSE( std::filesystem::exists( userDrawing ) ) << "the player's drawing is erased";
	EXPECT_TRUE( std::filesystem::exists( "data/map/island03_drawing.xml" ) ) << "the installation's stays";
	EXPECT_EQ( "<Drawing/>\n", test::ReadFile( "data/map/island03_drawing.xml" ) );
	EXPECT_TRUE( std::filesystem::exists( userOther ) ) << "islands run from 01 to 08";
	EXPECT_EQ( "<Options/>\n", test::ReadFile( outside ) ) << "what a link named";
	// symlink_status looks at the link itself and does not follow it, so a link left behind would
	// be noticed whatever became of its target.
	EXPECT_FALSE( std::filesystem::exists( std::filesystem::symlink_status( linkedDrawing ) ) );

	// With no drawings of the player's nothing is erased, and the lines go
	// all the same.
	OnClearMapsClicked();
	// Four lines from before and three from this direct call.
	EXPECT_EQ( 7u, game.Lines().size() );
	EXPECT_TRUE( std::filesystem::exists( "data/map/island03_drawing.xml" ) );
}

TEST_F(MainMenuWidgetTest, TheMainMenuOptionsButtonOpensThePopUpToo)
{
	// The recorder is in place before the click, and the whole list is compared, so an extra line
	// would fail the test too.
	test::CGameLines game;
	CMainMenuWidget* main = NewMenu( vorn::CRect< int >( 261, 250, 522, 505 ), false );
	main->BuildMainMenu( false );
	main->GetOptionsButton()->myOnClicked.Emit();
	EXPECT_EQ( ( std::vector< std::string >{ "OpenPopUp(popup_options)" } ), game.Lines() );
}

} // namespace
} // namespace quillo
