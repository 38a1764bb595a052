// Recording and replaying a solution on an authored level: the recorder
// hears a scripted run through the mouse controller, the saved solution
// replays it step for step and collects every star, exactly as the run did.
// Steps are driven as the gameplay object drives them: the physics, the
// controller's update, then the recorder's or player's tick.

#include <gtest/gtest.h>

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
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {
namespace {

using vorn::physics::b2PhysBody;

// Ground along the bottom, the ball resting on it at the left and a star on
// the ground to the right: a kick to the right rolls the ball into the star.
const char* const LEVEL =
	"<Level version=\"1.8.0\">\n"
	"  <MetaData full_version=\"1\" is_editable=\"1\">\n"
	"    <LevelName>Roll: the Ball!</LevelName>\n"
	"  </MetaData>\n"
	"  <Collectables>\n"
	"    <Collectable gfx_file=\"data/gfx/collectable.xml\">\n"
	"      <Position x=\"5\" y=\"3.5\"/>\n"
	"      <Radius>0.5</Radius>\n"
	"    </Collectable>\n"
	"  </Collectables>\n"
	"  <World>\n"
	"    <Bodies>\n"
	"      <Body linearDamping=\"0\" angularDamping=\"0\">\n"
	"        <Position x=\"0\" y=\"5\"/>\n"
	"        <Rotation>0</Rotation>\n"
	"        <Shapes>\n"
	"          <Shape shape_type=\"2\">\n"
	"            <LocalPosition x=\"0\" y=\"0\"/>\n"
	"            <LocalRotation>0</LocalRotation>\n"
	"            <Friction>0.5</Friction>\n"
	"            <Restitution>0</Restitution>\n"
	"            <Density>0</Density>\n"
	"            <GroupIndex>0</GroupIndex>\n"
	"            <Vertices>\n"
	"              <Vertex x=\"-15\" y=\"-0.5\"/>\n"
	"              <Vertex x=\"15\" y=\"-0.5\"/>\n"
	"              <Vertex x=\"15\" y=\"0.5\"/>\n"
	"              <Vertex x=\"-15\" y=\"0.5\"/>\n"
	"            </Vertices>\n"
	"          </Shape>\n"
	"        </Shapes>\n"
	"        <Gfx shape=\"2\">\n"
	"          <GameSpecificData>ground</GameSpecificData>\n"
	"        </Gfx>\n"
	"      </Body>\n"
	"      <Body linearDamping=\"0\" angularDamping=\"0\">\n"
	"        <Position x=\"-5\" y=\"3.75\"/>\n"
	"        <Rotation>0</Rotation>\n"
	"        <Shapes>\n"
	"          <Shape shape_type=\"0\">\n"
	"            <LocalPosition x=\"0\" y=\"0\"/>\n"
	"            <LocalRotation>0</LocalRotation>\n"
	"            <Friction>0.3</Friction>\n"
	"            <Restitution>0</Restitution>\n"
	"            <Density>1</Density>\n"
	"            <GroupIndex>0</GroupIndex>\n"
	"            <Radius>0.75</Radius>\n"
	"          </Shape>\n"
	"        </Shapes>\n"
	"        <Gfx shape=\"1\" reset_phys_pos=\"1\">\n"
	"          <GameSpecificData>da_ball</GameSpecificData>\n"
	"        </Gfx>\n"
	"      </Body>\n"
	"    </Bodies>\n"
	"  </World>\n"
	"</Level>\n";

// The step budget of a run: 15 seconds of play.
const int STEP_BUDGET = 900;

// The screen point of a world point.
CFloatPoint Screen(float x, float y)
{
	return CFloatPoint( 512.0f + 32.0f * x, 584.0f + 32.0f * y );
}

// Every body's position and angle, bit for bit, keyed by its name and order.
std::vector< std::string > BodyStates(CPhysicsTask& task)
{
	std::vector< std::string > states;
	for( b2PhysBody* body : task.GetBodies() )
	{
		const b2PhysVec2 position = body->GetOriginPosition();
		const float angle = body->GetRotation();
		unsigned int bits[ 3 ];
		std::memcpy( &bits[ 0 ], &position.x, 4 );
		std::memcpy( &bits[ 1 ], &position.y, 4 );
		std::memcpy( &bits[ 2 ], &angle, 4 );
		const CQuilloGraphicsBridge* bridge = GetBridge( body );
		std::ostringstream text;
		text << ( bridge ? bridge->GetName() : std::string( "?" ) ) << " " << bits[ 0 ] << " " << bits[ 1 ] << " " << bits[ 2 ];
		states.push_back( text.str() );
	}
	return states;
}

class PlaybackReplayTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		test::CGameplayTest::SetUp();
		// The level lies where the raw recording names it from.
		myLevelFile = ( std::filesystem::current_path() / "data" / "roll.xml" ).string();
		Write( myLevelFile, LEVEL );
	}

	void TearDown() override
	{
		EndRun();
		test::CGameplayTest::TearDown();
	}

	// A fresh level with a controller on it, and the playback object.
	void StartRun(IPlayback* object, vorn::CXmlNode* levelElement)
	{
		EndRun();
		task.reset( new CPhysicsTask );
		if( levelElement )
		{
			task->LoadLevelXml( levelElement );
			vorn::ReleaseXmlNode( levelElement );
		}
		else
		{
			ASSERT_TRUE( task->LoadLevel( myLevelFile ) );
		}
		controller.reset( new CMouseController );
		controller->SetPhysicsTask( task.get() );
		controller->SetDrawColor( Color( 200, 10, 20, 255 ) );
		playback.reset( object );
		if( playback )
		{
			playback->SetMouseController( controller.get() );
			playback->Start( myLevelFile );
		}
		Advance( 1000 );
	}

	void EndRun()
	{
		playback.reset();
		controller.reset();
		task.reset();
	}

	// One simulation step as the gameplay object takes it.
	void Step()
	{
		Advance( 17 );
		task->Update( 0.017f );
		controller->Update();
		if( playback )
			playback->Tick();
	}

	// Steps until the level ends or the budget is spent; the steps taken,
	// or -1 when the level did not end. Before a step the script may act.
	int Run(const std::function< void( int ) >& script = std::function< void( int ) >())
	{
		for( int step = 1; step <= STEP_BUDGET; ++step )
		{
			Step();
			if( task->IsLevelEnd() )
				return step;
			if( script )
				script( step );
		}
		return -1;
	}

	void MoveTo(const CFloatPoint& point) { controller->OnMouseMoveClamped( point ); }

	void Draw(const std::vector< CFloatPoint >& points)
	{
		MoveTo( points.front() );
		controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
		for( size_t i = 1; i < points.size(); ++i )
			MoveTo( points[ i ] );
		controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
	}

	// The scripted player: a box drawn on the ground far to the left at
	// step 5, then a kick of the ball to the right at step 40.
	void PlayTheSolution(int step)
	{
		if( step == 5 )
		{
			std::vector< CFloatPoint > box;
			const CFloatPoint corner = Screen( -12.0f, 2.0f );
			for( int i = 0; i <= 8; ++i )
				box.push_back( CFloatPoint( corner.x + 8.0f * i, corner.y ) );
			for( int i = 1; i <= 8; ++i )
				box.push_back( CFloatPoint( corner.x + 64.0f, corner.y + 8.0f * i ) );
			for( int i = 1; i <= 8; ++i )
				box.push_back( CFloatPoint( corner.x + 64.0f - 8.0f * i, corner.y + 64.0f ) );
			for( int i = 1; i <= 8; ++i )
				box.push_back( CFloatPoint( corner.x, corner.y + 64.0f - 8.0f * i ) );
			Draw( box );
		}
		if( step == 40 )
		{
			const b2PhysVec2 ball = task->GetBallPosition();
			MoveTo( Screen( ball.x, ball.y ) );
			controller->OnMouseButtonDown( CMouseController::BUTTON_LEFT );
			controller->OnMouseButtonUp( CMouseController::BUTTON_LEFT );
		}
	}

	// Records the scripted run and saves its solution; the run's final body
	// states and its step count.
	std::string RecordSolution(std::vector< std::string >* states = nullptr, int* steps = nullptr)
	{
		CPlaybackRecorder* recorder = new CPlaybackRecorder;
		StartRun( recorder, nullptr );
		const int taken = Run( [ this ]( int step ) { PlayTheSolution( step ); } );
		EXPECT_GT( taken, 40 ) << "the scripted run collects the star";
		if( states )
			*states = BodyStates( *task );
		if( steps )
			*steps = taken;
		recorder->SaveSolution( task.get() );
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
	std::unique_ptr< CPhysicsTask > task;
	std::unique_ptr< CMouseController > controller;
	std::unique_ptr< IPlayback > playback;
};

TEST_F(PlaybackReplayTest, TheRecorderWritesEveryActionOfTheRun)
{
	CPlaybackRecorder* recorder = new CPlaybackRecorder;
	StartRun( recorder, nullptr );
	Run( [ this ]( int step ) { PlayTheSolution( step ); } );

	std::ifstream raw( recorder->GetRawRecordingPath() );
	std::vector< std::string > lines;
	for( std::string line; std::getline( raw, line ); )
		lines.push_back( line );
	ASSERT_EQ( 3u, lines.size() );
	EXPECT_EQ( myLevelFile, lines[ 0 ] );
	const std::string pathFile = vorn::CFileSystemUtils::GetAppDataPath( "data/recordings/temp/mouse_path_1.xml" );
	EXPECT_EQ( "2|5|0|0|" + pathFile + "|ff140ac8", lines[ 1 ] );
	EXPECT_EQ( 0u, lines[ 2 ].find( "4|40|" ) ) << lines[ 2 ];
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
	recorder->OnStroke( controller->GetMousePath(), Color( 1, 2, 3, 255 ) );
	EXPECT_TRUE( vorn::CFileSystemUtils::FileExists( vorn::CFileSystemUtils::GetAppDataPath( "data/recordings/temp/mouse_path_2.xml" ) ) );

	// The recorder goes: the controller no longer calls it.
	playback.reset();
	EXPECT_EQ( nullptr, controller->GetListener() );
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
	EXPECT_EQ( recorded, BodyStates( *task ) );
	EXPECT_FALSE( log.Contains( "Solution, checksum mismatch" ) );

	// Twice: the same to the bit.
	Replay( file );
	EXPECT_EQ( recorded, BodyStates( *task ) );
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
	EXPECT_EQ( recorded, BodyStates( *task ) );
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
			const CFloatPoint corner = Screen( 2.0f, -4.0f );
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
		for( b2PhysBody* body : task->GetBodies() )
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
