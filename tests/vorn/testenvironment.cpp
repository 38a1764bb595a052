#include "tests/vorn/testenvironment.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vorn/utils/filesystem/userpath.h"

namespace vorn {
namespace test {
namespace {

// The start of every home's name, which the clean-up of an earlier run's
// home asks for: a link in the build folder, which others may change where
// the clone lies in a folder of a group's, leads to nothing else.
const char* const HOME_PREFIX = "quillomat-test-";

[[noreturn]] void Refuse( const std::string& what )
{
	std::fprintf( stderr, "A test cannot take the tests' environment: %s: %s\n", what.c_str(), std::strerror( errno ) );
	std::exit( 1 );
}

// Whether ctest runs the program in the source folder: VORN_TESTS_IN_SOURCE
// names every such program, each between spaces.
bool RunsInTheSourceFolder( const std::string& name )
{
	return std::string( " " VORN_TESTS_IN_SOURCE " " ).find( " " + name + " " ) != std::string::npos;
}

bool IsFolder( const std::string& path )
{
	struct stat status;
	return stat( path.c_str(), &status ) == 0 && S_ISDIR( status.st_mode );
}

// Where the homes are made: TMPDIR, when it names a folder on a way that
// holds to the rule, else /tmp.
std::string PlaceOfHomes()
{
	userpath::CFinding finding;
	const char* given = std::getenv( "TMPDIR" );
	std::string tmp = given ? given : "";
	while( tmp.size() > 1 && tmp.back() == '/' )
		tmp.pop_back();
	if( !tmp.empty() && tmp[ 0 ] == '/' && tmp != "/" && IsFolder( tmp ) && userpath::CheckWay( tmp, finding ) )
		return tmp;
	if( !userpath::CheckWay( "/tmp", finding ) )
	{
		errno = EPERM;
		Refuse( "no folder for the tests' homes: /tmp fails the per-user folders' rule at " + finding.path );
	}
	return "/tmp";
}

// Removes the entry in the open folder and, for a folder, all it holds; a
// link goes as it is. A folder a test left without rights for its owner
// gets them back first.
bool RemoveTree( int folder, const char* name )
{
	if( unlinkat( folder, name, 0 ) == 0 || errno == ENOENT )
		return true;
	if( errno != EISDIR && errno != EPERM && errno != EACCES )
		return false;
	int inner = openat( folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC );
	if( inner < 0 && errno == EACCES && fchmodat( folder, name, 0700, 0 ) == 0 )
		inner = openat( folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC );
	if( inner < 0 )
		return false;
	fchmod( inner, 0700 );
	DIR* entries = fdopendir( inner );
	if( entries == nullptr )
	{
		close( inner );
		return false;
	}
	std::vector< std::string > names;
	while( const dirent* entry = readdir( entries ) )
	{
		if( std::strcmp( entry->d_name, "." ) != 0 && std::strcmp( entry->d_name, ".." ) != 0 )
			names.push_back( entry->d_name );
	}
	bool removed = true;
	for( const std::string& each : names )
		removed = RemoveTree( dirfd( entries ), each.c_str() ) && removed;
	closedir( entries );
	return removed && unlinkat( folder, name, AT_REMOVEDIR ) == 0;
}

bool RemoveTree( const std::string& path )
{
	const std::string::size_type slash = path.rfind( '/' );
	const std::string parent = slash == 0 ? "/" : path.substr( 0, slash );
	const int folder = open( parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC );
	if( folder < 0 )
		return false;
	const bool removed = RemoveTree( folder, path.c_str() + slash + 1 );
	close( folder );
	return removed;
}

// The home an earlier run left at the record, removed unless a run holds
// it: only a folder of this user's, closed to others, with the homes' name.
void RemoveEarlierHome( const std::string& record )
{
	char target[ PATH_MAX ];
	const ssize_t length = readlink( record.c_str(), target, sizeof( target ) - 1 );
	if( length <= 0 )
	{
		// A folder there is a home of the layout before the homes moved out
		// of the build folder.
		struct stat status;
		if( lstat( record.c_str(), &status ) == 0 && S_ISDIR( status.st_mode ) && status.st_uid == geteuid() )
			RemoveTree( record );
		return;
	}
	target[ length ] = '\0';
	const std::string home( target );
	const std::string::size_type slash = home.rfind( '/' );
	struct stat status;
	if( home[ 0 ] != '/' || home.compare( slash + 1, std::strlen( HOME_PREFIX ), HOME_PREFIX ) != 0 ||
		lstat( home.c_str(), &status ) != 0 || !S_ISDIR( status.st_mode ) || status.st_uid != geteuid() ||
		( status.st_mode & 077 ) != 0 )
		return;
	const int held = open( home.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC );
	if( held < 0 )
		return;
	if( flock( held, LOCK_EX | LOCK_NB ) == 0 )
		RemoveTree( home );
	close( held );
}

// Points the record at the home, replacing what stood there in one step.
bool Record( const std::string& record, const std::string& home )
{
	const std::string folder = record.substr( 0, record.rfind( '/' ) );
	if( mkdir( folder.c_str(), 0755 ) != 0 && errno != EEXIST )
		return false;
	RemoveEarlierHome( record );
	const std::string fresh = record + ".new" + std::to_string( getpid() );
	unlink( fresh.c_str() );
	if( symlink( home.c_str(), fresh.c_str() ) != 0 )
		return false;
	if( rename( fresh.c_str(), record.c_str() ) == 0 )
		return true;
	// An old home folder that could not be removed stays, unrecorded.
	unlink( fresh.c_str() );
	return false;
}

// Whether the record still leads to the home (a later run of the name may
// have taken it).
bool RecordLeadsTo( const std::string& record, const std::string& home )
{
	char target[ PATH_MAX ];
	const ssize_t length = readlink( record.c_str(), target, sizeof( target ) - 1 );
	return length > 0 && home == std::string( target, static_cast< std::size_t >( length ) );
}

pid_t theCommand = -1;

void HandOver( int number )
{
	if( theCommand > 0 )
		kill( theCommand, number );
}

} // end of anonymous namespace

int RunInAHomeOfItsOwn( const std::string& name, char** command )
{
	std::string ownName = name;
	for( char& c : ownName )
	{
		if( c == '/' )
			c = '_';
	}
	std::string home = PlaceOfHomes() + "/" + HOME_PREFIX + ownName + "-XXXXXX";
	if( mkdtemp( &home[ 0 ] ) == nullptr )
		Refuse( "no home could be made in " + home.substr( 0, home.rfind( '/' ) ) );
	// Held for the whole run: a later run of the name sees that this one
	// still uses its home.
	const int held = open( home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC );
	if( held < 0 || flock( held, LOCK_EX ) != 0 )
		Refuse( home );
	const std::string user = home + "/home";
	for( const std::string& folder : { user, home + "/tmp" } )
	{
		if( mkdir( folder.c_str(), 0700 ) != 0 )
			Refuse( folder );
	}
	const std::string record = std::string( VORN_TEST_BUILD_DIR ) + "/testhome/" + ownName;
	const bool recorded = Record( record, home );

	setenv( "HOME", user.c_str(), 1 );
	setenv( "XDG_DATA_HOME", ( user + "/.local/share" ).c_str(), 1 );
	setenv( "XDG_DOCUMENTS_DIR", ( user + "/Documents" ).c_str(), 1 );
	setenv( "XDG_CACHE_HOME", ( user + "/.cache" ).c_str(), 1 );
	unsetenv( "XDG_CONFIG_HOME" );
	setenv( "TEST_TMPDIR", ( home + "/tmp" ).c_str(), 1 );
	setenv( "TMPDIR", home.substr( 0, home.rfind( '/' ) ).c_str(), 1 );
	setenv( "SDL_AUDIODRIVER", "dummy", 1 );

	struct sigaction handOver = {};
	handOver.sa_handler = &HandOver;
	struct sigaction ignore = {};
	ignore.sa_handler = SIG_IGN;
	sigaction( SIGTERM, &handOver, nullptr );
	sigaction( SIGHUP, &handOver, nullptr );
	sigaction( SIGINT, &ignore, nullptr );
	sigaction( SIGQUIT, &ignore, nullptr );
	theCommand = fork();
	if( theCommand < 0 )
		Refuse( "no process for " + std::string( command[ 0 ] ) );
	if( theCommand == 0 )
	{
		for( int each : { SIGTERM, SIGHUP, SIGINT, SIGQUIT } )
			signal( each, SIG_DFL );
		execvp( command[ 0 ], command );
		std::fprintf( stderr, "A test cannot start %s: %s\n", command[ 0 ], std::strerror( errno ) );
		_exit( 127 );
	}
	int status = 0;
	while( waitpid( theCommand, &status, 0 ) < 0 && errno == EINTR )
		;
	theCommand = -1;

	// A home that no record leads to (a later run of the name took it)
	// would never be found again.
	const bool well = WIFEXITED( status ) && WEXITSTATUS( status ) == 0;
	const bool findable = recorded && RecordLeadsTo( record, home );
	if( well || !findable )
	{
		RemoveTree( home );
		if( findable )
			unlink( record.c_str() );
	}
	else
		std::fprintf( stderr, "The test's home is kept in %s (%s)\n", home.c_str(), record.c_str() );
	close( held );

	if( WIFSIGNALED( status ) )
	{
		// The same end as the command's, without a core of this process.
		const struct rlimit none = { 0, 0 };
		setrlimit( RLIMIT_CORE, &none );
		signal( WTERMSIG( status ), SIG_DFL );
		raise( WTERMSIG( status ) );
		return 128 + WTERMSIG( status );
	}
	return WIFEXITED( status ) ? WEXITSTATUS( status ) : 1;
}

void TakeTheTestEnvironment( char** argv )
{
	if( std::getenv( "TEST_TMPDIR" ) )
		return;

	char path[ PATH_MAX ];
	const ssize_t length = readlink( "/proc/self/exe", path, sizeof( path ) - 1 );
	if( length <= 0 )
		Refuse( "/proc/self/exe" );
	path[ length ] = '\0';
	const std::string program( path );
	const std::string folder = program.substr( 0, program.rfind( '/' ) );
	const std::string name = program.substr( program.rfind( '/' ) + 1 );

	const std::string workingFolder = RunsInTheSourceFolder( name ) ? VORN_TEST_SOURCE_DIR : folder;
	if( chdir( workingFolder.c_str() ) != 0 )
		Refuse( workingFolder );
	argv[ 0 ] = path;
	const int status = RunInAHomeOfItsOwn( name, argv );
	// This process ends as one that had replaced itself: its log never
	// started and would write the lines it holds as it exits.
	std::fflush( nullptr );
	_exit( status );
}

} // end of namespace test
} // end of namespace vorn
