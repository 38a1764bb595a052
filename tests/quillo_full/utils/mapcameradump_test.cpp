// The camera bounds written for the map's author.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/utils/mapcameradump.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"

namespace quillo {
namespace {

// Builds an entry from the values these tests vary: place and island.
CLevelEntry Level( int x, int y, int island )
{
	CLevelEntry entry;
	entry.myGfxPosition = CMapPoint( x, y );
	entry.myIslandId = island;
	return entry;
}

// Line breaks are dropped, and a final one adds no empty line, so the counts below are those of
// printed lines.
std::vector< std::string > Lines( const std::string& text )
{
	std::vector< std::string > lines;
	std::istringstream in( text );
	for( std::string line; std::getline( in, line ); )
		lines.push_back( line );
	return lines;
}

// With no level to narrow them, the bounds keep their starting values of 100000 and -100000, and
// the screen size is still added: 100000 + 1024 = 101024, and -100000 - 100000 + 1024 = -198976.
const std::vector< std::string > emptyIsland = {
	"camera_offset_min: x=\"101024\" y=\"100768\"",
	"camera_offset_max: x=\"-100000\" y=\"-100000\"",
	"background_pos_min: x=\"100000\" y=\"100000\"",
	"background_pos_max: size_x=\"-198976\" size_y=\"-199232\"",
};

TEST(MapCameraDump, OneLevelInTheMiddleOfIslandZeroAndEightEmptyIslands)
{
	// Levels on islands outside 0 to 8 change nothing.
	const std::vector< std::string > lines = Lines( MapCameraBoundsText( { Level( 512, 384, 0 ), Level( 0, 0, -1 ), Level( 0, 0, 9 ) } ) );
	// Nine islands with five lines each; island n starts at line n * 5.
	ASSERT_EQ( 45u, lines.size() );
	// The level lies at the screen's centre, so its offset is 0. The camera gets a margin of 150
	// by 115: 0 - 150 + 1024 = 874. The background gets 200 by 150: 512 - 200 = 312, and the size
	// is 712 - 312 + 1024 = 1424.
	const std::vector< std::string > first = {
		"island: 0",
		"camera_offset_min: x=\"874\" y=\"653\"",
		"camera_offset_max: x=\"150\" y=\"115\"",
		"background_pos_min: x=\"312\" y=\"234\"",
		"background_pos_max: size_x=\"1424\" size_y=\"1068\"",
	};
	for( std::size_t i = 0; i < first.size(); ++i )
		EXPECT_EQ( first[ i ], lines[ i ] );
	for( int island = 1; island < 9; ++island )
	{
		EXPECT_EQ( "island: " + std::to_string( island ), lines[ island * 5 ] );
		for( std::size_t i = 0; i < emptyIsland.size(); ++i )
			EXPECT_EQ( emptyIsland[ i ], lines[ island * 5 + 1 + i ] ) << "island " << island;
	}
}

TEST(MapCameraDump, BoundsGrowOverAnIslandsLevelsAndTheCameraStaysInsideTheLargestMap)
{
	// x from 0 to 5000: offsets 512 and -4488; y from -2000 to 100: offsets
	// 2384 and 284.
	const std::vector< std::string > lines = Lines( MapCameraBoundsText( { Level( 0, 100, 3 ), Level( 5000, -2000, 3 ) } ) );
	ASSERT_EQ( 45u, lines.size() );
	// Without the limit x would be -4488 - 150 + 1024 = -3614; it is held at -2488 before the 1024
	// is added.
	EXPECT_EQ( "camera_offset_min: x=\"-1464\" y=\"937\"", lines[ 16 ] ) << "-2488 + 1024 and 284 - 115 + 768";
	// Here x is 512 + 150, while y would reach 2384 + 115 = 2499 and is held at 1884.
	EXPECT_EQ( "camera_offset_max: x=\"662\" y=\"1884\"", lines[ 17 ] );
	EXPECT_EQ( "background_pos_min: x=\"-200\" y=\"-2150\"", lines[ 18 ] );
	// The background is not limited: 5200 + 200 + 1024 = 6424 and 250 + 2150 + 768 = 3168.
	EXPECT_EQ( "background_pos_max: size_x=\"6424\" size_y=\"3168\"", lines[ 19 ] );
}

TEST(MapCameraDump, TheFileIsReplacedWholeAndAMissingFolderIsPassedOverSilently)
{
	const std::string file = vorn::test::ScratchPath( "map_camerastuff.txt" );
	// The old text is there so that a tail left over from it would show in the comparison.
	vorn::test::WriteTextFile( file, "an older dump that is longer than the new one will be, by far, by far, by far\n" );
	const std::vector< CLevelEntry > levels = { Level( 512, 384, 0 ) };
	DumpCameraBounds( levels, file );
	EXPECT_EQ( MapCameraBoundsText( levels ), vorn::test::ReadTextFile( file ) );
	EXPECT_FALSE( std::filesystem::exists( file + ".part" ) );

	// A player's working folder has no folder for the dump: each visit of
	// the map would log that it could not be written.
	vorn::test::CLogCapture log;
	const std::string missing = vorn::test::ScratchPath( "no_such_folder/map_camerastuff.txt" );
	DumpCameraBounds( levels, missing );
	EXPECT_FALSE( std::filesystem::exists( missing ) );
	EXPECT_TRUE( log.Lines().empty() ) << log.Joined();

	// A folder that is there but cannot take the file still says so.
	const std::string blocked = vorn::test::ScratchPath( "blocked_dump" );
	// A folder bearing the dump's own name stands in the way of the file. The log was still empty
	// above, so any line now comes from this call.
	std::filesystem::create_directories( blocked + "/map_camerastuff.txt" );
	DumpCameraBounds( levels, blocked + "/map_camerastuff.txt" );
	EXPECT_FALSE( log.Lines().empty() );
	std::filesystem::remove_all( blocked );
}

} // namespace
} // namespace quillo
