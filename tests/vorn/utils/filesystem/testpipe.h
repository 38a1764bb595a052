#ifndef TESTS_VORN_UTILS_FILESYSTEM_TESTPIPE_H
#define TESTS_VORN_UTILS_FILESYSTEM_TESTPIPE_H

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace vorn {
namespace test {

// A named pipe whose writer puts a text into it as soon as somebody opens it
// for reading, so that code which should leave pipes alone shows whether it
// read one, instead of waiting for ever. The writer gives up after a few
// seconds. Code that opens the pipe only to look at it and closes it again
// may leave the writer with no reader: its write then fails with EPIPE
// instead of killing the test with SIGPIPE.
class CTestPipe
{
public:
	CTestPipe( const std::string& path, const std::string& text ) :
		myPath( path ),
		myStop( false )
	{
		std::remove( myPath.c_str() );
		mkfifo( myPath.c_str(), 0600 );
		myWriter = std::thread( [ this, text ]() { Write( text ); } );
	}

	~CTestPipe()
	{
		myStop = true;
		myWriter.join();
		std::remove( myPath.c_str() );
	}

	const std::string& GetPath() const { return myPath; }

private:
	void Write( const std::string& text )
	{
		// SIGPIPE for a write to a pipe goes to the writing thread, so it is
		// blocked here alone and taken back if the write raised it.
		sigset_t brokenPipe;
		sigemptyset( &brokenPipe );
		sigaddset( &brokenPipe, SIGPIPE );
		pthread_sigmask( SIG_BLOCK, &brokenPipe, nullptr );
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 5 );
		while( !myStop && std::chrono::steady_clock::now() < end )
		{
			// Opening without blocking succeeds only while a reader waits.
			const int pipe = open( myPath.c_str(), O_WRONLY | O_NONBLOCK );
			if( pipe >= 0 )
			{
				const ssize_t written = write( pipe, text.data(), text.size() );
				if( written < 0 && errno == EPIPE )
				{
					const timespec now = { 0, 0 };
					sigtimedwait( &brokenPipe, nullptr, &now );
				}
				close( pipe );
				return;
			}
			std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
		}
	}

	std::string myPath;
	std::atomic< bool > myStop;
	std::thread myWriter;
};

} // end of namespace test
} // end of namespace vorn

#endif
