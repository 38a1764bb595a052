// Recording and replaying a solution on an authored level: the recorder
// hears a scripted run through the mouse controller, the saved solution
// replays it step for step and collects every star, exactly as the run did.
// Steps are driven as the gameplay object drives them: the physics, the
// controller's update, then the recorder's or player's tick.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "quillo_full/graphicsbridge.h"
#include "quillo_full/mousecontroller.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/playbackrecorder.h"
#include "quillo_full/utils/levelmetadata.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/replayharness.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {
namespace {

using vorn::physics::b2PhysBody;

class PlaybackReplayTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		test::CGameplayTest::SetUp();
		run.reset( new test::CReplayRun( clock ) );
		// The level lies where the raw recording names it from.
		myLevelFile = ( std::filesystem::current_path() / "data" / "roll.xml" ).string();
		Write( myLevelFile, test::ROLL_LEVEL );
	}

	void TearDown() override
	{
		run.reset();
		test::CGameplayTest::TearDown();
	}

	void StartRun(IPlayback* object, vorn::CXmlNode* levelElement)
	{
		ASSERT_TRUE( run->Start( object, levelElement, myLevelFile ) );
	}

	void Step() { run->Step(); }
	int Run() { return run->Run( test::STEP_BUDGET ); }

	// The scripted player: a box drawn on the ground far to the left at
	// step 5, then a kick of the ball to the right at step 40.
	void PlayTheSolution(int step)
	{
		if( step == 5 )
			run->DrawBox( test::Screen( -12.0f, 2.0f ), 64.0f );
		if( step == 40 )
			run->KickBall();
	}

	// Records the scripted run and saves its solution; the run's final body
	// states and its step count.
	std::string RecordSolution(std::vector< std::string >* states = nullptr, int* steps = nullptr)
	{
		CPlaybackRecorder* recorder = new CPlaybackRecorder;
		StartRun( recorder, nullptr );
		const int taken = run->Run( test::STEP_BUDGET, [ this ]( int step ) { PlayTheSolution( step ); } );
		EXPECT_GT( taken, 40 ) << "the scripted run collects the star";
		if( states )
			*states = test::BodyStates( *run->task );
		if( steps )
			*steps = taken;
		recorder->SaveSolution( run->task.get() );
		return recorder->GetLastSolutionPath();
	}

	// Replays the solution file on the level it carries.
	int Replay(const std::string& file)
	{
		CPlaybackPlayer* player = new CPlaybackPlayer;
		player->Load( file );
		StartRun( player, player->GetLevelXml() );
		return Run();
	}

	std::string myLevelFile;
	std::unique_ptr< test::CReplayRun > run;
};

TEST_F(PlaybackReplayTest, TheRecorderWritesEveryActionOfTheRun)
{
	CPlaybackRecorder* recorder = new CPlaybackRecorder;
	StartRun( recorder, nullptr );
	run->Run( test::STEP_BUDGET, [ this ]( int step ) { PlayTheSolution( step ); } );

	// Each action goes into the recording whole: the file is replaced, not
	// written into, so a kill leaves the recording of the last action.
	const std::string before = recorder->GetRawRecordingPath() + ".before";
	std::remove( before.c_str() );
	ASSERT_EQ( 0, link( recorder->GetRawRecordingPath().c_str(), before.c_str() ) );
	const auto read = []( const std::string& file ) {
		std::ifstream in( file, std::ios::binary );
		return std::string( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
	};
	const std::string kept = read( before );
	recorder->OnLeftClick( CIntPoint( 7, 8 ) );
	EXPECT_EQ( kept, read( before ) ) << "the old recording was not written into";
	EXPECT_FALSE( vorn::CFileSystemUtils::FileExists( recorder->GetRawRecordingPath() + ".part" ) );
	std::remove( before.c_str() );

	std::ifstream raw( recorder->GetRawRecordingPath() );
	std::vector< std::string > lines;
	for( std::string line; std::getline( raw, line ); )
		lines.push_back( line );
	ASSERT_EQ( 4u, lines.size() );
	EXPECT_EQ( myLevelFile, lines[ 0 ] );
	const std::string pathFile = vorn::CFileSystemUtils::GetAppDataPath( "data/recordings/temp/mouse_path_1.xml" );
	EXPECT_EQ( "2|5|0|0|" + pathFile + "|ff140ac8", lines[ 1 ] );
	EXPECT_EQ( 0u, lines[ 2 ].find( "4|40|" ) ) << lines[ 2 ];
	EXPECT_EQ( 0u, lines[ 3 ].find( "4|" ) ) << lines[ 3 ];
	EXPECT_NE( std::string::npos, lines[ 3 ].find( "|7|8|" ) ) << lines[ 3 ];
	EXPECT_TRUE( vorn::CFileSystemUtils::FileExists( pathFile ) );

	// A restart empties the recording; the step count starts again and the
	// strokes keep counting.
	recorder->OnLevelReset();
	recorder->Reset();
	EXPECT_EQ( 0u, recorder->GetTime() );
	std::ifstream again( recorder->GetRawRecordingPath() );
	std::string only;
	std::getline( again, only );
	EXPECT_EQ( myLevelFile, only );
	EXPECT_FALSE( std::getline( again, only ) );
	recorder->OnStroke( run->controller->GetMousePath(), Color( 1, 2, 3, 255 ) );
	EXPECT_TRUE( vorn::CFileSystemUtils::FileExists( vorn::CFileSystemUtils::GetAppDataPath( "data/recordings/temp/mouse_path_2.xml" ) ) );

	// The recorder goes: the controller no longer calls it.
	run->playback.reset();
	EXPECT_EQ( nullptr, run->controller->GetListener() );
}

TEST_F(PlaybackReplayTest, ASavedSolutionReplaysTheRunExactly)
{
	std::vector< std::string > recorded;
	int recordedSteps = 0;
	vorn::test::CLogCapture log;
	const std::string file = RecordSolution( &recorded, &recordedSteps );
	ASSERT_FALSE( file.empty() );
	// Named after the level's own name, kept to plain characters.
	EXPECT_EQ( 0u, vorn::CFileSystemUtils::GetFileName( file ).find( "Roll the Ball - " ) ) << file;
	const std::string logged = "Saving solution to: " + vorn::CFileSystemUtils::GetDirectory( file );
	bool saying = false;
	for( const std::string& line : log.Texts() )
		saying = saying || line.find( logged ) == 0;
	EXPECT_TRUE( saying );

	// The level file goes: the solution carries its level.
	std::remove( myLevelFile.c_str() );
	EXPECT_EQ( recordedSteps, Replay( file ) );
	EXPECT_EQ( recorded, test::BodyStates( *run->task ) );
	EXPECT_FALSE( log.Contains( "Solution, checksum mismatch" ) );

	// Twice: the same to the bit.
	Replay( file );
	EXPECT_EQ( recorded, test::BodyStates( *run->task ) );
}

TEST_F(PlaybackReplayTest, ASavedSolutionIsListedInTheStoreOfItsLevel)
{
	CSolutionManager* store = CSolutionManager::GetSingleton();
	store->Clear();
	const std::string file = RecordSolution();
	ASSERT_FALSE( file.empty() );
	ASSERT_TRUE( store->HasSolution( myLevelFile, file ) );
	const CLevelStats& stats = store->GetSolutions( myLevelFile ).front();
	EXPECT_EQ( myLevelFile, stats.myLevelFilename );
	EXPECT_EQ( 1, stats.myDrawnObjects );
	EXPECT_GT( stats.myTime, 0u );
	// The record the solution file carries is the same one.
	CPlaybackPlayer saved;
	saved.Load( file );
	ASSERT_NE( nullptr, saved.GetStats() );
	EXPECT_EQ( stats.myTime, saved.GetStats()->myTime );
	store->Clear();
}

TEST_F(PlaybackReplayTest, WithoutItsActionsTheLevelDoesNotEnd)
{
	const std::string file = RecordSolution();
	CPlaybackPlayer* player = new CPlaybackPlayer;
	player->Load( file );
	ASSERT_EQ( 2u, player->GetActions().size() );
	player->GetActions().clear();
	StartRun( player, player->GetLevelXml() );
	EXPECT_EQ( -1, Run() );
}

TEST_F(PlaybackReplayTest, ASolutionSavedFromAReplayReplaysAlike)
{
	std::vector< std::string > recorded;
	int recordedSteps = 0;
	const std::string file = RecordSolution( &recorded, &recordedSteps );
	CPlaybackPlayer loaded;
	loaded.Load( file );
	const std::string again = file.substr( 0, file.size() - 4 ) + "_again.xml";
	ASSERT_TRUE( loaded.SaveSolutionFile( again ) );

	vorn::test::CLogCapture log;
	EXPECT_EQ( recordedSteps, Replay( again ) );
	EXPECT_EQ( recorded, test::BodyStates( *run->task ) );
	EXPECT_FALSE( log.Contains( "Solution, checksum mismatch" ) );
}

TEST_F(PlaybackReplayTest, TheChecksumVerdictTellsAChangedSolution)
{
	const std::string file = RecordSolution();
	{
		vorn::test::CLogCapture log;
		CPlaybackPlayer player;
		player.Load( file );
		EXPECT_TRUE( player.IsChecksumValid() );
		EXPECT_FALSE( log.Contains( "Solution, checksum mismatch" ) );
	}
	std::ifstream in( file );
	std::stringstream text;
	text << in.rdbuf();
	std::string changed = text.str();
	const std::string::size_type at = changed.find( "time=\"40\"" );
	ASSERT_NE( std::string::npos, at );
	changed.replace( at, 9, "time=\"41\"" );
	std::ofstream( file, std::ios::trunc ) << changed;

	vorn::test::CLogCapture log;
	CPlaybackPlayer player;
	player.Load( file );
	EXPECT_FALSE( player.IsChecksumValid() );
	EXPECT_TRUE( log.Contains( "Solution, checksum mismatch" ) );
}

} // namespace
} // namespace quillo

namespace quillo {
namespace {

// The player's own clock: which actions a tick performs and when the slow
// preview of a stroke starts.
class PlaybackPlayerTickTest : public PlaybackReplayTest
{
protected:
	void SetUp() override
	{
		PlaybackReplayTest::SetUp();
		player = new CPlaybackPlayer;
		StartRun( player, nullptr );
	}

	void Add(int action, unsigned int time, float size = 0.0f)
	{
		CPlaybackAction added;
		added.action = action;
		added.time = time;
		if( size > 0.0f )
		{
			added.path.reset( new CMousePath );
			const CFloatPoint corner = test::Screen( 2.0f, -4.0f );
			for( int i = 0; i <= 8; ++i )
				added.path->AddPoint( CFloatPoint( corner.x + size * i / 8.0f, corner.y + ( i % 2 ) * size ) );
		}
		added.color = Color( 10, 200, 20, 255 );
		player->GetActions().push_back( std::move( added ) );
	}

	// The bodies the player's strokes made.
	int DrawnBodies()
	{
		int count = 0;
		for( b2PhysBody* body : run->task->GetBodies() )
			count += GetBridge( body ) && GetBridge( body )->NameContains( "removeable" );
		return count;
	}

	CPlaybackPlayer* player = nullptr;
};

TEST_F(PlaybackPlayerTickTest, PerformsEveryActionDueInATickInListOrder)
{
	// Steps 0 and 1 both come in the first tick; two strokes of one step in
	// one tick.
	Add( 99, 0 );
	Add( 99, 1 );
	Add( CPlaybackAction::ACTION_STROKE, 3, 60.0f );
	Add( CPlaybackAction::ACTION_STROKE, 3, 60.0f );
	Add( 99, 4 );
	Step();
	EXPECT_EQ( 3u, player->GetActions().size() );
	Step();
	EXPECT_EQ( 3u, player->GetActions().size() );
	Step();
	EXPECT_EQ( 1u, player->GetActions().size() );
	EXPECT_EQ( 2, DrawnBodies() );
	Step();
	EXPECT_TRUE( player->GetActions().empty() );
	// After the last action the ticks only count.
	for( int i = 0; i < 5; ++i )
		Step();
	EXPECT_EQ( 9u, player->GetTime() );
}

TEST_F(PlaybackPlayerTickTest, ShowsALargeStrokeSlowlyBeforeItIsPerformed)
{
	Add( CPlaybackAction::ACTION_STROKE, 50, 60.0f );
	Add( CPlaybackAction::ACTION_STROKE, 60, 20.0f );
	Step();
	EXPECT_TRUE( player->IsPreviewActive() );
	EXPECT_NE( nullptr, player->GetPreviewSprite().Get() );
	while( player->GetTime() < 49 )
		Step();
	EXPECT_TRUE( player->IsPreviewActive() );
	EXPECT_EQ( 0, DrawnBodies() );
	Step();
	EXPECT_FALSE( player->IsPreviewActive() );
	EXPECT_EQ( 1, DrawnBodies() );
	// The next preview waits 2 to 120 steps; a stroke of less than 30 x 30
	// pixels gets none, and is still performed at its step.
	EXPECT_GE( player->GetNextPreviewStep(), 52u );
	EXPECT_LE( player->GetNextPreviewStep(), 170u );
	while( player->GetTime() < 60 )
	{
		Step();
		EXPECT_FALSE( player->IsPreviewActive() );
	}
	EXPECT_TRUE( player->GetActions().empty() );
}

TEST_F(PlaybackPlayerTickTest, SkipsAStrokeWithoutAPathAndRestartsItsCount)
{
	Add( CPlaybackAction::ACTION_STROKE, 2 );
	Add( CPlaybackAction::ACTION_STROKE, 20, 60.0f );
	Step();
	// The stroke without a path shows an empty preview.
	EXPECT_TRUE( player->IsPreviewActive() );
	EXPECT_EQ( nullptr, player->GetPreviewSprite().Get() );
	Step();
	EXPECT_EQ( 1u, player->GetActions().size() );
	EXPECT_EQ( 0, DrawnBodies() );

	// A restart: the remaining action counts from step 0 again.
	Step();
	player->Reset();
	EXPECT_EQ( 0u, player->GetTime() );
	EXPECT_FALSE( player->IsPreviewActive() );
	EXPECT_EQ( 0u, player->GetNextPreviewStep() );
	EXPECT_EQ( 1u, player->GetActions().size() );
	for( int i = 0; i < 19; ++i )
		Step();
	EXPECT_EQ( 1u, player->GetActions().size() );
	Step();
	EXPECT_TRUE( player->GetActions().empty() );
	EXPECT_EQ( 1, DrawnBodies() );
}

TEST_F(PlaybackPlayerTickTest, WithoutAControllerTheActionsAreLost)
{
	Add( CPlaybackAction::ACTION_STROKE, 1, 60.0f );
	player->SetMouseController( nullptr );
	Step();
	EXPECT_TRUE( player->GetActions().empty() );
	EXPECT_EQ( 0, DrawnBodies() );
}

} // namespace
} // namespace quillo
