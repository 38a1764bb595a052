// The main menu task with the global and application clocks in the test's
// hand: the welcome offer, the logo and the menu phase, leaving the menu,
// New Game, the load-level menu and the animated scene. Lines the menu sends
// to "Game" and "Audio" are caught by stand-in tasks of those names.
#include "quillo_full/quillomainmenutask.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/blackfader.h"
#include "quillo_full/camera.h"
#include "quillo_full/cheapwidget.h"
#include "quillo_full/loadlevelwidget.h"
#include "quillo_full/locales.h"
#include "quillo_full/mainmenuanimation.h"
#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillomainmenutaskimpl.h"
#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/vorn/callkey.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/keyboard.h"
#include "vorn/mouse.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/modifiedbuttonwidget.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;
typedef CQuilloMainMenuTask::CQuilloMainMenuTaskImpl Impl;

// A task under a fixed instance name that keeps the lines sent to it.
class CLineTask : public vorn::CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand( const std::string& line ) override
	{
		lines.push_back( line );
		return true;
	}
	std::vector< std::string > lines;
};

class CLineCatcher
{
public:
	explicit CLineCatcher( const std::string& name )
	{
		static const char* const TYPE = "test_menu_lines";
		if( !vorn::CTaskFactory::GetSingleton()->GetMakers().IsRegistered( TYPE ) )
			vorn::CTaskFactory::GetSingleton()->GetMakers().Register< CLineTask >( TYPE );
		vorn::CTaskFactory::GetSingleton()->StartTask( TYPE, name, 100, nullptr );
		myTask = dynamic_cast< CLineTask* >( vorn::CTaskFactory::GetSingleton()->FindTask( name ) );
	}

	~CLineCatcher()
	{
		if( myTask == nullptr )
			return;
		vorn::CTaskFactory::GetSingleton()->RemoveTask( myTask );
		delete myTask;
	}

	const std::vector< std::string >& Lines() const { return myTask->lines; }
	int Count( const std::string& line ) const
	{
		int n = 0;
		for( const std::string& each : myTask->lines )
			n += each == line ? 1 : 0;
		return n;
	}
	void Clear() { myTask->lines.clear(); }

private:
	CLineTask* myTask = nullptr;
};

// The console drops the ";" that ends a line before the task sees it.
const char* const STOP_MUSIC = "StopMusicFadeOut( 1000 )";
const char* const MENU_MUSIC = "PlayMusicFadeIn( \"data/sfx/quillo_dreams.ogg\", 3000 )";
const char* const GAME_MUSIC = "PlayMusicFadeIn( \"data/sfx/quillo07.ogg\", 3000 )";

bool Logged( const CLogCapture& log, const std::string& part )
{
	return log.Joined().find( part ) != std::string::npos;
}

// Every widget left on the desktop goes (a quitting menu leaves its window).
void ClearDesktop()
{
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	while( !desktop->GetChildren().empty() )
		delete desktop->GetChildren().front();
}

class MainMenuTaskTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		folders.Enter();
		test::CGameplayTest::SetUp();
		ClearDesktop();
		std::filesystem::create_directories( "data/gfx/ui" );
		std::filesystem::create_directories( "data/levels" );
		const std::filesystem::path repository = folders.StartFolder();
		std::filesystem::create_directory_symlink( repository / "data/fonts", "data/fonts" );
		factory->AddImage( "data/fonts/quillo_font.png", 384, 240 );
		Write( "data/gfx/ui/loadmenu_levelnum.xml", "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"112\" h=\"125\"/>"
			"<FontFile>data/fonts/quillo_font.ogf</FontFile><Text></Text></Sprite>" );
		AddDataSprite( "data/gfx/ui/main_menu_cloud_01.xml", "data/gfx/ui/cloud1.png", 200, 90 );
		AddDataSprite( "data/gfx/ui/main_menu_cloud_02.xml", "data/gfx/ui/cloud2.png", 180, 80 );
		AddDataSprite( "data/gfx/ui/main_menu_cloud_03.xml", "data/gfx/ui/cloud3.png", 240, 100 );
		AddDataSprite( "data/gfx/ui/main_menu_cloud_04.xml", "data/gfx/ui/cloud4.png", 160, 70 );
		AddDataSprite( "data/gfx/ui/main_menu_apple.xml", "data/gfx/ui/apple.png", 40, 60 );
		for( int n = 1; n <= 4; ++n )
			AddDataSprite( "data/gfx/ui/main_menu_branch_0" + std::to_string( n ) + ".xml", "data/gfx/ui/branch" + std::to_string( n ) + ".png", 300, 120 );
		AddDataSprite( "data/gfx/logo_text.xml", "data/gfx/logo_text.png", 700, 200 );
		AddDataSprite( "data/gfx/new_game_message.xml", "data/gfx/new_game_message.png", 1024, 768 );
		Write( "data/gfx/mainmenu_camera_start.xml", "<CameraTarget><Angle>0.01</Angle><Scale>1.02</Scale><Offset x=\"500\" y=\"380\"/></CameraTarget>" );
		Write( "data/gfx/mainmenu_camera_ani.xml", "<CameraTarget angle_filter=\"1\"><Angle>-0.02</Angle><Scale>1.08</Scale><Offset x=\"528\" y=\"376\"/></CameraTarget>" );
		WriteLevelList( 5 );
		GameOptions().playOffline = true;
		Impl::ResetAutoLogin();
		game.reset( new CLineCatcher( "Game" ) );
		audio.reset( new CLineCatcher( "Audio" ) );
	}

	void TearDown() override
	{
		task.reset();
		ClearDesktop();
		vorn::RunFakeThreads( 0 );
		if( CBlackFaderUpdator* fader = GetBlackFaderJob() )
			delete fader;
		game.reset();
		audio.reset();
		delete vorn::CKernel::GetSingleton();
		CQuilloLevelList::Delete();
		Impl::ResetAutoLogin();
		test::CGameplayTest::TearDown();
		folders.Leave();
	}

	// A level list of count entries: index 0 without a file, then levels.
	void WriteLevelList( int count, bool showMap = false )
	{
		std::string text = std::string( "<LevelList version=\"2\" show_map=\"" ) + ( showMap ? "1" : "0" ) +
			"\"><LastPlayedLevel></LastPlayedLevel><Level position=\"0\" filename=\"\"/>";
		for( int i = 1; i < count; ++i )
			text += "<Level position=\"" + std::to_string( i ) + "\" filename=\"data/levels/l" + std::to_string( i ) + ".xml\" island_id=\"1\"/>";
		Write( DEFAULT_LEVEL_LIST_FILE, text + "</LevelList>" );
		CQuilloLevelList::Delete();
	}

	// Started as the manager starts it: "Menu" alone, or "Menu, 1".
	void Start( bool firstStart )
	{
		vorn::CConsoleArgs args;
		if( firstStart )
			args.AddNumber( 1 );
		task.reset( new CQuilloMainMenuTask );
		task->Init( firstStart ? &args : nullptr );
	}

	// A frame ms after the last one, as the kernel runs it.
	void Frame( unsigned int ms = 17 )
	{
		Advance( ms );
		task->Update();
		vorn::RunFakeThreads( 0 );
		vorn::CAnimationUpdator::GetSingleton()->Update( clock->GetTime() );
	}

	void Frames( unsigned int total, unsigned int step = 17 )
	{
		for( unsigned int t = 0; t < total; t += step )
			Frame( step );
	}

	Impl* impl() { return task->GetImpl(); }

	bool Quitting() const { return vorn::CKernel::GetSingleton()->IsQuitting(); }

	int FaderMode() const
	{
		CBlackFaderUpdator* job = GetBlackFaderJob();
		return job ? job->GetFader()->GetMode() : -1;
	}

	static bool DesktopHas( const std::string& name )
	{
		for( vorn::ui::CWidget* child : vorn::ui::CDesktopWidget::GetSingleton()->GetChildren() )
			if( child->GetName() == name )
				return true;
		return false;
	}

	test::CProgressFolders folders;
	std::unique_ptr< CLineCatcher > game;
	std::unique_ptr< CLineCatcher > audio;
	std::unique_ptr< CQuilloMainMenuTask > task;
};

// --- leaving the menu --------------------------------------------------------

TEST_F(MainMenuTaskTest, QuitRunsOnceMoreThan1100MsAfterTheClickAndKeepsTheWindow)
{
	Start( false );
	ASSERT_NE( nullptr, impl()->GetMainWindow() );
	audio->Clear();
	impl()->GetMainWindow()->GetQuitButton()->myOnClicked.Emit();
	EXPECT_EQ( 1, audio->Count( STOP_MUSIC ) );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );
	const unsigned int clickTime = impl()->GetRequestTime();

	// A second click changes nothing.
	impl()->GetMainWindow()->GetQuitButton()->myOnClicked.Emit();
	impl()->OnLevelEditor();
	EXPECT_EQ( 1, audio->Count( STOP_MUSIC ) );
	EXPECT_EQ( "Quit()", impl()->GetCommand() );
	EXPECT_EQ( clickTime, impl()->GetRequestTime() );

	Advance( 1083 );
	Frame( 17 );	// exactly 1100 ms: not yet
	ASSERT_NE( nullptr, impl() );
	EXPECT_FALSE( Quitting() );
	Frame( 1 );
	EXPECT_EQ( nullptr, impl() );
	EXPECT_TRUE( Quitting() );
	// The window stays standing for the last frames.
	EXPECT_TRUE( DesktopHas( "mainmenu_window" ) );
	Frame();
	EXPECT_EQ( 1, audio->Count( STOP_MUSIC ) );
}

TEST_F(MainMenuTaskTest, NewGameResetsProgressShowsItsMessageAndStartsTheFirstLevel)
{
	WriteLevelList( 5, true );
	CQuilloLevelList::GetSingleton()->SetLevelCompleted( "data/levels/l1.xml", true );
	Start( false );
	ASSERT_NE( nullptr, impl()->GetMainWindow()->GetContinueButton() );
	CLevelStats& stats = CLevelStats::GetSingleton();
	stats.myLevelFilename = "data/levels/l3.xml";
	stats.myDrawnObjects = 7;
	stats.myHasAwesomeSolution = true;
	GameplayOptions().showMapAfterLevelFinish = false;
	audio->Clear();

	impl()->GetMainWindow()->GetNewGameButton()->myOnClicked.Emit();
	// The progress is forgotten only once the question has been answered.
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelCompleted( 1 ) );
	EXPECT_EQ( Impl::NEW_GAME_IDLE, impl()->GetNewGameState() );
	EXPECT_EQ( 0, audio->Count( STOP_MUSIC ) );
	task->HandleConsoleCommand( "NewGameQuestionShown()" );
	task->HandleConsoleCommand( "StartNewGame()" );
	EXPECT_FALSE( CQuilloLevelList::GetSingleton()->IsLevelCompleted( 1 ) );
	EXPECT_EQ( 0, stats.myDrawnObjects );
	EXPECT_FALSE( stats.myHasAwesomeSolution );
	EXPECT_EQ( "data/levels/l3.xml", stats.myLevelFilename );
	EXPECT_TRUE( GameplayOptions().showMapAfterLevelFinish );
	EXPECT_EQ( 1, audio->Count( STOP_MUSIC ) );
	EXPECT_EQ( Impl::NEW_GAME_FADING, impl()->GetNewGameState() );
	EXPECT_FALSE( impl()->IsLeaving() );

	Advance( 933 );
	Frame( 17 );	// 950 ms
	EXPECT_EQ( Impl::NEW_GAME_FADING, impl()->GetNewGameState() );
	Frame( 1 );
	EXPECT_EQ( Impl::NEW_GAME_MESSAGE, impl()->GetNewGameState() );
	EXPECT_TRUE( impl()->GetNewGameMessage().IsValid() );
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );

	Advance( 2983 );
	Frame( 17 );	// 3000 ms
	EXPECT_FALSE( impl()->IsLeaving() );
	Frame( 1 );
	EXPECT_TRUE( impl()->IsLeaving() );
	EXPECT_EQ( Impl::NEW_GAME_DONE, impl()->GetNewGameState() );
	EXPECT_EQ( 2, audio->Count( STOP_MUSIC ) );

	game->Clear();
	Frames( 1200 );
	EXPECT_EQ( nullptr, impl() );
	EXPECT_EQ( ( std::vector< std::string >{ "StartSubTask( Game, \"data/levels/l1.xml\")" } ), game->Lines() );
	EXPECT_EQ( 1, audio->Count( GAME_MUSIC ) );
}

// New Game stands where Level Editor stood before Continue came. With
// levels or stars to lose it asks in the message box, whose buttons send
// the answer lines back: start anew, or keep the progress, which the box
// sends too however else it goes (Escape). Once the question is closed, the
// line "StartNewGame()" from a key binding or a script is New Game itself
// and asks again. Without progress the new game starts at once.
TEST_F(MainMenuTaskTest, NewGameAsksFirstWhenThereIsProgressToLose)
{
	const struct
	{
		const char* what;
		bool levelDone;
		bool star;
		bool asks;
	} cases[] = {
		{ "no progress", false, false, false },
		{ "a solved level", true, false, true },
		{ "a star", false, true, true },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.what );
		WriteLevelList( 5 );
		CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
		if( c.levelDone )
			levels->SetLevelCompleted( "data/levels/l2.xml", true );
		if( c.star )
			levels->GetStarManager().CollectStar( "data/levels/l3.xml", 0 );
		Start( false );
		game->Clear();
		task->HandleConsoleCommand( "KeepProgress()" );
		EXPECT_EQ( Impl::NEW_GAME_IDLE, impl()->GetNewGameState() ) << "an answer to no question starts nothing";
		EXPECT_TRUE( game->Lines().empty() );

		impl()->GetMainWindow()->GetNewGameButton()->myOnClicked.Emit();
		EXPECT_EQ( c.asks ? Impl::QUESTION_WAITING : Impl::QUESTION_NONE, impl()->GetNewGameQuestion() );
		// The box comes in.
		task->HandleConsoleCommand( "NewGameQuestionShown()" );
		EXPECT_EQ( c.asks, impl()->IsNewGameAsked() );
		EXPECT_EQ( c.asks, levels->HasProgress() ) << "the question leaves the progress";
		EXPECT_EQ( c.asks ? Impl::NEW_GAME_IDLE : Impl::NEW_GAME_FADING, impl()->GetNewGameState() );
		ASSERT_EQ( c.asks ? 1u : 0u, game->Lines().size() );
		if( c.asks )
		{
			const std::string line = game->Lines()[ 0 ];
			EXPECT_EQ( 0u, line.find( "OpenPopUp( \"popup_messagebox\", " ) ) << line;
			EXPECT_NE( std::string::npos, line.find( ", \"Game::StartNewGame()\", " ) ) << line;
			EXPECT_NE( std::string::npos, line.find( ", \"" + Localize( "LOL_KEEP_PROGRESS" ) + "\", \"Game::KeepProgress()\", "
				"\"Game::NewGameQuestionShown()\" )" ) ) << line;
			// The box goes with the second answer (its button, Escape): the
			// progress stays, and a later start line asks again.
			Frames( 500 );
			task->HandleConsoleCommand( "KeepProgress()" );
			EXPECT_FALSE( impl()->IsNewGameAsked() );
			Frames( 500 );
			task->HandleConsoleCommand( "StartNewGame()" );
			EXPECT_TRUE( levels->HasProgress() );
			EXPECT_EQ( Impl::NEW_GAME_IDLE, impl()->GetNewGameState() );
			ASSERT_EQ( 2u, game->Lines().size() );
			EXPECT_EQ( line, game->Lines()[ 1 ] );
			task->HandleConsoleCommand( "NewGameQuestionShown()" );
			EXPECT_TRUE( impl()->IsNewGameAsked() );
			task->HandleConsoleCommand( "KeepProgress()" );
			impl()->GetMainWindow()->GetNewGameButton()->myOnClicked.Emit();
			EXPECT_EQ( 3u, game->Lines().size() );
			task->HandleConsoleCommand( "NewGameQuestionShown()" );

			task->HandleConsoleCommand( "StartNewGame()" );
			EXPECT_FALSE( levels->HasProgress() );
			EXPECT_EQ( Impl::NEW_GAME_FADING, impl()->GetNewGameState() );
			EXPECT_FALSE( impl()->IsNewGameAsked() );
		}
		Frames( 5200 );
		EXPECT_EQ( nullptr, impl() );
		EXPECT_EQ( 1, game->Count( "StartSubTask( Game, \"data/levels/l1.xml\")" ) );
		task.reset();
		ClearDesktop();
	}
}

// The question counts as asked once its box shows, not when it is asked
// for: while it waits behind another box, an answer line answers nothing (a
// second start line does not start anew unseen, a keeping line does not end
// it), and New Game asks no second question. Once it shows, its answers
// count.
TEST_F(MainMenuTaskTest, AQuestionThatWaitsBehindAnotherBoxTakesNoAnswer)
{
	WriteLevelList( 5 );
	CQuilloLevelList* levels = CQuilloLevelList::GetSingleton();
	levels->SetLevelCompleted( "data/levels/l2.xml", true );
	Start( false );
	game->Clear();
	task->HandleConsoleCommand( "StartNewGame()" );
	ASSERT_EQ( Impl::QUESTION_WAITING, impl()->GetNewGameQuestion() );
	ASSERT_EQ( 1u, game->Lines().size() );
	for( const char* line : { "StartNewGame()", "KeepProgress()", "StartNewGame()" } )
	{
		SCOPED_TRACE( line );
		task->HandleConsoleCommand( line );
		EXPECT_EQ( Impl::QUESTION_WAITING, impl()->GetNewGameQuestion() );
		EXPECT_TRUE( levels->HasProgress() );
		EXPECT_EQ( Impl::NEW_GAME_IDLE, impl()->GetNewGameState() );
	}
	impl()->GetMainWindow()->GetNewGameButton()->myOnClicked.Emit();
	EXPECT_EQ( 1u, game->Lines().size() ) << "no second question";

	task->HandleConsoleCommand( "NewGameQuestionShown()" );
	EXPECT_TRUE( impl()->IsNewGameAsked() );
	task->HandleConsoleCommand( "NewGameQuestionShown()" );
	EXPECT_TRUE( impl()->IsNewGameAsked() );
	task->HandleConsoleCommand( "KeepProgress()" );
	EXPECT_EQ( Impl::QUESTION_NONE, impl()->GetNewGameQuestion() );
	EXPECT_TRUE( levels->HasProgress() );
	task->HandleConsoleCommand( "NewGameQuestionShown()" );
	EXPECT_EQ( Impl::QUESTION_NONE, impl()->GetNewGameQuestion() ) << "a box that asks nothing of the menu";

	task->HandleConsoleCommand( "StartNewGame()" );
	EXPECT_EQ( 2u, game->Lines().size() );
	task->HandleConsoleCommand( "NewGameQuestionShown()" );
	task->HandleConsoleCommand( "StartNewGame()" );
	EXPECT_FALSE( levels->HasProgress() );
	EXPECT_EQ( Impl::NEW_GAME_FADING, impl()->GetNewGameState() );
}

// With no question open, the start line is New Game itself, in the menu
// only: under the logo it does nothing; in the menu, with nothing to lose,
// it starts at once.
TEST_F(MainMenuTaskTest, TheStartLineIsNewGameInTheMenuOnly)
{
	GameOptions().showWelcomeMessage = false;
	Start( true );
	ASSERT_NE( nullptr, impl()->GetLogoText() );
	task->HandleConsoleCommand( "StartNewGame()" );
	Frame();
	EXPECT_EQ( Impl::NEW_GAME_IDLE, impl()->GetNewGameState() );
	task->HandleConsoleCommand( "EscPressed()" );
	Frame();
	ASSERT_EQ( nullptr, impl()->GetLogoText() );
	task->HandleConsoleCommand( "StartNewGame()" );
	EXPECT_EQ( Impl::NEW_GAME_FADING, impl()->GetNewGameState() );
	EXPECT_FALSE( impl()->IsNewGameAsked() );
}

TEST_F(MainMenuTaskTest, QuitDuringTheNewGameMessageLeavesOnce)
{
	Start( false );
	audio->Clear();
	impl()->OnNewGame();
	Frames( 1000 );
	ASSERT_EQ( Impl::NEW_GAME_MESSAGE, impl()->GetNewGameState() );
	impl()->OnQuit();
	EXPECT_EQ( "Quit()", impl()->GetCommand() );
	Frames( 1000 );
	EXPECT_FALSE( Quitting() );
	Frames( 200 );
	EXPECT_TRUE( Quitting() );
	EXPECT_EQ( nullptr, impl() );
	EXPECT_EQ( 2, audio->Count( STOP_MUSIC ) );
}

TEST_F(MainMenuTaskTest, ChoicesBecomeTheirLines)
{
	struct SCase
	{
		const char* what;
		void ( Impl::*choose )();
		const char* line;
	};
	const SCase cases[] = {
		{ "continue", &Impl::OnContinue, "StartSubTask( Game, \"?open_map?\")" },
		{ "editor", &Impl::OnLevelEditor, "StartSubTask( Editor, \"data/editor/empty_level.xml\" )" },
	};
	for( const SCase& each : cases )
	{
		SCOPED_TRACE( each.what );
		Start( false );
		game->Clear();
		( impl()->*( each.choose ) )();
		Frames( 1200 );
		EXPECT_EQ( nullptr, impl() );
		EXPECT_EQ( ( std::vector< std::string >{ each.line } ), game->Lines() );
	}
}

// The screen fades for a second before the editor is there: the keys
// pressed meanwhile are the editor's and reach it once it is there, in
// their order, after its StartSubTask line (Escape's too, which does
// nothing in a menu that goes), each after the point where the pointer
// rested when it was pressed. Lines meant for the menu itself stay with
// it; leaving for a level, the keys are not carried over.
TEST_F(MainMenuTaskTest, KeysPressedWhileTheMenuLeavesForTheEditorReachTheEditorInOrder)
{
	struct SPressed
	{
		const char* line;
		int x;
		int y;
	};
	const SPressed pressed[] = { { "AddTheBall()", 250, 450 }, { "movingShiftDown = 1", 250, 450 }, { "AddCollectable()", 700, 250 },
		{ "EscPressed()", 3, 760 }, { "Undo()", 1020, 5 }, { "movingShiftDown = 0", 1020, 5 } };
	struct SCase
	{
		const char* what;
		void ( Impl::*choose )();
		const char* line;
		bool handsKeysOn;
	};
	const SCase cases[] = {
		{ "editor", &Impl::OnLevelEditor, "StartSubTask( Editor, \"data/editor/empty_level.xml\" )", true },
		{ "continue", &Impl::OnContinue, "StartSubTask( Game, \"?open_map?\")", false },
	};
	for( const SCase& each : cases )
	{
		SCOPED_TRACE( each.what );
		Start( false );
		// Frames before the choice the keys are the menu's.
		task->HandleConsoleCommand( "AddTheBall()" );
		Frames( 100 );
		game->Clear();
		( impl()->*( each.choose ) )();
		Frame();
		std::vector< std::string > expected = { each.line };
		for( const SPressed& key : pressed )
		{
			vorn::CMouse::GetSingleton()->OnMouseMove( key.x, key.y );
			task->HandleConsoleCommand( key.line );
			task->HandleConsoleCommand( "RefreshLogin()" );
			Frame( 100 );
			if( each.handsKeysOn )
			{
				expected.push_back( "KeyPressedAt( " + std::to_string( key.x ) + ", " + std::to_string( key.y ) + " )" );
				expected.push_back( key.line );
			}
		}
		// The pointer rests elsewhere when the editor comes.
		vorn::CMouse::GetSingleton()->OnMouseMove( 512, 100 );
		EXPECT_TRUE( game->Lines().empty() ) << "nothing goes on before the menu has gone";
		CLogCapture log;
		Frames( 600 );
		ASSERT_EQ( nullptr, impl() );
		EXPECT_EQ( expected, game->Lines() );
		EXPECT_EQ( each.handsKeysOn, Logged( log, "CQuilloMainMenuTask - a key pressed while leaving goes on: AddTheBall(), pressed at (250, 450)" ) );
	}
}

// In one frame the event task pumps the pointer's and the keys' events,
// the keyboard task then hands the menu the lines of the keys, and the
// menu updates; a click acts as it is pumped, which may be in the wait that
// ends the frame, after both. A key of the frame of the Level Editor click
// goes to the editor as well, whichever came first, before the keys
// pressed while the screen fades; a key of an earlier frame stays the
// menu's, and leaving for another screen takes none along.
TEST_F(MainMenuTaskTest, AKeyOfTheFrameOfTheLevelEditorClickReachesTheEditorToo)
{
	const std::string editorLine = "StartSubTask( Editor, \"data/editor/empty_level.xml\" )";
	struct SCase
	{
		const char* what;
		void ( Impl::*choose )();
		int updatesBetween;
		std::vector< std::string > expected;
	};
	const std::string star = "KeyPressedAt( 250, 450 )";
	const std::string ball = "KeyPressedAt( 700, 250 )";
	const SCase cases[] = {
		{ "the key, then the click in the same pump", &Impl::OnLevelEditor, 0,
			{ editorLine, star, "AddCollectable()", ball, "AddTheBall()" } },
		{ "the key, the menu's update, then the click in the wait that ends the frame", &Impl::OnLevelEditor, 1,
			{ editorLine, star, "AddCollectable()", ball, "AddTheBall()" } },
		{ "the key a frame before the click", &Impl::OnLevelEditor, 2, { editorLine, ball, "AddTheBall()" } },
		{ "the key, then Continue in the same pump", &Impl::OnContinue, 0, { "StartSubTask( Game, \"?open_map?\")" } },
	};
	for( const SCase& each : cases )
	{
		SCOPED_TRACE( each.what );
		Start( false );
		Frames( 100 );
		vorn::CMouse::GetSingleton()->OnMouseMove( 250, 450 );
		task->HandleConsoleCommand( "AddCollectable()" );
		task->HandleConsoleCommand( "RefreshLogin()" );
		for( int i = 0; i < each.updatesBetween; ++i )
			Frame();
		game->Clear();
		( impl()->*( each.choose ) )();
		// A key after the click, in the same frame, where the pointer went.
		vorn::CMouse::GetSingleton()->OnMouseMove( 700, 250 );
		task->HandleConsoleCommand( "AddTheBall()" );
		Frames( 1200 );
		ASSERT_EQ( nullptr, impl() );
		EXPECT_EQ( each.expected, game->Lines() );
	}
}

// On a loaded machine one frame pumps a key and the moves after it before
// the keyboard hands the key on: the key reaches the editor with the place
// where it went down, not where the pointer had gone by its dispatch.
TEST_F(MainMenuTaskTest, AKeyOfASlowFrameReachesTheEditorWithThePlaceWhereItWentDown)
{
	Start( false );
	Frames( 100 );
	// The keyboard goes with the test, also when an assertion ends it.
	const std::unique_ptr< vorn::CKeyboard > keyboard( vorn::CKeyboard::GetSingleton() );
	keyboard->AddKeyEvent( 'o', vorn::test::CCallKey::Make( [ this ] { task->HandleConsoleCommand( "AddTheBall()" ); } ), 5 );
	keyboard->AddKeyEvent( 't', vorn::test::CCallKey::Make( [ this ] { task->HandleConsoleCommand( "AddCollectable()" ); } ), 5 );
	impl()->OnLevelEditor();
	Frame();
	game->Clear();
	vorn::CEventBridge* bridge = vorn::CEventBridge::GetSingleton();
	bridge->OnMouseMove( 250, 450, 0, 0 );
	bridge->OnKeyDown( 'o', 0 );
	bridge->OnMouseMove( 400, 350, 150, -100 );
	bridge->OnMouseMove( 700, 250, 300, -100 );
	bridge->OnKeyDown( 't', 0 );
	bridge->OnMouseMove( 512, 100, -188, -150 );
	keyboard->Update();
	Frames( 1200 );
	ASSERT_EQ( nullptr, impl() );
	EXPECT_EQ( ( std::vector< std::string >{ "StartSubTask( Editor, \"data/editor/empty_level.xml\" )",
		"KeyPressedAt( 250, 450 )", "AddTheBall()", "KeyPressedAt( 700, 250 )", "AddCollectable()" } ), game->Lines() );
}

TEST_F(MainMenuTaskTest, ALevelWhoseNameCannotBeQuotedLeavesTheMenuStanding)
{
	Write( DEFAULT_LEVEL_LIST_FILE, "<LevelList version=\"2\" show_map=\"0\"><Level position=\"0\" filename=\"\"/>"
		"<Level position=\"1\" filename=\"data/levels/a&quot;);Quit();&quot;.xml\"/>"
		"<Level position=\"2\" filename=\"data/levels/b.xml\"/></LevelList>" );
	CQuilloLevelList::Delete();
	Start( false );
	CLogCapture log;
	impl()->OnLevelChosen( 1 );
	EXPECT_FALSE( impl()->IsLeaving() );
	EXPECT_TRUE( Logged( log, "CQuilloMainMenuTask - start a level" ) );
	impl()->OnNewGame();
	EXPECT_EQ( Impl::NEW_GAME_IDLE, impl()->GetNewGameState() );
	impl()->OnLevelChosen( 2 );
	EXPECT_EQ( "Game::StartSubTask( Game, \"data/levels/b.xml\");", impl()->GetCommand() );
}

// --- phases --------------------------------------------------------------------

TEST_F(MainMenuTaskTest, FirstStartOffersTheSignUpThenShowsTheLogoThenTheMenu)
{
	GameOptions().showWelcomeMessage = true;
	GameOptions().playOffline = false;
	Start( true );
	EXPECT_TRUE( impl()->HasWelcomeMessage() );
	EXPECT_TRUE( impl()->WelcomeWasShown() );
	EXPECT_FALSE( GameOptions().showWelcomeMessage );
	EXPECT_EQ( nullptr, impl()->GetMainWindow() );
	EXPECT_EQ( ( std::vector< std::string >{ "OpenPopUpSoft(\"popup_register\", 543, 371)" } ), game->Lines() );
	ASSERT_NE( nullptr, impl()->GetSkipButton() );

	// The sign-up box declines the offer: 1500 ms later, the page faded to
	// black, the box goes at once.
	task->HandleConsoleCommand( "SkipRegisteration()" );
	Frames( 1496 );
	EXPECT_TRUE( impl()->HasWelcomeMessage() );
	Frames( 34 );
	EXPECT_FALSE( impl()->HasWelcomeMessage() );
	EXPECT_EQ( "ClosePopUpAtOnce()", game->Lines().back() );
	ASSERT_TRUE( impl()->HasLogo() );
	// Nothing of the menu is made before the logo has gone: on the desktop
	// only the logo's stop widget.
	EXPECT_EQ( nullptr, impl()->GetMainWindow() );
	EXPECT_EQ( nullptr, impl()->GetMenuAnimation() );
	EXPECT_EQ( nullptr, impl()->GetLoginButton() );
	EXPECT_EQ( nullptr, impl()->GetPlaygroundButton() );
	EXPECT_TRUE( DesktopHas( "stop_events" ) );
	EXPECT_EQ( 1u, vorn::ui::CDesktopWidget::GetSingleton()->GetChildren().size() );

	// The logo came a frame ago: its clock shows 17 ms.
	vorn::CSprite* text = impl()->GetLogoText();
	ASSERT_NE( nullptr, text );
	Frames( 476 );	// 493 ms
	EXPECT_EQ( 0, text->GetAlpha() );
	Frames( 510 );	// 1003 ms
	EXPECT_GT( text->GetAlpha(), 0 );
	Frames( 2992 );	// 3995 ms
	EXPECT_NE( nullptr, impl()->GetLogoText() );
	Frames( 17 );	// 4012 ms
	EXPECT_EQ( nullptr, impl()->GetLogoText() );
	Frames( 476 );	// 4488 ms
	EXPECT_TRUE( impl()->HasLogo() );
	Frames( 17 );	// 4505 ms
	EXPECT_FALSE( impl()->HasLogo() );
	EXPECT_NE( nullptr, impl()->GetMainWindow() );
	EXPECT_NE( nullptr, impl()->GetMenuAnimation() );
	// The pointer is let go with the logo: the menu takes clicks at once.
	EXPECT_FALSE( DesktopHas( "stop_events" ) );
	EXPECT_FALSE( impl()->GetCameraAnimator().IsIdle() );
	// The logo's text fades out and goes 550 ms after it was let go.
	Frames( 100 );
	EXPECT_EQ( 1, audio->Count( MENU_MUSIC ) );
	Frames( 1400 );
	EXPECT_FALSE( DesktopHas( "stop_events" ) );
	// The first menu of a welcome offer does not log in; the next one does.
	EXPECT_FALSE( Impl::HasAutoLoginRun() );
	Start( false );
	EXPECT_TRUE( Impl::HasAutoLoginRun() );
}

// A box over the title screen holds it (the manager pauses it and stops
// its updates): the welcome page's decline and the logo stand still under
// the box, however long it shows, and go on where they were once it goes.
TEST_F(MainMenuTaskTest, TheWelcomeDeclineAndTheLogoStandStillWhileABoxHoldsThem)
{
	GameOptions().showWelcomeMessage = true;
	Start( true );
	task->HandleConsoleCommand( "SkipRegisteration()" );
	Frames( 510 );
	task->OnPause();
	Advance( 20000 );
	task->OnResume();
	Frame();
	EXPECT_TRUE( impl()->HasWelcomeMessage() ) << "the decline ended under the box";
	Frames( 1020 );
	ASSERT_FALSE( impl()->HasWelcomeMessage() );
	ASSERT_TRUE( impl()->HasLogo() );

	Frames( 170 );
	task->OnPause();
	Advance( 20000 );
	task->OnResume();
	Frame();
	ASSERT_TRUE( impl()->HasLogo() ) << "the logo went under the box";
	ASSERT_NE( nullptr, impl()->GetLogoText() );
	EXPECT_EQ( 0, impl()->GetLogoText()->GetAlpha() ) << "the logo's name came under the box";
	Frames( 4100 );
	EXPECT_TRUE( impl()->HasLogo() );
	EXPECT_EQ( nullptr, impl()->GetMainWindow() );
	Frames( 340 );
	EXPECT_FALSE( impl()->HasLogo() );
	EXPECT_NE( nullptr, impl()->GetMainWindow() );
}

TEST_F(MainMenuTaskTest, EscapeEndsTheLogoAndDoesNothingInTheMenu)
{
	GameOptions().showWelcomeMessage = false;
	ASSERT_FALSE( CQuilloLevelList::HasSingleton() );
	Start( true );
	EXPECT_FALSE( impl()->HasWelcomeMessage() );
	ASSERT_TRUE( impl()->HasLogo() );
	EXPECT_TRUE( CQuilloLevelList::HasSingleton() ) << "the progress is read only with the menu, after the logo";
	Frames( 200 );
	task->HandleConsoleCommand( "EscPressed()" );
	Frame();
	EXPECT_FALSE( impl()->HasLogo() );
	EXPECT_EQ( nullptr, impl()->GetLoadLevelWindow() );
	task->HandleConsoleCommand( "EscPressed()" );
	task->HandleConsoleCommand( "Something( else )" );
	Frame();
	EXPECT_FALSE( impl()->IsLeaving() );
	EXPECT_NE( nullptr, impl()->GetMainWindow() );
	EXPECT_TRUE( Impl::HasAutoLoginRun() );
}

TEST_F(MainMenuTaskTest, ALaterMenuStartsAtOnceWithTheCameraAtItsStartAndTheMusic)
{
	GameOptions().showWelcomeMessage = true;
	Start( false );
	EXPECT_FALSE( impl()->HasWelcomeMessage() );
	EXPECT_FALSE( impl()->HasLogo() );
	EXPECT_TRUE( GameOptions().showWelcomeMessage );
	EXPECT_EQ( 1, audio->Count( MENU_MUSIC ) );
	EXPECT_FLOAT_EQ( 0.01f, CCamera::GetSingleton()->GetAngle() );
	EXPECT_FLOAT_EQ( 1.02f, CCamera::GetSingleton()->GetScale() );
	EXPECT_FLOAT_EQ( 500.0f, CCamera::GetSingleton()->GetOffset().x );
	EXPECT_FALSE( impl()->GetCameraAnimator().IsIdle() );
	ASSERT_NE( nullptr, impl()->GetLoginButton() );
	ASSERT_NE( nullptr, impl()->GetPlaygroundButton() );
	EXPECT_NE( nullptr, impl()->GetMenuAnimation() );
	// No Continue before level 1 is completed.
	EXPECT_EQ( nullptr, impl()->GetMainWindow()->GetContinueButton() );

	// The camera drifts to the goal over 30 s, eased by the goal's filters.
	Frames( 15000 );
	const float halfway = CCamera::GetSingleton()->GetAngle();
	EXPECT_LT( halfway, 0.01f );
	EXPECT_GT( halfway, -0.02f );
	EXPECT_FALSE( impl()->GetCameraAnimator().IsIdle() );
	Frames( 15100 );
	EXPECT_NEAR( -0.02f, CCamera::GetSingleton()->GetAngle(), 1e-4f );
	EXPECT_NEAR( 1.08f, CCamera::GetSingleton()->GetScale(), 1e-4f );
	EXPECT_NEAR( 528.0f, CCamera::GetSingleton()->GetOffset().x, 0.01f );
}

// At the end of a program whose start script starts the game after the UI
// task, the desktop goes first and deletes the menu's window with its other
// children; the menu then lets go of the rest without touching the window.
TEST_F(MainMenuTaskTest, AWindowTheDesktopTookIsNotDeletedAgain)
{
	Start( false );
	ASSERT_NE( nullptr, impl()->GetMainWindow() );
	ASSERT_TRUE( DesktopHas( "mainmenu_window" ) );
	delete impl()->GetMainWindow();
	EXPECT_FALSE( DesktopHas( "mainmenu_window" ) );
	EXPECT_EQ( nullptr, impl()->GetMainWindow() );
	task.reset();
}

// --- the clicks of the menu -------------------------------------------------

// A slot that takes another number of values than its signal sends does
// nothing when the button is clicked: every click connection of the welcome
// offer and the menu has a slot that takes the click's values. A sprite
// button's click carries the button's value; a window button's none, a
// numbered one (the level strip's) its number.
void ExpectSlotsTakeTheClick( const vorn::CSignal& click, int values, const std::string& button )
{
	EXPECT_FALSE( click.IsEmpty() ) << button;
	for( vorn::CSlotConnection* connection : click.GetConnections() )
		EXPECT_EQ( values, connection->GetFunctor()->GetArgumentCount() ) << button;
}

void ExpectWindowSlotsTakeTheClick( vorn::ui::CWidget* window )
{
	for( vorn::ui::CWidget* child : window->GetChildren() )
	{
		if( vorn::ui::CButtonWidget* button = dynamic_cast< vorn::ui::CButtonWidget* >( child ) )
		{
			const bool numbered = dynamic_cast< vorn::ui::CModifiedButtonWidget* >( button ) != nullptr;
			ExpectSlotsTakeTheClick( button->myOnClicked, numbered ? 1 : 0, window->GetName() + "/" + button->GetName() );
		}
		ExpectWindowSlotsTakeTheClick( child );
	}
}

class MainMenuClickTest : public MainMenuTaskTest
{
protected:
	void SetUp() override
	{
		MainMenuTaskTest::SetUp();
		for( const char* name : { "skip_registeration", "main_menu_login", "main_menu_playground" } )
			AddDataSprite( std::string( "data/gfx/ui/" ) + name + ".xml", std::string( "data/gfx/ui/" ) + name + ".png", 200, 60 );
	}

	// A person's click on the sprite button, moved to (x, y) first: the
	// pointer comes, presses and lets go over three frames of the menu.
	void Click( CCheapWidget* button, int x, int y )
	{
		ASSERT_NE( nullptr, button );
		ASSERT_TRUE( button->GetSprite().IsValid() );
		button->GetSprite()->MoveTo( static_cast< float >( x ), static_cast< float >( y ) );
		vorn::CMouse::GetSingleton()->OnMouseMove( x + 100, y + 30 );
		Frame();
		vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
		Frame();
		vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
		Frame();
	}
};

TEST_F(MainMenuClickTest, SkipForNowDeclinesTheWelcomeOffer)
{
	GameOptions().showWelcomeMessage = true;
	Start( true );
	ExpectSlotsTakeTheClick( impl()->GetSkipButton()->mySignalClick, 1, "Skip for now" );
	CLogCapture log;
	Click( impl()->GetSkipButton(), 700, 650 );
	Frames( 1600 );
	EXPECT_FALSE( impl()->HasWelcomeMessage() );
	EXPECT_TRUE( impl()->HasLogo() );
	EXPECT_EQ( "ClosePopUpAtOnce()", game->Lines().back() );
	EXPECT_FALSE( Logged( log, "skipped a signal" ) ) << log.Joined();
}

TEST_F(MainMenuClickTest, EveryClickOfTheMenuReachesASlotThatTakesItsValues)
{
	WriteLevelList( 5 );
	Start( false );
	ExpectSlotsTakeTheClick( impl()->GetLoginButton()->mySignalClick, 1, "Log in" );
	ExpectSlotsTakeTheClick( impl()->GetPlaygroundButton()->mySignalClick, 1, "Shared levels" );
	ASSERT_NE( nullptr, impl()->GetMainWindow() );
	ExpectWindowSlotsTakeTheClick( impl()->GetMainWindow() );

	impl()->OnLoadLevel();
	Frames( 1500 );
	ASSERT_NE( nullptr, impl()->GetLoadLevelWindow() );
	ExpectWindowSlotsTakeTheClick( impl()->GetLoadLevelWindow() );
	EXPECT_FALSE( impl()->GetLoadLevelWindow()->GetLevelButtons().empty() );
}

TEST_F(MainMenuClickTest, LogInOpensTheLoginBox)
{
	Start( false );
	game->Clear();
	CLogCapture log;
	Click( impl()->GetLoginButton(), 700, 20 );
	EXPECT_EQ( 1, game->Count( "OpenPopUp(popup_login)" ) );
	EXPECT_FALSE( Logged( log, "skipped a signal" ) ) << log.Joined();
}

// Without a service the offline box says that the game plays offline, as
// Log in's box does when a login is tried.
TEST_F(MainMenuClickTest, SharedLevelsShowsTheOfflineBoxWithoutAService)
{
	Start( false );
	game->Clear();
	CLogCapture log;
	Click( impl()->GetPlaygroundButton(), 60, 690 );
	EXPECT_EQ( 1, game->Count( "OpenPopUp(\"popup_offline\")" ) ) << log.Joined();
	EXPECT_TRUE( Logged( log, "no level-sharing service is configured" ) );
	EXPECT_FALSE( Logged( log, "skipped a signal" ) ) << log.Joined();
	EXPECT_FALSE( impl()->IsLeaving() );
}

// A person clicks the logo: the click presses neither the window's Level
// Editor button nor the Log in sprite button under the pointer, and a press
// on the logo let go once the menu has come clicks nothing either, also
// when the held pointer has moved over the buttons before it is let go: a
// click is a press and a release on one button. Once the logo has gone, the
// menu takes every click at once, also one of a pointer that has not moved
// since the logo.
struct SLogoClickCase
{
	const char* what;
	// The press comes while the logo shows; otherwise this long after it.
	bool pressOnTheLogo;
	unsigned int afterLogoMs;
	// The pointer moves over the buttons just before it is let go.
	bool movedInTheMenu;
	bool taken;
};

TEST_F(MainMenuClickTest, AClickOnTheLogoPressesNothing_TheMenuTakesClicksAsSoonAsItComes)
{
	const SLogoClickCase cases[] = {
		{ "pressed and let go on the logo", true, 0, false, false },
		{ "pressed on the logo, let go in the menu", true, 700, false, false },
		{ "pressed on the logo, moved over the buttons in the menu and let go", true, 700, true, false },
		{ "as the menu comes", false, 0, false, true },
		{ "in the black start of the fade-in", false, 700, false, true },
		{ "a moment later", false, 1350, false, true },
		{ "once the menu shows", false, 3000, false, true },
	};
	// As the UI task sizes it: the virtual screen.
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	const vorn::CRect< int > before = desktop->GetRect();
	desktop->Resize( 1024, 768 );
	// Where the menu, made once the logo has gone, puts its Level Editor
	// button.
	Start( false );
	const vorn::CRect< int > r = impl()->GetMainWindow()->GetLevelEditorButton()->GetRect();
	task.reset();
	ClearDesktop();
	for( const SLogoClickCase& c : cases )
	{
		SCOPED_TRACE( c.what );
		GameOptions().showWelcomeMessage = false;
		Start( true );
		Frames( 2000 );
		ASSERT_TRUE( impl()->HasLogo() );
		auto send = [&]( int kind, int dx = 0 )
		{
			vorn::ui::CMouseEvent event( kind, r.x + r.w / 2 + dx, r.y + r.h / 2, vorn::ui::MOUSE_BUTTON_LEFT, nullptr );
			desktop->OnEvent( &event );
		};
		// The pointer comes to rest where the button will be.
		send( vorn::ui::EVENT_MOUSE_MOVE );
		vorn::CMouse::GetSingleton()->OnMouseMove( 700 + 100, 20 + 30 );
		Frame();
		if( c.pressOnTheLogo )
		{
			send( vorn::ui::EVENT_MOUSE_BUTTON_DOWN );
			vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
			Frame();
			if( c.afterLogoMs == 0 )
			{
				send( vorn::ui::EVENT_MOUSE_BUTTON_UP );
				vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
				Frame();
			}
		}
		Frames( 2505 );
		ASSERT_FALSE( impl()->HasLogo() );
		ASSERT_EQ( r, impl()->GetMainWindow()->GetLevelEditorButton()->GetRect() );
		impl()->GetLoginButton()->GetSprite()->MoveTo( 700.0f, 20.0f );
		Frames( c.afterLogoMs );
		game->Clear();
		if( !c.pressOnTheLogo )
		{
			send( vorn::ui::EVENT_MOUSE_BUTTON_DOWN );
			vorn::CMouse::GetSingleton()->OnMouseButtonDown( 1 );
			Frame();
		}
		if( c.movedInTheMenu )
		{
			send( vorn::ui::EVENT_MOUSE_MOVE, 1 );
			vorn::CMouse::GetSingleton()->OnMouseMove( 700 + 101, 20 + 30 );
			Frame();
		}
		if( !c.pressOnTheLogo || c.afterLogoMs > 0 )
		{
			send( vorn::ui::EVENT_MOUSE_BUTTON_UP );
			vorn::CMouse::GetSingleton()->OnMouseButtonUp( 1 );
			Frame();
		}
		EXPECT_EQ( c.taken, impl()->IsLeaving() ) << "the window's button";
		EXPECT_EQ( c.taken ? 1 : 0, game->Count( "OpenPopUp(popup_login)" ) ) << "the sprite button";
		task.reset();
		ClearDesktop();
	}
	desktop->Resize( before.w, before.h );
}

// --- the load-level menu ----------------------------------------------------

TEST_F(MainMenuTaskTest, TheLoadLevelButtonOpensTheMenuAfterTheFade)
{
	Start( false );
	ASSERT_NE( nullptr, impl()->GetMainWindow()->GetLoadLevelButton() );
	Frames( 300 );
	impl()->GetMainWindow()->GetLoadLevelButton()->myOnClicked.Emit();
	EXPECT_TRUE( impl()->IsLoadLevelRequested() );
	EXPECT_EQ( impl()->GetTimer().GetTime(), impl()->GetRequestTime() );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );
	// A second click while the fade runs asks again for nothing.
	Frames( 200 );
	const unsigned int requested = impl()->GetRequestTime();
	impl()->GetMainWindow()->GetLoadLevelButton()->myOnClicked.Emit();
	EXPECT_EQ( requested, impl()->GetRequestTime() );
	Advance( requested + 1450 - impl()->GetTimer().GetTime() - 17 );
	Frame( 17 );
	EXPECT_EQ( nullptr, impl()->GetLoadLevelWindow() );
	Frame( 1 );
	ASSERT_NE( nullptr, impl()->GetLoadLevelWindow() );
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );
}

TEST_F(MainMenuTaskTest, TheLoadLevelRequestAndTheLeaveShareTheirTime)
{
	// A choice made while the load-level menu is being asked for leaves
	// more than 1100 ms after the later of the two.
	Start( false );
	impl()->OnLoadLevel();
	Frames( 500 );
	impl()->OnQuit();
	const unsigned int quitTime = impl()->GetRequestTime();
	EXPECT_GE( quitTime, 500u );
	Advance( 1100 - 17 );
	Frame( 17 );
	ASSERT_NE( nullptr, impl() );
	EXPECT_EQ( nullptr, impl()->GetLoadLevelWindow() ) << "a menu being left opens no load-level menu";
	Frame( 1 );
	EXPECT_EQ( nullptr, impl() );
	EXPECT_TRUE( Quitting() );

	// The other way round: a load-level click after the choice delays the
	// leave, and the load-level menu never opens.
	Start( false );
	impl()->OnLevelEditor();
	Frames( 500 );
	impl()->OnLoadLevel();
	EXPECT_TRUE( impl()->IsLoadLevelRequested() );
	const unsigned int requestTime = impl()->GetRequestTime();
	EXPECT_GE( requestTime, 500u );
	game->Clear();
	Advance( 1100 - 17 );
	Frame( 17 );
	ASSERT_NE( nullptr, impl() );
	EXPECT_EQ( "Game::StartSubTask( Editor, \"data/editor/empty_level.xml\" );", impl()->GetCommand() );
	Frame( 1 );
	EXPECT_EQ( nullptr, impl() );
	EXPECT_EQ( ( std::vector< std::string >{ "StartSubTask( Editor, \"data/editor/empty_level.xml\" )" } ), game->Lines() );
}

TEST_F(MainMenuTaskTest, TheLoadLevelMenuClosesOnce)
{
	Start( false );
	impl()->OnLoadLevel();
	EXPECT_TRUE( impl()->IsLoadLevelRequested() );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );
	Advance( 1433 );
	Frame( 17 );
	EXPECT_EQ( nullptr, impl()->GetLoadLevelWindow() );
	Frame( 1 );
	CLoadLevelWidget* menu = impl()->GetLoadLevelWindow();
	ASSERT_NE( nullptr, menu );
	EXPECT_EQ( "loadgame Window", menu->GetName() );
	EXPECT_FALSE( impl()->IsLoadLevelRequested() );

	// Escape and the exit button: one fade, from the first.
	task->HandleConsoleCommand( "EscPressed()" );
	const unsigned int closing = menu->GetClosingTime();
	Frames( 100 );
	menu->GetExitButton()->myOnClicked.Emit();
	EXPECT_EQ( closing, menu->GetClosingTime() );
	// 102 ms have passed; exactly 1450 is not yet more than 1450.
	Advance( 1450 - 102 - 17 );
	Frame( 17 );
	EXPECT_EQ( menu, impl()->GetLoadLevelWindow() );
	Frame( 1 );
	EXPECT_EQ( nullptr, impl()->GetLoadLevelWindow() );
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );
}

TEST_F(MainMenuTaskTest, ALevelButtonStartsItsLevel)
{
	Start( false );
	impl()->OnLoadLevel();
	Frames( 1500 );
	ASSERT_NE( nullptr, impl()->GetLoadLevelWindow() );
	const std::vector< vorn::ui::CModifiedButtonWidget* >& buttons = impl()->GetLoadLevelWindow()->GetLevelButtons();
	ASSERT_EQ( 3u, buttons.size() );
	game->Clear();
	buttons[ 2 ]->myOnClicked.Emit( 3 );
	EXPECT_TRUE( impl()->IsLeaving() );
	Frames( 1200 );
	EXPECT_EQ( ( std::vector< std::string >{ "StartSubTask( Game, \"data/levels/l3.xml\")" } ), game->Lines() );
}

TEST_F(MainMenuTaskTest, EveryLevelOfTheShippedListHasItsButton_TheLastStartsMagicGate)
{
	Write( DEFAULT_LEVEL_LIST_FILE, test::ReadFile( std::string( QUILLO_SOURCE_DIR ) + "/" + DEFAULT_LEVEL_LIST_FILE ) );
	CQuilloLevelList::Delete();
	Start( false );
	impl()->OnLoadLevel();
	Frames( 1500 );
	ASSERT_NE( nullptr, impl()->GetLoadLevelWindow() );
	const std::vector< vorn::ui::CModifiedButtonWidget* >& buttons = impl()->GetLoadLevelWindow()->GetLevelButtons();
	ASSERT_EQ( 16u, buttons.size() ) << "the draw-a-box level and the islands' fifteen levels";
	game->Clear();
	buttons.back()->myOnClicked.Emit( 16 );
	Frames( 1200 );
	EXPECT_EQ( ( std::vector< std::string >{ "StartSubTask( Game, \"data/levels/island2/level15.xml\")" } ), game->Lines() );
}

TEST_F(MainMenuTaskTest, TheLevelStripHasOneButtonPerInnerEntryAndScrollsWithinIt)
{
	WriteLevelList( 30 );
	CLoadLevelWidget menu( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 0, 0, 1024, 768 ), "loadgame Window" );
	const std::vector< vorn::ui::CModifiedButtonWidget* >& buttons = menu.GetLevelButtons();
	ASSERT_EQ( 28u, buttons.size() );
	for( size_t i = 0; i < buttons.size(); ++i )
	{
		vorn::CTextSprite* text = dynamic_cast< vorn::CTextSprite* >( buttons[ i ]->GetSprite().Get() );
		ASSERT_NE( nullptr, text );
		EXPECT_EQ( std::to_string( i + 1 ) + "\n", text->GetText() );
	}
	EXPECT_EQ( 92, buttons.front()->GetSprite()->GetX() );
	EXPECT_EQ( 3386, buttons.back()->GetSprite()->GetX() );
	EXPECT_EQ( 603, buttons.front()->GetSprite()->GetY() );

	menu.StepBack();
	EXPECT_EQ( 92, buttons.front()->GetSprite()->GetX() );
	int steps = 0;
	for( int guard = 0; guard < 40; ++guard )
	{
		const int before = buttons.back()->GetSprite()->GetX();
		menu.GetNextButton()->myOnClicked.Emit();
		if( buttons.back()->GetSprite()->GetX() == before )
			break;
		++steps;
	}
	EXPECT_EQ( 21, steps );
	EXPECT_LE( buttons.back()->GetSprite()->GetX(), 902 );
	EXPECT_GT( buttons.back()->GetSprite()->GetX(), 902 - 122 );
	for( int i = 0; i < 30; ++i )
		menu.GetPrevButton()->myOnClicked.Emit();
	EXPECT_EQ( 92, buttons.front()->GetSprite()->GetX() );
}

TEST_F(MainMenuTaskTest, AShortLevelListGivesNoLevelButtons)
{
	for( int count : { 0, 1, 2 } )
	{
		SCOPED_TRACE( count );
		WriteLevelList( count == 0 ? 1 : count );
		if( count == 0 )
		{
			Write( DEFAULT_LEVEL_LIST_FILE, "<LevelList version=\"2\"/>" );
			CQuilloLevelList::Delete();
		}
		CLoadLevelWidget menu( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 0, 0, 1024, 768 ), "loadgame Window" );
		EXPECT_TRUE( menu.GetLevelButtons().empty() );
		menu.StepForward();
		menu.StepBack();
	}
}

// --- the scene ---------------------------------------------------------------

class MainMenuAnimationTest : public MainMenuTaskTest
{
protected:
	// One step of the scene, 16 ms on the application clock after the last.
	void Step( CMainMenuAnimation& scene )
	{
		Advance( 16 );
		scene.Update();
	}
};

TEST_F(MainMenuAnimationTest, CloudsStartInStripsAndComeBackFromTheRight)
{
	for( unsigned int seed : { 1u, 2u, 3u } )
	{
		vorn::CRandomSeed( seed );
		vorn::SeedRandomInt( seed );
		CMainMenuAnimation scene;
		const std::vector< CMainMenuAnimation::CCloud >& clouds = scene.GetClouds();
		ASSERT_EQ( 4u, clouds.size() );
		for( int k = 0; k < 4; ++k )
		{
			EXPECT_GE( clouds[ k ].position.x, k * 341.33334f );
			EXPECT_LE( clouds[ k ].position.x, ( k + 1 ) * 341.33334f );
			EXPECT_GE( clouds[ k ].position.y, 10.0f );
			EXPECT_LE( clouds[ k ].position.y, 135.0f );
			EXPECT_LT( clouds[ k ].velocity.x, 0.0f );
			EXPECT_EQ( static_cast< int >( clouds[ k ].position.x ), clouds[ k ].sprite->GetX() + clouds[ k ].sprite->GetRect().w / 2 );
		}
	}

	vorn::CRandomSeed( 5 );
	CMainMenuAnimation scene;
	CMainMenuAnimation::CCloud& cloud = scene.GetClouds()[ 0 ];
	const float w = static_cast< float >( cloud.sprite->GetRect().w );
	cloud.position.x = -0.65f * w + 0.001f;
	Step( scene );
	EXPECT_GE( cloud.position.x, 1127.0f );
	EXPECT_LE( cloud.position.x, 2151.0f );
	EXPECT_GE( cloud.position.y, 0.0f );
	EXPECT_LE( cloud.position.y, 135.0f );
	EXPECT_FALSE( cloud.respawn );
}

TEST_F(MainMenuAnimationTest, StepsAreGatedAt16MsAndMoveByFixedAmounts)
{
	GameplayOptions().mainMenuStopMotion = false;
	vorn::CRandomSeed( 7 );
	CMainMenuAnimation scene;
	Step( scene );
	const CMainMenuAnimation::CCloud before = scene.GetClouds()[ 1 ];
	Advance( 15 );
	scene.Update();
	EXPECT_EQ( before.position.x, scene.GetClouds()[ 1 ].position.x );
	Advance( 100 );
	scene.Update();
	EXPECT_FLOAT_EQ( before.position.x + 0.015f * before.velocity.x, scene.GetClouds()[ 1 ].position.x );
}

TEST_F(MainMenuAnimationTest, StopMotionJumpsTheCloudsEveryTwentiethStepAndKeepsTheSwingsSmooth)
{
	GameplayOptions().mainMenuStopMotion = true;
	vorn::CRandomSeed( 11 );
	CMainMenuAnimation scene;
	// Run up to a jump, wherever the shared counter stood.
	CMainMenuAnimation::CCloud last = scene.GetClouds()[ 2 ];
	for( int i = 0; i < 25 && CMainMenuAnimation::GetCloudStepCounter() != 0; ++i )
		Step( scene );
	ASSERT_EQ( 0, CMainMenuAnimation::GetCloudStepCounter() );
	last = scene.GetClouds()[ 2 ];
	float appleAngle = scene.GetApple()->GetRotation();
	for( int i = 1; i < 20; ++i )
	{
		Step( scene );
		EXPECT_EQ( last.position.x, scene.GetClouds()[ 2 ].position.x ) << i;
		EXPECT_NE( appleAngle, scene.GetApple()->GetRotation() ) << i;
		appleAngle = scene.GetApple()->GetRotation();
	}
	Step( scene );
	const CMainMenuAnimation::CCloud& now = scene.GetClouds()[ 2 ];
	EXPECT_FLOAT_EQ( last.position.x + 80.0f * 0.015f * last.velocity.x, now.position.x );
	// The shake is only drawn: at most 2 pixels off the stored place.
	const int centreX = now.sprite->GetX() + now.sprite->GetRect().w / 2;
	EXPECT_LE( std::abs( centreX - static_cast< int >( now.position.x ) ), 3 );
	EXPECT_LE( std::abs( now.sprite->GetRotation() ), 0.0201f );
}

} // namespace
} // namespace quillo
