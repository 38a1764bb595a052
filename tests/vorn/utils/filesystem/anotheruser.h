#ifndef TESTS_VORN_UTILS_FILESYSTEM_ANOTHERUSER_H
#define TESTS_VORN_UTILS_FILESYSTEM_ANOTHERUSER_H

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

// A folder the player can reach, for the files a test hands to the player:
// the test's own scratch folder may lie where the player cannot look (a
// clone under /root, or in any folder of mode 0700). It lies in /tmp, mode
// 0755, named after the test's scratch folder, so that each test program
// has its own and a death test's child, run anew, finds its parent's; it is
// made on every call, when missing, and goes when the program ends empty.
// Each test removes what it made in it. Empty when it cannot be made.
inline std::string PlayerScratchFolder()
{
	const char* own = std::getenv( "TEST_TMPDIR" );
	const std::string key = own ? own : "";
	const std::string folder = "/tmp/vorn-player-" + std::to_string( std::hash< std::string >()( key ) ) + "-" +
		std::to_string( geteuid() );
	struct CFolder
	{
		std::string path;
		~CFolder() { rmdir( path.c_str() ); }
	};
	static CFolder made{ folder };
	struct stat status;
	if( mkdir( folder.c_str(), 0755 ) != 0 && ( lstat( folder.c_str(), &status ) != 0 || !S_ISDIR( status.st_mode ) ||
		status.st_uid != geteuid() ) )
		return std::string();
	chmod( folder.c_str(), 0755 );
	return folder;
}

// Makes the entry the player's, as the player's own start would have; a
// test run by the player itself has nothing to change. False when it
// could not be changed.
inline bool GiveToPlayer( const std::string& path )
{
	const CPlayer player;
	return !player.another || lchown( path.c_str(), player.uid, player.gid ) == 0;
}

// Runs the check in a process of its own as the player and answers the text
// it returned, or a text that says the process could not run it. With
// effectiveOnly the process keeps its real user and takes the player's as
// its effective one, as a setuid helper or a service that switched does.
inline std::string RunAsPlayer( const std::function< std::string() >& check, bool effectiveOnly = false )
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
		if( player.another && effectiveOnly && ( setegid( player.gid ) != 0 || seteuid( player.uid ) != 0 ) )
			_exit( 2 );
		if( player.another && !effectiveOnly && ( setresgid( player.gid, player.gid, player.gid ) != 0 ||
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
