// The thumbnails of a shipped level made through the OpenGL back end, as
// the developer command makes them in the game: the picture keeps its
// colours (the ball red, the star gold). Kept under artefacts/thumbnails/.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "quillo_full/utils/levelcache.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "vorn/gfx/pngcodec.h"

namespace quillo {
namespace {

using LevelCacheDisplayTest = test::CDisplayTest;

struct SColours
{
	int opaque = 0;
	int red = 0;
	int gold = 0;
	int blue = 0;
};

SColours Colours( const vorn::CPngImage& image )
{
	SColours count;
	for( std::size_t at = 0; at + 3 < image.rgba.size(); at += 4 )
	{
		const int r = image.rgba[ at ];
		const int g = image.rgba[ at + 1 ];
		const int b = image.rgba[ at + 2 ];
		if( image.rgba[ at + 3 ] < 128 )
			continue;
		++count.opaque;
		count.red += r > g + 60 && r > b + 60;
		count.gold += r > 200 && g > 140 && b < g - 60;
		count.blue += b > r + 60 && b > g + 20;
	}
	return count;
}

TEST_F(LevelCacheDisplayTest, TheThumbnailsOfALevelKeepItsColours)
{
	const std::string folder = ArtefactPath( "thumbnails" );
	std::filesystem::create_directories( folder );
	const std::string big = folder + "/island1_level1_opengl_big.png";
	const std::string small = folder + "/island1_level1_opengl_small.png";
	CreateLevelCache( "data/levels/island1/level1.xml", folder + "/island1_level1_opengl_dd.xml", big, small );

	for( const std::string& file : { big, small } )
	{
		SCOPED_TRACE( file );
		vorn::CPngImage image;
		ASSERT_TRUE( vorn::ReadPngFile( file, image ) );
		const SColours colours = Colours( image );
		EXPECT_GT( colours.opaque, image.width * image.height / 20 );
		// The red ball and the gold star; red and blue swapped would show
		// the ball blue.
		EXPECT_GT( colours.red, 4 );
		EXPECT_GT( colours.gold, 4 );
		EXPECT_GT( colours.red, colours.blue / 4 ) << "red " << colours.red << ", blue " << colours.blue;
	}
}

} // namespace
} // namespace quillo
