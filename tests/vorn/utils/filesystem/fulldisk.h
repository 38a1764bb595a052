#ifndef TESTS_VORN_UTILS_FILESYSTEM_FULLDISK_H
#define TESTS_VORN_UTILS_FILESYSTEM_FULLDISK_H

#include <sys/resource.h>

#include <csignal>

namespace vorn {
namespace test {

// While it lives, no file of this process may grow by a byte: every save
// fails as on a full disk (EFBIG, a full disk's kind for the player), and
// so do the log's own lines, which the listeners still hear.
class CFullDisk
{
public:
	CFullDisk() : myOldHandler( std::signal( SIGXFSZ, SIG_IGN ) )
	{
		getrlimit( RLIMIT_FSIZE, &myOldLimit );
		struct rlimit none = myOldLimit;
		none.rlim_cur = 0;
		setrlimit( RLIMIT_FSIZE, &none );
	}
	~CFullDisk()
	{
		setrlimit( RLIMIT_FSIZE, &myOldLimit );
		std::signal( SIGXFSZ, myOldHandler );
	}

private:
	CFullDisk( const CFullDisk& ) = delete;
	CFullDisk& operator=( const CFullDisk& ) = delete;

	struct rlimit myOldLimit;
	void ( *myOldHandler )( int );
};

} // end of namespace test
} // end of namespace vorn

#endif
