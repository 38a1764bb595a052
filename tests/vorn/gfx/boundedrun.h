#ifndef TESTS_VORN_GFX_BOUNDEDRUN_H
#define TESTS_VORN_GFX_BOUNDEDRUN_H

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace vorn {
namespace test {

// How a body run in a child process of its own went: whether it finished
// (rather than crashing or being stopped by the hang guard), what it
// answered, and how far its resident memory rose above where it started.
struct CBoundedRun
{
	bool finished = false;
	bool answer = false;
	long peakGrowthKb = -1;
};

// The kB of a "Vm...:" line of /proc/self/status; -1 when missing.
inline long StatusKb(const std::string& key)
{
	std::ifstream status( "/proc/self/status" );
	std::string line;
	while( std::getline( status, line ) )
		if( line.compare( 0, key.size(), key ) == 0 )
			return std::stol( line.substr( key.size() ) );
	return -1;
}

// Runs body in a forked child, so that a crash, a hang or a huge allocation
// shows as a result instead of taking the test program with it. The child
// is stopped after guardSeconds: that guard only tells a loop from an
// answer, it measures no speed.
inline CBoundedRun RunBounded(const std::function< bool() >& body, unsigned guardSeconds = 30)
{
	int pipeEnds[ 2 ];
	if( pipe( pipeEnds ) != 0 )
		return CBoundedRun();
	const pid_t child = fork();
	if( child == 0 )
	{
		close( pipeEnds[ 0 ] );
		// Resets the peak resident size to the present one.
		std::ofstream( "/proc/self/clear_refs" ) << "5";
		const long start = StatusKb( "VmRSS:" );
		alarm( guardSeconds );
		CBoundedRun run;
		run.answer = body();
		run.peakGrowthKb = StatusKb( "VmHWM:" ) - start;
		run.finished = true;
		const bool written = write( pipeEnds[ 1 ], &run, sizeof( run ) ) == static_cast< ssize_t >( sizeof( run ) );
		_exit( written ? 0 : 1 );
	}
	close( pipeEnds[ 1 ] );
	CBoundedRun run;
	if( child < 0 || read( pipeEnds[ 0 ], &run, sizeof( run ) ) != static_cast< ssize_t >( sizeof( run ) ) )
		run = CBoundedRun();
	close( pipeEnds[ 0 ] );
	int status = 0;
	if( child > 0 )
		waitpid( child, &status, 0 );
	return run;
}

} // namespace test
} // namespace vorn

#endif
