/*
 * Web addresses are handed to the desktop's opener as a separate process. ShellOpenArguments
 * filters the target and gives an empty vector for a refusal, which ShellOpen logs; otherwise
 * ShellOpen spawns the program and leaves a detached thread to collect its exit.
 */
#include "quillo_full/shellopen.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "vorn/log.h"

extern char** environ;

namespace quillo {

namespace {

const char* const OPENER = "xdg-open";

bool StartsWith(const std::string& text, const char* start)
{
	return text.compare( 0, std::strlen( start ), start ) == 0;
}

bool IsWebAddress(const std::string& target)
{
	if( !StartsWith( target, "http://" ) && !StartsWith( target, "https://" ) )
		return false;
	for( const char c : target )
	{
		// Without the cast, bytes above 127 would be negative where char is signed, and be refused
		// as blanks.
		if( static_cast< unsigned char >( c ) <= ' ' || c == 127 )
			return false;
	}
	return true;
}

// The refused text as one readable log line.
std::string Shown(const std::string& target)
{
	const std::string::size_type shown = 200;
	std::string text = target.substr( 0, shown );
	for( char& c : text )
	{
		if( static_cast< unsigned char >( c ) < ' ' || c == 127 )
			c = '?';
	}
	if( target.size() > shown )
		text += "...";
	return text;
}

} // namespace

std::vector< std::string > ShellOpenArguments(const std::string& target)
{
	if( !IsWebAddress( target ) )
		return std::vector< std::string >();
	return { OPENER, target };
}

bool ShellOpen(const std::string& target)
{
	const std::vector< std::string > arguments = ShellOpenArguments( target );
	if( arguments.empty() )
	{
		vorn::CLog::GetSingleton()->Error() << "ShellOpen - refused to open \"" << Shown( target )
			<< "\": only http:// and https:// addresses are opened" << std::endl;
		return false;
	}

	// These pointers lead into the strings of arguments, which must stay unchanged until the spawn
	// returns.
	std::vector< char* > argv;
	for( const std::string& argument : arguments )
		argv.push_back( const_cast< char* >( argument.c_str() ) );
	argv.push_back( nullptr );

	pid_t child = 0;
	// The error number is returned directly, not through errno.
	const int failure = posix_spawnp( &child, argv[ 0 ], nullptr, nullptr, argv.data(), environ );
	if( failure != 0 )
	{
		vorn::CLog::GetSingleton()->Error() << "ShellOpen - could not start " << OPENER << ": " << std::strerror( failure )
			<< std::endl;
		return false;
	}

	// The opener is waited for aside, so that it does not stay behind as a
	// zombie while the game goes on.
	std::thread( [child]() {
		int status = 0;
		while( waitpid( child, &status, 0 ) < 0 && errno == EINTR )
		{
		}
	} ).detach();
	return true;
}

} // end of namespace quillo
