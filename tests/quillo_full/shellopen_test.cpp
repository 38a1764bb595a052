#include "quillo_full/shellopen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/vorn/tasks/logcapture.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector< std::string >;

TEST(ShellOpen, OnlyWebAddressesAreHandedOnAsOneArgument)
{
	// Characters a shell would act on stay in the one argument as they are.
	for( const std::string address : { "http://example.org", "https://example.org/terms_of_use.php",
			 "https://example.org/?q=a;b&c=$(id)|`id`>x'\"\\", "http://[::1]:8080/#top" } )
		EXPECT_EQ( ( Arguments{ "xdg-open", address } ), ShellOpenArguments( address ) ) << address;

	for( const std::string target : { "", "file:///etc/passwd", "/home/player/level.png", "level.png", "-h", "--help",
			 "javascript:alert(1)", "ftp://example.org", "HTTP://example.org", " http://example.org", "http://exa mple.org",
			 "https://example.org/\n--new-window", "http:example.org", "mailto:someone@example.org" } )
		EXPECT_TRUE( ShellOpenArguments( target ).empty() ) << target;
}

// The opener is found on PATH; here it is a stand-in that writes down the
// arguments it was started with, so no browser opens.
class ShellOpenStarts : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const char* scratch = std::getenv( "TEST_TMPDIR" );
		myFolder = fs::path( scratch ? scratch : fs::temp_directory_path().string() ) / "shellopen";
		// A record left by an earlier run would satisfy WaitForRecord at once.
		fs::remove_all( myFolder );
		fs::create_directories( myFolder / "bin" );
		const char* path = std::getenv( "PATH" );
		myOldPath = path ? path : "";
		// PATH is replaced, not extended, so an installed xdg-open cannot be found.
		setenv( "PATH", ( myFolder / "bin" ).string().c_str(), 1 );
	}

	void TearDown() override
	{
		setenv( "PATH", myOldPath.c_str(), 1 );
		fs::remove_all( myFolder );
	}

	std::string Record() const { return ( myFolder / "arguments.txt" ).string(); }

	void InstallRecordingOpener()
	{
		const fs::path opener = myFolder / "bin" / "xdg-open";
		// The record is written under another name and then moved, so a reader that sees it sees
		// it whole. "command -p" finds mv by the system's default path, as PATH has no mv.
		std::ofstream( opener.string() ) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << Record() << ".part'\ncommand -p mv '" << Record()
										 << ".part' '" << Record() << "'\n";
		chmod( opener.string().c_str(), 0755 );
	}

	// The lines the stand-in wrote: the count of arguments, then each one.
	std::string WaitForRecord() const
	{
		// Waits up to 1000 x 10 ms, ten seconds. If no record comes, the result is an empty string
		// and the comparison fails instead of hanging.
		for( int i = 0; i < 1000 && !fs::exists( Record() ); ++i )
			std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
		std::ifstream in( Record() );
		return std::string( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
	}

	fs::path myFolder;
	std::string myOldPath;
};

TEST_F(ShellOpenStarts, TheOpenerWithTheAddressAlone)
{
	InstallRecordingOpener();
	// ${IFS} stands where a command would have a space, since an address with a real space is
	// refused.
	const std::string address = "https://example.org/?q=a;b&c=$(touch${IFS}pwned)|`id`";
	vorn::test::CLogCapture log;
	EXPECT_TRUE( ShellOpen( address ) );
	EXPECT_EQ( "1\n" + address + "\n", WaitForRecord() );
	EXPECT_FALSE( fs::exists( "pwned" ) );
	EXPECT_TRUE( log.Lines().empty() );
}

TEST_F(ShellOpenStarts, NothingForARefusedTarget)
{
	InstallRecordingOpener();
	vorn::test::CLogCapture log;
	EXPECT_FALSE( ShellOpen( "file:///etc/passwd" ) );
	EXPECT_TRUE( log.Contains( "ShellOpen - refused to open \"file:///etc/passwd\": only http:// and https:// addresses are opened" ) );
	// A record that must not appear cannot be waited for, so a wrongly started opener gets 200 ms
	// to write one.
	std::this_thread::sleep_for( std::chrono::milliseconds( 200 ) );
	EXPECT_FALSE( fs::exists( Record() ) );
}

TEST_F(ShellOpenStarts, AMissingOpenerIsLogged)
{
	// No opener is installed here, so the bin folder on PATH is empty.
	vorn::test::CLogCapture log;
	EXPECT_FALSE( ShellOpen( "https://example.org" ) );
	ASSERT_EQ( 1u, log.Lines().size() );
	EXPECT_NE( std::string::npos, log.Texts()[ 0 ].find( "ShellOpen - could not start xdg-open" ) );
}

} // namespace
} // namespace quillo
