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
#include "quillo_full/playback.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/playbackrecorder.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/replayharness.h"
#include "tests/vorn/tasks/logcapture.h"

namespace quillo {
namespace {

// Frames of 18 ms: now and then a frame takes two steps, as frames do.
const unsigned int FRAME_MS = 18;
const int FRAME_BUDGET = 900;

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
	int PlayFrames(const std::function< void( int ) >& script = std::function< void( int ) >())
	{
		for( int frame = 1; frame <= FRAME_BUDGET; ++frame )
		{
			Advance( FRAME_MS );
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
