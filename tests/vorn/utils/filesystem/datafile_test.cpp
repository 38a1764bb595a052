#include "vorn/utils/filesystem/datafile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/filesystem/filecalls.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace {

namespace stdfs = std::filesystem;

// Works in a scratch folder of its own that holds a small data folder.
class DataFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myOldFolder = stdfs::current_path();
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		myFolder = stdfs::path( scratch ? scratch : stdfs::temp_directory_path().string() ) / "datafile_test";
		stdfs::remove_all( myFolder );
		stdfs::create_directories( myFolder / "data" / "gfx" );
		stdfs::create_directories( myFolder / "elsewhere" );
		std::ofstream( ( myFolder / "data" / "gfx" / "pin.png" ).string() ) << "x";
		std::ofstream( ( myFolder / "elsewhere" / "secret.txt" ).string() ) << "x";
		stdfs::current_path( myFolder );
	}

	void TearDown() override
	{
		stdfs::current_path( myOldFolder );
		stdfs::remove_all( myFolder );
	}

	stdfs::path myOldFolder;
	stdfs::path myFolder;
};

TEST_F( DataFileTest, RelativePathsUnderTheDataFolderAreKept )
{
	test::CLogCapture log;
	EXPECT_EQ( "data/gfx/pin.png", CheckDataFileName( "data/gfx/pin.png", "data/default.png", "Test" ) );
	// Backslashes of older files read as slashes.
	EXPECT_EQ( "data/gfx/pin.png", CheckDataFileName( "data\\gfx\\pin.png", "data/default.png", "Test" ) );
	EXPECT_TRUE( log.Lines().empty() );
	// An empty name means none: the fallback, quietly.
	EXPECT_EQ( "fallback", CheckDataFileName( "", "fallback", "Test" ) );
	EXPECT_TRUE( log.Lines().empty() );
}

TEST_F( DataFileTest, EverythingElseGivesTheFallbackWithOneLine )
{
	const std::string names[] = {
		"/etc/passwd",
		"elsewhere/secret.txt",
		"data/../elsewhere/secret.txt",
		"data\\..\\elsewhere\\secret.txt",
		"data/gfx/..",
		"../data/gfx/pin.png",
		"C:\\Quillomat\\data\\gfx\\pin.png",
		"data/",
		"data",
		"data/gfx",                 // a folder, not a file
		"data/gfx/missing.png",
		std::string( "data/gfx/pin.png\0.txt", 21 ),
	};
	for( const std::string& name : names )
	{
		test::CLogCapture log;
		EXPECT_EQ( "data/default.png", CheckDataFileName( name, "data/default.png", "Test" ) ) << name;
		ASSERT_EQ( 1u, log.Lines().size() ) << name;
		EXPECT_EQ( CLog::LINE_WARNING, log.Lines()[ 0 ].second );
		EXPECT_EQ( 0u, log.Lines()[ 0 ].first.find( "Test - " ) ) << log.Lines()[ 0 ].first;
	}
}

// A name whose file a look cannot tell (not allowed, too many files open,
// a fault of the disk), in the player's copy or in the installation's,
// stands: its reader meets the failure and says it, and what names the
// file keeps its name, where the fallback would be saved in its place
// (a drawing the default brush).
TEST_F( DataFileTest, ANameALookCannotTellStands )
{
	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	const std::string copy = CFileSystemUtils::GetAppDataPath( "data/gfx/mine.xml" );
	std::ofstream( copy.c_str() ) << "<Brush/>";
	struct Case
	{
		const char* what;
		std::string looked;
		std::string name;
	};
	const Case cases[] = {
		{ "the player's copy", stdfs::canonical( copy ).string(), "data/gfx/mine.xml" },
		{ "the installation's file", stdfs::canonical( myFolder / "data" / "gfx" / "pin.png" ).string(), "data/gfx/pin.png" },
	};
	for( const Case& c : cases )
	{
		for( const int error : { EACCES, EMFILE, EIO } )
		{
			SCOPED_TRACE( std::string( c.what ) + ": " + std::strerror( error ) );
			test::CFileCalls calls( "/" );
			calls.FailLooks( c.looked, error );
			test::CLogCapture log;
			EXPECT_EQ( c.name, CheckDataFileName( c.name, "data/default.xml", "Test" ) );
			EXPECT_EQ( 0, calls.FailuresLeft() ) << "not looked at";
			EXPECT_TRUE( log.Lines().empty() ) << log.Joined();
		}
	}
	stdfs::remove( copy );
}

TEST_F( DataFileTest, NormalizingChecksOnlyTheForm )
{
	EXPECT_EQ( "data/sfx/not_there.wav", NormalizeDataFileName( "data\\sfx/not_there.wav" ) );
	EXPECT_EQ( "data/a..b/c", NormalizeDataFileName( "data/a..b/c" ) );
	EXPECT_EQ( "", NormalizeDataFileName( "data/a/../b" ) );
	EXPECT_EQ( "", NormalizeDataFileName( "./data/a" ) );
}

} // namespace
} // namespace vorn
