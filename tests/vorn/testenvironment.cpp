#include "tests/vorn/testenvironment.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace vorn {
namespace test {
namespace {

[[noreturn]] void Refuse( const std::string& what )
{
	std::fprintf( stderr, "A test program run by hand cannot take the tests' environment: %s: %s\n",
		what.c_str(), std::strerror( errno ) );
	std::exit( 1 );
}

// Whether ctest runs the program in the source folder: VORN_TESTS_IN_SOURCE
// names every such program, each between spaces.
bool RunsInTheSourceFolder( const std::string& name )
{
	return std::string( " " VORN_TESTS_IN_SOURCE " " ).find( " " + name + " " ) != std::string::npos;
}

} // end of anonymous namespace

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

	const std::string home = std::string( VORN_TEST_BUILD_DIR ) + "/testhome/" + name;
	std::error_code error;
	std::filesystem::create_directories( home + "/tmp", error );
	if( error )
	{
		errno = error.value();
		Refuse( home + "/tmp" );
	}
	setenv( "HOME", home.c_str(), 1 );
	setenv( "XDG_DATA_HOME", ( home + "/.local/share" ).c_str(), 1 );
	setenv( "XDG_DOCUMENTS_DIR", ( home + "/Documents" ).c_str(), 1 );
	setenv( "TEST_TMPDIR", ( home + "/tmp" ).c_str(), 1 );
	setenv( "SDL_AUDIODRIVER", "dummy", 1 );

	const std::string workingFolder = RunsInTheSourceFolder( name ) ? VORN_TEST_SOURCE_DIR : folder;
	if( chdir( workingFolder.c_str() ) != 0 )
		Refuse( workingFolder );
	argv[ 0 ] = path;
	execv( path, argv );
	Refuse( program );
}

} // end of namespace test
} // end of namespace vorn
