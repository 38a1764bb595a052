// Every level of the game as it starts, on a real (virtual) display through
// the OpenGL back end, on the paper the game is played on: the picture of
// each is kept under artefacts/levels/ in the build tree for people to look
// at, and checked for what a player must see at once: the ball in its red,
// every star in its gold, ink where the ground is, and no colour key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "quillo_full/collectable.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "tests/quillo_full/leveldisplaytestfixture.h"
#include "tests/quillo_full/levelplayer.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/log.h"

namespace quillo {
namespace {

using namespace test;

using LevelsDisplayTest = CLevelDisplayTest;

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
		// island1/level1.xml is kept as island1_level1.png.
		std::string name = std::filesystem::path( file ).lexically_relative( "data/levels" ).replace_extension( ".png" ).generic_string();
		std::replace( name.begin(), name.end(), '/', '_' );
		SaveArtefact( "levels/" + name );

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

} // namespace
} // namespace quillo
