// A solution through the gameplay object, as the game plays it: the
// recorder the gameplay makes hears a scripted run of pointer events on an
// authored level, the gameplay saves the solution when the level is won, and
// the player the gameplay makes from the file replays it, frame by frame on
// the gameplay's own fixed-step clock, to the same end.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/gameplay.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/physicstasklistener.h"
#include "quillo_full/playback.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/playbackrecorder.h"
#include "quillo_full/scriptedevents.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/replayharness.h"
#include "tests/vorn/tasks/logcapture.h"

namespace quillo {
namespace {

// Frames of 18 ms: now and then a frame takes two steps, as frames do.
const unsigned int FRAME_MS = 18;
const int FRAME_BUDGET = 900;

// Every step of a level, bit for bit, and the kicks of the ball.
class CStepTrace : public IPhysicsTaskListener
{
public:
	explicit CStepTrace(CPhysicsTask* task) : myTask( task ) { myTask->AddListener( this ); }
	~CStepTrace() override { myTask->RemoveListener( this ); }

	void OnStepped() override
	{
		std::string state;
		for( const std::string& body : test::BodyStates( *myTask ) )
			state += body + ";";
		steps.push_back( state );
	}
	void OnBallClickLeft() override { ++kicks; }
	void OnBallClickRight() override { ++kicks; }

	std::vector< std::string > steps;
	int kicks = 0;

private:
	CPhysicsTask* myTask;
};

class SolutionGameplayTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		test::CGameplayTest::SetUp();
		myLevelFile = ( std::filesystem::current_path() / "data" / "roll.xml" ).string();
		Write( myLevelFile, test::ROLL_LEVEL );
		gameplay.reset( new CQuilloGameplay );
	}

	void TearDown() override
	{
		gameplay.reset();
		test::CGameplayTest::TearDown();
	}

	// Frames until the level ends (the frame's number) or the budget is spent
	// (-1); after each frame the script may act.
	int PlayFrames(const std::function< void( int ) >& script = std::function< void( int ) >(), unsigned int frameMs = FRAME_MS)
	{
		for( int frame = 1; frame <= FRAME_BUDGET; ++frame )
		{
			Advance( frameMs );
			gameplay->Update();
			if( gameplay->GetPhysicsTask()->IsLevelEnd() )
				return frame;
			if( script )
				script( frame );
		}
		return -1;
	}

	void Press(const CFloatPoint& point)
	{
		gameplay->MoveMouseTo( point );
		gameplay->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
	}

	// The player: a box on the ground far to the left, then a kick of the
	// ball to the right.
	void Play(int frame)
	{
		if( frame == 5 )
		{
			const CFloatPoint corner = test::Screen( -12.0f, 2.0f );
			Press( corner );
			for( int i = 1; i <= 8; ++i )
				gameplay->MoveMouseTo( CFloatPoint( corner.x + 8.0f * i, corner.y ) );
			for( int i = 1; i <= 8; ++i )
				gameplay->MoveMouseTo( CFloatPoint( corner.x + 64.0f, corner.y + 8.0f * i ) );
			for( int i = 1; i <= 8; ++i )
				gameplay->MoveMouseTo( CFloatPoint( corner.x + 64.0f - 8.0f * i, corner.y + 64.0f ) );
			for( int i = 1; i <= 8; ++i )
				gameplay->MoveMouseTo( CFloatPoint( corner.x, corner.y + 64.0f - 8.0f * i ) );
			gameplay->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		}
		if( frame == 40 )
		{
			const b2PhysVec2 ball = gameplay->GetPhysicsTask()->GetBallPosition();
			Press( test::Screen( ball.x, ball.y ) );
			gameplay->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		}
	}

	std::string myLevelFile;
	std::unique_ptr< CQuilloGameplay > gameplay;
};

TEST_F(SolutionGameplayTest, ARunSavedThroughTheGameplayReplaysThroughIt)
{
	IPlayback* recorder = MakePlaybackRecorder();
	ASSERT_NE( nullptr, recorder );
	ASSERT_TRUE( recorder->IsRecorder() );
	gameplay->SetPlaybackRecorder( recorder );
	gameplay->LoadLevel( myLevelFile );
	ASSERT_GT( PlayFrames( [ this ]( int frame ) { Play( frame ); } ), 40 );
	const std::vector< std::string > recorded = test::BodyStates( *gameplay->GetPhysicsTask() );
	gameplay->SaveSolution();
	const CPlaybackRecorder* saving = dynamic_cast< CPlaybackRecorder* >( gameplay->GetPlaybackRecorder() );
	ASSERT_NE( nullptr, saving );
	const std::string file = saving->GetLastSolutionPath();
	ASSERT_FALSE( file.empty() );

	// A new game: the solution's player brings its level along.
	gameplay.reset( new CQuilloGameplay );
	std::remove( myLevelFile.c_str() );
	vorn::test::CLogCapture log;
	IPlayback* player = MakePlaybackPlayer( file );
	ASSERT_NE( nullptr, player );
	gameplay->SetPlaybackRecorder( player );
	EXPECT_GT( PlayFrames(), 0 ) << "the replay collects every star";
	EXPECT_EQ( recorded, test::BodyStates( *gameplay->GetPhysicsTask() ) );
	EXPECT_FALSE( log.Contains( "Solution, checksum mismatch" ) );

	// Without its actions the level does not end.
	gameplay.reset( new CQuilloGameplay );
	CPlaybackPlayer* idle = dynamic_cast< CPlaybackPlayer* >( MakePlaybackPlayer( file ) );
	ASSERT_NE( nullptr, idle );
	idle->GetActions().clear();
	gameplay->SetPlaybackRecorder( idle );
	EXPECT_EQ( -1, PlayFrames() );
}

TEST_F(SolutionGameplayTest, ASolutionReplaysAlikeAtEveryFrameRateAndWithoutTheClock)
{
	// A kick to the left, and 160 steps later, once the kick bar's pause of
	// 2500 ms (148 steps) is over, a kick to the right; recorded at a step a
	// frame.
	const int secondKick = 170;
	IPlayback* recorder = MakePlaybackRecorder();
	ASSERT_NE( nullptr, recorder );
	gameplay->SetPlaybackRecorder( recorder );
	gameplay->LoadLevel( myLevelFile );
	const auto kick = [ this ]( int button )
	{
		const b2PhysVec2 ball = gameplay->GetPhysicsTask()->GetBallPosition();
		gameplay->MoveMouseTo( test::Screen( ball.x, ball.y ) );
		gameplay->OnMouseButtonDown( button );
		gameplay->OnMouseButtonUp( button );
	};
	std::unique_ptr< CStepTrace > trace( new CStepTrace( gameplay->GetPhysicsTask() ) );
	PlayFrames( [ & ]( int frame )
		{
			if( frame == 10 )
				kick( CMouseController::BUTTON_RIGHT );
			if( frame == secondKick )
				kick( CMouseController::BUTTON_LEFT );
		}, 17 );
	ASSERT_EQ( 2, trace->kicks ) << "the recorded play kicks twice";
	ASSERT_GT( trace->steps.size(), static_cast< size_t >( secondKick ) );
	trace.reset();
	gameplay->SaveSolution();
	const CPlaybackRecorder* saving = dynamic_cast< CPlaybackRecorder* >( gameplay->GetPlaybackRecorder() );
	ASSERT_NE( nullptr, saving );
	const std::string file = saving->GetLastSolutionPath();
	ASSERT_FALSE( file.empty() );
	// The replays are compared over this many steps.
	const size_t compared = secondKick + 200;

	std::vector< std::string > first;
	for( unsigned int frameMs : { 17u, 34u, 68u } )
	{
		gameplay.reset( new CQuilloGameplay );
		IPlayback* player = MakePlaybackPlayer( file );
		ASSERT_NE( nullptr, player );
		gameplay->SetPlaybackRecorder( player );
		CStepTrace replay( gameplay->GetPhysicsTask() );
		for( int frame = 0; frame < 2000 && replay.steps.size() < compared; ++frame )
		{
			Advance( frameMs );
			gameplay->Update();
		}
		ASSERT_GE( replay.steps.size(), compared ) << frameMs;
		replay.steps.resize( compared );
		EXPECT_EQ( 2, replay.kicks ) << "frames of " << frameMs << " ms";
		if( first.empty() )
			first = replay.steps;
		else
			EXPECT_TRUE( first == replay.steps ) << "frames of " << frameMs << " ms replay as frames of 17 ms";
	}

	// Stepped without the application clock moving at all.
	gameplay.reset();
	test::CReplayRun run( clock );
	CPlaybackPlayer* player = new CPlaybackPlayer;
	player->Load( file );
	ASSERT_TRUE( run.Start( player, player->GetLevelXml(), myLevelFile ) );
	CStepTrace still( run.task.get() );
	for( size_t i = 0; i < compared; ++i )
		run.Step( 0 );
	EXPECT_EQ( 2, still.kicks );
	EXPECT_TRUE( first == still.steps ) << "a replay without the clock";
}

TEST_F(SolutionGameplayTest, AScriptOfSeveralLinesInALevelPictureRunsWholeInAReplay)
{
	// A level picture whose start-up script queues three timed lines, one a
	// line (they are due long after the test).
	std::string level = test::ROLL_LEVEL;
	const std::string::size_type at = level.find( "  <Collectables>" );
	ASSERT_NE( std::string::npos, at );
	level.insert( at, "  <Events>\n    <OnEvent event=\"event_startup\">\n      <ExecuteScript>"
		"SetTimeout(\"Game::MovieBarsOpen()\", 100000)\n"
		"      SetTimeout(\"Game::MovieBarsClose()\", 200000)\n"
		"      SetTimeout(\"Game::MovieBarsOpen()\", 300000)</ExecuteScript>\n    </OnEvent>\n  </Events>\n" );
	vorn::CPngImage picture;
	picture.width = LEVEL_PNG_WIDTH;
	picture.height = LEVEL_PNG_HEIGHT;
	picture.rgba.assign( static_cast< size_t >( 4 * LEVEL_PNG_WIDTH * LEVEL_PNG_HEIGHT ), 200 );
	const std::string png = ( std::filesystem::current_path() / "data" / "roll_script.png" ).string();
	ASSERT_TRUE( WriteLevelPng( png, level, picture ) );
	const auto queued = [ this ]()
	{
		Advance( FRAME_MS );
		gameplay->Update();
		return gameplay->GetScriptedEvents()->GetDelayed().size();
	};

	// Played: each line runs.
	vorn::CXmlNode* element = ReadLevelPngXml( png );
	ASSERT_NE( nullptr, element );
	gameplay->LoadLevelData( element );
	EXPECT_EQ( 3u, queued() );

	// A solution recorded on the picture carries its level: replayed, the
	// script runs whole as well.
	Write( "raw.tmp", png + "\n4|40|0|0|\n" );
	CPlaybackPlayer recorded;
	recorded.Load( "raw.tmp" );
	ASSERT_TRUE( recorded.SaveSolutionFile( "script.solution.xml" ) );
	vorn::test::CLogCapture log;
	gameplay.reset( new CQuilloGameplay );
	IPlayback* player = MakePlaybackPlayer( "script.solution.xml" );
	ASSERT_NE( nullptr, player );
	gameplay->SetPlaybackRecorder( player );
	EXPECT_EQ( 3u, queued() );
	EXPECT_FALSE( log.Contains( "Solution, checksum mismatch" ) );
}

TEST_F(SolutionGameplayTest, AFileWithNothingToPlayMakesNoPlayer)
{
	Write( "nothing.xml", "<Playback version=\"1.2.0\" >\n</Playback>\n" );
	vorn::test::CLogCapture log;
	EXPECT_EQ( nullptr, MakePlaybackPlayer( "nothing.xml" ) );
	EXPECT_EQ( nullptr, MakePlaybackPlayer( "missing.tmp" ) );
	EXPECT_TRUE( log.Contains( "No solution to play in: nothing.xml" ) );
}

} // namespace
} // namespace quillo
