// Every level of the game as it starts and as its shipped solution ends it,
// on a real (virtual) display through the OpenGL back end, on the level's
// own sheet of paper: the pictures are kept under artefacts/levels/ in the
// build tree for people to look at, and checked for what a player must see
// at once: the paper, the ball in its red, every star in its gold, ink where
// the ground is, and no colour key; at the end, no pin mark left where
// nothing hangs any more.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "quillo_full/collectable.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/playback.h"
#include "quillo_full/wallpin.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "tests/quillo_full/leveldisplaytestfixture.h"
#include "tests/quillo_full/levelplayer.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"

namespace quillo {
namespace {

using namespace test;

// The task named "Game": the level's "Game::" lines go to the gameplay, as
// the game task passes them on.
class CLevelsDisplayGameTask : public vorn::CTask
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

// The levels on their own paper: none is laid under them.
class LevelsDisplayTest : public CLevelDisplayTest
{
protected:
	void SetUpScene() override
	{
		UseLevelCamera();
		task = new CPhysicsTask;
	}

	void TearDown() override
	{
		CLevelsDisplayGameTask::ourGameplay = nullptr;
		gameplay.reset();
		if( CMouseCursor::HasSingleton() )
			delete CMouseCursor::GetSingleton();
		if( vorn::CMouse::HasSingleton() )
			delete vorn::CMouse::GetSingleton();
		GameplayOptions() = COptionsGameplay();
		CLevelDisplayTest::TearDown();
	}

	// island1/level1.xml is kept as island1_level1<suffix>.png.
	static std::string ArtefactName( const std::string& file, const std::string& suffix )
	{
		std::string name = std::filesystem::path( file ).lexically_relative( "data/levels" ).replace_extension( "" ).generic_string();
		std::replace( name.begin(), name.end(), '/', '_' );
		return name + suffix + ".png";
	}

	// The paper shows in the screen's top corners, where no level draws.
	void ExpectPaper( const std::string& what )
	{
		for( const SRgb& corner : { At( 60, 40 ), At( WIDTH - 60, 40 ) } )
			EXPECT_LT( PaperDistance( corner ), 45 ) << what << ": " << corner.r << " " << corner.g << " " << corner.b;
	}

	std::unique_ptr< CQuilloGameplay > gameplay;
};

TEST_F(LevelsDisplayTest, EveryLevelShowsItsBallStarsAndGroundOnPaper)
{
	const std::string folder = ArtefactPath( "levels" );
	std::filesystem::create_directories( folder );
	const std::vector< std::string > files = test::GameLevelFiles();
	ASSERT_FALSE( files.empty() );
	for( const std::string& file : files )
	{
		SCOPED_TRACE( file );
		vorn::test::CLogCapture log;
		ASSERT_TRUE( task->LoadLevel( file ) );
		task->Update( 0 );
		ShowFrames();
		const std::string name = ArtefactName( file, "" );
		SaveArtefact( "levels/" + name );
		ExpectPaper( name );

		// The level's PNG, saved as the editor saves it on this back end,
		// shows the level: its picture is not left empty.
		const std::string levelPng = folder + "/" + std::filesystem::path( name ).replace_extension( ".opengl.level.png" ).string();
		ASSERT_TRUE( SaveLevelPng( task, levelPng ) );
		vorn::CPngImage saved;
		ASSERT_TRUE( vorn::ReadPngFile( levelPng, saved ) );
		int opaque = 0;
		for( size_t i = 3; i < saved.rgba.size(); i += 4 )
			opaque += saved.rgba[ i ] > 0;
		EXPECT_GT( opaque, saved.width * saved.height / 100 ) << levelPng;

		for( const auto& line : log.Lines() )
			EXPECT_LT( line.second, vorn::CLog::LINE_WARNING ) << line.first;

		// The ball: its red leads clearly over green and blue.
		const b2PhysVec2 ball = task->GetBallPosition();
		const SRgb red = Around( ball.x, ball.y, 8 );
		EXPECT_GT( red.r, red.g + 60 ) << "ball " << red.r << " " << red.g << " " << red.b;
		EXPECT_GT( red.r, red.b + 60 ) << "ball " << red.r << " " << red.g << " " << red.b;

		// Every star is gold: red and green high, blue well below.
		for( const CCollectable& star : task->GetImpl()->GetStars() )
		{
			const SRgb gold = Around( star.position.x, star.position.y, 3 );
			EXPECT_GT( gold.r, 200 ) << "star at " << star.position.x << ", " << star.position.y;
			EXPECT_GT( gold.g, 140 );
			EXPECT_LT( gold.b, gold.g - 60 );
		}

		// The ground is drawn: a good share of the screen's lower quarter is
		// ink, not paper. No pixel shows the colour key.
		int ink = 0;
		int lower = 0;
		int magenta = 0;
		for( int y = 0; y < HEIGHT; ++y )
			for( int x = 0; x < WIDTH; ++x )
			{
				const SRgb p = At( x, y );
				magenta += IsColourKey( p );
				if( y >= HEIGHT * 3 / 4 )
				{
					++lower;
					ink += PaperDistance( p ) > 60;
				}
			}
		EXPECT_EQ( 0, magenta );
		EXPECT_GT( ink, lower / 50 );
	}
}

// Each level won by the solution shipped beside it, replayed by the game's
// player on a clock that runs faster than the wall clock; the last frame is
// kept as island1_level1_end.png.
TEST_F(LevelsDisplayTest, EveryLevelEndsWonOnPaperWithNothingLeftInTheAir)
{
	vorn::CTaskFactory* factory = vorn::CTaskFactory::GetSingleton();
	if( factory->FindTask( "Game" ) == nullptr )
	{
		factory->GetMakers().Register< CLevelsDisplayGameTask >( "quillo_levels_display_game_task" );
		factory->StartTask( "quillo_levels_display_game_task", "Game", 0, nullptr );
	}
	const std::vector< std::string > files = test::GameLevelFiles();
	ASSERT_FALSE( files.empty() );
	for( const std::string& file : files )
	{
		SCOPED_TRACE( file );
		const std::string solution = std::filesystem::path( file ).replace_extension( ".solution.xml" ).generic_string();
		gameplay.reset( new CQuilloGameplay );
		CLevelsDisplayGameTask::ourGameplay = gameplay.get();
		IPlayback* player = MakePlaybackPlayer( solution );
		ASSERT_NE( nullptr, player ) << solution;
		gameplay->SetPlaybackRecorder( player );
		CPhysicsTask* level = gameplay->GetPhysicsTask();
		// Two minutes of level time at the most, then two seconds more for
		// what moves at the end to come to rest.
		int after = 0;
		for( int frame = 0; frame < 7200 && after < 120; ++frame )
		{
			time->Advance( frame % 3 == 0 ? 16 : 17 );
			gameplay->Update();
			after += level->IsLevelEnd();
		}
		EXPECT_TRUE( level->IsLevelEnd() );
		ShowFrames();
		const std::string name = ArtefactName( file, "_end" );
		SaveArtefact( "levels/" + name );
		ExpectPaper( name );
		EXPECT_EQ( 0, CountWhole( []( const SRgb& p ) { return IsColourKey( p ); } ) );
		// A wall pin shows a mark only while it holds something.
		for( CWallPin* pin : level->GetImpl()->GetWallPins() )
			EXPECT_TRUE( !pin->GetSprite().IsValid() || !pin->GetJoints().empty() )
				<< "a pin mark at " << pin->GetWorldPosition().x << ", " << pin->GetWorldPosition().y << " holds nothing";
		CLevelsDisplayGameTask::ourGameplay = nullptr;
		gameplay.reset();
	}
}

} // namespace
} // namespace quillo
