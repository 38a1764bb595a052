#include "vorn/utils/filesystem/userfolderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/filesystem/writablefile.h"

namespace vorn {
namespace userfolderlock {

namespace {

const char LOCK_FILE[] = "running.lock";

// Every user may read the lock file, so that a copy started as another
// user (an older version's, which held the folders to no rule) can lock it
// through a read-only descriptor and learn that it is held.
const mode_t LOCK_FILE_MODE = 0644;

int OpenForLock( const userpath::CPlace& place, int access )
{
	// Not handed to the programs the game starts (the browser), which would
	// hold the lock after the game has ended; a link is not followed.
	return userpath::OpenIn( place, access | O_CREAT | O_NONBLOCK, LOCK_FILE_MODE );
}

// Whether a new file must take the entry's place: a folder, a link, or a
// file this user may not open. Under the way's rule (userpath.h) no start as
// another user runs on these folders, so a file that only another user may
// open is one that such a start of an older version left behind, and no
// start of the player's can ever lock it.
bool IsUnusable( const userpath::CPlace& place )
{
	struct stat entry;
	if( fstatat( place.folder.Get(), place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW ) != 0 )
		return false;
	if( !S_ISREG( entry.st_mode ) )
		return true;
	const int descriptor = userpath::OpenIn( place, O_RDONLY | O_NONBLOCK, 0 );
	if( descriptor >= 0 )
	{
		close( descriptor );
		return false;
	}
	return errno == EACCES || errno == EPERM;
}

// Two starts that both find an unusable entry renew it one after the other,
// so that the second does not put aside the file the first has just made
// and locked. The folder's own lock serves, for a short while at most.
class CFolderTurn
{
public:
	explicit CFolderTurn( const userpath::CPlace& place ) :
		myDescriptor( openat( place.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC ) )
	{
		for( int tries = 0; myDescriptor >= 0 && tries < 200; ++tries )
		{
			if( flock( myDescriptor, LOCK_EX | LOCK_NB ) == 0 )
				return;
			if( errno != EWOULDBLOCK && errno != EINTR )
				break;
			usleep( 10000 );
		}
	}
	~CFolderTurn()
	{
		if( myDescriptor >= 0 )
			close( myDescriptor );
	}

private:
	CFolderTurn( const CFolderTurn& ) = delete;
	CFolderTurn& operator=( const CFolderTurn& ) = delete;

	int myDescriptor;
};

} // end of anonymous namespace

CFileLock::~CFileLock()
{
	Release();
}

int CFileLock::Take( const std::string& path )
{
	Release();
	userpath::CPlace place;
	if( path.empty() )
	{
		errno = ENOENT;
		return HOLD_NONE;
	}
	if( !userpath::Reach( path, false, place, userpath::FOR_OWN_ENTRIES ) )
		return HOLD_NONE;
	int descriptor = OpenForLock( place, O_RDWR );
	if( descriptor < 0 && ( errno == EACCES || errno == EPERM || errno == EROFS ) )
		descriptor = OpenForLock( place, O_RDONLY );
	if( descriptor < 0 )
		return HOLD_NONE;
	struct stat status;
	if( fstat( descriptor, &status ) != 0 || !S_ISREG( status.st_mode ) )
	{
		close( descriptor );
		errno = EINVAL;
		return HOLD_NONE;
	}
	// A file of an earlier start, or one made under a narrow umask.
	if( status.st_uid == geteuid() && ( status.st_mode & 07777 ) != LOCK_FILE_MODE )
		fchmod( descriptor, LOCK_FILE_MODE );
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

CHold TakeOrRenew( CFileLock& lock, const std::string& path )
{
	CHold answer;
	answer.path = path;
	answer.hold = lock.Take( path );
	userpath::CPlace place;
	if( answer.hold == HOLD_NONE && !path.empty() && userpath::Reach( path, false, place, userpath::FOR_OWN_ENTRIES ) )
	{
		const CFolderTurn turn( place );
		if( IsUnusable( place ) )
			answer.putAside = writablefile::PutAsideIn( place );
		// Another start may have renewed it meanwhile.
		answer.hold = lock.Take( path );
	}
	answer.error = answer.hold == HOLD_NONE ? errno : 0;
	return answer;
}

std::string LockPath()
{
	const std::string folder = CFileSystemUtils::GetUserFolder( CFileSystemUtils::SHELL_FOLDER_APPDATA );
	if( folder.empty() )
		return std::string();
	CFileSystemUtils::CreateDirectoryRecursive( folder );
	return folder + "/" + LOCK_FILE;
}

namespace {

// Never freed: the lock must outlive every exit routine that may still
// save.
CFileLock& ProcessLock()
{
	static CFileLock* const lock = new CFileLock;
	return *lock;
}

CHold*& ProcessHold()
{
	static CHold* hold = nullptr;
	return hold;
}

} // end of anonymous namespace

const CHold& TakeForProcess()
{
	if( !ProcessHold() )
		ProcessHold() = new CHold( TakeOrRenew( ProcessLock(), LockPath() ) );
	return *ProcessHold();
}

const CHold& TakeAgainForProcess()
{
	const CHold& first = TakeForProcess();
	CHold again = TakeOrRenew( ProcessLock(), LockPath() );
	// What the first take put aside is still to be told.
	if( again.putAside.empty() )
		again.putAside = first.putAside;
	*ProcessHold() = again;
	return *ProcessHold();
}

} // end of namespace userfolderlock
} // end of namespace vorn
