#include "vorn/utils/filesystem/foreignfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <set>
#include <utility>

#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/filesystem/writablefile.h"

namespace vorn {
namespace foreignfolders {

namespace {

// Deep enough for "My Levels/<folder>/" and "data/recordings/temp/", the
// deepest folders the game saves into, counted from the per-user folder's
// own name.
const int DEPTH = 5;
// The entries the start looks at, in the folders it walks and in those it
// copies: a hostile or huge tree must not hold the start up, nor fill the
// memory with its names.
const int MAX_LISTED = 100000;
// What the copies make and write at most, all together: many times what
// the game's own files come to, copied in a second or two at start. The
// originals stay in the folders kept aside, so what is left out is only
// not where the game looks.
const int MAX_COPIED_ENTRIES = 20000;
const long long MAX_COPIED_BYTES = 256LL * 1024 * 1024;
// The room on the disk that no copy of a file that is none of the player's
// own may take. The player's saves that follow must find room: each writes
// a whole new copy beside the old file before it replaces it, up to 64 MB
// (a level picture or a solution, the largest files the game reads), while
// the log, the recordings and every other program write to the same disk.
// Such a copy is only a convenience, so four times that stays free.
const long long DISK_RESERVE = 256LL * 1024 * 1024;
// The same in entries, which a disk of small files runs out of first: each
// save makes its part file as a new entry. As many as 256 MB of small files
// would take, and on a large disk a twentieth of its entries.
const long long INODE_RESERVE = 10000;
const long long INODE_RESERVE_SHARE = 20;
// What a copy of the player's own files leaves free, on a disk of any room:
// the part file that a save of the largest of them writes beside it, and the
// saves of a session besides (the log, recordings, new solutions, each of a
// few kilobytes).
const long long SAVE_ROOM = 4LL * 1024 * 1024;
const long long SAVE_INODES = 1000;
// A file takes this much less room than its size without any hole: a
// small one may lie in the file system's own records (ext4's inline data)
// and take no block at all.
const long long NO_HOLE_SLACK = 64 * 1024;
// The end of the name a folder kept aside has while its files are copied:
// a start cut off meanwhile leaves it so, and the next one takes the copy
// up again.
const char COPYING[] = ".copying";
const std::string::size_type COPYING_LENGTH = sizeof( COPYING ) - 1;

CopyRank ourRank = nullptr;

std::vector< CRenewed >& Untold()
{
	static std::vector< CRenewed >* const untold = new std::vector< CRenewed >;
	return *untold;
}

bool EndsWith( const std::string& text, const std::string& end )
{
	return text.size() >= end.size() && text.compare( text.size() - end.size(), end.size(), end ) == 0;
}

// A folder kept aside earlier is left where it is: renewing it again
// would only pile up copies.
bool IsKeptAside( const std::string& name )
{
	const std::string::size_type mark = name.rfind( ".aside" );
	if( mark == std::string::npos || mark == 0 )
		return false;
	for( std::string::size_type i = mark + 6; i < name.size(); ++i )
	{
		if( name[ i ] < '0' || name[ i ] > '9' )
			return false;
	}
	return true;
}

// A folder kept aside whose copy a start began and did not end.
bool IsCutCopy( const std::string& name )
{
	return EndsWith( name, COPYING ) && IsKeptAside( name.substr( 0, name.size() - COPYING_LENGTH ) );
}

bool EntryExists( int folder, const std::string& name )
{
	struct stat entry;
	return fstatat( folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW ) == 0;
}

// Whether the folder of that status in the folder is another user's that
// this user may not write: the only kind the start puts aside, and so the
// only kind a copy cut off can have left under its name while copied.
bool IsAnotherUsersUnwritable( int folder, const std::string& name, const struct stat& status )
{
	return status.st_uid != geteuid() && faccessat( folder, name.c_str(), W_OK | X_OK, AT_EACCESS ) != 0;
}

// The first of "<name>.aside", "<name>.aside2", ... that names nothing in
// the folder, neither as it is nor while copied.
std::string FreeKeptName( int folder, const std::string& name )
{
	const std::string base = name + ".aside";
	std::string kept = base;
	for( int i = 2; EntryExists( folder, kept ) || EntryExists( folder, kept + COPYING ); ++i )
		kept = base + std::to_string( i );
	return kept;
}

// What of a folder kept aside was not copied, by why.
enum ENotCopied
{
	// A link, a pipe, or what this user may not read.
	NOT_COPIED_UNREADABLE,
	// A folder deeper than the copy goes, with all it holds.
	NOT_COPIED_TOO_DEEP,
	// Over the entries or bytes the copies may make.
	NOT_COPIED_OVER_BOUNDS,
	// Over what the disk may give the copies, or all it had.
	NOT_COPIED_NO_ROOM,
	// A file with holes that this file system shows as data: copied, it
	// would take its whole size on the disk.
	NOT_COPIED_HOLES,
	// Made in part, and the rest could not be written.
	NOT_COPIED_WRITE_FAILED,
	// Something stands at its name in the new folder, or in its way there
	// (at its part file's name, at the name of one of its folders), and
	// stays as it is: what is there may be the player's.
	NOT_COPIED_IN_THE_WAY,
	NOT_COPIED_KINDS
};

struct CRenewal
{
	CRenewed told;
	uid_t owner = 0;
	// The folder kept aside, under its name while copied.
	userpath::CPlace copying;
	userpath::CDescriptor kept;
	userpath::CDescriptor made;
	// Why no new folder could be had, when none could.
	int notMade = 0;
	// Taken up from a start that was cut off while it copied.
	bool resumed = false;
	int notCopied[ NOT_COPIED_KINDS ] = {};
	// The folders made below made, by their paths there.
	std::set< std::string > madeFolders;
};

// A file or folder of a folder kept aside, to be copied.
struct CEntryToCopy
{
	int renewal;
	// Below the folder kept aside, "/" between the names.
	std::string path;
	bool folder;
	// The bytes of a file as the disk holds them, at most its size.
	long long bytes;
	int rank;
};

// The renewals of one start, and what their copies have taken so far.
struct CCopying
{
	int listed = 0;
	int copiedEntries = 0;
	long long copiedBytes = 0;
	// The largest of the player's own files copied: its next save writes
	// as much beside it.
	long long largestOwn = 0;
	// The disk said it had no room: nothing more is tried.
	bool noRoomLeft = false;
	std::vector< CRenewal > renewals;
	std::vector< CEntryToCopy > found;
};

// The entries of an open folder, but only while the start may look at
// more; cut tells that some were left out.
std::vector< userpath::CListedEntry > ListSome( int folder, CCopying& copying, bool& cut )
{
	std::vector< userpath::CListedEntry > entries = userpath::List( folder, static_cast< std::size_t >( MAX_LISTED - copying.listed ), &cut );
	copying.listed += static_cast< int >( entries.size() );
	return entries;
}

// Notes what a folder kept aside holds, as far down as depth goes, before
// anything is copied: the copies take the player's own files first,
// wherever they lie.
void Gather( int renewal, int folder, const std::string& below, int depth, CCopying& copying )
{
	bool cut = false;
	for( const userpath::CListedEntry& entry : ListSome( folder, copying, cut ) )
	{
		CRenewal& renewed = copying.renewals[ renewal ];
		const std::string path = below.empty() ? entry.name : below + "/" + entry.name;
		const mode_t mode = entry.status.st_mode;
		if( S_ISDIR( mode ) )
		{
			if( depth <= 0 )
			{
				++renewed.notCopied[ NOT_COPIED_TOO_DEEP ];
				continue;
			}
			const userpath::CDescriptor inside( userpath::OpenFolderIn( folder, entry.name ) );
			if( !inside.IsOpen() )
			{
				++renewed.notCopied[ NOT_COPIED_UNREADABLE ];
				continue;
			}
			copying.found.push_back( { renewal, path, true, 0, 0 } );
			Gather( renewal, inside.Get(), path, depth - 1, copying );
			continue;
		}
		if( !S_ISREG( mode ) )
		{
			++renewed.notCopied[ NOT_COPIED_UNREADABLE ];
			continue;
		}
		const long long allocated = static_cast< long long >( entry.status.st_blocks ) * 512;
		copying.found.push_back( { renewal, path, false, std::min( static_cast< long long >( entry.status.st_size ), allocated ), 0 } );
	}
	if( cut )
		copying.renewals[ renewal ].told.notAllListed = true;
}

// The folder of the path below the open one, open; not open when it cannot
// be had.
userpath::CDescriptor OpenBelow( int top, const std::string& path )
{
	userpath::CDescriptor folder( fcntl( top, F_DUPFD_CLOEXEC, 0 ) );
	for( std::string::size_type from = 0; folder.IsOpen() && from < path.size(); )
	{
		std::string::size_type slash = path.find( '/', from );
		if( slash == std::string::npos )
			slash = path.size();
		folder = userpath::CDescriptor( userpath::OpenFolderIn( folder.Get(), path.substr( from, slash - from ) ) );
		from = slash + 1;
	}
	return folder;
}

// Why a make or a write into the copies failed. A disk without room, or
// a quota used up, ends every copy at once, with one log line: each further
// try would fail alike and take the last room the player's saves need.
int Failed( int error, const CRenewal& renewal, CCopying& copying )
{
	if( error != ENOSPC && error != EDQUOT )
		return NOT_COPIED_WRITE_FAILED;
	if( !copying.noRoomLeft )
		CLog::GetSingleton()->Warning() << "The disk of " << renewal.told.folder << " has no room left (" << std::strerror( error )
			<< "): the copies of the folders another user left end here, and what they did not copy lies in the folders kept "
			"aside only" << std::endl;
	copying.noRoomLeft = true;
	return NOT_COPIED_NO_ROOM;
}

// Whether the copies may make one more entry of that many bytes in the
// folder: -1 when they may, else why not. The player's own files leave the
// disk the room their saves need; the other files leave it its reserves.
int RoomFor( int folder, long long bytes, bool own, const CCopying& copying )
{
	if( copying.noRoomLeft )
		return NOT_COPIED_NO_ROOM;
	if( copying.copiedEntries >= MAX_COPIED_ENTRIES || copying.copiedBytes + bytes > MAX_COPIED_BYTES )
		return NOT_COPIED_OVER_BOUNDS;
	struct statvfs disk;
	if( fstatvfs( folder, &disk ) != 0 )
		return NOT_COPIED_NO_ROOM;
	const long long block = disk.f_frsize > 0 ? static_cast< long long >( disk.f_frsize ) : 4096;
	const long long taken = ( bytes + block - 1 ) / block * block;
	const long long bytesLeft = static_cast< long long >( disk.f_bavail ) * block - taken;
	// A file system that counts no entries (btrfs) has no limit on them.
	const long long entriesLeft = disk.f_files == 0 ? LLONG_MAX : static_cast< long long >( disk.f_favail ) - 1;
	const bool room = own ? bytesLeft >= SAVE_ROOM + std::max( copying.largestOwn, taken ) && entriesLeft >= SAVE_INODES :
		bytesLeft >= DISK_RESERVE && entriesLeft >= std::max( INODE_RESERVE, static_cast< long long >( disk.f_files ) / INODE_RESERVE_SHARE );
	return room ? -1 : NOT_COPIED_NO_ROOM;
}

// The folder of the path below the renewal's new one, open, its missing
// folders made as far as the copies may make them; not open, with why,
// when it cannot be had.
userpath::CDescriptor MakeBelow( CRenewal& renewal, const std::string& path, bool own, CCopying& copying, int& why )
{
	userpath::CDescriptor folder( fcntl( renewal.made.Get(), F_DUPFD_CLOEXEC, 0 ) );
	for( std::string::size_type from = 0; folder.IsOpen() && from < path.size(); )
	{
		std::string::size_type slash = path.find( '/', from );
		if( slash == std::string::npos )
			slash = path.size();
		const std::string name = path.substr( from, slash - from );
		const std::string made = path.substr( 0, slash );
		const bool known = renewal.madeFolders.count( made ) > 0;
		if( !known )
		{
			why = RoomFor( folder.Get(), 0, own, copying );
			if( why >= 0 )
				return userpath::CDescriptor();
			if( mkdirat( folder.Get(), name.c_str(), 0755 ) != 0 && errno != EEXIST )
			{
				why = Failed( errno, renewal, copying );
				return userpath::CDescriptor();
			}
		}
		// A file or a link where the folder should be is never gone through,
		// nor removed.
		const int inside = userpath::OpenFolderIn( folder.Get(), name );
		const int error = errno;
		folder = userpath::CDescriptor( inside );
		if( !folder.IsOpen() )
		{
			why = error == ENOTDIR || error == ELOOP ? NOT_COPIED_IN_THE_WAY : NOT_COPIED_WRITE_FAILED;
			return folder;
		}
		if( !known )
		{
			++copying.copiedEntries;
			renewal.madeFolders.insert( made );
		}
		from = slash + 1;
	}
	if( !folder.IsOpen() )
		why = NOT_COPIED_WRITE_FAILED;
	return folder;
}

// The parts of the open file that hold data, as [from, to) pairs: a file
// with holes (far fewer blocks than its size) has its holes left out,
// where the file system tells them. Empty, with holes set, when the data
// come to more than the file's blocks hold: the file system cannot tell
// its holes, and a copy would take the whole size on the disk.
std::vector< std::pair< off_t, off_t > > DataOf( int file, const struct stat& status, bool& holes )
{
	std::vector< std::pair< off_t, off_t > > parts;
	const long long allocated = static_cast< long long >( status.st_blocks ) * 512;
	const bool sparse = status.st_size > allocated + NO_HOLE_SLACK;
	long long data = 0;
	holes = false;
	for( off_t at = 0; at < status.st_size; )
	{
		off_t from = lseek( file, at, SEEK_DATA );
		if( from < 0 && errno == ENXIO )
			break;
		off_t to = from < 0 ? status.st_size : lseek( file, from, SEEK_HOLE );
		if( from < 0 )
			from = at;
		to = to < 0 || to > status.st_size ? status.st_size : to;
		if( to <= from )
			break;
		data += to - from;
		if( sparse && data > allocated + NO_HOLE_SLACK )
		{
			holes = true;
			return std::vector< std::pair< off_t, off_t > >();
		}
		parts.emplace_back( from, to );
		at = to;
	}
	return parts;
}

// Reads that many bytes at the offset, all of them or false.
bool ReadAt( int file, char* bytes, size_t count, off_t at )
{
	for( size_t done = 0; done < count; )
	{
		const ssize_t n = pread( file, bytes + done, count - done, at + static_cast< off_t >( done ) );
		if( n < 0 && errno == EINTR )
			continue;
		if( n <= 0 )
			return false;
		done += static_cast< size_t >( n );
	}
	return true;
}

// Whether the two files read alike over [from, to); without a second file
// (-1), whether the first reads as zeros there.
bool ReadAlike( int file, int other, off_t from, off_t to )
{
	char mine[ 65536 ];
	char theirs[ sizeof( mine ) ] = {};
	for( off_t at = from; at < to; )
	{
		const size_t count = static_cast< size_t >( std::min< off_t >( sizeof( mine ), to - at ) );
		if( !ReadAt( file, mine, count, at ) || ( other >= 0 && !ReadAt( other, theirs, count, at ) ) ||
			std::memcmp( mine, theirs, count ) != 0 )
			return false;
		at += static_cast< off_t >( count );
	}
	return true;
}

// Whether the file reads as zeros over [from, to): its holes are not read.
bool ReadsAsZeros( int file, off_t from, off_t to )
{
	for( off_t at = from; at < to; )
	{
		off_t data = lseek( file, at, SEEK_DATA );
		if( data < 0 && errno == ENXIO )
			return true;
		if( data < 0 )
			data = at;
		if( data >= to )
			return true;
		const off_t hole = lseek( file, data, SEEK_HOLE );
		const off_t end = hole <= data || hole > to ? to : hole;
		if( !ReadAlike( file, -1, data, end ) )
			return false;
		at = end;
	}
	return true;
}

// Whether the file at the name in the folder holds the kept file's very
// bytes: its data where the kept one has data (the parts), zeros elsewhere.
bool HoldsTheSameBytes( int folder, const std::string& name, int kept, const struct stat& status,
	const std::vector< std::pair< off_t, off_t > >& parts )
{
	const userpath::CDescriptor copy( openat( folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC ) );
	struct stat there;
	if( !copy.IsOpen() || fstat( copy.Get(), &there ) != 0 || !S_ISREG( there.st_mode ) || there.st_size != status.st_size )
		return false;
	off_t at = 0;
	for( const std::pair< off_t, off_t >& part : parts )
	{
		if( !ReadsAsZeros( copy.Get(), at, part.first ) || !ReadAlike( copy.Get(), kept, part.first, part.second ) )
			return false;
		at = part.second;
	}
	return ReadsAsZeros( copy.Get(), at, status.st_size );
}

// What stands at the name of a file to copy in its new folder.
enum EStanding
{
	STANDS_NOTHING,
	// A copy of the kept file's very bytes, made by a start cut off after it
	// renamed it into place, or by the player.
	STANDS_THE_SAME,
	// Anything else, or what cannot be told: it stays as it is.
	STANDS_OTHER
};

EStanding StandingAt( int folder, const std::string& name, int kept, const struct stat& status,
	const std::vector< std::pair< off_t, off_t > >& parts )
{
	struct stat there;
	if( fstatat( folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW ) != 0 )
		return errno == ENOENT ? STANDS_NOTHING : STANDS_OTHER;
	return HoldsTheSameBytes( folder, name, kept, status, parts ) ? STANDS_THE_SAME : STANDS_OTHER;
}

// Clears the name of a file's part file in its new folder of what a copy
// cut off left there, a file of this user's, as every start clears the part
// files of saves cut off. Whether the name is free then: anything else there
// (a folder, a link, another user's entry) stays, and nothing is written
// through it.
bool ClearStalePart( int folder, const std::string& part )
{
	struct stat status;
	if( fstatat( folder, part.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
		return errno == ENOENT;
	return S_ISREG( status.st_mode ) && status.st_uid == geteuid() && unlinkat( folder, part.c_str(), 0 ) == 0;
}

// Copies one file of the folder kept aside into the new one: its data
// only, its holes kept, its times as they were. The copy is written as the
// game writes its saves, beside its place ("<name>.part"), and renamed into
// it once whole, so that a cut-off copy never lies under the file's name.
// Nothing that stands in the new folder is written over or removed but a
// part file a copy cut off left: a file at the name stays, and counts as
// the copy when it holds the kept file's bytes. -1 when it was copied, else
// why not.
int CopyFile( CRenewal& renewal, const CEntryToCopy& entry, CCopying& copying )
{
	const std::string::size_type slash = entry.path.rfind( '/' );
	const std::string folder = slash == std::string::npos ? std::string() : entry.path.substr( 0, slash );
	const std::string name = entry.path.substr( slash == std::string::npos ? 0 : slash + 1 );
	const std::string part = name + ".part";
	const userpath::CDescriptor there = OpenBelow( renewal.made.Get(), folder );
	const bool partFree = !there.IsOpen() || ClearStalePart( there.Get(), part );
	const userpath::CDescriptor from = OpenBelow( renewal.kept.Get(), folder );
	const userpath::CDescriptor source( from.IsOpen()
		? openat( from.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC ) : -1 );
	struct stat status;
	if( !source.IsOpen() || fstat( source.Get(), &status ) != 0 || !S_ISREG( status.st_mode ) )
		return NOT_COPIED_UNREADABLE;
	bool holes = false;
	const std::vector< std::pair< off_t, off_t > > parts = DataOf( source.Get(), status, holes );
	if( holes )
		return NOT_COPIED_HOLES;
	long long bytes = 0;
	for( const std::pair< off_t, off_t >& data : parts )
		bytes += data.second - data.first;
	const bool own = entry.rank < RANK_OF_OTHER_FILES;
	const EStanding standing = there.IsOpen() ? StandingAt( there.Get(), name, source.Get(), status, parts ) : STANDS_NOTHING;
	if( standing == STANDS_THE_SAME )
	{
		++copying.copiedEntries;
		copying.copiedBytes += bytes;
		if( own )
			copying.largestOwn = std::max( copying.largestOwn, bytes );
		return -1;
	}
	if( standing == STANDS_OTHER || !partFree )
		return NOT_COPIED_IN_THE_WAY;
	int why = RoomFor( renewal.made.Get(), bytes, own, copying );
	const userpath::CDescriptor to = why < 0 ? MakeBelow( renewal, folder, own, copying, why ) : userpath::CDescriptor();
	if( why < 0 )
		why = RoomFor( to.Get(), bytes, own, copying );
	if( why >= 0 )
		return why;
	// The owner may always read and write the copy, as the game writes it.
	// What came to the part file's name meanwhile is not the copy's.
	const userpath::CDescriptor target( openat( to.Get(), part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
		( status.st_mode & 0777 ) | 0600 ) );
	if( !target.IsOpen() )
		return errno == EEXIST ? NOT_COPIED_IN_THE_WAY : Failed( errno, renewal, copying );
	++copying.copiedEntries;
	int failure = -1;
	off_t size = status.st_size;
	char chunk[ 65536 ];
	for( std::size_t i = 0; failure < 0 && size == status.st_size && i < parts.size(); ++i )
	{
		off_t at = parts[ i ].first;
		if( lseek( target.Get(), at, SEEK_SET ) != at )
			failure = NOT_COPIED_WRITE_FAILED;
		while( failure < 0 && at < parts[ i ].second )
		{
			const size_t wanted = static_cast< size_t >( std::min< off_t >( sizeof( chunk ), parts[ i ].second - at ) );
			const ssize_t n = pread( source.Get(), chunk, wanted, at );
			if( n < 0 && errno == EINTR )
				continue;
			if( n <= 0 )
			{
				// A file that shrank since is copied as far as it goes.
				if( n == 0 )
					size = at;
				else
					failure = NOT_COPIED_UNREADABLE;
				break;
			}
			const int error = writablefile::WriteAll( target.Get(), std::string( chunk, static_cast< size_t >( n ) ) );
			if( error != 0 )
				failure = Failed( error, renewal, copying );
			copying.copiedBytes += n;
			at += n;
		}
	}
	// The holes at the end are set by the size.
	if( failure < 0 && ftruncate( target.Get(), size ) != 0 )
		failure = Failed( errno, renewal, copying );
	if( failure < 0 )
	{
		// The solutions' names carry the time they were saved.
		const struct timespec times[ 2 ] = { status.st_atim, status.st_mtim };
		futimens( target.Get(), times );
		if( !userpath::RenameInWithoutReplacing( to.Get(), part, name ) )
			failure = errno == EEXIST ? NOT_COPIED_IN_THE_WAY : Failed( errno, renewal, copying );
	}
	if( failure >= 0 )
	{
		unlinkat( to.Get(), part.c_str(), 0 );
		--copying.copiedEntries;
		return failure;
	}
	if( own )
		copying.largestOwn = std::max( copying.largestOwn, bytes );
	return -1;
}

// Copies what the start found into the new folders: the lower ranks first,
// and in a rank the smaller files, so that the bounds leave out as little as
// they can.
void CopyFound( CCopying& copying )
{
	for( CEntryToCopy& found : copying.found )
	{
		const std::string path = copying.renewals[ found.renewal ].told.folder + "/" + found.path;
		found.rank = ourRank ? ourRank( path ) : RANK_OF_OTHER_FILES;
	}
	std::stable_sort( copying.found.begin(), copying.found.end(), []( const CEntryToCopy& a, const CEntryToCopy& b ) {
		return a.rank != b.rank ? a.rank < b.rank : a.bytes < b.bytes;
	} );
	for( const CEntryToCopy& found : copying.found )
	{
		CRenewal& renewal = copying.renewals[ found.renewal ];
		int why = -1;
		if( !found.folder )
			why = CopyFile( renewal, found, copying );
		else
			MakeBelow( renewal, found.path, found.rank < RANK_OF_OTHER_FILES, copying, why );
		if( why >= 0 )
			++renewal.notCopied[ why ];
	}
}

// Opens the folder kept aside of a renewal and its new one, the new one
// made where it is missing, and notes what the kept one holds. A new folder
// that is there already must be this user's: nothing is copied into another
// user's. What it holds stays as it is (CopyFile).
void Open( CRenewal renewal, const std::string& name, CCopying& copying )
{
	const int folder = renewal.copying.folder.Get();
	renewal.kept = userpath::CDescriptor( userpath::OpenFolderIn( folder, renewal.copying.name ) );
	struct stat status;
	if( fstatat( folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 )
	{
		if( !userpath::MakeFolderIn( userpath::PlaceBeside( renewal.copying, name ) ) )
			renewal.notMade = errno;
	}
	else if( !S_ISDIR( status.st_mode ) )
		renewal.notMade = ENOTDIR;
	else if( IsAnotherUsersUnwritable( folder, name, status ) )
		renewal.notMade = EACCES;
	if( renewal.notMade == 0 )
		renewal.made = userpath::CDescriptor( userpath::OpenFolderIn( folder, name ) );
	copying.renewals.push_back( std::move( renewal ) );
	CRenewal& opened = copying.renewals.back();
	if( opened.kept.IsOpen() && opened.made.IsOpen() )
		Gather( static_cast< int >( copying.renewals.size() ) - 1, opened.kept.Get(), std::string(), DEPTH, copying );
	else
		opened.told.notAllListed = true;
}

// Puts the folder of another user aside under its name while copied, and
// begins its renewal.
void Renew( int folder, const std::string& name, const std::string& path, const struct stat& status, CCopying& copying )
{
	CRenewal renewal;
	renewal.told.folder = path;
	renewal.owner = status.st_uid;
	userpath::CPlace place;
	place.folder = userpath::CDescriptor( openat( folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC ) );
	place.name = name;
	place.path = path;
	const std::string keptAs = FreeKeptName( folder, name ) + COPYING;
	if( !userpath::RenameInWithoutReplacing( place, keptAs ) )
	{
		CLog::GetSingleton()->Error() << "The folder " << path << " is another user's (uid " << status.st_uid
			<< "), and it cannot be moved aside (" << std::strerror( errno ) << "): nothing can be saved in it" << std::endl;
		return;
	}
	renewal.copying = userpath::PlaceBeside( place, keptAs );
	Open( std::move( renewal ), name, copying );
}

// Takes up the renewal of a folder that a start cut off while it copied:
// the folder kept aside, under its name while copied, in the folder. Only
// another user's folder that this user may not write is ever put aside; one
// of this user's, or one this user may write, under such a name (a backup
// put back) is none, and it stays as it is.
void Resume( int folder, const std::string& keptAs, const std::string& path, CCopying& copying )
{
	struct stat status;
	if( fstatat( folder, keptAs.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 || !S_ISDIR( status.st_mode ) )
		return;
	const std::string keptPath = path.substr( 0, path.rfind( '/' ) + 1 ) + keptAs;
	if( !IsAnotherUsersUnwritable( folder, keptAs, status ) )
	{
		CLog& line = CLog::GetSingleton()->Warning() << "The folder " << keptPath << " is named as a copy this game began and did "
			"not end, but it is ";
		if( status.st_uid == geteuid() )
			line << "this user's own (uid " << status.st_uid << ")";
		else
			line << "another user's (uid " << status.st_uid << ") that this user may write";
		line << ", and the game puts aside only folders of other users that this user may not write: it is left as it is" << std::endl;
		return;
	}
	CRenewal renewal;
	renewal.told.folder = path;
	renewal.owner = status.st_uid;
	renewal.resumed = true;
	renewal.copying.folder = userpath::CDescriptor( openat( folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC ) );
	renewal.copying.name = keptAs;
	renewal.copying.path = keptPath;
	Open( std::move( renewal ), keptAs.substr( 0, keptAs.rfind( ".aside" ) ), copying );
}

// The renewals that a start cut off while it copied the folder of the name
// in the folder: each kept folder lies under its name while copied, where a
// renewal looks for a free name first.
void ResumeCutCopiesOf( int folder, const std::string& name, const std::string& path, CCopying& copying )
{
	const std::string base = name + ".aside";
	for( int i = 1;; ++i )
	{
		const std::string kept = i == 1 ? base : base + std::to_string( i );
		if( EntryExists( folder, kept + COPYING ) )
			Resume( folder, kept + COPYING, path, copying );
		else if( !EntryExists( folder, kept ) )
			return;
	}
}

void RenewBelow( int folder, const std::string& name, const std::string& path, int depth, CCopying& copying )
{
	struct stat status;
	if( fstatat( folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 || !S_ISDIR( status.st_mode ) )
		return;
	if( IsAnotherUsersUnwritable( folder, name, status ) )
	{
		Renew( folder, name, path, status, copying );
		return;
	}
	if( depth <= 0 )
		return;
	const userpath::CDescriptor inside( userpath::OpenFolderIn( folder, name ) );
	if( !inside.IsOpen() )
		return;
	bool cut = false;
	for( const userpath::CListedEntry& entry : ListSome( inside.Get(), copying, cut ) )
	{
		if( !S_ISDIR( entry.status.st_mode ) )
			continue;
		if( IsCutCopy( entry.name ) )
			Resume( inside.Get(), entry.name, path + "/" + entry.name.substr( 0, entry.name.rfind( ".aside" ) ), copying );
		else if( !IsKeptAside( entry.name ) )
			RenewBelow( inside.Get(), entry.name, path + "/" + entry.name, depth - 1, copying );
	}
	if( cut )
		CLog::GetSingleton()->Warning() << "The folder " << path << " holds more entries than the start looks at: a folder of "
			<< "another user's below it may stay, and saves into it fail" << std::endl;
}

// The folder kept aside takes its real name once its copy is done.
void Finish( CRenewal& renewal )
{
	const int folder = renewal.copying.folder.Get();
	std::string kept = renewal.copying.name.substr( 0, renewal.copying.name.size() - COPYING_LENGTH );
	if( EntryExists( folder, kept ) )
		kept = FreeKeptName( folder, kept.substr( 0, kept.rfind( ".aside" ) ) );
	if( userpath::RenameInWithoutReplacing( renewal.copying, kept ) )
	{
		renewal.told.keptAs = userpath::PathBeside( renewal.copying, kept );
		return;
	}
	renewal.told.keptAs = renewal.copying.path;
	CLog::GetSingleton()->Warning() << "The folder " << renewal.copying.path << " cannot be named " << kept << " ("
		<< std::strerror( errno ) << "): the next start copies it again" << std::endl;
}

void Tell( const CRenewal& renewal )
{
	const CRenewed& told = renewal.told;
	if( !renewal.made.IsOpen() )
	{
		CLog::GetSingleton()->Error() << "The folder " << told.folder << " was another user's (uid " << renewal.owner
			<< "); it is kept as " << told.keptAs << ", but no new one could be had (" << std::strerror( renewal.notMade )
			<< "): its files lie there only" << std::endl;
		return;
	}
	CLog& line = CLog::GetSingleton()->Warning() << "The folder " << told.folder << " was another user's (uid "
		<< renewal.owner << ") and could not be written: it is kept as " << told.keptAs << ", and a new one of this user's "
		<< "holds copies of its files";
	if( renewal.resumed )
		line << " (a start cut off while it copied them left them unfinished, and this one went on)";
	if( told.notCopied == 0 && !told.notAllListed )
	{
		line << ", all of them" << std::endl;
		return;
	}
	line << "; " << told.notCopied << " of its entries were not copied and lie in " << told.keptAs << " only";
	static const char* const WHY[ NOT_COPIED_KINDS ] = {
		"links, pipes or files this user may not read",
		"folders deeper than the copy goes",
		"over the bounds of the copies",
		"for the room on the disk",
		"files with holes that this disk would keep as data",
		"not written in full",
		"whose names in the new folder something else already takes, which stays as it is",
	};
	const char* between = " (";
	for( int why = 0; why < NOT_COPIED_KINDS; ++why )
	{
		if( renewal.notCopied[ why ] == 0 )
			continue;
		line << between << renewal.notCopied[ why ] << " " << WHY[ why ];
		between = "; ";
	}
	if( told.notCopied > 0 )
		line << ")";
	if( told.notAllListed )
		line << ", and more of it was not looked at";
	line << std::endl;
}

} // end of anonymous namespace

void SetCopyRank( CopyRank rank )
{
	ourRank = rank;
}

std::vector< CRenewed > RenewAtStart()
{
	CCopying copying;
	for( int kind : { CFileSystemUtils::SHELL_FOLDER_APPDATA, CFileSystemUtils::SHELL_FOLDER_DOCUMENTS } )
	{
		const std::string folder = CFileSystemUtils::GetUserFolder( kind );
		userpath::CPlace place;
		if( folder.empty() || !userpath::Reach( folder, false, place, userpath::FOR_PUTTING_ASIDE ) )
			continue;
		ResumeCutCopiesOf( place.folder.Get(), place.name, folder, copying );
		RenewBelow( place.folder.Get(), place.name, folder, DEPTH, copying );
	}
	CopyFound( copying );
	std::vector< CRenewed > renewed;
	for( CRenewal& renewal : copying.renewals )
	{
		// The copies reach the disk before the kept folder's name stops
		// saying that they are unfinished: after a power cut the next start
		// takes them up again.
		if( renewal.made.IsOpen() && copying.copiedEntries > 0 )
			syncfs( renewal.made.Get() );
		Finish( renewal );
		for( int count : renewal.notCopied )
			renewal.told.notCopied += count;
		renewal.told.noRoom = renewal.notCopied[ NOT_COPIED_NO_ROOM ] > 0;
		Tell( renewal );
		renewed.push_back( renewal.told );
	}
	Untold().insert( Untold().end(), renewed.begin(), renewed.end() );
	return renewed;
}

std::vector< CRenewed > TakeUntold()
{
	std::vector< CRenewed > untold;
	untold.swap( Untold() );
	return untold;
}

} // end of namespace foreignfolders
} // end of namespace vorn
