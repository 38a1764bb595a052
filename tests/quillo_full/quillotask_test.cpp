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
#include "quillo_full/userpincontainer.h"
#include "quillo_full/utils/quillolevellist.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "tests/quillo_full/worldtestutils.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/tasks/fakethread.h"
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
		CQuilloLevelList::Delete();
	}

	void TearDown() override
	{
		task.reset();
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

TEST_F(GameTaskTest, AnEmptyNameCompletesTheCurrentLevelAndPlaysTheNext)
{
	CQuilloLevelList::GetSingleton()->SetCurrentLevel( LEVEL_A );
	Start( "" );
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() );
	EXPECT_TRUE( CQuilloLevelList::GetSingleton()->IsLevelFileCompleted( LEVEL_A ) );
}

TEST_F(GameTaskTest, WithoutTheIslandMapOpenMapPlaysTheLevelLastPlayed)
{
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel = LEVEL_B;
	Start( "?open_map?" );
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_FALSE( impl().IsMapShown() );
	EXPECT_EQ( 0, impl().GetPauseCount() );
	EXPECT_EQ( LEVEL_B, impl().GetLevelFile() );

	// Nothing played yet: the main menu.
	task.reset();
	CQuilloLevelList::GetSingleton()->myLastPlayedLevel.clear();
	Start( "?open_map?" );
	EXPECT_TRUE( impl().WantsMainMenu() );
	Frame();
	EXPECT_EQ( nullptr, task->GetImpl() );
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
	CLogCapture log;
	EXPECT_EQ( "", CQuilloTask::MakeEditorLine( odd ) );
	Line( "SwapToBetweenEditorAndGame()" );
	Frame();
	ASSERT_NE( nullptr, task->GetImpl() );
	EXPECT_EQ( odd, impl().GetLevelFile() );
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
