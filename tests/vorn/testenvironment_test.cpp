// The home every test runs in (vorn_test_home, tests/vorn/testenvironment.h):
// where it is made, what the command finds in its environment, what is
// kept of it after the run, and how the command's end is handed on.
#include "tests/vorn/testenvironment.h"

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vorn/utils/filesystem/userpath.h"

namespace vorn {
namespace test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll( const fs::path& path )
{
	std::ifstream file( path, std::ios::binary );
	std::stringstream content;
	content << file.rdbuf();
	return content.str();
}

// The variables the command saw, one "NAME=value" a line ("NAME" alone when
// unset), as the command below writes them.
const char* const WRITE_ENVIRONMENT =
	"for name in HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR XDG_CACHE_HOME XDG_CONFIG_HOME TEST_TMPDIR TMPDIR SDL_AUDIODRIVER; do "
	"  if printenv \"$name\" > /dev/null; then echo \"$name=$(printenv \"$name\")\"; else echo \"$name\"; fi; "
	"done > \"$0\"";

std::map< std::string, std::string > ReadEnvironment( const fs::path& file )
{
	std::map< std::string, std::string > seen;
	std::istringstream lines( ReadAll( file ) );
	for( std::string line; std::getline( lines, line ); )
	{
		const std::string::size_type equals = line.find( '=' );
		if( equals != std::string::npos )
			seen[ line.substr( 0, equals ) ] = line.substr( equals + 1 );
	}
	return seen;
}

struct CRun
{
	// As waitpid gave it.
	int status = 0;
	std::string errors;

	bool EndedWith( int code ) const { return WIFEXITED( status ) && WEXITSTATUS( status ) == code; }
};

class TestEnvironmentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myScratch = fs::path( ::testing::TempDir() ) / "testenvironment";
		fs::remove_all( myScratch );
		fs::create_directories( myScratch );
		myName = "vorn_testenvironment_test_" + std::to_string( getpid() ) + "_" +
			::testing::UnitTest::GetInstance()->current_test_info()->name();
		for( char& c : myName )
		{
			if( c == '/' )
				c = '_';
		}
	}

	void TearDown() override
	{
		// A home this test kept goes with the record of its name.
		std::error_code error;
		if( fs::is_symlink( Record(), error ) )
		{
			const fs::path home = fs::read_symlink( Record(), error );
			if( home.filename().string().rfind( "quillomat-test-" + myName + "-", 0 ) == 0 )
				fs::remove_all( home, error );
			fs::remove( Record(), error );
		}
		fs::remove_all( myScratch, error );
	}

	fs::path Record() const { return fs::path( VORN_TEST_BUILD_DIR ) / "testhome" / myName; }

	// The launcher runs "sh -c <script> <argument>" under the name of the
	// test, with TMPDIR as given (unset when empty), in a process of its
	// own; started is called with its process once it runs.
	CRun Launch( const std::string& tmpdir, const std::string& script, const std::string& argument = "",
		void ( *started )( pid_t, const fs::path& ) = nullptr )
	{
		const fs::path errors = myScratch / ( "errors_" + std::to_string( getpid() ) + "_" + std::to_string( ++myRuns ) + ".txt" );
		const pid_t child = fork();
		if( child == 0 )
		{
			if( tmpdir.empty() )
				unsetenv( "TMPDIR" );
			else
				setenv( "TMPDIR", tmpdir.c_str(), 1 );
			// The runner's own choices, which the home replaces.
			setenv( "XDG_CONFIG_HOME", ( myScratch / "runners_config" ).c_str(), 1 );
			setenv( "SDL_AUDIODRIVER", "alsa", 1 );
			if( !freopen( errors.c_str(), "w", stderr ) )
				_exit( 126 );
			execl( VORN_TEST_HOME_PROGRAM, VORN_TEST_HOME_PROGRAM, myName.c_str(), "sh", "-c", script.c_str(),
				argument.c_str(), static_cast< char* >( nullptr ) );
			_exit( 127 );
		}
		CRun run;
		if( started )
			started( child, myScratch );
		waitpid( child, &run.status, 0 );
		run.errors = ReadAll( errors );
		return run;
	}

	fs::path myScratch;
	std::string myName;
	int myRuns = 0;
};

struct PlaceCase
{
	const char* what;
	// The folder TMPDIR names, below the scratch folder, and its mode (0: it
	// is not made); "" for no TMPDIR, "relative" for a path from the working
	// folder.
	const char* folder;
	mode_t mode;
	// Its group is one the runner is not alone in.
	bool othersGroup;
	// The homes are made in that folder (else in /tmp).
	bool taken;
};

void PrintTo( const PlaceCase& c, std::ostream* out )
{
	*out << c.what;
}

class PlaceOfHomesTest : public TestEnvironmentTest, public ::testing::WithParamInterface< PlaceCase >
{
};

// The command finds HOME, the XDG folders and its scratch folder in a home
// of mode 0700, made in TMPDIR only where the way there holds to the rule,
// and the rule takes the home's per-user folders for the runner's own.
TEST_P( PlaceOfHomesTest, MakesTheHomeWhereTheWayHolds )
{
	const PlaceCase& c = GetParam();
	std::string tmpdir;
	if( std::string( c.folder ) == "relative" )
		tmpdir = "relative/tmp";
	else if( *c.folder != '\0' && c.mode == 0 )
		tmpdir = ( myScratch / c.folder ).string();
	else if( *c.folder != '\0' )
	{
		const fs::path folder = myScratch / c.folder;
		fs::create_directories( folder );
		if( c.othersGroup )
		{
			const group* others = getgrnam( "nogroup" );
			if( geteuid() != 0 || others == nullptr )
				GTEST_SKIP() << "only root gives a folder to a group of others";
			ASSERT_EQ( 0, chown( folder.c_str(), geteuid(), others->gr_gid ) );
		}
		ASSERT_EQ( 0, chmod( folder.c_str(), c.mode ) );
		tmpdir = folder.string();
	}
	const fs::path seen = myScratch / "environment.txt";
	// The run fails, so that its home stays to be looked at.
	const CRun run = Launch( tmpdir, std::string( WRITE_ENVIRONMENT ) + "; exit 1", seen.string() );
	ASSERT_TRUE( run.EndedWith( 1 ) ) << run.errors;
	std::map< std::string, std::string > environment = ReadEnvironment( seen );

	const fs::path home = fs::path( environment[ "HOME" ] );
	const fs::path own = home.parent_path();
	EXPECT_EQ( c.taken ? tmpdir : "/tmp", own.parent_path().string() );
	EXPECT_EQ( 0u, own.filename().string().rfind( "quillomat-test-" + myName + "-", 0 ) ) << own;
	EXPECT_EQ( own.parent_path().string(), environment[ "TMPDIR" ] );
	EXPECT_EQ( ( home / ".local/share" ).string(), environment[ "XDG_DATA_HOME" ] );
	EXPECT_EQ( ( home / "Documents" ).string(), environment[ "XDG_DOCUMENTS_DIR" ] );
	EXPECT_EQ( ( home / ".cache" ).string(), environment[ "XDG_CACHE_HOME" ] );
	EXPECT_EQ( ( own / "tmp" ).string(), environment[ "TEST_TMPDIR" ] );
	EXPECT_EQ( 0u, environment.count( "XDG_CONFIG_HOME" ) ) << environment[ "XDG_CONFIG_HOME" ];
	EXPECT_EQ( "dummy", environment[ "SDL_AUDIODRIVER" ] );

	struct stat status;
	ASSERT_EQ( 0, lstat( own.c_str(), &status ) );
	EXPECT_EQ( geteuid(), status.st_uid );
	EXPECT_EQ( 0700u, status.st_mode & 07777 );
	EXPECT_EQ( own, fs::read_symlink( Record() ) );
	EXPECT_NE( std::string::npos, run.errors.find( own.string() ) ) << run.errors;
	userpath::CFinding finding;
	EXPECT_TRUE( userpath::CheckWay( ( home / ".local/share/Quillomat" ).string(), finding ) ) << finding.path;
	EXPECT_TRUE( userpath::CheckWay( ( home / "Documents/Quillomat" ).string(), finding ) ) << finding.path;
}

INSTANTIATE_TEST_SUITE_P( TestHomes, PlaceOfHomesTest,
	::testing::Values(
		PlaceCase{ "NoTmpdir", "", 0, false, false },
		PlaceCase{ "OwnFolder", "own", 0700, false, true },
		PlaceCase{ "OwnFolderOthersMayRead", "readable", 0755, false, true },
		PlaceCase{ "WritableByAll", "all", 0777, false, false },
		PlaceCase{ "WritableByAllWithTheStickyBit", "sticky", 01777, false, true },
		PlaceCase{ "WritableByAGroupOfOthers", "group", 02775, true, false },
		PlaceCase{ "Missing", "missing/below", 0, false, false },
		PlaceCase{ "Relative", "relative", 0, false, false } ),
	[]( const ::testing::TestParamInfo< PlaceCase >& param ) { return std::string( param.param.what ); } );

// A run that ends well leaves nothing: neither its home nor its record, nor
// the home that a failed run of the name kept, whatever rights the test
// left on the folders in it.
TEST_F( TestEnvironmentTest, RemovesTheHomeOfARunThatEndedWellAndTheOneKeptBefore )
{
	const fs::path seen = myScratch / "environment.txt";
	const CRun failed = Launch( "", std::string( WRITE_ENVIRONMENT ) + "; mkdir -p \"$HOME/a/b\"; touch \"$HOME/a/b/c\"; "
		"chmod 0 \"$HOME/a/b\" \"$HOME/a\"; exit 3", seen.string() );
	ASSERT_TRUE( failed.EndedWith( 3 ) ) << failed.errors;
	const fs::path kept = fs::path( ReadEnvironment( seen )[ "HOME" ] ).parent_path();
	ASSERT_TRUE( fs::is_directory( kept / "home/a" ) );

	const CRun well = Launch( "", std::string( WRITE_ENVIRONMENT ) + "; mkdir -p \"$HOME/d\"; chmod 0 \"$HOME/d\"", seen.string() );
	ASSERT_TRUE( well.EndedWith( 0 ) ) << well.errors;
	const fs::path second = fs::path( ReadEnvironment( seen )[ "HOME" ] ).parent_path();
	EXPECT_NE( kept, second );
	EXPECT_FALSE( fs::exists( kept ) );
	EXPECT_FALSE( fs::exists( second ) );
	EXPECT_FALSE( fs::is_symlink( Record() ) );
	EXPECT_EQ( "", well.errors );
}

// Waits until the command has said that it runs, or its launcher has ended
// (which the caller's wait then reports).
void WaitUntilStarted( pid_t launcher, const fs::path& scratch )
{
	while( !fs::exists( scratch / "started" ) )
	{
		siginfo_t ended = {};
		if( waitid( P_PID, static_cast< id_t >( launcher ), &ended, WEXITED | WNOHANG | WNOWAIT ) != 0 || ended.si_pid != 0 )
			return;
		usleep( 20000 );
	}
}

// A run of the name that starts while another still runs leaves the
// other's home alone; the other, no longer recorded, removes it at its end
// even when it failed, as nothing would find it again.
TEST_F( TestEnvironmentTest, LeavesTheHomeOfARunThatStillRuns )
{
	const fs::path seen = myScratch / "environment.txt";
	const pid_t first = fork();
	if( first == 0 )
	{
		const CRun run = Launch( "", std::string( WRITE_ENVIRONMENT ) + "; touch \"$(dirname \"$0\")/started\"; "
			"while [ ! -e \"$(dirname \"$0\")/go\" ]; do sleep 0.05; done; exit 1", seen.string() );
		_exit( run.EndedWith( 1 ) ? 0 : 1 );
	}
	WaitUntilStarted( first, myScratch );
	const fs::path running = fs::path( ReadEnvironment( seen )[ "HOME" ] ).parent_path();

	const CRun second = Launch( "", "true" );
	EXPECT_TRUE( second.EndedWith( 0 ) ) << second.errors;
	EXPECT_TRUE( fs::is_directory( running / "home" ) ) << running;

	std::ofstream( myScratch / "go" ).close();
	int status = 0;
	waitpid( first, &status, 0 );
	EXPECT_TRUE( WIFEXITED( status ) && WEXITSTATUS( status ) == 0 );
	EXPECT_FALSE( fs::exists( running ) ) << running;
}

// A record that leads to anything but a home of the runner's, closed to
// others and named as the homes are, leads to nothing that is removed.
TEST_F( TestEnvironmentTest, RemovesNothingButAHomeThroughTheRecord )
{
	struct RecordCase
	{
		const char* what;
		const char* name;
		mode_t mode;
	};
	const RecordCase cases[] = {
		{ "a folder of another name", "precious", 0700 },
		{ "a home's name on a folder others may read", "quillomat-test-x-123456", 0755 },
	};
	for( const RecordCase& c : cases )
	{
		const fs::path folder = myScratch / c.name;
		fs::create_directories( folder / "inside" );
		ASSERT_EQ( 0, chmod( folder.c_str(), c.mode ) );
		fs::create_directories( Record().parent_path() );
		std::error_code error;
		fs::remove( Record(), error );
		fs::create_directory_symlink( folder, Record() );

		const CRun run = Launch( "", "true" );
		EXPECT_TRUE( run.EndedWith( 0 ) ) << c.what << ": " << run.errors;
		EXPECT_TRUE( fs::is_directory( folder / "inside" ) ) << c.what;
	}
}

// The command's end is the launcher's: its exit status, or the signal that
// ended it, also one the launcher was sent and handed on.
TEST_F( TestEnvironmentTest, EndsAsTheCommandEnded )
{
	const CRun code = Launch( "", "exit 7" );
	EXPECT_TRUE( code.EndedWith( 7 ) ) << code.status;

	const CRun killed = Launch( "", "kill -s USR1 $$" );
	EXPECT_TRUE( WIFSIGNALED( killed.status ) && WTERMSIG( killed.status ) == SIGUSR1 ) << killed.status;

	// The command ends when told to, and its launcher waits for that end.
	const CRun terminated = Launch( "", "trap 'touch \"$0/told\"; exit 143' TERM; echo $$ > \"$0/started\"; "
		"while :; do sleep 0.05; done", myScratch.string(),
		[]( pid_t launcher, const fs::path& scratch ) {
			WaitUntilStarted( launcher, scratch );
			kill( launcher, SIGTERM );
		} );
	EXPECT_TRUE( terminated.EndedWith( 143 ) ) << terminated.status;
	EXPECT_TRUE( fs::exists( myScratch / "told" ) );
	// A command that was not told ends all the same, and leaves no process
	// that holds the test's output open.
	const pid_t command = static_cast< pid_t >( std::atoi( ReadAll( myScratch / "started" ).c_str() ) );
	if( command > 0 && kill( command, 0 ) == 0 )
		kill( command, SIGKILL );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
