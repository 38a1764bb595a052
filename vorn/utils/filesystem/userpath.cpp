#include "vorn/utils/filesystem/userpath.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"

namespace vorn {
namespace userpath {

namespace {

// A folder on the way: only walked through, never read.
const int WAY_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
// A folder to list.
const int LISTING_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// A file to read: not blocking, so that a pipe at the path holds nothing up.
const int READING_FLAGS = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

// What the log was told once: links not followed, folders this start makes
// nothing in. Saves run on worker threads too; the set never goes, as the
// program's last saves come after the static objects have gone.
std::mutex& ToldLock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

bool FirstTime( const std::string& what )
{
	static std::set< std::string >* const told = new std::set< std::string >;
	std::lock_guard< std::mutex > guard( ToldLock() );
	// A hostile tree of countless links is told of in part.
	if( told->size() >= 1000 )
		return false;
	return told->insert( what ).second;
}

std::string WithoutTrailingSlashes( std::string path )
{
	while( path.size() > 1 && path.back() == '/' )
		path.pop_back();
	return path;
}

// The folder part of a path and its last name: "a/b" gives "a" and "b",
// "/b" gives "/" and "b", "b" gives "." and "b".
void SplitLast( const std::string& path, std::string& folder, std::string& name )
{
	const std::string whole = WithoutTrailingSlashes( path );
	const std::string::size_type slash = whole.rfind( '/' );
	if( slash == std::string::npos )
	{
		folder = ".";
		name = whole;
		return;
	}
	folder = slash == 0 ? std::string( "/" ) : whole.substr( 0, slash );
	name = whole.substr( slash + 1 );
}

// The per-user folder the path lies in, as the shell folder above it (whose
// own path the environment chose and is taken as it is) and the names below
// it, the program's own folder first.
bool SplitGuarded( const std::string& path, std::string& base, std::vector< std::string >& names )
{
	// The per-user folders are full paths; the game's own data are read
	// through relative ones, without a look at the environment.
	if( path.empty() || path[ 0 ] != '/' )
		return false;
	for( int kind : { CFileSystemUtils::SHELL_FOLDER_APPDATA, CFileSystemUtils::SHELL_FOLDER_DOCUMENTS } )
	{
		const std::string folder = CFileSystemUtils::GetUserFolder( kind );
		if( folder.empty() || ( path != folder && !CFileSystemUtils::IsBelowFolder( path, folder ) ) )
			continue;
		base = CFileSystemUtils::GetShellFolderPath( kind );
		const std::string below = path.substr( base.size() + 1 );
		names.clear();
		std::string::size_type start = 0;
		while( start <= below.size() )
		{
			std::string::size_type end = below.find( '/', start );
			if( end == std::string::npos )
				end = below.size();
			const std::string name = below.substr( start, end - start );
			if( !name.empty() && name != "." )
				names.push_back( name );
			start = end + 1;
		}
		return true;
	}
	return false;
}

std::string ReadLink( int link )
{
	std::string target( 4096, '\0' );
	const ssize_t length = readlinkat( link, "", &target[ 0 ], target.size() );
	if( length <= 0 || static_cast< size_t >( length ) >= target.size() )
		return std::string();
	target.resize( static_cast< size_t >( length ) );
	return target;
}

// The entry that is a link, opened with the flags as what it names when the
// link is this user's; -1 with ELOOP when it belongs to another user, with
// ENOTDIR (for a folder) or ENOENT when the entry is no link after all.
int FollowOwnLink( int folder, const std::string& name, const std::string& path, int flags )
{
	const int way = openat( folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC );
	if( way < 0 )
		return -1;
	const CDescriptor link( way );
	struct stat status;
	if( fstat( link.Get(), &status ) != 0 )
		return -1;
	if( !S_ISLNK( status.st_mode ) )
	{
		errno = ( flags & O_DIRECTORY ) ? ENOTDIR : ELOOP;
		return -1;
	}
	if( status.st_uid != geteuid() )
	{
		const std::string link = WithoutTrailingSlashes( path );
		if( FirstTime( "link " + link ) )
			CLog::GetSingleton()->Warning() << "Not following the link " << link << ": it belongs to another user (uid "
				<< status.st_uid << "), and nothing is read or written through it" << std::endl;
		errno = ELOOP;
		return -1;
	}
	const std::string target = ReadLink( link.Get() );
	if( target.empty() )
	{
		errno = ENOENT;
		return -1;
	}
	return target[ 0 ] == '/' ? open( target.c_str(), flags ) : openat( folder, target.c_str(), flags );
}

// A root start gives what it makes to the owner of the folder it makes it
// in: the player's later starts must be able to write it, rename it and
// make entries in it.
bool MustGiveAway( int folder, struct stat& owner )
{
	return geteuid() == 0 && fstat( folder, &owner ) == 0 && owner.st_uid != 0;
}

bool MakeFolderAt( int folder, const std::string& name, const std::string& path )
{
	if( !MayMakeIn( folder, path ) )
		return false;
	if( mkdirat( folder, name.c_str(), 0755 ) != 0 )
		return errno == EEXIST;
	struct stat owner;
	if( MustGiveAway( folder, owner ) )
		fchownat( folder, name.c_str(), owner.st_uid, owner.st_gid, AT_SYMLINK_NOFOLLOW );
	return true;
}

// One folder below an open one, as the rule takes it: the folder itself, or
// what a link of this user's names; with make, made when missing.
int OpenBelow( int folder, const std::string& name, const std::string& path, bool make, int flags )
{
	int opened = openat( folder, name.c_str(), flags | O_NOFOLLOW );
	if( opened < 0 && errno == ENOENT && make && MakeFolderAt( folder, name, path ) )
		opened = openat( folder, name.c_str(), flags | O_NOFOLLOW );
	if( opened < 0 && ( errno == ENOTDIR || errno == ELOOP ) )
		opened = FollowOwnLink( folder, name, path, flags );
	return opened;
}

// A folder outside the per-user folders, as the system finds it; missing
// ones are made with make, given away as below them.
int OpenPlainFolder( const std::string& path, bool make, int flags )
{
	const int opened = open( path.c_str(), flags );
	if( opened >= 0 || errno != ENOENT || !make )
		return opened;
	std::string above;
	std::string name;
	SplitLast( path, above, name );
	if( name.empty() || above == path )
		return -1;
	const CDescriptor folder( OpenPlainFolder( above, true, WAY_FLAGS ) );
	if( !folder.IsOpen() || !MakeFolderAt( folder.Get(), name, path ) )
		return -1;
	return openat( folder.Get(), name.c_str(), flags );
}

} // end of anonymous namespace

CDescriptor::~CDescriptor()
{
	if( myDescriptor >= 0 )
		close( myDescriptor );
}

CDescriptor::CDescriptor( CDescriptor&& other ) noexcept :
	myDescriptor( other.Release() )
{
}

CDescriptor& CDescriptor::operator=( CDescriptor&& other ) noexcept
{
	if( this != &other )
	{
		if( myDescriptor >= 0 )
			close( myDescriptor );
		myDescriptor = other.Release();
	}
	return *this;
}

int CDescriptor::Release()
{
	const int descriptor = myDescriptor;
	myDescriptor = -1;
	return descriptor;
}

std::string PathBeside( const CPlace& place, const std::string& name )
{
	std::string folder;
	std::string own;
	SplitLast( place.path, folder, own );
	return folder == "/" ? "/" + name : folder == "." && place.path.find( '/' ) == std::string::npos ? name : folder + "/" + name;
}

bool IsGuarded( const std::string& path )
{
	std::string base;
	std::vector< std::string > names;
	return SplitGuarded( path, base, names );
}

bool Reach( const std::string& path, bool make, CPlace& place )
{
	place.folder = CDescriptor();
	place.name.clear();
	place.path = path;
	place.guarded = false;
	if( path.empty() )
	{
		errno = ENOENT;
		return false;
	}

	std::string base;
	std::vector< std::string > names;
	if( !SplitGuarded( path, base, names ) )
	{
		std::string folder;
		SplitLast( path, folder, place.name );
		place.folder = CDescriptor( OpenPlainFolder( folder, make, WAY_FLAGS ) );
		return place.folder.IsOpen();
	}

	place.guarded = true;
	for( const std::string& name : names )
	{
		if( name == ".." )
		{
			CLog::GetSingleton()->Error() << "Not reaching " << path << ": it climbs out of the folder it names" << std::endl;
			errno = EINVAL;
			return false;
		}
	}
	CDescriptor folder( OpenPlainFolder( base, make, WAY_FLAGS ) );
	std::string reached = base;
	for( std::size_t i = 0; folder.IsOpen() && i + 1 < names.size(); ++i )
	{
		reached += "/" + names[ i ];
		folder = CDescriptor( OpenBelow( folder.Get(), names[ i ], reached, make, WAY_FLAGS ) );
	}
	if( !folder.IsOpen() )
		return false;
	place.folder = std::move( folder );
	place.name = names.back();
	return true;
}

int OpenFolder( const std::string& path, bool make )
{
	CPlace place;
	if( !Reach( path, make, place ) )
		return -1;
	if( !place.guarded )
		return OpenPlainFolder( path, make, LISTING_FLAGS );
	return OpenBelow( place.folder.Get(), place.name, path, make, LISTING_FLAGS );
}

bool MakeFolders( const std::string& path )
{
	const CDescriptor folder( OpenFolder( path, true ) );
	return folder.IsOpen();
}

int OpenForReading( const std::string& path )
{
	CPlace place;
	if( !Reach( path, false, place ) )
		return -1;
	int opened = openat( place.folder.Get(), place.name.c_str(), READING_FLAGS | ( place.guarded ? O_NOFOLLOW : 0 ) );
	if( opened < 0 && errno == ELOOP && place.guarded )
		opened = FollowOwnLink( place.folder.Get(), place.name, path, READING_FLAGS );
	if( opened < 0 )
		return -1;
	CDescriptor file( opened );
	struct stat status;
	if( fstat( file.Get(), &status ) != 0 )
		return -1;
	if( !S_ISREG( status.st_mode ) )
	{
		errno = S_ISDIR( status.st_mode ) ? EISDIR : EINVAL;
		return -1;
	}
	const int flags = fcntl( file.Get(), F_GETFL );
	if( flags >= 0 )
		fcntl( file.Get(), F_SETFL, flags & ~O_NONBLOCK );
	return file.Release();
}

bool StatusIn( const CPlace& place, struct stat& status, bool* notFollowed )
{
	if( notFollowed )
		*notFollowed = false;
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return false;
	}
	if( fstatat( place.folder.Get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
		return false;
	if( !S_ISLNK( status.st_mode ) )
		return true;
	if( !place.guarded )
		return fstatat( place.folder.Get(), place.name.c_str(), &status, 0 ) == 0;

	const struct stat link = status;
	const CDescriptor named( FollowOwnLink( place.folder.Get(), place.name, place.path, O_PATH | O_CLOEXEC ) );
	if( named.IsOpen() )
		return fstat( named.Get(), &status ) == 0;
	if( errno != ELOOP )
		return false;
	// Another user's link: the entry is there, as a link, and it stays one.
	status = link;
	if( notFollowed )
		*notFollowed = true;
	return true;
}

bool Status( const std::string& path, struct stat& status, bool* notFollowed )
{
	CPlace place;
	if( notFollowed )
		*notFollowed = false;
	return Reach( path, false, place ) && StatusIn( place, status, notFollowed );
}

bool MayMakeIn( int folder, const std::string& path )
{
	struct stat owner;
	if( fstat( folder, &owner ) != 0 )
		return false;
	const uid_t self = geteuid();
	if( owner.st_uid == self || self == 0 || owner.st_uid == 0 )
		return true;
	std::string above;
	std::string name;
	SplitLast( path, above, name );
	if( FirstTime( "folder " + above ) )
		CLog::GetSingleton()->Warning() << "Making nothing in " << above << ": it is a folder of another user (uid "
			<< owner.st_uid << "), who could not change what this start as uid " << self << " made there" << std::endl;
	errno = EPERM;
	return false;
}

int OpenIn( const CPlace& place, int flags, unsigned int permissions )
{
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return -1;
	}
	const int folder = place.folder.Get();
	const char* name = place.name.c_str();
	const int plain = ( flags & ~( O_CREAT | O_EXCL ) ) | O_NOFOLLOW | O_CLOEXEC;
	if( !( flags & O_CREAT ) )
		return openat( folder, name, plain );
	if( !( flags & O_EXCL ) )
	{
		const int opened = openat( folder, name, plain );
		if( opened >= 0 || errno != ENOENT )
			return opened;
	}
	if( !MayMakeIn( folder, place.path ) )
		return -1;
	const int made = openat( folder, name, plain | O_CREAT | O_EXCL, static_cast< mode_t >( permissions ) );
	if( made < 0 )
		return ( errno == EEXIST && !( flags & O_EXCL ) ) ? openat( folder, name, plain ) : -1;
	struct stat owner;
	if( MustGiveAway( folder, owner ) )
		fchown( made, owner.st_uid, owner.st_gid );
	return made;
}

bool MakeFolderIn( const CPlace& place )
{
	return place.folder.IsOpen() && MakeFolderAt( place.folder.Get(), place.name, place.path );
}

bool RemoveIn( const CPlace& place )
{
	struct stat status;
	if( !place.folder.IsOpen() || fstatat( place.folder.Get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
		return false;
	if( S_ISDIR( status.st_mode ) )
	{
		errno = EISDIR;
		return false;
	}
	return unlinkat( place.folder.Get(), place.name.c_str(), 0 ) == 0;
}

bool RenameIn( const CPlace& place, const std::string& newName )
{
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return false;
	}
	return renameat( place.folder.Get(), place.name.c_str(), place.folder.Get(), newName.c_str() ) == 0;
}

bool Rename( const std::string& from, const std::string& to )
{
	CPlace source;
	CPlace target;
	if( !Reach( from, false, source ) || !Reach( to, false, target ) )
		return false;
	return renameat( source.folder.Get(), source.name.c_str(), target.folder.Get(), target.name.c_str() ) == 0;
}

std::vector< CListedEntry > List( int folder )
{
	std::vector< CListedEntry > entries;
	const int own = fcntl( folder, F_DUPFD_CLOEXEC, 0 );
	if( own < 0 )
		return entries;
	DIR* listing = fdopendir( own );
	if( !listing )
	{
		close( own );
		return entries;
	}
	rewinddir( listing );
	while( const dirent* entry = readdir( listing ) )
	{
		const std::string name = entry->d_name;
		CListedEntry listed;
		if( name == "." || name == ".." || fstatat( dirfd( listing ), entry->d_name, &listed.status, AT_SYMLINK_NOFOLLOW ) != 0 )
			continue;
		listed.name = name;
		entries.push_back( listed );
	}
	closedir( listing );
	return entries;
}

} // end of namespace userpath
} // end of namespace vorn
