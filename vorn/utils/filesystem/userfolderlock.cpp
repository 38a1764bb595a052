#include "vorn/utils/filesystem/userfolderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace userfolderlock {

namespace {

const char LOCK_FILE[] = "running.lock";

// Made on first use and never freed: the log asks while the program's
// globals are still being built, and the lock must outlive every exit
// routine that may still save.
struct CProcessHold
{
	CFileLock lock;
	int hold = HOLD_NONE;
	int error = 0;
	// Saves on worker threads ask too.
	std::once_flag taken;
};

CProcessHold& ProcessHold()
{
	static CProcessHold* hold = new CProcessHold;
	return *hold;
}

void Take( CProcessHold& process )
{
	process.lock.Release();
	process.hold = process.lock.Take( LockPath() );
	process.error = process.hold == HOLD_NONE ? errno : 0;
}

} // end of anonymous namespace

CFileLock::~CFileLock()
{
	Release();
}

int CFileLock::Take( const std::string& path )
{
	Release();
	if( path.empty() )
	{
		errno = ENOENT;
		return HOLD_NONE;
	}
	// Not handed to the programs the game starts (the browser), which would
	// hold the lock after the game has ended; a link is not followed.
	const int descriptor = open( path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600 );
	if( descriptor < 0 )
		return HOLD_NONE;
	struct stat status;
	if( fstat( descriptor, &status ) != 0 || !S_ISREG( status.st_mode ) )
	{
		close( descriptor );
		errno = EINVAL;
		return HOLD_NONE;
	}
	int result = 0;
	do
		result = flock( descriptor, LOCK_EX | LOCK_NB );
	while( result != 0 && errno == EINTR );
	if( result != 0 )
	{
		const int error = errno;
		close( descriptor );
		errno = error;
		return error == EWOULDBLOCK ? HOLD_OTHER_COPY : HOLD_NONE;
	}
	myDescriptor = descriptor;
	return HOLD_OWN;
}

void CFileLock::Release()
{
	if( myDescriptor < 0 )
		return;
	close( myDescriptor );
	myDescriptor = -1;
}

std::string LockPath()
{
	const std::string folder = CFileSystemUtils::GetUserFolder( CFileSystemUtils::SHELL_FOLDER_APPDATA );
	if( folder.empty() )
		return std::string();
	CFileSystemUtils::CreateDirectoryRecursive( folder );
	return folder + "/" + LOCK_FILE;
}

int GetHold()
{
	CProcessHold& process = ProcessHold();
	std::call_once( process.taken, [ &process ]() { Take( process ); } );
	return process.hold;
}

int GetHoldError()
{
	GetHold();
	return ProcessHold().error;
}

bool AnotherCopyRuns()
{
	return GetHold() == HOLD_OTHER_COPY;
}

int TakeAgain()
{
	GetHold();
	CProcessHold& process = ProcessHold();
	Take( process );
	return process.hold;
}

} // end of namespace userfolderlock
} // end of namespace vorn
