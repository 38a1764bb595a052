#ifndef TESTS_VORN_UTILS_FILESYSTEM_TESTPIPE_H
#define TESTS_VORN_UTILS_FILESYSTEM_TESTPIPE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace vorn {
namespace test {

// A named pipe whose writer puts a text into it as soon as somebody opens it
// for reading, so that code which should leave pipes alone shows whether it
// read one, instead of waiting for ever. The writer gives up after a few
// seconds.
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
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 5 );
		while( !myStop && std::chrono::steady_clock::now() < end )
		{
			// Opening without blocking succeeds only while a reader waits.
			const int pipe = open( myPath.c_str(), O_WRONLY | O_NONBLOCK );
			if( pipe >= 0 )
			{
				const ssize_t written = write( pipe, text.data(), text.size() );
				static_cast< void >( written );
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
