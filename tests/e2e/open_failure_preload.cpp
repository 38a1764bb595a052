// A library for LD_PRELOAD that makes the program's first open of each
// file of a given name fail, as a moment of too many open files, a file it
// may not read or a fault of the disk fails it, so that the end-to-end
// tests can see what the program makes of a good file it could not open.
//
// VORN_FAIL_OPENS names the files and the errors, by the last part of the
// path: "solution_manager.xml=EMFILE,gameplayoptions.xml=EACCES". The first
// open of each to read or write it fails with that error (a look at the
// entry through O_PATH is no such open); every later one goes through.
// Each failure is told on the standard error:
// "open failure preload - solution_manager.xml: Too many open files".

#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "tests/vorn/utils/filesystem/realopens.h"

namespace {

struct CFailure
{
	std::string name;
	int error;
	bool done;
};

const struct
{
	const char* name;
	int error;
} ERRORS[] = {
	{ "EMFILE", EMFILE }, { "ENFILE", ENFILE }, { "EACCES", EACCES }, { "EPERM", EPERM }, { "EIO", EIO }, { "ENOMEM", ENOMEM },
};

std::mutex& Lock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

// The failures asked for, read from the environment at the first open.
std::vector< CFailure >& Failures()
{
	static std::vector< CFailure >* const failures = [] {
		std::vector< CFailure >* read = new std::vector< CFailure >;
		const char* asked = std::getenv( "VORN_FAIL_OPENS" );
		std::string rest = asked ? asked : "";
		while( !rest.empty() )
		{
			const std::string::size_type comma = rest.find( ',' );
			const std::string pair = rest.substr( 0, comma );
			rest = comma == std::string::npos ? std::string() : rest.substr( comma + 1 );
			const std::string::size_type equals = pair.find( '=' );
			if( equals == std::string::npos )
				continue;
			for( const auto& known : ERRORS )
			{
				if( pair.compare( equals + 1, std::string::npos, known.name ) == 0 )
					read->push_back( CFailure{ pair.substr( 0, equals ), known.error, false } );
			}
		}
		return read;
	}();
	return *failures;
}

// The errno the open is to fail with, 0 for none.
int FailureOf( const char* path, int flags )
{
	if( path == nullptr || ( flags & O_PATH ) != 0 )
		return 0;
	const char* slash = std::strrchr( path, '/' );
	const char* name = slash ? slash + 1 : path;
	std::lock_guard< std::mutex > guard( Lock() );
	for( CFailure& failure : Failures() )
	{
		if( !failure.done && failure.name == name )
		{
			failure.done = true;
			std::fprintf( stderr, "open failure preload - %s: %s\n", name, std::strerror( failure.error ) );
			return failure.error;
		}
	}
	return 0;
}

using vorn::test::EOpen;

int Opened( EOpen which, int folder, const char* path, int flags, mode_t mode )
{
	if( const int error = FailureOf( path, flags ) )
	{
		errno = error;
		return -1;
	}
	return vorn::test::RealOpen( which, folder, path, flags, mode );
}

} // namespace

VORN_TEST_OPEN_STAND_INS( Opened )
