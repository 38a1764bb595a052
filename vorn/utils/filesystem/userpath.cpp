#include "vorn/utils/filesystem/userpath.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/otherwriters.h"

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

bool IsTrustedOwner( uid_t owner )
{
	return owner == geteuid() || owner == 0;
}

// Where a walk's rule holds.
enum ERule
{
	// The way to a per-user folder: folders and links of the runner or root,
	// that no other user may change.
	RULE_WAY,
	// Below it: links of the runner or root; folders as they are.
	RULE_TREE,
	// Any other path, walked as the system walks it, to learn which folders
	// it goes through.
	RULE_NONE
};

bool Refused( CFinding& finding, int kind, const std::string& path, const struct stat& entry, const std::string& who = "" )
{
	finding.kind = kind;
	finding.path = path;
	finding.owner = entry.st_uid;
	finding.link = kind == FINDING_OTHER_OWNER && S_ISLNK( entry.st_mode );
	finding.who = who;
	return false;
}

// The owner's part of the rule: on the way every entry, in the tree every
// link, is the runner's or root's.
bool HoldsOwner( const struct stat& entry, int rule, const std::string& path, CFinding& finding )
{
	if( rule != RULE_NONE && ( S_ISLNK( entry.st_mode ) || rule == RULE_WAY ) && !IsTrustedOwner( entry.st_uid ) )
		return Refused( finding, FINDING_OTHER_OWNER, path, entry );
	return true;
}

// Whether the rule asks who else may change the entry: every entry of the
// way but a link, whose own mode means nothing.
bool AsksWriters( const struct stat& entry, int rule )
{
	return rule == RULE_WAY && !S_ISLNK( entry.st_mode );
}

bool HoldsWriters( const otherwriters::CAnswer& writers, const struct stat& entry, const std::string& path, CFinding& finding )
{
	if( writers.answer == otherwriters::WRITERS_OTHERS )
		return Refused( finding, FINDING_OTHERS_MAY_CHANGE, path, entry, writers.who );
	if( writers.answer == otherwriters::WRITERS_UNKNOWN )
		return Refused( finding, FINDING_WRITERS_UNKNOWN, path, entry, writers.who );
	return true;
}

// The entry of that name in the open folder, before it is opened itself: its
// status and, where the system shows it, its access list, so that nothing
// is opened that fails the rule. Where the list cannot be seen from the
// folder, the entry opened tells; only the mode's writers refuse it here.
bool HoldsBeforeOpening( const struct stat& entry, int rule, int folder, const std::string& name, const std::string& path,
	CFinding& finding )
{
	if( !HoldsOwner( entry, rule, path, finding ) )
		return false;
	if( !AsksWriters( entry, rule ) )
		return true;
	if( !otherwriters::NeedsAccessList( entry ) )
		return HoldsWriters( otherwriters::Judge( entry, nullptr ), entry, path, finding );
	std::vector< otherwriters::CAccessEntry > list;
	const int read = otherwriters::ReadAccessList( folder, name.c_str(), list );
	if( read == otherwriters::LIST_UNREADABLE )
	{
		struct stat othersOnly = entry;
		othersOnly.st_mode &= ~S_IWGRP;
		return HoldsWriters( otherwriters::Judge( othersOnly, nullptr ), entry, path, finding );
	}
	return HoldsWriters( otherwriters::Judge( entry, read == otherwriters::LIST_READ ? &list : nullptr ), entry, path, finding );
}

// The entry open at the descriptor (O_PATH will do), with its status.
bool HoldsOpened( int descriptor, const struct stat& entry, int rule, const std::string& path, CFinding& finding )
{
	if( !HoldsOwner( entry, rule, path, finding ) )
		return false;
	return !AsksWriters( entry, rule ) || HoldsWriters( otherwriters::OfEntry( descriptor, entry ), entry, path, finding );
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
	else if( finding.kind == FINDING_OTHER_OWNER )
		log->Warning() << "Not using " << finding.path << ": it belongs to another user (uid " << finding.owner << ")" << std::endl;
	else if( finding.kind == FINDING_OTHERS_MAY_CHANGE )
		log->Warning() << "Not using " << finding.path << ": other users may change it (" << finding.who << ")" << std::endl;
	else
		log->Warning() << "Not using " << finding.path << ": who else may change it cannot be told (" << finding.who << ")" << std::endl;
}

std::string ReadLink( int link )
{
	std::string target( 4096, '\0' );
	const ssize_t length = readlinkat( link, "", &target[ 0 ], target.size() );
	if( length < 0 )
		return std::string();
	if( length == 0 || static_cast< size_t >( length ) >= target.size() )
	{
		errno = length == 0 ? ENOENT : ENAMETOOLONG;
		return std::string();
	}
	target.resize( static_cast< size_t >( length ) );
	return target;
}

// One name still to walk, with the rule that holds for it and whether it
// is one of the path's own names, which may be made when missing (those of
// a link's target are the link's owner's to make). A link at the path's
// final name is followed or not by the walk's caller.
struct CStep
{
	std::string name;
	int rule;
	bool own;
	bool final = false;
};

std::vector< std::string > NamesAhead( const std::deque< CStep >& steps )
{
	std::vector< std::string > names;
	names.reserve( steps.size() );
	for( const CStep& step : steps )
		names.push_back( step.name );
	return names;
}

// A folder as the system knows it, by whatever path it was reached.
struct CFolderId
{
	dev_t device = 0;
	ino_t inode = 0;
	bool operator==( const CFolderId& other ) const { return device == other.device && inode == other.inode; }
};

CFolderId IdOf( const struct stat& status )
{
	CFolderId id;
	id.device = status.st_dev;
	id.inode = status.st_ino;
	return id;
}

// Why a walk stopped, where that was no finding of its rule: the entry, the
// system's errno, and whether what was missing was one of the path's own
// names (a folder still to be made).
struct CFailure
{
	std::string path;
	int error = 0;
	bool missing = false;
};

// A walk through folders, each opened from the one above it and held to
// its rule first; the folders reached stay open, so that ".." in a link's
// target goes back the way it came.
class CWalk
{
public:
	// Told where the walk stands before each step and once it has walked
	// them all: the folder and the names still ahead. It answers true to
	// end the walk there.
	typedef std::function< bool( const CFolderId& folder, const std::deque< CStep >& ahead ) > FWatcher;

	explicit CWalk( CFinding& finding ) : myFinding( finding ) { }

	void Watch( const FWatcher& watcher ) { myWatcher = watcher; }

	// A folder that is missing and may not be made says so in errno, not
	// merely that it is missing: for the walks of a save or a lock.
	void TellWhyMissing() { myTellsWhyMissing = true; }

	// The walk ends in the folder that holds the final name, which it
	// neither opens nor looks at: the caller reaches that entry itself.
	void StopBeforeFinal() { myStopsBeforeFinal = true; }

	// Starts at "/", which the way's rule holds to as well.
	bool StartAtRoot( int rule )
	{
		myFolders.clear();
		myPaths.clear();
		myIds.clear();
		CDescriptor root( open( "/", WAY_FLAGS ) );
		struct stat status;
		if( !root.IsOpen() || fstat( root.Get(), &status ) != 0 )
			return Fail( "/" );
		if( !HoldsOpened( root.Get(), status, rule, "/", myFinding ) )
		{
			errno = EPERM;
			return false;
		}
		myFolders.push_back( std::move( root ) );
		myPaths.push_back( "/" );
		myIds.push_back( IdOf( status ) );
		return true;
	}

	// Walks the steps as folders; with make, missing ones are made.
	bool Through( std::deque< CStep > steps, bool make )
	{
		while( !steps.empty() )
		{
			if( myWatcher && myWatcher( myIds.back(), steps ) )
				return true;
			const CStep step = steps.front();
			steps.pop_front();
			if( step.name == ".." )
			{
				if( myFolders.size() > 1 )
				{
					myFolders.pop_back();
					myPaths.pop_back();
					myIds.pop_back();
				}
				continue;
			}
			if( step.final && myStopsBeforeFinal )
				return true;
			if( step.own )
				myLastOwn = Joined( myPaths.back(), step.name );
			CDescriptor entry;
			struct stat status;
			if( !Open( step, make && step.own, entry, status ) )
				return false;
			if( S_ISLNK( status.st_mode ) )
			{
				if( step.final )
					return true;
				if( !Follow( entry.Get(), step.rule, steps ) )
					return false;
				continue;
			}
			if( !S_ISDIR( status.st_mode ) )
			{
				errno = ENOTDIR;
				return Fail( Joined( myPaths.back(), step.name ) );
			}
			myFolders.push_back( std::move( entry ) );
			myPaths.push_back( Joined( myPaths.back(), step.name ) );
			myIds.push_back( IdOf( status ) );
		}
		if( myWatcher )
			myWatcher( myIds.back(), steps );
		return true;
	}

	// The entry named last, when it is a link the rule lets it follow:
	// chased until it names no link, so that the place is that entry's.
	// Another user's link stays where it is: the caller meets it as a link
	// and neither reads nor writes through it; with refuse, the walk fails
	// on it instead, with the finding.
	bool ChaseLinkAtEnd( std::string& name, int rule, bool refuse = false )
	{
		for( ;; )
		{
			CDescriptor link( openat( Folder(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC ) );
			struct stat status;
			if( !link.IsOpen() || fstat( link.Get(), &status ) != 0 || !S_ISLNK( status.st_mode ) )
				return true;
			if( !HoldsOwner( status, rule, Joined( myPaths.back(), name ), myFinding ) )
			{
				TellRefused( myFinding );
				if( refuse )
				{
					errno = ELOOP;
					return false;
				}
				myFinding = CFinding();
				return true;
			}
			myLastOwn = Joined( myPaths.back(), name );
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
	const CFailure& Failure() const { return myFailure; }

private:
	// The entry of the step in the folder reached, held to its rule before
	// it is opened and again as opened; a missing one made with make.
	bool Open( const CStep& step, bool make, CDescriptor& entry, struct stat& status )
	{
		const std::string path = Joined( myPaths.back(), step.name );
		if( fstatat( Folder(), step.name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
		{
			if( errno != ENOENT )
				return Fail( errno == EACCES ? myPaths.back() : path );
			if( !make )
				return Missing( step, path );
			if( mkdirat( Folder(), step.name.c_str(), 0755 ) != 0 && errno != EEXIST )
				return Fail( path );
			if( fstatat( Folder(), step.name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
				return Fail( path );
		}
		if( !HoldsBeforeOpening( status, step.rule, Folder(), step.name, path, myFinding ) )
			return Refuse( status );
		entry = CDescriptor( openat( Folder(), step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC ) );
		// What was opened may have taken the place of what was looked at.
		if( !entry.IsOpen() || fstat( entry.Get(), &status ) != 0 )
			return Fail( path );
		if( !HoldsOpened( entry.Get(), status, step.rule, path, myFinding ) )
			return Refuse( status );
		return true;
	}

	bool Refuse( const struct stat& status )
	{
		TellRefused( myFinding );
		errno = S_ISLNK( status.st_mode ) ? ELOOP : EPERM;
		return false;
	}

	// The walk cannot go on at the entry; errno says why.
	bool Fail( const std::string& path )
	{
		myFailure.error = errno;
		myFailure.path = path;
		myFailure.missing = false;
		return false;
	}

	// A name of the path is missing: a folder still to be made, unless a
	// walk that saves finds that it may not be made there. A name of a
	// link's target is missing: the link names nothing.
	bool Missing( const CStep& step, const std::string& path )
	{
		if( !step.own )
			return Fail( myLastOwn.empty() ? path : myLastOwn );
		myFailure.error = ENOENT;
		myFailure.path = path;
		myFailure.missing = true;
		if( myTellsWhyMissing && faccessat( Folder(), ".", W_OK | X_OK, AT_EACCESS ) != 0 )
			myFailure.error = errno;
		errno = myFailure.error;
		return false;
	}

	bool Follow( int link, int rule, std::deque< CStep >& steps )
	{
		if( ++myLinks > MAX_LINKS )
		{
			errno = ELOOP;
			return Fail( myLastOwn );
		}
		const std::string target = ReadLink( link );
		if( target.empty() )
			return Fail( myLastOwn );
		if( target[ 0 ] == '/' )
		{
			myFolders.resize( 1 );
			myPaths.resize( 1 );
			myIds.resize( 1 );
		}
		const std::vector< std::string > names = NamesOf( target );
		for( auto name = names.rbegin(); name != names.rend(); ++name )
			steps.push_front( CStep{ *name, rule, false } );
		return true;
	}

	CFinding& myFinding;
	FWatcher myWatcher;
	bool myTellsWhyMissing = false;
	bool myStopsBeforeFinal = false;
	std::vector< CDescriptor > myFolders;
	std::vector< std::string > myPaths;
	std::vector< CFolderId > myIds;
	// The last of the path's own names walked: the entry a failure in the
	// target of its link is told by.
	std::string myLastOwn;
	CFailure myFailure;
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

// Whether the names begin with the others.
bool BeginsWith( const std::vector< std::string >& names, const std::vector< std::string >& start )
{
	return names.size() >= start.size() && std::equal( start.begin(), start.end(), names.begin() );
}

const int USER_FOLDER_KINDS[] = { CFileSystemUtils::SHELL_FOLDER_APPDATA, CFileSystemUtils::SHELL_FOLDER_DOCUMENTS };

// Where the way to a per-user folder stands, as its walk under the rule
// reached it: the last folder it stood in and the names it still had ahead
// there, none once the folder itself was reached. A walk the rule refuses,
// or that cannot go on, stands where it stopped. Any walk that stands in
// the same folder with the same names ahead leads where the way leads.
struct CStand
{
	CFolderId folder;
	std::vector< std::string > ahead;
};

// The stands of the per-user folders are kept, by the folders' paths and the
// user they were held to the rule for, while the system finds the same
// folder at the path, or, for a folder still to be made, while it is
// missing and the folder the way stood in is still found at its path: a
// walk of each way for every path outside them would cost more than the
// reading of most files.
struct CKnownStand
{
	uid_t runner;
	std::string folder;
	CStand stand;
	// Where the way stood in when the folder was still missing.
	std::string standingIn;
};

std::mutex& StandsLock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

std::vector< CKnownStand >& KnownStands()
{
	static std::vector< CKnownStand >* const known = new std::vector< CKnownStand >;
	return *known;
}

bool IsStillThere( const CKnownStand& known, const std::string& folder, bool there, const struct stat& now )
{
	if( known.runner != geteuid() || known.folder != folder )
		return false;
	if( there )
		return known.stand.ahead.empty() && known.stand.folder == IdOf( now );
	struct stat standing;
	return !known.stand.ahead.empty() && stat( known.standingIn.c_str(), &standing ) == 0 && known.stand.folder == IdOf( standing );
}

bool StandOfUserFolder( int kind, CStand& stand )
{
	const std::string folder = CFileSystemUtils::GetUserFolder( kind );
	if( folder.empty() )
		return false;
	struct stat now;
	const bool there = stat( folder.c_str(), &now ) == 0;
	if( !there && errno != ENOENT )
		return false;
	{
		std::lock_guard< std::mutex > guard( StandsLock() );
		for( const CKnownStand& known : KnownStands() )
		{
			if( IsStillThere( known, folder, there, now ) )
			{
				stand = known.stand;
				return true;
			}
		}
	}
	CFinding finding;
	CWalk walk( finding );
	bool stood = false;
	std::string standingIn;
	walk.Watch( [ &stand, &stood, &standingIn, &walk ]( const CFolderId& at, const std::deque< CStep >& ahead ) {
		stand.folder = at;
		stand.ahead = NamesAhead( ahead );
		standingIn = walk.FolderPath();
		stood = true;
		return false;
	} );
	if( !walk.StartAtRoot( RULE_WAY ) )
		return false;
	const bool reached = walk.Through( GuardedSteps( CFileSystemUtils::GetShellFolderPath( kind ),
		{ CFileSystemUtils::GetProductName() }, 1 ), false );
	const bool made = reached && there && stand.ahead.empty() && IdOf( now ) == stand.folder;
	const bool toMake = !reached && !there && finding.kind == FINDING_NONE && walk.Failure().missing;
	if( stood && ( made || toMake ) )
	{
		std::lock_guard< std::mutex > guard( StandsLock() );
		std::vector< CKnownStand >& known = KnownStands();
		// A process meets few environments; a test or a tool that runs through
		// many keeps the last ones.
		if( known.size() >= 16 )
			known.erase( known.begin() );
		known.push_back( CKnownStand{ geteuid(), folder, stand, made ? std::string() : standingIn } );
	}
	return stood;
}

// What the one walk of a path not spelt as a per-user folder's found.
enum EWalked
{
	// The path lies outside the per-user folders.
	WALKED_OUTSIDE,
	// It leads into one of them.
	WALKED_INTO_USER_FOLDER,
	// The walk could not go on (errno).
	WALKED_NOWHERE
};

// A path not spelt as a per-user folder's is walked once, as the system
// walks it, up to the folder that holds its last name (missing folders on
// the way made with make); a link at its end is not followed: the entry is
// the link, in the folder that holds it. Where the walk stands where a way
// to a per-user folder stands, with the same names ahead, or the last name
// is that folder itself, what follows lies in that folder: the split is
// then as SplitByNames gives it. Outside them, the folder reached is the
// place's, when a place is given.
int WalkUnnamed( const std::string& path, bool make, CPlace* place, std::string& base, std::vector< std::string >& names )
{
	std::string full = path;
	if( path[ 0 ] != '/' )
	{
		char working[ PATH_MAX ];
		if( !getcwd( working, sizeof( working ) ) )
			return WALKED_NOWHERE;
		full = Joined( working, path );
	}
	const std::vector< std::string > spelt = NamesOf( full );
	std::vector< std::pair< int, CStand > > stands;
	for( int kind : USER_FOLDER_KINDS )
	{
		CStand stand;
		if( StandOfUserFolder( kind, stand ) )
			stands.emplace_back( kind, stand );
	}
	int found = -1;
	std::vector< std::string > below;
	CFinding finding;
	CWalk walk( finding );
	if( !stands.empty() )
	{
		walk.Watch( [ &stands, &found, &below ]( const CFolderId& at, const std::deque< CStep >& ahead ) {
			for( const auto& stand : stands )
			{
				if( !( stand.second.folder == at ) )
					continue;
				const std::vector< std::string > walked = NamesAhead( ahead );
				if( BeginsWith( walked, stand.second.ahead ) )
				{
					found = stand.first;
					below.assign( walked.begin() + static_cast< std::ptrdiff_t >( stand.second.ahead.size() ), walked.end() );
					return true;
				}
			}
			return false;
		} );
	}
	walk.StopBeforeFinal();
	std::deque< CStep > steps;
	for( const std::string& name : spelt )
		steps.push_back( CStep{ name, RULE_NONE, make } );
	if( !steps.empty() )
		steps.back().final = true;
	const bool walked = walk.StartAtRoot( RULE_NONE ) && walk.Through( steps, make );
	const std::string last = spelt.empty() || spelt.back() == ".." ? std::string( "." ) : spelt.back();
	if( walked && found < 0 && last != "." && !stands.empty() )
	{
		// The per-user folder itself, by another way to it.
		struct stat entry;
		if( fstatat( walk.Folder(), last.c_str(), &entry, AT_SYMLINK_NOFOLLOW ) == 0 && S_ISDIR( entry.st_mode ) )
		{
			for( const auto& stand : stands )
			{
				if( stand.second.ahead.empty() && stand.second.folder == IdOf( entry ) )
				{
					found = stand.first;
					below.clear();
				}
			}
		}
	}
	if( found >= 0 )
	{
		base = CFileSystemUtils::GetShellFolderPath( found );
		names = { CFileSystemUtils::GetProductName() };
		names.insert( names.end(), below.begin(), below.end() );
		return WALKED_INTO_USER_FOLDER;
	}
	if( !walked )
		return WALKED_NOWHERE;
	if( place )
	{
		place->name = last;
		place->folder = walk.TakeFolder();
	}
	return WALKED_OUTSIDE;
}

// The per-user folder a path spelt as the folder's own (with any number of
// slashes and "." between the names) lies in: the shell folder above it
// (whose path the environment chose) and the names below that, the
// program's own folder first. Any other path is known by the folder its
// walk reaches (WalkUnnamed).
bool SplitByNames( const std::string& path, std::string& base, std::vector< std::string >& names )
{
	if( path.empty() )
		return false;
	if( path[ 0 ] == '/' )
	{
		const std::vector< std::string > spelt = NamesOf( path );
		for( int kind : USER_FOLDER_KINDS )
		{
			const std::string folder = CFileSystemUtils::GetUserFolder( kind );
			if( folder.empty() || !BeginsWith( spelt, NamesOf( folder ) ) )
				continue;
			base = CFileSystemUtils::GetShellFolderPath( kind );
			names.assign( spelt.begin() + static_cast< std::ptrdiff_t >( NamesOf( base ).size() ), spelt.end() );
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

std::string Cause( const CFinding& finding )
{
	switch( finding.kind )
	{
	case FINDING_OTHER_OWNER:
		return finding.path + " belongs to " + UserName( finding.owner );
	case FINDING_OTHERS_MAY_CHANGE:
		return finding.path + " may be changed by other users (" + finding.who + ")";
	case FINDING_WRITERS_UNKNOWN:
		return "who else may change " + finding.path + " cannot be told (" + finding.who + ")";
	case FINDING_UNREACHABLE:
		switch( finding.error )
		{
		case EACCES:
			return finding.path + " may not be looked into by " + UserName( geteuid() );
		case ELOOP:
			return "the links at " + finding.path + " lead round in a loop";
		case ENOENT:
			return "the link " + finding.path + " names nothing";
		case ENOTDIR:
			return finding.path + " is no folder";
		default:
			return finding.path + " cannot be reached (" + std::strerror( finding.error ) + ")";
		}
	default:
		return std::string();
	}
}

std::string Describe( const CFinding& finding )
{
	const std::string runner = UserName( geteuid() );
	const std::string start = CFileSystemUtils::GetProductName() + " runs as " + runner + ", but " + Cause( finding ) + ": ";
	const std::string elsewhere = "start it with its folders elsewhere";
	switch( finding.kind )
	{
	case FINDING_OTHER_OWNER:
	{
		const std::string owner = UserName( finding.owner );
		return start + "start it as " + owner + ( geteuid() == 0 ? ", or with sudo -H" : "" );
	}
	case FINDING_OTHERS_MAY_CHANGE:
		return start + "make it writable by " + runner + " alone (chmod go-w), or " + elsewhere;
	case FINDING_WRITERS_UNKNOWN:
		return start + "make it writable by " + runner + " alone (chmod go-w, setfacl -b), or " + elsewhere;
	case FINDING_UNREACHABLE:
		if( finding.error == EACCES )
			return start + "start it as a user who may, or " + elsewhere;
		if( finding.error == ELOOP || finding.error == ENOENT )
			return start + "make the link name a folder, or " + elsewhere;
		return start + elsewhere;
	default:
		return std::string();
	}
}

bool CheckWay( const std::string& path, CFinding& finding )
{
	finding = CFinding();
	CWalk walk( finding );
	std::deque< CStep > steps;
	for( const std::string& name : NamesOf( path ) )
		steps.push_back( CStep{ name, RULE_WAY, true } );
	if( walk.StartAtRoot( RULE_WAY ) && walk.Through( steps, false ) )
		return true;
	if( finding.kind != FINDING_NONE )
		return false;
	// A folder still to be made is made as the way's rule says; every save
	// would fail on any other way the walk cannot go.
	if( walk.Failure().missing )
		return true;
	finding.kind = FINDING_UNREACHABLE;
	finding.path = walk.Failure().path;
	finding.error = walk.Failure().error;
	return false;
}

namespace {

// A walk of the way that did not reach its end: a finding of the rule, a
// way that cannot be walked, or ENOENT for a part still missing; -1.
int Unreached( const CWalk& walk, CFinding& finding )
{
	const int error = errno;
	if( finding.kind == FINDING_NONE && !walk.Failure().missing && !walk.Failure().path.empty() )
	{
		finding.kind = FINDING_UNREACHABLE;
		finding.path = walk.Failure().path;
		finding.error = walk.Failure().error;
	}
	errno = walk.Failure().missing ? ENOENT : error;
	return -1;
}

} // end of anonymous namespace

int OpenOnTheWay( const std::string& path, CFinding& finding )
{
	finding = CFinding();
	std::string folder;
	std::string name;
	SplitLast( path, folder, name );
	CWalk walk( finding );
	std::deque< CStep > steps;
	for( const std::string& step : NamesOf( folder ) )
		steps.push_back( CStep{ step, RULE_WAY, true } );
	if( !walk.StartAtRoot( RULE_WAY ) || !walk.Through( steps, false ) )
		return Unreached( walk, finding );
	// A link at the file's place that names nothing is as no file.
	if( !walk.ChaseLinkAtEnd( name, RULE_WAY, true ) )
		return finding.kind == FINDING_NONE && errno == ENOENT ? -1 : Unreached( walk, finding );
	CDescriptor file( openat( walk.Folder(), name.c_str(), READING_FLAGS | O_NOFOLLOW ) );
	struct stat status;
	if( !file.IsOpen() || fstat( file.Get(), &status ) != 0 )
		return -1;
	if( !S_ISREG( status.st_mode ) )
	{
		errno = EINVAL;
		return -1;
	}
	if( !HoldsOpened( file.Get(), status, RULE_WAY, Joined( walk.FolderPath(), name ), finding ) )
	{
		TellRefused( finding );
		errno = EPERM;
		return -1;
	}
	const int flags = fcntl( file.Get(), F_GETFL );
	if( flags >= 0 )
		fcntl( file.Get(), F_SETFL, flags & ~O_NONBLOCK );
	return file.Release();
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

bool IsGuarded( const std::string& path, bool* below )
{
	std::string base;
	std::vector< std::string > names;
	const bool guarded = !path.empty() &&
		( SplitByNames( path, base, names ) || WalkUnnamed( path, false, nullptr, base, names ) == WALKED_INTO_USER_FOLDER );
	if( below )
		*below = guarded && names.size() > 1;
	return guarded;
}

namespace {

// Reach for a path split as SplitByNames splits it.
bool ReachGuarded( const std::string& path, const std::string& base, const std::vector< std::string >& names, bool make,
	CPlace& place, EPurpose purpose )
{
	place.guarded = true;
	if( names.empty() )
	{
		errno = EINVAL;
		return false;
	}
	if( ClimbsOut( path, names ) )
		return false;
	CWalk walk( place.refusal );
	if( purpose != FOR_READING )
		walk.TellWhyMissing();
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

void Clear( CPlace& place, const std::string& path )
{
	place.folder = CDescriptor();
	place.name.clear();
	place.path = path;
	place.guarded = false;
	place.refusal = CFinding();
}

} // end of anonymous namespace

bool Reach( const std::string& path, bool make, CPlace& place, EPurpose purpose )
{
	Clear( place, path );
	if( path.empty() )
	{
		errno = ENOENT;
		return false;
	}
	std::string base;
	std::vector< std::string > names;
	if( SplitByNames( path, base, names ) )
		return ReachGuarded( path, base, names, make, place, purpose );
	switch( WalkUnnamed( path, make, &place, base, names ) )
	{
	case WALKED_OUTSIDE:
		return true;
	case WALKED_INTO_USER_FOLDER:
		return ReachGuarded( path, base, names, make, place, purpose );
	default:
		return false;
	}
}

int OpenFolder( const std::string& path, bool make, EPurpose purpose )
{
	std::string base;
	std::vector< std::string > names;
	if( path.empty() )
	{
		errno = ENOENT;
		return -1;
	}
	CPlace place;
	Clear( place, path );
	if( !SplitByNames( path, base, names ) )
	{
		const int walked = WalkUnnamed( path, make, &place, base, names );
		if( walked == WALKED_NOWHERE )
			return -1;
		// Outside the per-user folders, as the system opens a folder.
		if( walked == WALKED_OUTSIDE )
		{
			if( make && place.name != "." && mkdirat( place.folder.Get(), place.name.c_str(), 0755 ) != 0 && errno != EEXIST )
				return -1;
			return openat( place.folder.Get(), place.name.c_str(), LISTING_FLAGS );
		}
		Clear( place, path );
	}
	// Reached as the purpose takes a link at the end, what stands there is
	// opened itself, never through a link.
	if( !ReachGuarded( path, base, names, make, place, purpose ) )
		return -1;
	if( make && mkdirat( place.folder.Get(), place.name.c_str(), 0755 ) != 0 && errno != EEXIST )
		return -1;
	CDescriptor opened( OpenFolderIn( place.folder.Get(), place.name ) );
	// The per-user folder itself is the way's last step.
	CFinding finding;
	struct stat status;
	if( opened.IsOpen() && names.size() == 1 && ( fstat( opened.Get(), &status ) != 0 ||
		!HoldsOpened( opened.Get(), status, RULE_WAY, path, finding ) ) )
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

bool RenameInWithoutReplacing( const CPlace& place, const std::string& newName )
{
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return false;
	}
	return RenameInWithoutReplacing( place.folder.Get(), place.name, newName );
}

bool RenameInWithoutReplacing( int folder, const std::string& name, const std::string& newName )
{
	if( renameat2( folder, name.c_str(), folder, newName.c_str(), RENAME_NOREPLACE ) == 0 )
		return true;
	if( errno != EINVAL && errno != ENOSYS )
		return false;
	// A file system that cannot rename so (some network ones): the look and
	// the rename as close together as it allows.
	struct stat entry;
	if( fstatat( folder, newName.c_str(), &entry, AT_SYMLINK_NOFOLLOW ) == 0 )
	{
		errno = EEXIST;
		return false;
	}
	return renameat( folder, name.c_str(), folder, newName.c_str() ) == 0;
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
