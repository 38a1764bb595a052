#include "vorn/utils/filesystem/otherwriters.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "vorn/utils/filesystem/userpath.h"

namespace vorn {
namespace otherwriters {

namespace {

const char ACCESS_LIST[] = "system.posix_acl_access";
const unsigned int LIST_VERSION = 2;
const unsigned int MAY_WRITE = 2;
// Lists are short; a longer one is read with a buffer of its own size.
const std::size_t USUAL_LIST_BYTES = 4 + 8 * 32;

bool IsTrusted( uid_t user )
{
	return user == geteuid() || user == 0;
}

CAnswer Others( const std::string& who )
{
	CAnswer answer;
	answer.answer = WRITERS_OTHERS;
	answer.who = who;
	return answer;
}

CAnswer Unknown( const std::string& why )
{
	CAnswer answer;
	answer.answer = WRITERS_UNKNOWN;
	answer.who = why;
	return answer;
}

unsigned int LittleEndian( const char* bytes, int width )
{
	unsigned int value = 0;
	for( int i = width - 1; i >= 0; --i )
		value = ( value << 8 ) | static_cast< unsigned char >( bytes[ i ] );
	return value;
}

std::string GroupName( gid_t group )
{
	std::vector< char > buffer( 16384 );
	struct group entry;
	struct group* found = nullptr;
	if( getgrgid_r( group, &entry, buffer.data(), buffer.size(), &found ) == 0 && found && found->gr_name && *found->gr_name )
		return found->gr_name;
	return "gid " + std::to_string( group );
}

// The user of that name in the password database; false when none is.
bool UserNamed( const char* name, uid_t& user )
{
	std::vector< char > buffer( 16384 );
	struct passwd entry;
	struct passwd* found = nullptr;
	int error = 0;
	while( ( error = getpwnam_r( name, &entry, buffer.data(), buffer.size(), &found ) ) == ERANGE && buffer.size() < ( 1u << 24 ) )
		buffer.resize( buffer.size() * 4 );
	if( error != 0 || found == nullptr )
		return false;
	user = found->pw_uid;
	return true;
}

// The members the group database names.
CAnswer ListedMembers( gid_t group, const std::string& named )
{
	std::vector< char > buffer( 16384 );
	struct group entry;
	struct group* found = nullptr;
	int error = 0;
	while( ( error = getgrgid_r( group, &entry, buffer.data(), buffer.size(), &found ) ) == ERANGE && buffer.size() < ( 1u << 24 ) )
		buffer.resize( buffer.size() * 4 );
	if( error != 0 )
		return Unknown( "the members of the group " + named + " cannot be listed" );
	// A group the database does not name has members by their primary group
	// alone.
	for( char** member = found ? found->gr_mem : nullptr; member && *member; ++member )
	{
		// A name no user has may be given to a new one.
		uid_t user = 0;
		if( !UserNamed( *member, user ) || !IsTrusted( user ) )
			return Others( "the group " + named + ", which " + *member + " belongs to" );
	}
	return CAnswer();
}

// The walk of the password database is one for the whole process; saves
// run on worker threads too.
std::mutex& DatabaseLock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

// Every user whose primary group it is. A walk that ends shows that it saw
// every user only when it met the runner on its way: a database that cannot
// be read, or a source that lists none of its users (a directory service
// that answers only the lookup of one), ends the walk at once, as a walk of
// every user ends.
CAnswer PrimaryMembers( gid_t group, const std::string& named )
{
	std::lock_guard< std::mutex > guard( DatabaseLock() );
	std::vector< char > buffer( 16384 );
	std::string other;
	bool metRunner = false;
	int error = 0;
	setpwent();
	for( ;; )
	{
		struct passwd entry;
		struct passwd* found = nullptr;
		error = getpwent_r( &entry, buffer.data(), buffer.size(), &found );
		if( error == ERANGE && buffer.size() < ( 1u << 24 ) )
		{
			buffer.resize( buffer.size() * 4 );
			continue;
		}
		if( error != 0 || found == nullptr )
			break;
		metRunner = metRunner || found->pw_uid == geteuid();
		if( found->pw_gid == group && !IsTrusted( found->pw_uid ) )
		{
			other = found->pw_name ? found->pw_name : "uid " + std::to_string( found->pw_uid );
			break;
		}
	}
	endpwent();
	if( !other.empty() )
		return Others( "the group " + named + ", the primary group of " + other );
	// The walk ends with ENOENT, or without an error where no entry is left.
	if( ( error != 0 && error != ENOENT ) || !metRunner )
		return Unknown( "the users of the group " + named + " cannot be listed" );
	return CAnswer();
}

// What the databases' files were when a group's answer was found: the
// answer is kept while neither file has changed. It is kept only where both
// files are there, and only when it was found: an answer that could not be
// had is sought again at the next look. Users of another source (a
// directory service) may change without the files; the next start sees
// them.
struct CDatabases
{
	bool known = false;
	struct stat users;
	struct stat groups;
};

bool SameFile( const struct stat& a, const struct stat& b )
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
		a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

CDatabases DatabasesNow()
{
	CDatabases now;
	now.known = stat( "/etc/passwd", &now.users ) == 0 && stat( "/etc/group", &now.groups ) == 0;
	return now;
}

struct CKnownGroup
{
	uid_t runner;
	CDatabases databases;
	CAnswer answer;
};

std::mutex& KnownLock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

// Never freed: the program's last saves come after the static objects
// have gone.
std::map< gid_t, CKnownGroup >& Known()
{
	static std::map< gid_t, CKnownGroup >* const known = new std::map< gid_t, CKnownGroup >;
	return *known;
}

} // end of anonymous namespace

bool ParseAccessList( const char* bytes, std::size_t size, std::vector< CAccessEntry >& entries )
{
	entries.clear();
	if( size < 4 || ( size - 4 ) % 8 != 0 || LittleEndian( bytes, 4 ) != LIST_VERSION )
		return false;
	int owners = 0;
	int groups = 0;
	int others = 0;
	int masks = 0;
	for( std::size_t at = 4; at < size; at += 8 )
	{
		const CAccessEntry entry = { LittleEndian( bytes + at, 2 ), LittleEndian( bytes + at + 2, 2 ), LittleEndian( bytes + at + 4, 4 ) };
		switch( entry.tag )
		{
		case TAG_USER_OBJ:
			++owners;
			break;
		case TAG_GROUP_OBJ:
			++groups;
			break;
		case TAG_OTHER:
			++others;
			break;
		case TAG_MASK:
			++masks;
			break;
		case TAG_USER:
		case TAG_GROUP:
			break;
		default:
			return false;
		}
		if( entry.permissions > 7 )
			return false;
		entries.push_back( entry );
	}
	return owners == 1 && groups == 1 && others == 1 && masks <= 1;
}

CAnswer Judge( const struct stat& status, const std::vector< CAccessEntry >* list )
{
	if( S_ISDIR( status.st_mode ) && ( status.st_mode & S_ISVTX ) )
		return CAnswer();
	if( status.st_mode & S_IWOTH )
		return Others( "every user" );
	if( !list )
		return ( status.st_mode & S_IWGRP ) ? OfGroup( status.st_gid ) : CAnswer();
	unsigned int mask = 7;
	for( const CAccessEntry& entry : *list )
	{
		if( entry.tag == TAG_MASK )
			mask = entry.permissions;
	}
	for( const CAccessEntry& entry : *list )
	{
		// The mask caps every entry but the owner's and the others'.
		const bool writes = ( entry.permissions & ( entry.tag == TAG_OTHER ? 7 : mask ) & MAY_WRITE ) != 0;
		if( !writes || entry.tag == TAG_USER_OBJ || entry.tag == TAG_MASK )
			continue;
		if( entry.tag == TAG_OTHER )
			return Others( "every user" );
		if( entry.tag == TAG_USER && !IsTrusted( entry.id ) )
			return Others( "the user " + userpath::UserName( entry.id ) + ", by its access list" );
		if( entry.tag == TAG_GROUP_OBJ || entry.tag == TAG_GROUP )
		{
			CAnswer group = OfGroup( entry.tag == TAG_GROUP ? entry.id : status.st_gid );
			if( group.answer != WRITERS_NONE )
			{
				if( entry.tag == TAG_GROUP )
					group.who += ", by its access list";
				return group;
			}
		}
	}
	return CAnswer();
}

CAnswer OfGroup( gid_t group )
{
	const std::string named = GroupName( group );
	if( group != getegid() )
		return Others( "the group " + named );
	const CDatabases now = DatabasesNow();
	{
		std::lock_guard< std::mutex > guard( KnownLock() );
		const auto known = Known().find( group );
		if( now.known && known != Known().end() && known->second.runner == geteuid() &&
			SameFile( known->second.databases.users, now.users ) && SameFile( known->second.databases.groups, now.groups ) )
			return known->second.answer;
	}
	CAnswer answer = ListedMembers( group, named );
	if( answer.answer == WRITERS_NONE )
		answer = PrimaryMembers( group, named );
	if( now.known && answer.answer != WRITERS_UNKNOWN )
	{
		std::lock_guard< std::mutex > guard( KnownLock() );
		Known()[ group ] = CKnownGroup{ geteuid(), now, answer };
	}
	return answer;
}

int ReadAccessList( int descriptor, const char* name, std::vector< CAccessEntry >& entries )
{
	entries.clear();
	const bool named = name && *name;
	const std::string proc = "/proc/self/fd/" + std::to_string( descriptor ) + ( named ? "/" + std::string( name ) : std::string() );
	// A descriptor opened only to walk through takes no call of its own; the
	// system's view of it does. Without that view a folder is opened again
	// for reading, through the descriptor.
	const auto read = [ & ]( char* buffer, std::size_t size ) -> ssize_t {
		if( named )
			return lgetxattr( proc.c_str(), ACCESS_LIST, buffer, size );
		ssize_t got = fgetxattr( descriptor, ACCESS_LIST, buffer, size );
		if( got >= 0 || errno != EBADF )
			return got;
		got = getxattr( proc.c_str(), ACCESS_LIST, buffer, size );
		if( got >= 0 || errno == ENODATA || errno == ENOTSUP || errno == ERANGE )
			return got;
		const userpath::CDescriptor again( openat( descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW ) );
		if( !again.IsOpen() )
			return -1;
		return fgetxattr( again.Get(), ACCESS_LIST, buffer, size );
	};
	char usual[ USUAL_LIST_BYTES ];
	ssize_t got = read( usual, sizeof( usual ) );
	std::vector< char > larger;
	for( int tries = 0; got < 0 && errno == ERANGE && tries < 3; ++tries )
	{
		const ssize_t needed = read( nullptr, 0 );
		if( needed <= 0 )
			break;
		larger.resize( static_cast< std::size_t >( needed ) );
		got = read( larger.data(), larger.size() );
	}
	if( got < 0 )
		return errno == ENODATA || errno == ENOTSUP ? LIST_NONE : LIST_UNREADABLE;
	const char* bytes = larger.empty() ? usual : larger.data();
	return ParseAccessList( bytes, static_cast< std::size_t >( got ), entries ) ? LIST_READ : LIST_UNREADABLE;
}

bool NeedsAccessList( const struct stat& status )
{
	// The mode's group bits show the mask over every named entry and the
	// owning group's, and its others' bits the others' entry: without the
	// group's writing bit no entry of the list lets another user write.
	return !S_ISLNK( status.st_mode ) && ( status.st_mode & S_IWGRP ) && !( S_ISDIR( status.st_mode ) && ( status.st_mode & S_ISVTX ) );
}

CAnswer OfEntry( int descriptor, const struct stat& status )
{
	if( S_ISLNK( status.st_mode ) )
		return CAnswer();
	if( !NeedsAccessList( status ) )
		return Judge( status, nullptr );
	std::vector< CAccessEntry > entries;
	const int list = ReadAccessList( descriptor, nullptr, entries );
	if( list == LIST_UNREADABLE )
		return Unknown( "its access list cannot be read" );
	return Judge( status, list == LIST_READ ? &entries : nullptr );
}

} // end of namespace otherwriters
} // end of namespace vorn
