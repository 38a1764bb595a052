#ifndef TESTS_VORN_UTILS_FILESYSTEM_OPENINGWATCH_H
#define TESTS_VORN_UTILS_FILESYSTEM_OPENINGWATCH_H

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <thread>

namespace vorn {
namespace test {

// While it lives, every opening of a file through the mount at the folder
// waits for the test: a thread of the test's own hears of it first, with
// the path opened and the process that opens it, and only then lets it go
// on. So a test can take the disk's last room, or end the process, at the
// very moment a file is opened, as another program or a kill would at any
// moment. It needs root, and a mount of the test's own (a tmpfs on a
// folder of its tree): no other program's openings may wait for it. The
// heard function runs in that thread and must open nothing on the mount.
class COpeningWatch
{
public:
	typedef std::function< void( const std::string& path, pid_t opener ) > Heard;

	COpeningWatch( const std::string& mount, Heard heard ) : myHeard( std::move( heard ) )
	{
		myNotify = fanotify_init( FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC );
		if( myNotify < 0 || pipe2( myStop, O_CLOEXEC ) != 0 ||
			fanotify_mark( myNotify, FAN_MARK_ADD | FAN_MARK_MOUNT, FAN_OPEN_PERM, AT_FDCWD, mount.c_str() ) != 0 )
			return;
		myThread = std::thread( [ this ]() { Listen(); } );
	}
	~COpeningWatch()
	{
		if( myThread.joinable() )
		{
			const char stop = 's';
			if( write( myStop[ 1 ], &stop, 1 ) == 1 )
				myThread.join();
			else
				myThread.detach();
		}
		// Closed, the watch lets every opening that still waits go on.
		for( int descriptor : { myNotify, myStop[ 0 ], myStop[ 1 ] } )
		{
			if( descriptor >= 0 )
				close( descriptor );
		}
	}
	bool IsWatching() const { return myThread.joinable(); }

private:
	COpeningWatch( const COpeningWatch& ) = delete;
	COpeningWatch& operator=( const COpeningWatch& ) = delete;

	void Listen()
	{
		struct pollfd waits[ 2 ] = { { myNotify, POLLIN, 0 }, { myStop[ 0 ], POLLIN, 0 } };
		alignas( struct fanotify_event_metadata ) char buffer[ 4096 ];
		for( ;; )
		{
			if( poll( waits, 2, -1 ) < 0 )
			{
				if( errno == EINTR )
					continue;
				break;
			}
			if( waits[ 1 ].revents & POLLIN )
				break;
			const ssize_t length = read( myNotify, buffer, sizeof( buffer ) );
			if( length <= 0 )
				continue;
			const struct fanotify_event_metadata* event = reinterpret_cast< const struct fanotify_event_metadata* >( buffer );
			for( ssize_t left = length; FAN_EVENT_OK( event, left ); event = FAN_EVENT_NEXT( event, left ) )
			{
				if( event->fd < 0 )
					continue;
				char path[ 4096 ];
				const std::string link = "/proc/self/fd/" + std::to_string( event->fd );
				const ssize_t n = readlink( link.c_str(), path, sizeof( path ) - 1 );
				myHeard( n > 0 ? std::string( path, static_cast< size_t >( n ) ) : std::string(), event->pid );
				const struct fanotify_response answer = { event->fd, FAN_ALLOW };
				if( write( myNotify, &answer, sizeof( answer ) ) != static_cast< ssize_t >( sizeof( answer ) ) )
					break;
				close( event->fd );
			}
		}
	}

	Heard myHeard;
	int myNotify = -1;
	int myStop[ 2 ] = { -1, -1 };
	std::thread myThread;
};

} // end of namespace test
} // end of namespace vorn

#endif
