// The game's own levels (data/levels): each loads through the game's loader
// without a warning or an error, is whole (a ball, a star, a title), does
// not end by itself however long it runs untouched, and is won by its
// intended solution, played as a player plays it: strokes recognised and
// made into bodies, pins, ropes and the eraser. Run from the repository, so
// that the data folder is the game's.
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/scriptedevents.h"
#include "quillo_full/utils/levelmetadata.h"
#include "tests/quillo_full/gameplaytestowner.h"
#include "tests/quillo_full/levelplayer.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {
namespace {

using test::CLevelPlayer;
using vorn::test::CLogCapture;

// A minute of play at the task's 17 ms step: more than any of these levels
// needs to settle, roll and fall wherever it goes untouched.
const int IDLE_STEPS = 3600;
// The most a solution may take from its first action to the level's end.
const int SOLUTION_STEPS = 2400;

std::string Complaints(const CLogCapture& log)
{
	std::string text;
	for( const auto& line : log.Lines() )
		if( line.second == vorn::CLog::LINE_WARNING || line.second == vorn::CLog::LINE_ERROR )
			text += line.first + "\n";
	return text;
}

class GameLevelsTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		owner.reset( new test::CTestGameplay );
		test::CTestGameTask::ourOwner = owner.get();
		test::GetTestGameTask();
	}

	void TearDown() override
	{
		test::CTestGameTask::ourOwner = nullptr;
		owner.reset();
		GameplayOptions() = COptionsGameplay();
		vorn::test::CGfxTest::TearDown();
	}

	CPhysicsTask& Task() { return owner->task; }

	// The level loaded and started as the gameplay starts it: the start-up
	// scripts run before the first step.
	bool Start(const std::string& file)
	{
		if( !Task().LoadLevel( file ) )
			return false;
		Task().GetScriptedEvents()->OnStartup();
		return true;
	}

	// Steps until the level ends or the budget is spent; the steps taken.
	int Run(int budget)
	{
		int steps = 0;
		while( steps < budget && !Task().IsLevelEnd() )
		{
			Task().Update( 0.017f );
			++steps;
		}
		return steps;
	}

	std::string BallAt()
	{
		const b2PhysVec2 p = Task().GetBallPosition();
		std::ostringstream text;
		text << "ball at (" << p.x << ", " << p.y << ")";
		return text.str();
	}

	std::unique_ptr< test::CTestGameplay > owner;
};

TEST_F(GameLevelsTest, TheFirstIslandHasItsTenLevels)
{
	const std::vector< std::string > files = test::GameLevelFiles();
	for( int i = 1; i <= 10; ++i )
	{
		const std::string name = "data/levels/island1/level" + std::to_string( i ) + ".xml";
		EXPECT_NE( files.end(), std::find( files.begin(), files.end(), name ) ) << name;
	}
}

TEST_F(GameLevelsTest, EveryLevelLoadsWithoutComplaintAndIsWhole)
{
	const std::vector< std::string > files = test::GameLevelFiles();
	ASSERT_FALSE( files.empty() );
	for( const std::string& file : files )
	{
		SCOPED_TRACE( file );
		CLogCapture log;
		ASSERT_TRUE( Start( file ) );
		Run( 30 );
		EXPECT_EQ( "", Complaints( log ) );

		CPhysicsTask::CPhysicsTaskImpl* impl = Task().GetImpl();
		EXPECT_FALSE( impl->GetStars().empty() );
		EXPECT_NE( nullptr, Task().FindBody( "da_ball" ) );
		EXPECT_FALSE( Task().GetLevelMetadata().levelName.empty() );
		EXPECT_FALSE( Task().GetLevelMetadata().levelDescription.empty() );
		// The ground and scenery are drawings, not files.
		int drawn = 0;
		for( b2PhysBody* body : Task().GetBodies() )
			if( const CQuilloGraphicsBridge* bridge = GetBridge( body ) )
				drawn += bridge->GetDrawing() != nullptr;
		EXPECT_GE( drawn, 1 );
		ASSERT_NE( nullptr, Task().GetBackgroundHandler()->GetDrawings() );
		EXPECT_FALSE( Task().GetBackgroundHandler()->GetDrawings()->GetDrawings().empty() );
	}
}

TEST_F(GameLevelsTest, NoLevelEndsByItself)
{
	for( const std::string& file : test::GameLevelFiles() )
	{
		SCOPED_TRACE( file );
		CLogCapture log;
		ASSERT_TRUE( Start( file ) );
		const int steps = Run( IDLE_STEPS );
		EXPECT_FALSE( Task().IsLevelEnd() ) << "ended after " << steps << " steps, " << BallAt();
		EXPECT_EQ( "", Complaints( log ) );
	}
}

// One thing the player does, at a step counted from the level's start.
struct SAction
{
	int step;
	std::function< void( CLevelPlayer& ) > act;
	// What the recogniser must make of the stroke; NO_STROKE for a pin, a
	// rope or the eraser.
	int kind;
};

const int NO_STROKE = -2;

struct SSolution
{
	const char* file;
	std::vector< SAction > actions;
};

typedef std::vector< CFloatPoint > Points;

Points Box(float left, float top, float right, float bottom)
{
	return { CFloatPoint( left, top ), CFloatPoint( right, top ), CFloatPoint( right, bottom ), CFloatPoint( left, bottom ),
		CFloatPoint( left, top + 0.1f ) };
}

const std::vector< SSolution >& Solutions()
{
	static const std::vector< SSolution > solutions = {
		{ "data/levels/island1/level1.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( Box( -8.3f, -4.4f, -6.9f, -3.0f ) ); }, SHAPE_BOX } } },
		{ "data/levels/island1/level2.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( { CFloatPoint( 0.2f, 2.4f ), CFloatPoint( 3.9f, 2.4f ), CFloatPoint( 3.9f, 1.0f ),
				CFloatPoint( 0.3f, 2.35f ) } ); }, SHAPE_POLYGON } } },
		{ "data/levels/island1/level3.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( CLevelPlayer::Circle( CFloatPoint( -13.0f, -8.2f ), 0.9f ) ); }, SHAPE_CIRCLE } } },
		{ "data/levels/island1/level4.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( { CFloatPoint( -8.6f, -2.95f ), CFloatPoint( 3.6f, 0.85f ) } ); }, SHAPE_LINE },
			{ 40, []( CLevelPlayer& p ) { p.Pin( CFloatPoint( -8.1f, -2.55f ) ); }, NO_STROKE } } },
		{ "data/levels/island1/level5.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( { CFloatPoint( -5.0f, -2.75f ), CFloatPoint( 2.0f, -2.5f ) } ); }, SHAPE_LINE } } },
		{ "data/levels/island1/level6.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Pin( CFloatPoint( -5.4f, -2.2f ) ); }, NO_STROKE },
			{ 1, []( CLevelPlayer& p ) { p.Pin( CFloatPoint( 4.4f, -1.7f ) ); }, NO_STROKE },
			{ 2, []( CLevelPlayer& p ) { p.Rope( CFloatPoint( -5.4f, -2.2f ), CFloatPoint( 4.4f, -1.7f ) ); }, NO_STROKE } } },
		{ "data/levels/island1/level7.xml", {
			{ 30, []( CLevelPlayer& p ) { p.Erase( CFloatPoint( -10.0f, 1.6f ) ); }, NO_STROKE } } },
		{ "data/levels/island1/level8.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( Box( -14.5f, -7.0f, -13.3f, -5.8f ) ); }, SHAPE_BOX } } },
		{ "data/levels/island1/level9.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( { CFloatPoint( -2.6f, -0.15f ), CFloatPoint( 2.6f, 0.1f ) } ); }, SHAPE_LINE },
			{ 60, []( CLevelPlayer& p ) { p.Stroke( Box( -8.3f, -4.4f, -6.9f, -3.0f ) ); }, SHAPE_BOX } } },
		{ "data/levels/island1/level10.xml", {
			{ 0, []( CLevelPlayer& p ) { p.Stroke( Box( -2.9f, 0.4f, -0.1f, 2.9f ) ); }, SHAPE_BOX } } },
	};
	return solutions;
}

class GameLevelSolutionTest : public GameLevelsTest, public ::testing::WithParamInterface< int >
{
};

TEST_P(GameLevelSolutionTest, TheIntendedSolutionWinsTheLevel)
{
	const SSolution& solution = Solutions()[ GetParam() ];
	SCOPED_TRACE( solution.file );
	CLogCapture log;
	ASSERT_TRUE( Start( solution.file ) );
	CLevelPlayer player( Task() );
	int step = 0;
	for( const SAction& action : solution.actions )
	{
		step += Run( action.step - step );
		ASSERT_FALSE( Task().IsLevelEnd() ) << "ended before the player's action at step " << action.step;
		player.lastKind = NO_STROKE;
		action.act( player );
		EXPECT_EQ( action.kind, player.lastKind ) << "the stroke at step " << action.step;
	}
	const int steps = Run( SOLUTION_STEPS );
	EXPECT_TRUE( Task().IsLevelEnd() ) << "not won after " << steps << " steps, " << BallAt();
	EXPECT_EQ( "", Complaints( log ) );
}

// The ninth level's point: the push that wins the first level drops the
// ball into the hole here.
TEST_F(GameLevelsTest, ThePushAloneDoesNotWinTheNinthLevel)
{
	ASSERT_TRUE( Start( "data/levels/island1/level9.xml" ) );
	CLevelPlayer player( Task() );
	player.Stroke( Box( -8.3f, -4.4f, -6.9f, -3.0f ) );
	Run( IDLE_STEPS );
	EXPECT_FALSE( Task().IsLevelEnd() ) << BallAt();
	// The ball went: it lies in the hole, not where it waited.
	EXPECT_GT( Task().GetBallPosition().y, 2.0f ) << BallAt();
}

std::string LevelName(const ::testing::TestParamInfo< int >& level)
{
	return "Level" + std::to_string( level.param + 1 );
}

INSTANTIATE_TEST_SUITE_P(Island1, GameLevelSolutionTest, ::testing::Range( 0, 10 ), LevelName);

} // namespace
} // namespace quillo
