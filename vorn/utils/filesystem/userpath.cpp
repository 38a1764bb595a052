#include "vorn/utils/filesystem/userpath.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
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
// As many links as the system itself follows in one path.
const int MAX_LINKS = 40;

// What the log was told once: links not followed, ways refused. Saves run
// on worker threads too; the set never goes, as the program's last saves
// come after the static objects have gone.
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

// The folder part of a path and its last name: "a/b" gives "a" and "b",
// "/b" gives "/" and "b", "b" gives "." and "b".
void SplitLast( const std::string& path, std::string& folder, std::string& name )
{
	const std::string whole = CFileSystemUtils::WithoutTrailingSlashes( path );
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

// The names of a path, without empty ones and ".".
std::vector< std::string > NamesOf( const std::string& path )
{
	std::vector< std::string > names;
	std::string::size_type start = 0;
	while( start <= path.size() )
	{
		std::string::size_type end = path.find( '/', start );
		if( end == std::string::npos )
			end = path.size();
		const std::string name = path.substr( start, end - start );
		if( !name.empty() && name != "." )
			names.push_back( name );
		start = end + 1;
	}
	return names;
}

std::string Joined( const std::string& folder, const std::string& name )
{
	return folder == "/" ? "/" + name : folder + "/" + name;
}

// The per-user folder the path lies in: the shell folder above it (whose
// path the environment chose) and the names below that, the program's own
// folder first.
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
		names = NamesOf( path.substr( base.size() + 1 ) );
		return true;
	}
	return false;
}

bool IsTrustedOwner( uid_t owner )
{
	return owner == geteuid() || owner == 0;
}

// Whether the group is the runner's own: its effective group, with no
// other user named a member.
bool IsOwnGroup( gid_t group )
{
	if( group != getegid() )
		return false;
	struct group entry;
	struct group* found = nullptr;
	std::vector< char > buffer( 16384 );
	int error = 0;
	while( ( error = getgrgid_r( group, &entry, buffer.data(), buffer.size(), &found ) ) == ERANGE && buffer.size() < ( 1u << 24 ) )
		buffer.resize( buffer.size() * 4 );
	// A group the database does not name has no member but by its number.
	if( error != 0 )
		return false;
	if( found == nullptr )
		return true;
	const std::string self = UserName( geteuid() );
	for( char** member = found->gr_mem; member && *member; ++member )
	{
		if( self != *member )
			return false;
	}
	return true;
}

// Whether a user other than the runner and root may change the folder: add,
// rename or remove entries in it.
bool OthersMayChange( const struct stat& folder )
{
	// With the sticky bit, only an entry's owner may rename or remove it;
	// what another user adds is that user's, and no way through it holds.
	if( folder.st_mode & S_ISVTX )
		return false;
	if( folder.st_mode & S_IWOTH )
		return true;
	return ( folder.st_mode & S_IWGRP ) && !IsOwnGroup( folder.st_gid );
}

// Where a walk's rule holds.
enum ERule
{
	// The way to a per-user folder: folders and links of the runner or root,
	// that no other user may change.
	RULE_WAY,
	// Below it: links of the runner or root; folders as they are.
	RULE_TREE
};

// Whether the entry may be walked under the rule; the finding says why not.
bool Holds( const struct stat& entry, int rule, const std::string& path, CFinding& finding )
{
	if( S_ISLNK( entry.st_mode ) || rule == RULE_WAY )
	{
		if( !IsTrustedOwner( entry.st_uid ) )
		{
			finding.kind = FINDING_OTHER_OWNER;
			finding.path = path;
			finding.owner = entry.st_uid;
			finding.link = S_ISLNK( entry.st_mode );
			return false;
		}
	}
	if( rule == RULE_WAY && S_ISDIR( entry.st_mode ) && OthersMayChange( entry ) )
	{
		finding.kind = FINDING_OTHERS_MAY_CHANGE;
		finding.path = path;
		finding.owner = entry.st_uid;
		finding.link = false;
		return false;
	}
	return true;
}

// The log hears once of each entry a walk refused.
void TellRefused( const CFinding& finding )
{
	if( !FirstTime( "refused " + finding.path ) )
		return;
	CLog* log = CLog::GetSingleton();
	if( finding.link )
		log->Warning() << "Not following the link " << finding.path << ": it belongs to another user (uid " << finding.owner
			<< "), and nothing is read or written through it" << std::endl;
	else if( finding.kind == FINDING_OTHERS_MAY_CHANGE )
		log->Warning() << "Not using " << finding.path << ": other users may change it" << std::endl;
	else
		log->Warning() << "Not using " << finding.path << ": it belongs to another user (uid " << finding.owner << ")" << std::endl;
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

// One name still to walk, with the rule that holds for it and whether it
// may be made when missing (the names of a path may; those of a link's
// target are the link's owner's to make).
struct CStep
{
	std::string name;
	int rule;
	bool makeable;
};

// A walk through folders, each opened from the one above it and held to
// its rule first; the folders reached stay open, so that ".." in a link's
// target goes back the way it came.
class CWalk
{
public:
	explicit CWalk( CFinding& finding ) : myFinding( finding ) { }

	// Starts at "/", which the way's rule holds to as well.
	bool StartAtRoot( int rule )
	{
		myFolders.clear();
		myPaths.clear();
		CDescriptor root( open( "/", WAY_FLAGS ) );
		struct stat status;
		if( !root.IsOpen() || fstat( root.Get(), &status ) != 0 )
			return false;
		if( !Holds( status, rule, "/", myFinding ) )
		{
			errno = EPERM;
			return false;
		}
		myFolders.push_back( std::move( root ) );
		myPaths.push_back( "/" );
		return true;
	}

	// Walks the steps as folders; with make, missing ones are made.
	bool Through( std::deque< CStep > steps, bool make )
	{
		while( !steps.empty() )
		{
			const CStep step = steps.front();
			steps.pop_front();
			if( step.name == ".." )
			{
				if( myFolders.size() > 1 )
				{
					myFolders.pop_back();
					myPaths.pop_back();
				}
				continue;
			}
			CDescriptor entry;
			struct stat status;
			if( !Open( step, make && step.makeable, entry, status ) )
				return false;
			if( S_ISLNK( status.st_mode ) )
			{
				if( !Follow( entry.Get(), step.rule, steps ) )
					return false;
				continue;
			}
			if( !S_ISDIR( status.st_mode ) )
			{
				errno = ENOTDIR;
				return false;
			}
			myFolders.push_back( std::move( entry ) );
			myPaths.push_back( Joined( myPaths.back(), step.name ) );
		}
		return true;
	}

	// The entry named last, when it is a link the rule lets it follow:
	// chased until it names no link, so that the place is that entry's.
	// Another user's link stays where it is: the caller meets it as a link
	// and neither reads nor writes through it.
	bool ChaseLinkAtEnd( std::string& name, int rule )
	{
		for( ;; )
		{
			CDescriptor link( openat( Folder(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC ) );
			struct stat status;
			if( !link.IsOpen() || fstat( link.Get(), &status ) != 0 || !S_ISLNK( status.st_mode ) )
				return true;
			if( !Holds( status, rule, Joined( myPaths.back(), name ), myFinding ) )
			{
				TellRefused( myFinding );
				myFinding = CFinding();
				return true;
			}
			std::deque< CStep > steps;
			if( !Follow( link.Get(), rule, steps ) )
				return false;
			if( steps.empty() || steps.back().name == ".." )
			{
				errno = EISDIR;
				return false;
			}
			name = steps.back().name;
			steps.pop_back();
			if( !Through( steps, false ) )
				return false;
		}
	}

	int Folder() const { return myFolders.back().Get(); }
	const std::string& FolderPath() const { return myPaths.back(); }
	CDescriptor TakeFolder() { return std::move( myFolders.back() ); }

private:
	// The entry of the step in the folder reached, held to its rule before
	// it is opened and again as opened; a missing one made with make.
	bool Open( const CStep& step, bool make, CDescriptor& entry, struct stat& status )
	{
		const std::string path = Joined( myPaths.back(), step.name );
		if( fstatat( Folder(), step.name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
		{
			if( errno != ENOENT || !make )
				return false;
			if( mkdirat( Folder(), step.name.c_str(), 0755 ) != 0 && errno != EEXIST )
				return false;
			if( fstatat( Folder(), step.name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
				return false;
		}
		if( !Holds( status, step.rule, path, myFinding ) )
			return Refuse( status );
		entry = CDescriptor( openat( Folder(), step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC ) );
		// What was opened may have taken the place of what was looked at.
		if( !entry.IsOpen() || fstat( entry.Get(), &status ) != 0 )
			return false;
		if( !Holds( status, step.rule, path, myFinding ) )
			return Refuse( status );
		return true;
	}

	bool Refuse( const struct stat& status )
	{
		TellRefused( myFinding );
		errno = S_ISLNK( status.st_mode ) ? ELOOP : EPERM;
		return false;
	}

	bool Follow( int link, int rule, std::deque< CStep >& steps )
	{
		if( ++myLinks > MAX_LINKS )
		{
			errno = ELOOP;
			return false;
		}
		const std::string target = ReadLink( link );
		if( target.empty() )
		{
			errno = ENOENT;
			return false;
		}
		if( target[ 0 ] == '/' )
		{
			myFolders.resize( 1 );
			myPaths.resize( 1 );
		}
		const std::vector< std::string > names = NamesOf( target );
		for( auto name = names.rbegin(); name != names.rend(); ++name )
			steps.push_front( CStep{ *name, rule, false } );
		return true;
	}

	CFinding& myFinding;
	std::vector< CDescriptor > myFolders;
	std::vector< std::string > myPaths;
	int myLinks = 0;
};

// The steps of a per-user path: the shell folder and the program's own
// folder on the way's rule, what lies below on the tree's.
std::deque< CStep > GuardedSteps( const std::string& base, const std::vector< std::string >& names, size_t count )
{
	std::deque< CStep > steps;
	for( const std::string& name : NamesOf( base ) )
		steps.push_back( CStep{ name, RULE_WAY, true } );
	for( size_t i = 0; i < count; ++i )
		steps.push_back( CStep{ names[ i ], i == 0 ? RULE_WAY : RULE_TREE, true } );
	return steps;
}

// A folder outside the per-user folders, as the system finds it; missing
// ones are made with make.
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
	if( !folder.IsOpen() || ( mkdirat( folder.Get(), name.c_str(), 0755 ) != 0 && errno != EEXIST ) )
		return -1;
	return openat( folder.Get(), name.c_str(), flags );
}

bool ClimbsOut( const std::string& path, const std::vector< std::string >& names )
{
	for( const std::string& name : names )
	{
		if( name == ".." )
		{
			CLog::GetSingleton()->Error() << "Not reaching " << path << ": it climbs out of the folder it names" << std::endl;
			errno = EINVAL;
			return true;
		}
	}
	return false;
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

bool FollowsLinkAtEnd( EPurpose purpose )
{
	return purpose == FOR_READING || purpose == FOR_SAVING;
}

std::string UserName( uid_t uid )
{
	std::vector< char > buffer( 16384 );
	struct passwd entry;
	struct passwd* found = nullptr;
	if( getpwuid_r( uid, &entry, buffer.data(), buffer.size(), &found ) == 0 && found && found->pw_name && *found->pw_name )
		return found->pw_name;
	return "uid " + std::to_string( uid );
}

std::string Describe( const CFinding& finding )
{
	const std::string runner = UserName( geteuid() );
	const std::string start = CFileSystemUtils::GetProductName() + " runs as " + runner + ", but " + finding.path;
	if( finding.kind == FINDING_OTHERS_MAY_CHANGE )
		return start + " may be changed by other users: make it writable by " + runner + " alone (chmod go-w), or start it with "
			"its folders elsewhere";
	const std::string owner = UserName( finding.owner );
	return start + " belongs to " + owner + ": start it as " + owner + ( geteuid() == 0 ? ", or with sudo -H" : "" );
}

bool CheckWay( const std::string& path, CFinding& finding )
{
	finding = CFinding();
	CWalk walk( finding );
	std::deque< CStep > steps;
	for( const std::string& name : NamesOf( path ) )
		steps.push_back( CStep{ name, RULE_WAY, false } );
	if( !walk.StartAtRoot( RULE_WAY ) || !walk.Through( steps, false ) )
		return finding.kind == FINDING_NONE;
	return true;
}

std::string PathBeside( const CPlace& place, const std::string& name )
{
	std::string folder;
	std::string own;
	SplitLast( place.path, folder, own );
	return folder == "." && place.path.find( '/' ) == std::string::npos ? name : Joined( folder, name );
}

CPlace PlaceBeside( const CPlace& place, const std::string& name )
{
	CPlace beside;
	beside.folder = CDescriptor( place.folder.IsOpen() ? fcntl( place.folder.Get(), F_DUPFD_CLOEXEC, 0 ) : -1 );
	beside.name = name;
	beside.path = PathBeside( place, name );
	beside.guarded = place.guarded;
	return beside;
}

bool IsGuarded( const std::string& path )
{
	std::string base;
	std::vector< std::string > names;
	return SplitGuarded( path, base, names );
}

bool Reach( const std::string& path, bool make, CPlace& place, EPurpose purpose )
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
	if( names.empty() )
	{
		errno = EINVAL;
		return false;
	}
	if( ClimbsOut( path, names ) )
		return false;
	CFinding finding;
	CWalk walk( finding );
	if( !walk.StartAtRoot( RULE_WAY ) || !walk.Through( GuardedSteps( base, names, names.size() - 1 ), make ) )
		return false;
	std::string name = names.back();
	if( FollowsLinkAtEnd( purpose ) && !walk.ChaseLinkAtEnd( name, names.size() == 1 ? RULE_WAY : RULE_TREE ) )
		return false;
	if( name != names.back() )
		place.path = Joined( walk.FolderPath(), name );
	place.name = name;
	place.folder = walk.TakeFolder();
	return true;
}

int OpenFolder( const std::string& path, bool make, EPurpose purpose )
{
	std::string base;
	std::vector< std::string > names;
	if( !path.empty() && !SplitGuarded( path, base, names ) )
		return OpenPlainFolder( path, make, LISTING_FLAGS );
	// Reached as the purpose takes a link at the end, what stands there is
	// opened itself, never through a link.
	CPlace place;
	if( !Reach( path, make, place, purpose ) )
		return -1;
	if( make && mkdirat( place.folder.Get(), place.name.c_str(), 0755 ) != 0 && errno != EEXIST )
		return -1;
	CDescriptor opened( OpenFolderIn( place.folder.Get(), place.name ) );
	// The per-user folder itself is the way's last step.
	CFinding finding;
	struct stat status;
	if( opened.IsOpen() && names.size() == 1 && ( fstat( opened.Get(), &status ) != 0 ||
		!Holds( status, RULE_WAY, path, finding ) ) )
	{
		TellRefused( finding );
		errno = EPERM;
		return -1;
	}
	return opened.Release();
}

int OpenFolderIn( int folder, const std::string& name )
{
	return openat( folder, name.c_str(), LISTING_FLAGS | O_NOFOLLOW );
}

bool MakeFolders( const std::string& path )
{
	const CDescriptor folder( OpenFolder( path, true, FOR_SAVING ) );
	return folder.IsOpen();
}

int OpenForReadingIn( const CPlace& place )
{
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return -1;
	}
	CDescriptor file( openat( place.folder.Get(), place.name.c_str(), READING_FLAGS | ( place.guarded ? O_NOFOLLOW : 0 ) ) );
	struct stat status;
	if( !file.IsOpen() || fstat( file.Get(), &status ) != 0 )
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

int OpenForReading( const std::string& path )
{
	CPlace place;
	if( !Reach( path, false, place, FOR_READING ) )
		return -1;
	return OpenForReadingIn( place );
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
	// A link the walk left where it is: another user's, or one the purpose
	// does not follow. The entry is there, as a link, and it stays one.
	if( notFollowed )
		*notFollowed = true;
	return true;
}

bool Status( const std::string& path, struct stat& status, bool* notFollowed )
{
	CPlace place;
	if( notFollowed )
		*notFollowed = false;
	return Reach( path, false, place, FOR_READING ) && StatusIn( place, status, notFollowed );
}

int OpenIn( const CPlace& place, int flags, unsigned int permissions )
{
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return -1;
	}
	return openat( place.folder.Get(), place.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, static_cast< mode_t >( permissions ) );
}

bool MakeFolderIn( const CPlace& place )
{
	return place.folder.IsOpen() && ( mkdirat( place.folder.Get(), place.name.c_str(), 0755 ) == 0 || errno == EEXIST );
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

std::vector< CListedEntry > List( int folder, std::size_t most, bool* cut )
{
	std::vector< CListedEntry > entries;
	const int own = openat( folder, ".", LISTING_FLAGS );
	if( own < 0 )
		return entries;
	DIR* listing = fdopendir( own );
	if( !listing )
	{
		close( own );
		return entries;
	}
	while( const dirent* entry = readdir( listing ) )
	{
		const std::string name = entry->d_name;
		if( name == "." || name == ".." )
			continue;
		if( entries.size() >= most )
		{
			if( cut )
				*cut = true;
			break;
		}
		CListedEntry listed;
		if( fstatat( dirfd( listing ), entry->d_name, &listed.status, AT_SYMLINK_NOFOLLOW ) != 0 )
			continue;
		listed.name = name;
		entries.push_back( listed );
	}
	closedir( listing );
	return entries;
}

} // end of namespace userpath
} // end of namespace vorn
