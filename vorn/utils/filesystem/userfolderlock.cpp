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

namespace vorn {
namespace userfolderlock {

namespace {

const char LOCK_FILE[] = "running.lock";

int OpenForLock( const std::string& path, int access )
{
	// Not handed to the programs the game starts (the browser), which would
	// hold the lock after the game has ended; a link is not followed.
	return open( path.c_str(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600 );
}

// Whether some process holds a lock on the file, as the system lists them:
// a copy started as another user may hold a file this one cannot open.
// Without the list, nobody is taken to hold it.
bool IsLockedByAnyone( const struct stat& file )
{
	std::ifstream locks( "/proc/locks" );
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
				return true;
			break;
		}
	}
	return false;
}

enum EEntry
{
	// Missing, or a file this user can lock.
	ENTRY_USABLE,
	// A file this user cannot open that some process holds a lock on.
	ENTRY_HELD,
	// An entry that can never hold a lock for this user and that nobody
	// holds: a new file may take its place.
	ENTRY_UNUSABLE
};

EEntry EntryAt( const std::string& path )
{
	struct stat entry;
	if( lstat( path.c_str(), &entry ) != 0 )
		return ENTRY_USABLE;
	if( !S_ISREG( entry.st_mode ) )
		return ENTRY_UNUSABLE;
	const int descriptor = open( path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK );
	if( descriptor >= 0 )
	{
		close( descriptor );
		return ENTRY_USABLE;
	}
	if( errno != EACCES && errno != EPERM )
		return ENTRY_USABLE;
	return IsLockedByAnyone( entry ) ? ENTRY_HELD : ENTRY_UNUSABLE;
}

std::string AsideName( const std::string& path )
{
	const std::string base = path + ".aside";
	std::string name = base;
	struct stat entry;
	for( int i = 2; lstat( name.c_str(), &entry ) == 0; ++i )
		name = base + std::to_string( i );
	return name;
}

// Two starts that both find an unusable entry renew it one after the other,
// so that the second does not put aside the file the first has just made
// and locked. The folder's own lock serves, for a short while at most.
class CFolderTurn
{
public:
	explicit CFolderTurn( const std::string& folder ) :
		myDescriptor( open( folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC ) )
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
	if( path.empty() )
	{
		errno = ENOENT;
		return HOLD_NONE;
	}
	int descriptor = OpenForLock( path, O_RDWR );
	if( descriptor < 0 && ( errno == EACCES || errno == EPERM || errno == EROFS ) )
		descriptor = OpenForLock( path, O_RDONLY );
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

CHold TakeOrRenew( CFileLock& lock, const std::string& path )
{
	CHold answer;
	answer.path = path;
	answer.hold = lock.Take( path );
	if( answer.hold == HOLD_NONE && !path.empty() )
	{
		const CFolderTurn turn( CFileSystemUtils::GetDirectory( path ) );
		const EEntry entry = EntryAt( path );
		if( entry == ENTRY_HELD )
		{
			answer.hold = HOLD_OTHER_COPY;
			return answer;
		}
		if( entry == ENTRY_UNUSABLE )
		{
			const std::string aside = AsideName( path );
			if( std::rename( path.c_str(), aside.c_str() ) == 0 )
				answer.putAside = aside;
		}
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

const CHold& TakeForProcess()
{
	// Never freed: the lock must outlive every exit routine that may still
	// save.
	static CFileLock* lock = new CFileLock;
	static const CHold* answer = new CHold( TakeOrRenew( *lock, LockPath() ) );
	return *answer;
}

} // end of namespace userfolderlock
} // end of namespace vorn
