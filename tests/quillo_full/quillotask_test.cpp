// The game task with the real gameplay on small levels of the test's own, a
// level list of three levels, and the application clock in the test's hand:
// when a level ends and how the next one follows, the console lines of the
// task, the pause count and pointer input, playback, and the movie bars.
#include "quillo_full/quillotask.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/blackfader.h"
#include "quillo_full/moviebars.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/quillomanagertask.h"
#include "quillo_full/quillotaskimpl.h"
#include "quillo_full/tutorialrunner.h"
#include "quillo_full/ui/levelmapwidget.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/ui/quillolevelmapimpl.h"
#include "quillo_full/ui/starcounterdisplay.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/quillo_full/utils/shippedkeys.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {
namespace {

using vorn::test::CLogCapture;
typedef CQuilloTask::CQuilloTaskImpl Impl;

const char* const LEVEL_A = "data/levels/a.xml";
const char* const LEVEL_B = "data/levels/b.xml";
const char* const LEVEL_C = "data/levels/c.xml";

class GameTaskTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		folders.Enter();
		test::CGameplayTest::SetUp();
		std::filesystem::create_directories( "data/levels" );
		for( const char* level : { LEVEL_A, LEVEL_B, LEVEL_C } )
			Write( level, "<Level version=\"1.8.0\"><MetaData><LevelName>test</LevelName></MetaData></Level>" );
		Write( DEFAULT_LEVEL_LIST_FILE, std::string( "<LevelList version=\"2\" show_map=\"0\"><LastPlayedLevel></LastPlayedLevel>"
			"<Level position=\"0\" filename=\"\"/>" ) +
			"<Level position=\"1\" filename=\"" + LEVEL_A + "\" island_id=\"1\"/>"
			"<Level position=\"2\" filename=\"" + LEVEL_B + "\" island_id=\"1\"/>"
			"<Level position=\"3\" filename=\"" + LEVEL_C + "\" island_id=\"1\"/></LevelList>" );
		AddDataSprite( "data/gfx/black_hole.xml", "data/gfx/black_hole.png", 64, 48 );
		AddDataSprite( "data/gfx/movie_bar.xml", "data/gfx/movie_bar.png", 1030, 81 );
		AddDataSprite( "data/gfx/game_pin_01.xml", "data/gfx/game_pin_01.png", 28, 28 );
		GameplayOptions().showMapAfterLevelFinish = false;
		GameplayOptions().drawingAnimationDuration = 0;
		// Every level load restores these: the snapshot of a reload that
		// finds no settings files keeps them.
		CGlobalOptions::GetSingleton()->Reload();
		CQuilloLevelList::Delete();
	}

	// The first island's map of the three levels in a row (a - b - c).
	void WriteMap()
	{
		std::filesystem::create_directories( "data/map" );
		std::string map = "<MapData>";
		const char* files[] = { LEVEL_A, LEVEL_B, LEVEL_C };
		for( int i = 0; i < 3; ++i )
			map += "<LevelEntry id=\"" + std::to_string( i ) + "\" type=\"0\" island_id=\"1\"><LevelFilename>" + files[ i ]
				+ "</LevelFilename><GfxPosition x=\"" + std::to_string( 200 + 300 * i ) + "\" y=\"400\"/></LevelEntry>";
		map += "<Connection id_first=\"0\" id_second=\"1\"/><Connection id_first=\"1\" id_second=\"2\"/></MapData>";
		Write( "data/map/map_data.xml", map );
	}

	void TearDown() override
	{
		task.reset();
		// A replay's stop tab made the desktop.
		if( vorn::ui::CDesktopWidget::HasSingleton() )
			delete vorn::ui::CDesktopWidget::GetSingleton();
		vorn::RunFakeThreads( 0 );
		if( CBlackFaderUpdator* fader = GetBlackFaderJob() )
			delete fader;
		CQuilloLevelList::Delete();
		test::CGameplayTest::TearDown();
		folders.Leave();
	}

	// The task started as the manager starts it, with a level name and an
	// optional mode.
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

	// A frame ms after the last one; the fake threads (the fader, the
	// sprites let go later) and the animations run as the kernel runs them.
	void Frame( unsigned int ms = 17 )
	{
		Advance( ms );
		task->Update();
		vorn::RunFakeThreads( 0 );
		vorn::CAnimationUpdator::GetSingleton()->Update( clock->GetTime() );
	}

	void Line( const std::string& line ) { task->HandleConsoleCommand( line ); }

	static int DrawnWidth( const vorn::CSprite* sprite ) { return static_cast< int >( sprite->GetRect().w * sprite->GetScaleX() + 0.5f ); }
	static int DrawnHeight( const vorn::CSprite* sprite ) { return static_cast< int >( sprite->GetRect().h * sprite->GetScaleY() + 0.5f ); }

	int FaderMode() const
	{
		CBlackFaderUpdator* job = GetBlackFaderJob();
		return job ? job->GetFader()->GetMode() : -1;
	}

	test::CProgressFolders folders;
	std::unique_ptr< CQuilloTask > task;
};

TEST_F(GameTaskTest, AStartedLevelLoadsAndIsTheListsCurrentLevel)
{
	CLogCapture log;
	Start( LEVEL_B );
	EXPECT_TRUE( log.Contains( std::string( "Loaded level: " ) + LEVEL_B ) );
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() );
	EXPECT_EQ( LEVEL_B, CQuilloLevelList::GetSingleton()->GetCurrentLevel() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
	ASSERT_NE( nullptr, impl().GetBlackHole() );
	EXPECT_EQ( 1024, DrawnWidth( impl().GetBlackHole() ) );
	EXPECT_EQ( 768, DrawnHeight( impl().GetBlackHole() ) );
	EXPECT_FALSE( impl().GetBlackHole()->GetUseCamera() );
}

TEST_F(GameTaskTest, WithoutWaitTheLevelCompletesInItsFirstEndedFrameAndTheNextLoadsAfterASecond)
{
	GameplayOptions().waitBeforeLoadingNextLevel = 0;
	Start( LEVEL_A );
	Frame();
	Line( "GameSetLevelEnd(1)" );
	EXPECT_FALSE( impl().IsLevelCompleted() );
	Frame();
	EXPECT_TRUE( impl().IsLevelCompleted() );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );

	CLogCapture log;
	Frame( 1000 );
	EXPECT_EQ( LEVEL_A, impl().GetLevelFile() ) << "the timer shows 1000 ms, not more";
	Frame( 1 );
	EXPECT_TRUE( log.Contains( std::string( "Loaded level: " ) + LEVEL_B ) );
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() );
	EXPECT_FALSE( impl().IsLevelCompleted() );
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );
	// The player's list was saved with the first level completed.
	CQuilloLevelList::Delete();
	std::filesystem::remove( DEFAULT_LEVEL_LIST_FILE );
	Write( DEFAULT_LEVEL_LIST_FILE, "<LevelList version=\"2\"/>" );
	const std::string saved = test::ReadFile( folders.UserFile( PLAYER_LEVEL_LIST_FILE ) );
	EXPECT_NE( std::string::npos, saved.find( std::string( "filename=\"" ) + LEVEL_A + "\"" ) ) << saved;
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_A ) );
	EXPECT_FALSE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_B ) );
}

TEST_F(GameTaskTest, TheWaitBeforeTheNextLevelCountsFromTheFirstEndedFrame)
{
	GameplayOptions().waitBeforeLoadingNextLevel = 500;
	Start( LEVEL_A );
	// The options are restored from their snapshot at every load.
	GameplayOptions().waitBeforeLoadingNextLevel = 500;
	Frame();
	Line( "GameSetLevelEnd(1)" );
	Frame();
	const unsigned int ended = impl().GetLevelEndTime();
	EXPECT_EQ( vorn::CGlobalAppTimer::GetSingleton()->GetTime() + 500, ended );
	Frame( 499 );
	EXPECT_FALSE( impl().IsLevelCompleted() );
	EXPECT_EQ( ended, impl().GetLevelEndTime() ) << "set once";
	Frame( 1 );
	EXPECT_TRUE( impl().IsLevelCompleted() );
}

TEST_F(GameTaskTest, LoadNextLevelCompletesOnceAndTheNextLevelWaitsForTheLevelEnd)
{
	Start( LEVEL_A );
	Frame();
	Line( "LoadNextLevel()" );
	EXPECT_TRUE( impl().IsLevelCompleted() );
	EXPECT_EQ( CBlackFader::MODE_TO_BLACK, FaderMode() );
	Frame( 600 );
	// The second line changes nothing: the completion timer runs on.
	Line( "LoadNextLevel()" );
	Frame( 500 );
	EXPECT_GT( impl().GetCompletionTimer().GetTime(), 1000u );
	// The level has not ended (value 0): it stays, black.
	Frame( 2000 );
	EXPECT_EQ( LEVEL_A, impl().GetLevelFile() );
	Line( "GameSetLevelEnd(1)" );
	CLogCapture log;
	Frame();
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() );
	EXPECT_TRUE( log.Contains( std::string( "Loaded level: " ) + LEVEL_B ) );
	Frame( 2000 );
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() ) << "one completion, one next level";
}

TEST_F(GameTaskTest, AfterTheLastLevelTheTaskAsksForTheMainMenu)
{
	Start( LEVEL_C );
	Frame();
	Line( "GameSetLevelEnd(1)" );
	Frame();
	CLogCapture log;
	Frame( 1001 );
	// The switch line ran and the implementation is gone.
	EXPECT_EQ( nullptr, task->GetImpl() );
	EXPECT_FALSE( log.Contains( "Loaded level: " ) );
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_C ) );
}

// A level that is not in the list (the player's own, from the editor, a
// dropped or downloaded one) played after a listed one: finishing it
// completes nothing of the list and leaves for the main menu.
TEST_F(GameTaskTest, FinishingALevelNotInTheListCompletesNothing)
{
	const std::string own = "My Levels/own.xml";
	std::filesystem::create_directories( "My Levels" );
	Write( own, "<Level version=\"1.8.0\"><MetaData><LevelName>mine</LevelName></MetaData></Level>" );
	CQuilloLevelList::GetSingleton()->SetCurrentLevel( LEVEL_A );
	Start( own );
	Frame();
	Line( "GameSetLevelEnd(1)" );
	Frame();
	ASSERT_TRUE( impl().IsLevelCompleted() );
	Frame( 1001 );
	EXPECT_EQ( nullptr, task->GetImpl() ) << "the main menu follows";
	for( const char* level : { LEVEL_A, LEVEL_B, LEVEL_C } )
		EXPECT_FALSE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( level ) ) << level;
}

TEST_F(GameTaskTest, AnEmptyNameCompletesTheCurrentLevelAndPlaysTheNext)
{
	CQuilloLevelList::GetSingleton()->SetCurrentLevel( LEVEL_A );
	Start( "" );
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() );
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_A ) );
}

TEST_F(GameTaskTest, OpenMapShowsTheMapAtTheLevelLastPlayedAndAPickPlaysTheLevel)
{
	WriteMap();
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_B;
	Start( "?open_map?" );
	ASSERT_TRUE( impl().IsMapShown() );
	EXPECT_EQ( 1, impl().GetPauseCount() );
	CQuilloLevelMap::CQuilloLevelMapImpl* shown = impl().GetLevelMap()->GetImpl();
	EXPECT_EQ( LEVEL_B, shown->GetCurrentLevel() );
	ASSERT_NE( nullptr, shown->GetBall().Get() ) << "the ball stands at the level last played";
	ASSERT_NE( nullptr, shown->GetStarCounter() ) << "the map's own counter";
	EXPECT_NE( StarCounterDisplay::MODE_HIDDEN, shown->GetStarCounter()->GetShownMode() );

	// The level underneath hears nothing while the map shows.
	impl().OnMouseMove( 300, 300 );
	impl().OnMouseButtonDown( 1 );
	EXPECT_FALSE( impl().GetGameplay().GetMouseController()->IsDrawing() );
	impl().OnMouseButtonUp( 1 );
	CLogCapture resetLog;
	Line( "Reset()" );
	EXPECT_FALSE( resetLog.Contains( "Loaded level: " ) ) << "no reset while the map shows";

	// The player picks level c: the map fades out and leaves once, 1400 ms
	// into its fade.
	shown->GetWidget()->LoadLevel( LEVEL_C );
	shown->GetWidget()->LoadLevel( LEVEL_C );
	CLogCapture log;
	for( int i = 0; i < 1400 / 17; ++i )
		Frame();
	EXPECT_TRUE( impl().IsMapShown() );
	Frame();
	Frame();
	EXPECT_FALSE( impl().IsMapShown() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
	EXPECT_EQ( LEVEL_C, impl().GetLevelFile() );
	const std::string joined = log.Joined();
	const std::string loaded = std::string( "Loaded level: " ) + LEVEL_C;
	EXPECT_NE( std::string::npos, joined.find( loaded ) );
	EXPECT_EQ( joined.find( loaded ), joined.rfind( loaded ) ) << "the map leaves once";
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );
	EXPECT_EQ( LEVEL_C, impl().GetLevelMap()->GetStarLevel() ) << "stars go to the level picked";
	// The level plays: it hears the pointer again.
	impl().OnMouseMove( 300, 300 );
	impl().OnMouseButtonDown( 1 );
	EXPECT_TRUE( impl().GetGameplay().GetMouseController()->IsDrawing() );
	impl().OnMouseButtonUp( 1 );
}

TEST_F(GameTaskTest, AFinishedLevelShowsTheMapAtThatLevelWithTheOption)
{
	WriteMap();
	GameplayOptions().waitBeforeLoadingNextLevel = 0;
	Start( LEVEL_A );
	// Options are restored from their snapshot at every load.
	GameplayOptions().showMapAfterLevelFinish = true;
	Frame();
	Line( "GameSetLevelEnd(1)" );
	Frame();
	EXPECT_TRUE( impl().IsLevelCompleted() );
	Frame( 1001 );
	ASSERT_TRUE( impl().IsMapShown() );
	EXPECT_EQ( 1, impl().GetPauseCount() );
	EXPECT_EQ( LEVEL_A, impl().GetLevelMap()->GetImpl()->GetCurrentLevel() );
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_A ) );
	// After a finished level the big star rises from it (start mode 1).
	EXPECT_FALSE( impl().GetLevelMap()->GetImpl()->GetWidget()->GetAnimations().IsEmpty() );

	// The map's frame is the whole frame: the level underneath stands.
	const unsigned int levelEnd = impl().GetLevelEndTime();
	Frame( 2000 );
	EXPECT_EQ( levelEnd, impl().GetLevelEndTime() );
	EXPECT_TRUE( impl().IsMapShown() );
}

TEST_F(GameTaskTest, TheLevelWaitsForAStarOnItsWayToTheCounter)
{
	GameplayOptions().waitBeforeLoadingNextLevel = 0;
	GameplayOptions().showStarCounter = true;
	Start( LEVEL_A );
	ASSERT_NE( nullptr, impl().GetLevelMap()->GetStarCounter() );
	EXPECT_EQ( impl().GetLevelMap(), GetCollectableListener() );
	Frame();
	Line( "GameSetLevelEnd(1)" );
	// The ball picks up a star as the level ends.
	GetCollectableListener()->OnCollect( 0, CFloatPoint( 500, 300 ) );
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->GetStarManager().IsStarCollected( LEVEL_A, 0 ) );
	EXPECT_TRUE( impl().GetLevelMap()->IsStarAnimationRunning() );
	Frame();
	EXPECT_FALSE( impl().IsLevelCompleted() );
	Frame( 1600 );
	EXPECT_FALSE( impl().IsLevelCompleted() );
	Frame( 51 );
	EXPECT_FALSE( impl().GetLevelMap()->IsStarAnimationRunning() );
	EXPECT_TRUE( impl().IsLevelCompleted() );
}

TEST_F(GameTaskTest, ClearUserDrawnMapsRebuildsTheMapAndLeavesALevelUncovered)
{
	WriteMap();
	Start( LEVEL_A );
	CLogCapture log;
	Line( "ClearUserDrawnMaps()" );
	EXPECT_TRUE( log.Contains( "WE DID IT! Map Drawings" ) );
	EXPECT_FALSE( impl().IsMapShown() ) << "no map over the level";
	EXPECT_EQ( 0, impl().GetPauseCount() );

	task.reset();
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_A;
	Start( "?open_map?" );
	CLogCapture mapLog;
	Line( "ClearUserDrawnMaps()" );
	EXPECT_TRUE( mapLog.Contains( "WE DID IT! Map Drawings" ) );
	ASSERT_TRUE( impl().IsMapShown() );
	EXPECT_EQ( LEVEL_A, impl().GetLevelMap()->GetImpl()->GetCurrentLevel() ) << "built anew at the same level";
	EXPECT_EQ( 1, impl().GetPauseCount() ) << "still the map's one pause";
}

TEST_F(GameTaskTest, AReplayPickedOnTheMapEndsOnTheMapAtItsLevel)
{
	WriteMap();
	Write( "solution.xml", std::string( "<Playback version=\"1.2.0\">\n<Level>" ) + LEVEL_A + "</Level>\n<LevelData>\n" +
		"<Level version=\"1.8.0\"><MetaData><LevelName>test</LevelName></MetaData></Level>\n</LevelData>\n"
		"<PlaybackData action=\"5\" time=\"30\"></PlaybackData>\n</Playback>\n" );
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_B;
	Start( "?open_map?" );
	static_cast< IQuilloLevelCallback& >( impl() ).PlayPlayback( "solution.xml", LEVEL_A );
	EXPECT_FALSE( impl().IsMapShown() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
	EXPECT_TRUE( impl().IsPlaybackMode() );
	EXPECT_EQ( LEVEL_A, impl().GetLevelMap()->GetStarLevel() );
	Frame();
	Line( "LoadNextLevel()" );
	Frame( 1001 );
	ASSERT_NE( nullptr, task->GetImpl() );
	ASSERT_TRUE( impl().IsMapShown() );
	EXPECT_EQ( 1, impl().GetPauseCount() );
	EXPECT_EQ( LEVEL_A, impl().GetLevelMap()->GetImpl()->GetCurrentLevel() );
	EXPECT_EQ( "", impl().GetPlaybackLevel() );
	EXPECT_FALSE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_A ) ) << "a replay completes nothing";
}

TEST_F(GameTaskTest, ALevelStartsItsTutorialAndTheRunnerIsShared)
{
	Start( LEVEL_A );
	Line( "TutorialStart()" );
	ITutorialRunner* drawABox = impl().GetTutorialRunner();
	ASSERT_NE( nullptr, drawABox );
	EXPECT_EQ( 0, drawABox->GetType() );
	// The level's scripted events hold it too, to report the player's actions.
	auto holders = []( ITutorialRunner* runner ) { return vorn::CSmartPtrManager< ITutorialRunner >::GetSingleton()->GetHolderCount( runner ); };
	EXPECT_EQ( 2, holders( drawABox ) );
	Line( "TutorialStart()" );
	EXPECT_EQ( drawABox, impl().GetTutorialRunner() ) << "one draw-a-box tutorial at a time";

	// A file replaces it; one that cannot be read finishes at its first step.
	std::filesystem::create_directories( "data/tutorials" );
	Write( "data/tutorials/broken.xml", "<TutorialGeneric><Page" );
	Line( "TutorialStart(\"data/tutorials/broken.xml\")" );
	ASSERT_NE( nullptr, impl().GetTutorialRunner() );
	EXPECT_EQ( 1, impl().GetTutorialRunner()->GetType() );
	ITutorialRunner* unreadable = impl().GetTutorialRunner();
	Frame();
	Frame();
	EXPECT_EQ( nullptr, impl().GetTutorialRunner() );
	EXPECT_EQ( 0, holders( unreadable ) ) << "the scripted events let go of it too";

	// A reset keeps the tutorial; the next level ends it.
	Line( "TutorialStart()" );
	Line( "Reset()" );
	ASSERT_NE( nullptr, impl().GetTutorialRunner() );
	Line( "GameSetLevelEnd(1)" );
	Frame();
	Frame( 1001 );
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() );
	EXPECT_EQ( nullptr, impl().GetTutorialRunner() );

	// So does the map.
	Line( "TutorialStart()" );
	ASSERT_NE( nullptr, impl().GetTutorialRunner() );
	impl().OpenMap( LEVEL_B, 0 );
	EXPECT_EQ( nullptr, impl().GetTutorialRunner() );
}

TEST_F(GameTaskTest, AMapPickLoadsTheLevelAndFadesIn)
{
	Start( LEVEL_A );
	CLogCapture log;
	static_cast< IQuilloLevelCallback& >( impl() ).LoadLevel( LEVEL_C );
	EXPECT_TRUE( log.Contains( std::string( "Loaded level: " ) + LEVEL_C ) );
	EXPECT_EQ( LEVEL_C, CQuilloLevelList::GetSingleton()->GetCurrentLevel() );
	EXPECT_EQ( CBlackFader::MODE_FROM_BLACK, FaderMode() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
}

TEST_F(GameTaskTest, ResetReloadsTheLevelAndRestoresTheGameplayOptions)
{
	Start( LEVEL_A );
	Frame();
	Line( "GameSetLevelEnd(1)" );
	GameplayOptions().ropeInUse = false;
	CLogCapture log;
	Line( "Reset()" );
	EXPECT_TRUE( log.Contains( std::string( "Loaded level: " ) + LEVEL_A ) );
	EXPECT_TRUE( GameplayOptions().ropeInUse ) << "back to the value of the last options load";
	Frame();
	EXPECT_FALSE( impl().GetGameplay().GetPhysicsTask()->IsLevelEnd() );
	EXPECT_FALSE( impl().IsLevelCompleted() );
}

TEST_F(GameTaskTest, TheManagerMakesTheTaskForGameAndAnOptionSetThroughItLastsUntilTheNextLoad)
{
	std::unique_ptr< CQuilloManagerTask > manager( new CQuilloManagerTask );
	vorn::CConsoleArgs args;
	args.AddString( "Game" );
	args.AddString( LEVEL_A );
	CLogCapture log;
	manager->Init( &args );
	CQuilloTask* game = dynamic_cast< CQuilloTask* >( manager->GetSubTask() );
	ASSERT_NE( nullptr, game );
	ASSERT_NE( nullptr, game->GetImpl() );
	EXPECT_EQ( LEVEL_A, game->GetImpl()->GetLevelFile() );
	EXPECT_TRUE( log.Contains( std::string( "Loaded level: " ) + LEVEL_A ) );

	manager->HandleConsoleCommand( "gameplay_ropeInUse = 0" );
	EXPECT_FALSE( GameplayOptions().ropeInUse );
	Advance( 17 );
	manager->Update();
	EXPECT_FALSE( GameplayOptions().ropeInUse ) << "kept while the level plays";
	manager->HandleConsoleCommand( "Reset()" );
	EXPECT_TRUE( GameplayOptions().ropeInUse ) << "restored by the load";
	manager->OnKill();
}

TEST_F(GameTaskTest, LinesThatAreNotExactlyACommandGoToTheLevelsConsole)
{
	Start( LEVEL_A );
	const struct
	{
		const char* line;
		bool command;
	} cases[] = {
		{ "Reset()", true },
		{ "reset()", false },
		{ "Reset( )", false },
		{ "DebugExplosion()", true },
		{ "debugexplosion()", false },
		{ "SaveLevel()", true },
		{ "ClearUserDrawnMaps()", true },
	};
	for( const auto& c : cases )
	{
		CLogCapture log;
		Line( c.line );
		EXPECT_EQ( !c.command, log.Contains( std::string( "Unknown command - " ) + c.line ) ) << c.line;
	}
}

// Every key of the shipped start script, the editor's too, reaches the game
// while a level is played: none may end in the level's console, neither as an
// unknown command nor as a line its script runs (Shift's setting of the
// editor would become a variable of the level).
TEST_F(GameTaskTest, TheShippedKeysLeaveNoErrorInALevel)
{
	const std::vector< std::string > lines = test::ShippedGameKeyLines( folders.StartFolder() );
	EXPECT_GE( lines.size(), 16u ) << "the start script binds the game's and the editor's keys";
	Start( LEVEL_A );
	for( const std::string& line : lines )
	{
		CLogCapture log;
		Line( line );
		EXPECT_FALSE( log.Contains( "Unknown command - " + line ) ) << line;
		EXPECT_EQ( std::string::npos, log.Joined().find( "Script returned" ) ) << line;
	}
}

TEST_F(GameTaskTest, CheatTogglesAndEditorSwitch)
{
	Start( LEVEL_B );
	Line( "CheatAllStars()" );
	for( const char* level : { LEVEL_A, LEVEL_B, LEVEL_C } )
		EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( level ) ) << level;

	const bool wireframe = DebugOptions().physicsShowWireframeCollisions;
	Line( "TogglePhysicsCollisions()" );
	EXPECT_NE( wireframe, DebugOptions().physicsShowWireframeCollisions );
	Line( "TogglePhysicsCollisions()" );
	EXPECT_EQ( wireframe, DebugOptions().physicsShowWireframeCollisions );

	EXPECT_EQ( "Game::StartSubTask( Editor, \"data/levels/b.xml\", 1 )", CQuilloTask::MakeEditorLine( LEVEL_B ) );
	Line( "SwapToBetweenEditorAndGame()" );
	EXPECT_TRUE( impl().WantsEditor() );
	Frame();
	EXPECT_EQ( nullptr, task->GetImpl() ) << "left for the editor at the end of the frame";
}

TEST_F(GameTaskTest, ALevelNameThatCannotBeQuotedKeepsThePlayerInTheGame)
{
	const std::string odd = "data/levels/a\".xml";
	Write( odd, "<Level version=\"1.8.0\"/>" );
	Start( odd );
	EXPECT_EQ( "", CQuilloTask::MakeEditorLine( odd ) );
	CLogCapture log;
	Line( "SwapToBetweenEditorAndGame()" );
	for( int i = 0; i < 5; ++i )
		Frame();
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_EQ( odd, impl().GetLevelFile() );
	// Refused once, not at every frame for good.
	EXPECT_FALSE( impl().WantsEditor() );
	int refusals = 0;
	for( const std::string& text : log.Texts() )
		refusals += text.find( "switch to the editor - refused" ) != std::string::npos;
	EXPECT_EQ( 1, refusals ) << log.Joined();
}

// At the program's end the start script's priorities decide whether the
// UI task (which takes the desktop down with every window on it) or the game
// ends first. Either way the game's windows go once: the in-game menu over
// a level and over the map, the map itself, the on-screen buttons.
TEST_F(GameTaskTest, TheGamesWindowsSurviveEitherEndOrder)
{
	GameplayOptions().mouseOnlyMenu = 1;
	WriteMap();
	for( const bool desktopFirst : { true, false } )
	{
		for( const bool overMap : { false, true } )
		{
			SCOPED_TRACE( std::string( desktopFirst ? "desktop first" : "game first" ) + ( overMap ? ", over the map" : ", over a level" ) );
			Start( LEVEL_A );
			Frame();
			if( overMap )
				impl().OpenMap( LEVEL_A, 0 );
			Line( "EscPressed()" );
			Frame();
			ASSERT_NE( nullptr, impl().GetMenu() );
			if( desktopFirst )
				delete vorn::ui::CDesktopWidget::GetSingleton();
			task->OnKill();
			task.reset();
			if( vorn::ui::CDesktopWidget::HasSingleton() )
				delete vorn::ui::CDesktopWidget::GetSingleton();
		}
	}
}

TEST_F(GameTaskTest, AGamePinGoesAtThePointerOnABodyAndNotOnBareBackground)
{
	Start( LEVEL_A );
	CPhysicsTask* physics = impl().GetGameplay().GetPhysicsTask();
	test::MakeBox( physics->GetWorld(), 0.0f, 0.0f, 2.0f, 2.0f, 0.0f );
	CCamera* camera = CCamera::GetSingleton();
	const size_t before = physics->GetUserPins()->GetPins().size();

	// Over the box: the pointer's screen point (x truncated) is (0, 0) in
	// the world.
	impl().GetGameplay().MoveMouseTo( camera->WorldToScreenFloat( CFloatPoint( 0.0f, 0.0f ) ) + CFloatPoint( 0.6f, 0.2f ) );
	Line( "AddAGamePin()" );
	ASSERT_EQ( before + 1, physics->GetUserPins()->GetPins().size() );
	const b2PhysVec2 at = physics->GetUserPins()->GetPins().back()->GetPosition();
	EXPECT_NEAR( 0.0f, at.x, 0.05f );
	EXPECT_NEAR( 0.0f, at.y, 0.05f );

	// On the paper far from any body: refused.
	impl().GetGameplay().MoveMouseTo( camera->WorldToScreenFloat( CFloatPoint( 10.0f, -8.0f ) ) );
	Line( "AddAGamePin()" );
	EXPECT_EQ( before + 1, physics->GetUserPins()->GetPins().size() );
	GameplayOptions().userPinsCanBeAttachedToBackground = true;
	Line( "AddAGamePin()" );
	EXPECT_EQ( before + 2, physics->GetUserPins()->GetPins().size() );
}

TEST_F(GameTaskTest, WhilePausedTheLevelNeitherStepsNorHearsThePointer)
{
	Start( LEVEL_A );
	Frame();
	task->OnPause();
	task->OnPause();
	EXPECT_EQ( 2, impl().GetPauseCount() );
	Line( "GameSetLevelEnd(1)" );
	impl().OnMouseMove( 300, 300 );
	impl().OnMouseButtonDown( 1 );
	EXPECT_FALSE( impl().GetGameplay().GetMouseController()->IsDrawing() );
	Frame( 5000 );
	EXPECT_FALSE( impl().IsLevelCompleted() );
	task->OnResume();
	task->OnResume();
	task->OnResume();
	EXPECT_EQ( 0, impl().GetPauseCount() ) << "never below 0";
	task->OnPause();
	EXPECT_EQ( 1, impl().GetPauseCount() );
	task->OnResume();
	Frame();
	EXPECT_TRUE( impl().IsLevelCompleted() );
}

TEST_F(GameTaskTest, TheMovieBarsSlideInAndOutAndGoLater)
{
	Start( LEVEL_A );
	Frame();
	// Closing bars that were never opened does nothing.
	impl().MovieBarsClose();
	EXPECT_FALSE( impl().GetMovieBars()[ 0 ].IsValid() );

	Line( "MovieBarsOpen()" );
	const MovieBars& bars = impl().GetMovieBars();
	ASSERT_TRUE( bars[ 0 ].IsValid() && bars[ 1 ].IsValid() );
	vorn::CSprite* top = bars[ 0 ].Get();
	vorn::CSprite* bottom = bars[ 1 ].Get();
	EXPECT_EQ( -81, top->GetY() );
	EXPECT_EQ( 768, bottom->GetY() );
	for( int i = 0; i < 2000 / 50; ++i )
		Frame( 50 );
	EXPECT_EQ( -3, top->GetX() );
	EXPECT_EQ( -3, top->GetY() );
	EXPECT_EQ( -3, bottom->GetX() );
	EXPECT_EQ( 693, bottom->GetY() );
	EXPECT_EQ( 1030, DrawnWidth( top ) );
	EXPECT_EQ( 81, DrawnHeight( bottom ) );
	EXPECT_FALSE( top->GetUseCamera() );

	auto alive = []( vorn::CSprite* sprite ) { return vorn::CSmartPtrManager< vorn::CSprite >::GetSingleton()->GetHolderCount( sprite ) > 0; };
	Line( "MovieBarsClose()" );
	// The kernel runs its jobs in the same frame.
	vorn::RunFakeThreads( 0 );
	EXPECT_FALSE( bars[ 0 ].IsValid() );
	EXPECT_FALSE( bars[ 1 ].IsValid() );
	for( int i = 0; i < 2000 / 50; ++i )
		Frame( 50 );
	ASSERT_TRUE( alive( top ) && alive( bottom ) );
	EXPECT_EQ( -86, top->GetY() );
	EXPECT_EQ( 779, bottom->GetY() );
	Frame( 499 );
	EXPECT_TRUE( alive( top ) );
	Frame( 1 );
	EXPECT_FALSE( alive( top ) );
	EXPECT_FALSE( alive( bottom ) );

	// Closing again, opening twice (the first pair goes at once), a reload.
	Line( "MovieBarsClose()" );
	Line( "MovieBarsOpen()" );
	// A sprite takes its running animators with it.
	const int slides = vorn::CAnimationUpdator::GetSingleton()->GetAnimatorCount();
	Line( "MovieBarsOpen()" );
	EXPECT_EQ( slides, vorn::CAnimationUpdator::GetSingleton()->GetAnimatorCount() ) << "the first pair went at once";
	Line( "Reset()" );
	EXPECT_FALSE( bars[ 0 ].IsValid() );
	Line( "MovieBarsClose()" );
	Frame( 3000 );
}

TEST_F(GameTaskTest, APlaybackIgnoresPressesAndResetAndEndsInTheMainMenuWithoutALevel)
{
	// A solution recorded on level a, dropped on the window: no level of
	// the list.
	CQuilloLevelList::GetSingleton()->SetCurrentLevel( LEVEL_B );
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_B;
	Write( "solution.xml", std::string( "<Playback version=\"1.2.0\">\n<Level>" ) + LEVEL_A + "</Level>\n<LevelData>\n" +
		"<Level version=\"1.8.0\"><MetaData><LevelName>test</LevelName></MetaData></Level>\n</LevelData>\n"
		"<PlaybackData action=\"5\" time=\"30\"></PlaybackData>\n</Playback>\n" );
	Start( "solution.xml", "playback" );
	EXPECT_TRUE( impl().IsPlaybackMode() );
	EXPECT_EQ( "", impl().GetPlaybackLevel() );
	EXPECT_EQ( "", impl().GetLevelMap()->GetStarLevel() ) << "its stars are nobody's";
	Line( "TutorialStart()" );
	EXPECT_EQ( nullptr, impl().GetTutorialRunner() ) << "no tutorial in a replay";
	EXPECT_EQ( LEVEL_B, CQuilloLevelList::GetSingleton()->GetCurrentLevel() ) << "the player's place stays";
	ASSERT_NE( nullptr, impl().GetGameplay().GetPlaybackRecorder() );

	CLogCapture log;
	Line( "Reset()" );
	EXPECT_FALSE( log.Contains( "Loaded level: " ) );
	EXPECT_TRUE( impl().IsPlaybackMode() );
	impl().OnMouseMove( 300, 300 );
	impl().OnMouseButtonDown( 1 );
	EXPECT_FALSE( impl().GetGameplay().GetMouseController()->IsDrawing() );
	impl().OnMouseButtonUp( 1 );

	Frame();
	Line( "LoadNextLevel()" );
	EXPECT_TRUE( impl().IsPlaybackCompleted() );
	Frame( 1001 );
	EXPECT_EQ( nullptr, task->GetImpl() ) << "back to the main menu";
	EXPECT_FALSE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_A ) );
	EXPECT_FALSE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_B ) );
}

TEST_F(GameTaskTest, ASolutionThatCannotBePlayedEndsThePlaybackSafely)
{
	Write( "broken.xml", "<Nothing/>" );
	CLogCapture log;
	Start( "broken.xml", "playback" );
	EXPECT_TRUE( impl().IsPlaybackCompleted() );
	Frame();
	EXPECT_TRUE( impl().IsLevelCompleted() );
	Frame( 1001 );
	EXPECT_EQ( nullptr, task->GetImpl() );
}

} // namespace
} // namespace quillo
