#include "vorn/utils/filesystem/userfolderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/filesystem/writablefile.h"

namespace vorn {
namespace userfolderlock {

namespace {

const char LOCK_FILE[] = "running.lock";

// Every user may read the lock file, so that a copy started as another
// user can lock it through a read-only descriptor and learn that it is
// held, whatever the system lets it see of other processes.
const mode_t LOCK_FILE_MODE = 0644;

// The inode of the first PID namespace, which the kernel gives it for good.
const unsigned long long FIRST_PID_NAMESPACE = 0xEFFFFFFCull;

int OpenForLock( const userpath::CPlace& place, int access )
{
	// Not handed to the programs the game starts (the browser), which would
	// hold the lock after the game has ended; a link is not followed.
	return userpath::OpenIn( place, access | O_CREAT | O_NONBLOCK, LOCK_FILE_MODE );
}

enum ELocked
{
	LOCKED_LISTED,
	LOCKED_NOT_LISTED,
	// The list cannot be read, or may leave out the holder.
	LOCKED_UNKNOWN
};

// Whether some process holds a lock on the file, as the system lists them:
// a copy started as another user may hold a file this one cannot open.
ELocked IsLockedByAnyone( const struct stat& file, bool seesEveryLock )
{
	std::ifstream locks( "/proc/locks" );
	if( !locks )
		return LOCKED_UNKNOWN;
	std::string line;
	while( std::getline( locks, line ) )
	{
		std::istringstream words( line );
		std::string word;
		while( words >> word )
		{
			unsigned int major = 0;
			unsigned int minor = 0;
			unsigned long long inode = 0;
			char rest = 0;
			if( std::sscanf( word.c_str(), "%x:%x:%llu%c", &major, &minor, &inode, &rest ) != 3 )
				continue;
			if( major == major( file.st_dev ) && minor == minor( file.st_dev ) && inode == file.st_ino )
				return LOCKED_LISTED;
			break;
		}
	}
	return seesEveryLock ? LOCKED_NOT_LISTED : LOCKED_UNKNOWN;
}

enum EEntry
{
	// Missing, or a file this user can lock.
	ENTRY_USABLE,
	// A file this user cannot open that some process holds a lock on.
	ENTRY_HELD,
	// An entry that can never hold a lock for this user and that nobody
	// holds: a new file may take its place.
	ENTRY_UNUSABLE,
	// A file this user cannot open whose holder, if any, this process cannot
	// see: it must stay, or a running copy would lose its lock.
	ENTRY_HOLDER_UNKNOWN
};

EEntry EntryAt( const userpath::CPlace& place, bool seesEveryLock )
{
	struct stat entry;
	if( fstatat( place.folder.Get(), place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW ) != 0 )
		return ENTRY_USABLE;
	if( !S_ISREG( entry.st_mode ) )
		return ENTRY_UNUSABLE;
	const int descriptor = userpath::OpenIn( place, O_RDONLY | O_NONBLOCK, 0 );
	if( descriptor >= 0 )
	{
		close( descriptor );
		return ENTRY_USABLE;
	}
	if( errno != EACCES && errno != EPERM )
		return ENTRY_USABLE;
	switch( IsLockedByAnyone( entry, seesEveryLock ) )
	{
	case LOCKED_LISTED:
		return ENTRY_HELD;
	case LOCKED_NOT_LISTED:
		return ENTRY_UNUSABLE;
	default:
		return ENTRY_HOLDER_UNKNOWN;
	}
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

bool SeesEveryLock()
{
	// The system lists the locks of the processes this one can see: all of
	// them from the first PID namespace, only a sandbox's own from within it.
	struct stat namespaceEntry;
	return stat( "/proc/self/ns/pid", &namespaceEntry ) == 0 &&
		static_cast< unsigned long long >( namespaceEntry.st_ino ) == FIRST_PID_NAMESPACE;
}

CHold TakeOrRenew( CFileLock& lock, const std::string& path )
{
	return TakeOrRenew( lock, path, SeesEveryLock() );
}

CHold TakeOrRenew( CFileLock& lock, const std::string& path, bool seesEveryLock )
{
	CHold answer;
	answer.path = path;
	answer.hold = lock.Take( path );
	userpath::CPlace place;
	if( answer.hold == HOLD_NONE && !path.empty() && userpath::Reach( path, false, place, userpath::FOR_OWN_ENTRIES ) )
	{
		const CFolderTurn turn( place );
		const EEntry entry = EntryAt( place, seesEveryLock );
		if( entry == ENTRY_HELD )
		{
			answer.hold = HOLD_OTHER_COPY;
			return answer;
		}
		if( entry == ENTRY_HOLDER_UNKNOWN )
		{
			answer.holderUnknown = true;
			answer.error = EACCES;
			return answer;
		}
		if( entry == ENTRY_UNUSABLE )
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
