// The game's own levels (data/levels): each loads through the game's loader
// without a warning or an error, is whole (a ball, a star, a title,
// drawings, its sheet of paper), starts with the ball at rest, does not end
// by itself however long it runs untouched, and is won by its intended
// solution, played as a person plays it: the gameplay object steps the level
// on its clock, 60 frames a second, while strokes are drawn at its pointer
// (the mouse controller makes them bodies, pins and ropes) over a second
// each, a second apart, the first three seconds after the level appears; the
// right button erases and a click on the ball kicks it. A random box or the
// solution's last move alone does not win. Level time runs faster than the
// wall clock. Run from the repository, so that the data folder is the
// game's.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/backgroundhandler.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/playback.h"
#include "quillo_full/playbackplayer.h"
#include "quillo_full/playbackrecorder.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/utils/levelmetadata.h"
#include "tests/quillo_full/levelplayer.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "quillo_full/wallpin.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "vorn/gfx/sprite.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/mouse.h"
#include "vorn/playbacktimer.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/timer/timer.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {
namespace {

using test::CLevelPlayer;
using vorn::test::CLogCapture;

// Frames of 60 Hz.
const int FRAMES_PER_SECOND = 60;
// A minute of play: more than any level needs to settle, roll and fall
// wherever it goes untouched.
const int IDLE_FRAMES = 60 * FRAMES_PER_SECOND;
// The most a solution may take from its last action to the level's end.
const int SOLUTION_FRAMES = 40 * FRAMES_PER_SECOND;
// A person looks at a level before the first stroke, and pauses between
// strokes.
const int FIRST_ACTION_FRAMES = 3 * FRAMES_PER_SECOND;
const int PAUSE_FRAMES = FRAMES_PER_SECOND;
// How long the ball must wait untouched.
const int REST_FRAMES = 10 * FRAMES_PER_SECOND;

std::string Complaints(const CLogCapture& log)
{
	std::string text;
	for( const auto& line : log.Lines() )
		if( line.second == vorn::CLog::LINE_WARNING || line.second == vorn::CLog::LINE_ERROR )
			text += line.first + "\n";
	return text;
}

// The task named "Game": the level's "Game::" lines go to the gameplay, as
// the game task passes them on.
class CLevelsGameTask : public vorn::CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand(const std::string& line) override
	{
		if( ourGameplay )
			ourGameplay->RunScript( line );
		return true;
	}

	static inline CQuilloGameplay* ourGameplay = nullptr;
};

class GameLevelsTest : public vorn::test::CGfxTest
{
protected:
	void SetUp() override
	{
		vorn::test::CGfxTest::SetUp();
		clock = new vorn::CPlaybackTimer;
		clock->SetTime( start );
		vorn::SetGlobalTimerImpl( clock );
		vorn::CTaskFactory* factory = vorn::CTaskFactory::GetSingleton();
		if( factory->FindTask( "Game" ) == nullptr )
		{
			factory->GetMakers().Register< CLevelsGameTask >( "quillo_levels_game_task" );
			factory->StartTask( "quillo_levels_game_task", "Game", 0, nullptr );
		}
		gameplay.reset( new CQuilloGameplay );
		CLevelsGameTask::ourGameplay = gameplay.get();
	}

	void TearDown() override
	{
		CLevelsGameTask::ourGameplay = nullptr;
		gameplay.reset();
		if( CMouseCursor::HasSingleton() )
			delete CMouseCursor::GetSingleton();
		if( vorn::CMouse::HasSingleton() )
			delete vorn::CMouse::GetSingleton();
		GameplayOptions() = COptionsGameplay();
		vorn::SetGlobalTimerImpl( new vorn::CGlobalTimerImplTimeH );
		clock = nullptr;
		vorn::test::CGfxTest::TearDown();
	}

	CPhysicsTask& Task() { return *gameplay->GetPhysicsTask(); }

	// The level loaded as the game loads it; its start-up scripts run at the
	// first update.
	bool Start(const std::string& file)
	{
		gameplay->LoadLevel( file );
		return Task().FindBody( "da_ball" ) != nullptr;
	}

	// One frame: of 60 Hz (16 or 17 ms on the clock), or of frameLength ms
	// when that is set, then the gameplay's update.
	void Frame()
	{
		++frameCount;
		const long long elapsed = frameLength > 0 ? frameCount * frameLength : frameCount * 1000 / FRAMES_PER_SECOND;
		clock->SetTime( start + static_cast< unsigned int >( elapsed ) );
		gameplay->Update();
	}

	// Frames until the level ends or the budget is spent; the frames taken.
	int Run(int frames)
	{
		int taken = 0;
		while( taken < frames && !Task().IsLevelEnd() )
		{
			Frame();
			++taken;
		}
		return taken;
	}

	CLevelPlayer Player()
	{
		return CLevelPlayer( *gameplay, [this]() { Frame(); } );
	}

	b2PhysBody* Ball() { return Task().FindBody( "da_ball" ); }

	float BallRadius()
	{
		b2PhysBody* ball = Ball();
		if( ball == nullptr || ball->GetShapeList() == nullptr || ball->GetShapeList()->GetType() != vorn::physics::e_circleShape )
			return 0.0f;
		return static_cast< vorn::physics::b2CircleShape* >( ball->GetShapeList() )->m_radius;
	}

	std::string BallAt()
	{
		const b2PhysVec2 p = Task().GetBallPosition();
		std::ostringstream text;
		text << "ball at (" << p.x << ", " << p.y << ")";
		return text.str();
	}

	vorn::CPlaybackTimer* clock = nullptr;
	const unsigned int start = 100000000;
	long long frameCount = 0;
	int frameLength = 0;
	std::unique_ptr< CQuilloGameplay > gameplay;
};

TEST_F(GameLevelsTest, TheFirstIslandHasItsTenLevels_TheSecondItsFive)
{
	const std::vector< std::string > files = test::GameLevelFiles();
	for( int i = 1; i <= 15; ++i )
	{
		const std::string name = "data/levels/island" + std::string( i <= 10 ? "1" : "2" ) + "/level" + std::to_string( i ) + ".xml";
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
		// Drawn on a sheet of paper, not on the bare screen.
		const vorn::CSprite* paper = Task().GetBackgroundHandler()->GetBackgroundSprite();
		ASSERT_NE( nullptr, paper );
		EXPECT_EQ( "data/gfx/paper_01.xml", paper->GetName() );
	}
}

// Nothing happens before the player has looked at the level: untouched for
// ten seconds, the ball stays where it is, never farther away than its own
// radius.
TEST_F(GameLevelsTest, EveryLevelStartsWithTheBallResting)
{
	for( const std::string& file : test::GameLevelFiles() )
	{
		SCOPED_TRACE( file );
		ASSERT_TRUE( Start( file ) );
		const float radius = BallRadius();
		ASSERT_GT( radius, 0.0f );
		const b2PhysVec2 at = Task().GetBallPosition();
		float farthest = 0.0f;
		for( int frame = 0; frame < REST_FRAMES && !Task().IsLevelEnd(); ++frame )
		{
			Frame();
			const b2PhysVec2 now = Task().GetBallPosition();
			farthest = std::max( farthest, std::hypot( now.x - at.x, now.y - at.y ) );
		}
		EXPECT_LT( farthest, radius ) << "from (" << at.x << ", " << at.y << ") to " << BallAt();
	}
}

TEST_F(GameLevelsTest, NoLevelEndsByItself)
{
	for( const std::string& file : test::GameLevelFiles() )
	{
		SCOPED_TRACE( file );
		CLogCapture log;
		ASSERT_TRUE( Start( file ) );
		const int frames = Run( IDLE_FRAMES );
		EXPECT_FALSE( Task().IsLevelEnd() ) << "ended after " << frames << " frames, " << BallAt();
		EXPECT_EQ( "", Complaints( log ) );
	}
}

// One thing the player does, the frames the player waits before it (from
// the level's start, or from the end of the action before), and the kind of
// body it must make (SHAPE_NONE for a pin, a rope, the eraser or a kick).
struct SAction
{
	int pause;
	std::function< int( CLevelPlayer&, CPhysicsTask& ) > act;
	int kind;
};

struct SSolution
{
	const char* file;
	std::vector< SAction > actions;
	// The level's idea is a single drawing: a random box may well win it.
	bool oneDrawingWins = false;
};

typedef std::vector< CFloatPoint > Points;

Points Box(float left, float top, float right, float bottom)
{
	return { CFloatPoint( left, top ), CFloatPoint( right, top ), CFloatPoint( right, bottom ), CFloatPoint( left, bottom ),
		CFloatPoint( left, top + 0.1f ) };
}

int Pin(CLevelPlayer& p, const CFloatPoint& at)
{
	return p.Stroke( CLevelPlayer::Scribble( at ) );
}

int EraseAt(CLevelPlayer& p, const CFloatPoint& at)
{
	p.Erase( at );
	return SHAPE_NONE;
}

// A click on the ball where it lies.
int KickTheBall(CLevelPlayer& p, CPhysicsTask& task)
{
	const b2PhysVec2 ball = task.GetBallPosition();
	p.Kick( CFloatPoint( ball.x, ball.y ) );
	return SHAPE_NONE;
}

// A click with the right button on the ball: a kick to the left.
int KickTheBallLeft(CLevelPlayer& p, CPhysicsTask& task)
{
	const b2PhysVec2 ball = task.GetBallPosition();
	p.Erase( CFloatPoint( ball.x, ball.y ) );
	return SHAPE_NONE;
}

const int FIRST = FIRST_ACTION_FRAMES;
const int NEXT = PAUSE_FRAMES;

const std::vector< SSolution >& Solutions()
{
	static const std::vector< SSolution > solutions = {
		// A box dropped on the ball's back pushes it over the edge.
		{ "data/levels/island1/level1.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( Box( -8.3f, -4.4f, -6.9f, -3.0f ) ); }, SHAPE_BOX } }, true },
		// A wedge against the step, then a kick down the hill.
		{ "data/levels/island1/level2.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( { CFloatPoint( 0.2f, 2.4f ), CFloatPoint( 3.9f, 2.4f ), CFloatPoint( 3.9f, 1.0f ),
				CFloatPoint( 0.3f, 2.35f ) } ); }, SHAPE_POLYGON },
			{ 2 * NEXT, KickTheBall, SHAPE_NONE } } },
		// A wheel rolled down the hill.
		{ "data/levels/island1/level3.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( CLevelPlayer::Circle( CFloatPoint( -13.0f, -8.2f ), 0.9f ) ); }, SHAPE_CIRCLE } }, true },
		// A plank from the stump to the step, pinned to the stump once it lies;
		// then a kick.
		{ "data/levels/island1/level4.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( { CFloatPoint( -8.6f, -2.95f ), CFloatPoint( 3.6f, 0.85f ) } ); }, SHAPE_LINE },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return Pin( p, CFloatPoint( -8.1f, -2.55f ) ); }, SHAPE_NONE },
			{ NEXT, KickTheBall, SHAPE_NONE } } },
		// A line across the gap, then a kick.
		{ "data/levels/island1/level5.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( { CFloatPoint( -5.0f, -2.75f ), CFloatPoint( 2.0f, -2.5f ) } ); }, SHAPE_LINE },
			{ 2 * NEXT, KickTheBall, SHAPE_NONE } } },
		// A pin on each edge and a line between them: a rope; then a kick.
		{ "data/levels/island1/level6.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return Pin( p, CFloatPoint( -5.4f, -2.2f ) ); }, SHAPE_NONE },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return Pin( p, CFloatPoint( 4.4f, -1.7f ) ); }, SHAPE_NONE },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( { CFloatPoint( -5.4f, -2.2f ), CFloatPoint( 4.4f, -1.7f ) } ); }, SHAPE_NONE },
			{ 2 * NEXT, KickTheBall, SHAPE_NONE } } },
		// The chock rubbed out; the rocket does the rest.
		{ "data/levels/island1/level7.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return EraseAt( p, CFloatPoint( -10.0f, 1.6f ) ); }, SHAPE_NONE } } },
		// Any drawing opens the trap door.
		{ "data/levels/island1/level8.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( Box( -14.5f, -7.0f, -13.3f, -5.8f ) ); }, SHAPE_BOX } }, true },
		// A bridge over the hole first, then the push.
		{ "data/levels/island1/level9.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( { CFloatPoint( -2.6f, -0.15f ), CFloatPoint( 2.6f, 0.1f ) } ); }, SHAPE_LINE },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( Box( -8.3f, -4.4f, -6.9f, -3.0f ) ); }, SHAPE_BOX } } },
		// A block in the hole, then the chock rubbed out.
		{ "data/levels/island1/level10.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( Box( -2.9f, 0.4f, -0.1f, 2.9f ) ); }, SHAPE_BOX },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return EraseAt( p, CFloatPoint( -12.1f, -1.5f ) ); }, SHAPE_NONE } } },
		// The first level of a new game: a box dropped behind the ball.
		{ "data/levels/tutorial_draw_a_box.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( Box( -9.3f, -5.4f, -7.9f, -4.0f ) ); }, SHAPE_BOX } }, true },
		// The second island. A kick to the left, with the right button.
		{ "data/levels/island2/level11.xml", {
			{ FIRST, KickTheBallLeft, SHAPE_NONE } } },
		// A block in the rocket cart's hole, then the chock rubbed out.
		{ "data/levels/island2/level12.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( Box( -6.4f, 2.05f, -3.0f, 3.4f ) ); }, SHAPE_BOX },
			{ 2 * NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return EraseAt( p, CFloatPoint( -10.0f, 1.6f ) ); }, SHAPE_NONE } } },
		// A rope from the high edge down to the low one, then a kick.
		{ "data/levels/island2/level13.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return Pin( p, CFloatPoint( -5.4f, -3.5f ) ); }, SHAPE_NONE },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return Pin( p, CFloatPoint( 4.4f, -0.9f ) ); }, SHAPE_NONE },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( { CFloatPoint( -5.4f, -3.5f ), CFloatPoint( 4.4f, -0.9f ) } ); }, SHAPE_NONE },
			{ 2 * NEXT, KickTheBall, SHAPE_NONE } } },
		// As a person goes at it: a ramp from the floor's pin leaning on the
		// cliff, then a second later a pin scribbled on its foot (the
		// floor's pin holds it already); then a kick down the hill.
		{ "data/levels/island2/level14.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( { CFloatPoint( 2.4f, 2.25f ), CFloatPoint( 11.8f, -3.2f ) } ); }, SHAPE_LINE },
			{ NEXT, []( CLevelPlayer& p, CPhysicsTask& ) { return Pin( p, CFloatPoint( 2.7f, 2.0f ) ); }, SHAPE_NONE },
			{ NEXT, KickTheBall, SHAPE_NONE } } },
		// Any drawing opens the gate (a box out of the way, past the star);
		// then a kick.
		{ "data/levels/island2/level15.xml", {
			{ FIRST, []( CLevelPlayer& p, CPhysicsTask& ) { return p.Stroke( Box( 12.5f, -2.0f, 13.7f, -0.8f ) ); }, SHAPE_BOX },
			{ 2 * NEXT, KickTheBall, SHAPE_NONE } } },
	};
	return solutions;
}

class GameLevelSolutionTest : public GameLevelsTest, public ::testing::WithParamInterface< int >
{
protected:
	// The solution's actions at a person's pace, each after its pause; none
	// may come after the level has ended.
	void Play(const SSolution& solution)
	{
		CLevelPlayer player = Player();
		int number = 0;
		for( const SAction& action : solution.actions )
		{
			++number;
			ASSERT_GE( action.pause, number == 1 ? FIRST_ACTION_FRAMES : PAUSE_FRAMES ) << "action " << number << " comes too soon for a person";
			Run( action.pause );
			ASSERT_FALSE( Task().IsLevelEnd() ) << "ended before the player's action " << number;
			EXPECT_EQ( action.kind, action.act( player, Task() ) ) << "action " << number;
		}
	}
};

TEST_P(GameLevelSolutionTest, TheIntendedSolutionWinsTheLevel)
{
	const SSolution& solution = Solutions()[ GetParam() ];
	SCOPED_TRACE( solution.file );
	CLogCapture log;
	ASSERT_TRUE( Start( solution.file ) );
	Play( solution );
	const int frames = Run( SOLUTION_FRAMES );
	EXPECT_TRUE( Task().IsLevelEnd() ) << "not won after " << frames << " frames, " << BallAt();
	EXPECT_EQ( "", Complaints( log ) );
}

// Boxes of every size anywhere on the screen, the same ones at every run:
// a level whose idea is more than one drawing is not won by one box.
TEST_P(GameLevelSolutionTest, NoRandomBoxWinsTheLevel)
{
	const SSolution& solution = Solutions()[ GetParam() ];
	if( solution.oneDrawingWins )
		GTEST_SKIP() << solution.file << " is won by a single drawing";
	std::mt19937 random( 4400 + GetParam() );
	std::uniform_real_distribution< float > x( -15.0f, 14.0f );
	std::uniform_real_distribution< float > y( -14.0f, 3.0f );
	std::uniform_real_distribution< float > size( 0.8f, 3.0f );
	for( int i = 0; i < 4; ++i )
	{
		const float left = x( random );
		const float top = y( random );
		const Points box = Box( left, top, left + size( random ), top + size( random ) );
		SCOPED_TRACE( std::string( solution.file ) + ", box at " + std::to_string( left ) + ", " + std::to_string( top ) );
		ASSERT_TRUE( Start( solution.file ) );
		Run( FIRST_ACTION_FRAMES );
		Player().Stroke( box );
		Run( SOLUTION_FRAMES );
		EXPECT_FALSE( Task().IsLevelEnd() ) << BallAt();
	}
}

// The move that sets the ball going, alone, without what the solution
// builds first, does not win.
TEST_P(GameLevelSolutionTest, TheLastMoveAloneDoesNotWinTheLevel)
{
	const SSolution& solution = Solutions()[ GetParam() ];
	if( solution.actions.size() < 2 )
		GTEST_SKIP() << solution.file << " is won by one move";
	SCOPED_TRACE( solution.file );
	ASSERT_TRUE( Start( solution.file ) );
	Run( FIRST_ACTION_FRAMES );
	CLevelPlayer player = Player();
	solution.actions.back().act( player, Task() );
	Run( SOLUTION_FRAMES );
	EXPECT_FALSE( Task().IsLevelEnd() ) << BallAt();
}

// The ninth level's point: the push that wins the first level drops the
// ball into the hole here.
TEST_F(GameLevelsTest, ThePushAloneDoesNotWinTheNinthLevel)
{
	ASSERT_TRUE( Start( "data/levels/island1/level9.xml" ) );
	Run( FIRST_ACTION_FRAMES );
	EXPECT_EQ( SHAPE_BOX, Player().Stroke( Box( -8.3f, -4.4f, -6.9f, -3.0f ) ) );
	Run( IDLE_FRAMES );
	EXPECT_FALSE( Task().IsLevelEnd() ) << BallAt();
	// The ball went: it lies in the hole, not where it waited.
	EXPECT_GT( Task().GetBallPosition().y, 2.0f ) << BallAt();
}

// The eighth level's trap door hangs from one wall pin, marked by a ring on
// the background and the level's red pin; when the door drops, neither stays
// in the air where the door was.
TEST_F(GameLevelsTest, TheTrapDoorLeavesNoPinInTheAir)
{
	ASSERT_TRUE( Start( "data/levels/island1/level8.xml" ) );
	Run( 1 );
	const std::vector< CWallPin* >& pins = Task().GetImpl()->GetWallPins();
	ASSERT_EQ( 1u, pins.size() );
	ASSERT_TRUE( pins[ 0 ]->GetSprite().IsValid() );
	ASSERT_EQ( 1u, pins[ 0 ]->GetJoints().size() );
	const CFloatPoint at = pins[ 0 ]->GetWorldPosition();
	auto redPins = [this, &at]() {
		int count = 0;
		for( const CUserPin* pin : Task().GetUserPins()->GetPins() )
			count += std::hypot( pin->GetPosition().x - at.x, pin->GetPosition().y - at.y ) < 0.5f;
		return count;
	};
	EXPECT_EQ( 1, redPins() );

	Run( FIRST_ACTION_FRAMES );
	EXPECT_EQ( SHAPE_BOX, Player().Stroke( Box( -14.5f, -7.0f, -13.3f, -5.8f ) ) );
	Run( 2 * FRAMES_PER_SECOND );
	EXPECT_TRUE( pins[ 0 ]->GetJoints().empty() );
	EXPECT_FALSE( pins[ 0 ]->GetSprite().IsValid() );
	EXPECT_EQ( 0, redPins() );
	// The door fell: the ring would have been left in the air.
	EXPECT_GT( Task().FindBody( "trapdoor" )->GetCenterPosition().y, at.y + 1.0f );
}

// Up and Away's ramp stands while the player looks at it only where it is
// drawn from the pin in the floor: the same ramp drawn a little further on
// slips down the cliff and lies flat before a second pin could come.
TEST_F(GameLevelsTest, UpAndAwaysRampStandsOnlyFromThePinInTheFloor)
{
	const std::string level = "data/levels/island2/level14.xml";
	for( const float shift : { 0.0f, 1.5f } )
	{
		SCOPED_TRACE( shift == 0.0f ? "from the pin" : "beside the pin" );
		ASSERT_TRUE( Start( level ) );
		Run( FIRST_ACTION_FRAMES );
		const std::vector< b2PhysBody* > before = Task().GetBodies();
		ASSERT_EQ( SHAPE_LINE, Player().Stroke( { CFloatPoint( 2.4f + shift, 2.25f - 0.05f * shift ), CFloatPoint( 11.8f, -3.2f ) } ) );
		b2PhysBody* ramp = nullptr;
		for( b2PhysBody* body : Task().GetBodies() )
			if( std::find( before.begin(), before.end(), body ) == before.end() )
				ramp = body;
		ASSERT_NE( nullptr, ramp );
		const float drawn = ramp->GetRotation();
		Run( 2 * PAUSE_FRAMES );
		const float turned = std::fabs( ramp->GetRotation() - drawn ) * 180.0f / 3.14159265f;
		if( shift == 0.0f )
			EXPECT_LT( turned, 5.0f ) << "the ramp on the pin fell";
		else
			EXPECT_GT( turned, 15.0f ) << "a ramp beside the pin stood by itself";
	}
}

// The saved solution shipped beside a level: level1.xml has
// level1.solution.xml.
std::string SolutionFile(const std::string& level)
{
	return std::filesystem::path( level ).replace_extension( ".solution.xml" ).generic_string();
}

std::string LevelText(vorn::CXmlNode* level)
{
	std::ostringstream stream;
	vorn::CXmlStreamHandler writer;
	writer.WriteNode( level, stream );
	vorn::ReleaseXmlNode( level );
	return stream.str();
}

// The shipped solution, recorded by the game's recorder, replays through
// the gameplay to the level's end, on a quick machine and on a slow one (68
// ms frames, four steps a frame); it carries the level as it is shipped;
// without its actions the level does not end.
TEST_P(GameLevelSolutionTest, TheShippedSolutionReplaysToTheLevelEnd)
{
	const SSolution& solution = Solutions()[ GetParam() ];
	const std::string file = SolutionFile( solution.file );
	SCOPED_TRACE( file );
	CLogCapture log;
	{
		CPhysicsTask shipped;
		ASSERT_TRUE( shipped.LoadLevel( solution.file ) );
		CPlaybackPlayer* player = dynamic_cast< CPlaybackPlayer* >( MakePlaybackPlayer( file ) );
		ASSERT_NE( nullptr, player );
		gameplay->SetPlaybackRecorder( player );
		EXPECT_EQ( LevelText( shipped.GetLevelXml() ), LevelText( Task().GetLevelXml() ) ) << "the solution carries an older level";
	}
	for( const int length : { 0, 68 } )
	{
		SCOPED_TRACE( length == 0 ? "60 frames a second" : "68 ms frames" );
		if( length != 0 )
		{
			frameLength = length;
			gameplay.reset( new CQuilloGameplay );
			CLevelsGameTask::ourGameplay = gameplay.get();
			CPlaybackPlayer* player = dynamic_cast< CPlaybackPlayer* >( MakePlaybackPlayer( file ) );
			ASSERT_NE( nullptr, player );
			gameplay->SetPlaybackRecorder( player );
		}
		const int frames = Run( SOLUTION_FRAMES * 2 );
		EXPECT_TRUE( Task().IsLevelEnd() ) << "not won after " << frames << " frames, " << BallAt();
		EXPECT_EQ( "", Complaints( log ) );
	}
	frameLength = 0;

	gameplay.reset( new CQuilloGameplay );
	CLevelsGameTask::ourGameplay = gameplay.get();
	CPlaybackPlayer* idle = dynamic_cast< CPlaybackPlayer* >( MakePlaybackPlayer( file ) );
	ASSERT_NE( nullptr, idle );
	idle->GetActions().clear();
	gameplay->SetPlaybackRecorder( idle );
	Run( IDLE_FRAMES );
	EXPECT_FALSE( Task().IsLevelEnd() ) << BallAt();
}

// Not part of the test run: records every solution with the game's
// recorder and ships it beside its level. Run it by hand when a level or
// its solution changes:
//   quillo_levels_test --gtest_also_run_disabled_tests --gtest_filter='*RecordTheSolution*'
// from the repository's folder.
TEST_P(GameLevelSolutionTest, DISABLED_RecordTheSolution)
{
	const SSolution& solution = Solutions()[ GetParam() ];
	// The recorder's files go to a home folder of the run's own.
	const std::filesystem::path home = std::filesystem::temp_directory_path() / ( "quillo_record_" + std::to_string( GetParam() ) );
	std::filesystem::remove_all( home );
	std::filesystem::create_directories( home );
	const char* oldHome = std::getenv( "HOME" );
	const std::string keptHome = oldHome ? oldHome : "";
	setenv( "HOME", home.c_str(), 1 );

	CPlaybackRecorder* recorder = dynamic_cast< CPlaybackRecorder* >( MakePlaybackRecorder() );
	ASSERT_NE( nullptr, recorder );
	gameplay->SetPlaybackRecorder( recorder );
	ASSERT_TRUE( Start( solution.file ) );
	Play( solution );
	Run( SOLUTION_FRAMES );
	ASSERT_TRUE( Task().IsLevelEnd() );
	gameplay->SaveSolution();
	const std::string saved = recorder->GetLastSolutionPath();
	ASSERT_FALSE( saved.empty() );
	std::filesystem::copy_file( saved, SolutionFile( solution.file ), std::filesystem::copy_options::overwrite_existing );

	if( oldHome )
		setenv( "HOME", keptHome.c_str(), 1 );
	else
		unsetenv( "HOME" );
	std::filesystem::remove_all( home );
}

std::string LevelName(const ::testing::TestParamInfo< int >& level)
{
	if( level.param == 10 )
		return std::string( "TutorialDrawABox" );
	return "Level" + std::to_string( level.param < 10 ? level.param + 1 : level.param );
}

INSTANTIATE_TEST_SUITE_P(Islands, GameLevelSolutionTest, ::testing::Range( 0, 16 ), LevelName);

} // namespace
} // namespace quillo
