#include "vorn/utils/filesystem/readablefile.h"

#include "tests/vorn/utils/filesystem/filecalls.h"
#include "tests/vorn/utils/filesystem/testpipe.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace vorn {
namespace {

// Every test in a folder of its own below the scratch folder ctest gives.
class ReadableFile : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		myFolder = std::filesystem::path( scratch ? scratch : "." ) / "readablefile" /
			::testing::UnitTest::GetInstance()->current_test_info()->name();
		std::filesystem::remove_all( myFolder );
		std::filesystem::create_directories( myFolder );
		myFolder = std::filesystem::canonical( myFolder );
	}

	void TearDown() override { std::filesystem::remove_all( myFolder ); }

	std::string Path( const std::string& name ) const { return ( myFolder / name ).string(); }

	static void Write( const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc )
	{
		std::ofstream out( path.c_str(), std::ios::binary | std::ios::out | mode );
		out << bytes;
	}

	std::filesystem::path myFolder;
};

// What a reader takes of a file comes through its one descriptor, and never
// more than its limit: a file the status tells is too large is refused
// before a byte is read, and one that grew past the limit after it was
// opened is refused by what its reads bring. One that shrank gives what is
// left of it.
TEST_F( ReadableFile, TheRestOfAnOpenFileComesUpToTheLimit )
{
	const std::string text = "<List>\n  <Item/>\n</List>\n";
	struct Case
	{
		const char* what;
		long long limit;
		// Done to the file after it was opened.
		std::function< void( const std::string& ) > meanwhile;
		int error;
		std::string bytes;
	};
	const long long size = static_cast< long long >( text.size() );
	const Case cases[] = {
		{ "as large as the limit", size, nullptr, 0, text },
		{ "a byte larger than the limit", size - 1, nullptr, EFBIG, "" },
		{ "grown within the limit", size + 10, []( const std::string& path ) { Write( path, "<!---->", std::ios::app ); }, 0,
			text + "<!---->" },
		{ "grown past the limit", size + 10, []( const std::string& path ) { Write( path, "<!-- more -->", std::ios::app ); }, EFBIG,
			"" },
		{ "grown to many times its size", size, []( const std::string& path ) { Write( path, std::string( 100000, ' ' ), std::ios::app ); },
			EFBIG, "" },
		{ "shrunk", size, []( const std::string& path ) { ASSERT_EQ( 0, truncate( path.c_str(), 6 ) ); }, 0, "<List>" },
		{ "emptied", size, []( const std::string& path ) { ASSERT_EQ( 0, truncate( path.c_str(), 0 ) ); }, 0, "" },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.what );
		const std::string path = Path( "list.xml" );
		Write( path, text );
		const readablefile::COpenFile file = readablefile::OpenOnce( path );
		ASSERT_TRUE( file.IsOpen() );
		EXPECT_EQ( size, file.status.st_size );
		if( c.meanwhile )
			c.meanwhile( path );
		std::string bytes = "left over";
		EXPECT_EQ( c.error, readablefile::ReadRest( file, bytes, c.limit ) );
		EXPECT_EQ( c.bytes, bytes );
	}
}

// Once opened, the file is the one read, whatever its path names a moment
// later: its status and its bytes are those of the file that was opened.
TEST_F( ReadableFile, TheStatusAndTheBytesAreThoseOfTheFileOpened )
{
	const std::string path = Path( "progress.xml" );
	Write( path, "the player's progress" );
	const readablefile::COpenFile file = readablefile::OpenOnce( path );
	ASSERT_TRUE( file.IsOpen() );
	struct stat opened;
	ASSERT_EQ( 0, stat( path.c_str(), &opened ) );

	Write( Path( "other.xml" ), "another file, larger than the first" );
	ASSERT_EQ( 0, std::rename( Path( "other.xml" ).c_str(), path.c_str() ) );
	std::string bytes;
	EXPECT_EQ( 0, readablefile::ReadRest( file, bytes, 1000 ) );
	EXPECT_EQ( "the player's progress", bytes );
	EXPECT_EQ( opened.st_ino, file.status.st_ino );
	EXPECT_EQ( 21, file.status.st_size );
}

// A file that is not there, and an entry that is no file to read, are what
// they are at every try; a file that could not be opened for a moment may
// be whole.
TEST_F( ReadableFile, AFailedOpenTellsAMissingFileFromOneNotReached )
{
	Write( Path( "plain" ), "a file" );
	std::filesystem::create_directories( Path( "folder" ) );
	const test::CTestPipe pipe( Path( "pipe.xml" ), "<a/>\n" );
	struct Case
	{
		const char* what;
		std::string path;
		readablefile::EOpenFailure failure;
	};
	const Case cases[] = {
		{ "nothing there", Path( "missing.xml" ), readablefile::OPEN_FAILURE_MISSING },
		{ "a file where a folder should be", Path( "plain/inside.xml" ), readablefile::OPEN_FAILURE_MISSING },
		{ "no name", "", readablefile::OPEN_FAILURE_MISSING },
		{ "a folder", Path( "folder" ), readablefile::OPEN_FAILURE_NO_FILE },
		{ "a pipe", pipe.GetPath(), readablefile::OPEN_FAILURE_NO_FILE },
	};
	for( const Case& c : cases )
	{
		const readablefile::COpenFile file = readablefile::OpenOnce( c.path );
		EXPECT_FALSE( file.IsOpen() ) << c.what;
		EXPECT_EQ( c.failure, readablefile::OpenFailureOf( file.error ) ) << c.what << ": " << std::strerror( file.error );
	}

	if( !test::CFileCalls::Available() )
		GTEST_SKIP() << "the sanitizers take the file calls first";
	for( const int error : { EMFILE, ENFILE, EACCES, EIO } )
	{
		test::CFileCalls calls( myFolder.string() );
		calls.FailOpens( Path( "plain" ), error );
		const readablefile::COpenFile file = readablefile::OpenOnce( Path( "plain" ) );
		EXPECT_FALSE( file.IsOpen() ) << std::strerror( error );
		EXPECT_EQ( error, file.error );
		EXPECT_EQ( readablefile::OPEN_FAILURE_NOT_REACHED, readablefile::OpenFailureOf( file.error ) ) << std::strerror( error );
	}
}

} // namespace
} // namespace vorn
