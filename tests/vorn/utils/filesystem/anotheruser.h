#ifndef TESTS_VORN_UTILS_FILESYSTEM_ANOTHERUSER_H
#define TESTS_VORN_UTILS_FILESYSTEM_ANOTHERUSER_H

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vorn {
namespace test {

// The player after a start as another user (sudo keeping HOME): as root,
// the tests' files are root's and the player is "nobody", who exists on
// every Debian system; otherwise the player is this user.
struct CPlayer
{
	bool another = geteuid() == 0;
	uid_t uid = another ? 65534 : geteuid();
	gid_t gid = another ? 65534 : getegid();
};

// Makes the entry the player's, as the player's own start would have; a
// test run by the player itself has nothing to change. False when it
// could not be changed.
inline bool GiveToPlayer( const std::string& path )
{
	const CPlayer player;
	return !player.another || lchown( path.c_str(), player.uid, player.gid ) == 0;
}

// Runs the check in a process of its own as the player and answers the text
// it returned, or a text that says the process could not run it.
inline std::string RunAsPlayer( const std::function< std::string() >& check )
{
	const CPlayer player;
	int answer[ 2 ];
	if( pipe( answer ) != 0 )
		return "no pipe";
	const pid_t child = fork();
	if( child < 0 )
		return "no process";
	if( child == 0 )
	{
		close( answer[ 0 ] );
		if( player.another && ( setresgid( player.gid, player.gid, player.gid ) != 0 ||
			setresuid( player.uid, player.uid, player.uid ) != 0 ) )
			_exit( 2 );
		const std::string report = check();
		const bool sent = write( answer[ 1 ], report.data(), report.size() ) == static_cast< ssize_t >( report.size() );
		_exit( sent ? 0 : 1 );
	}
	close( answer[ 1 ] );
	std::string report;
	char buffer[ 256 ];
	for( ssize_t n; ( n = read( answer[ 0 ], buffer, sizeof( buffer ) ) ) > 0; )
		report.append( buffer, static_cast< size_t >( n ) );
	close( answer[ 0 ] );
	int status = 0;
	waitpid( child, &status, 0 );
	if( !WIFEXITED( status ) || WEXITSTATUS( status ) != 0 )
		return "the player's process failed";
	return report;
}

} // end of namespace test
} // end of namespace vorn

#endif
