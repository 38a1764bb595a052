#include "vorn/utils/filesystem/foreignfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
// The room on the disk that no copy may take. The player's saves that
// follow must find room: each writes a whole new copy beside the old file
// before it replaces it, up to 64 MB (a level picture or a solution, the
// largest files the game reads), while the log, the recordings and every
// other program write to the same disk. A copy is only a convenience, so
// four times that stays free.
const long long DISK_RESERVE = 256LL * 1024 * 1024;
// A file takes this much less room than its size without any hole: a
// small one may lie in the file system's own records (ext4's inline data)
// and take no block at all.
const long long NO_HOLE_SLACK = 64 * 1024;

CopyRank ourRank = nullptr;

std::vector< CRenewed >& Untold()
{
	static std::vector< CRenewed >* const untold = new std::vector< CRenewed >;
	return *untold;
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

// What of a folder kept aside was not copied, by why.
enum ENotCopied
{
	// A link, a pipe, or what this user may not read.
	NOT_COPIED_UNREADABLE,
	// A folder deeper than the copy goes, with all it holds.
	NOT_COPIED_TOO_DEEP,
	// Over the entries or bytes the copies may make, or the disk's room.
	NOT_COPIED_OVER_BOUNDS,
	// A file with holes that this file system shows as data: copied, it
	// would take its whole size on the disk.
	NOT_COPIED_HOLES,
	// Made in part, and the rest could not be written.
	NOT_COPIED_WRITE_FAILED,
	NOT_COPIED_KINDS
};

struct CRenewal
{
	CRenewed told;
	uid_t owner = 0;
	userpath::CDescriptor kept;
	userpath::CDescriptor made;
	int notCopied[ NOT_COPIED_KINDS ] = {};
	// The folders made below made, by their paths there.
	std::set< std::string > madeFolders;
};

// A file or folder of a folder kept aside, to be copied.
struct CFound
{
	int renewal;
	// Below the folder kept aside, "/" between the names.
	std::string path;
	bool folder;
	// The bytes of a file as the disk holds them, at most its size.
	long long bytes;
	int rank;
};

struct CWalk
{
	int listed = 0;
	int copiedEntries = 0;
	long long copiedBytes = 0;
	std::vector< CRenewal > renewals;
	std::vector< CFound > found;
};

// The entries of an open folder, but only while the walk may look at
// more; cut tells that some were left out.
std::vector< userpath::CListedEntry > ListSome( int folder, CWalk& walk, bool& cut )
{
	std::vector< userpath::CListedEntry > entries = userpath::List( folder, static_cast< std::size_t >( MAX_LISTED - walk.listed ), &cut );
	walk.listed += static_cast< int >( entries.size() );
	return entries;
}

userpath::CDescriptor OpenFolderIn( int folder, const std::string& name )
{
	return userpath::CDescriptor( userpath::OpenFolderIn( folder, name ) );
}

// Notes what a folder kept aside holds, as far down as depth goes, before
// anything is copied: the copies take the player's own files first,
// wherever they lie.
void Gather( int renewal, int folder, const std::string& below, int depth, CWalk& walk )
{
	bool cut = false;
	for( const userpath::CListedEntry& entry : ListSome( folder, walk, cut ) )
	{
		CRenewal& renewed = walk.renewals[ renewal ];
		const std::string path = below.empty() ? entry.name : below + "/" + entry.name;
		const mode_t mode = entry.status.st_mode;
		if( S_ISDIR( mode ) )
		{
			if( depth <= 0 )
			{
				++renewed.notCopied[ NOT_COPIED_TOO_DEEP ];
				continue;
			}
			const userpath::CDescriptor inside = OpenFolderIn( folder, entry.name );
			if( !inside.IsOpen() )
			{
				++renewed.notCopied[ NOT_COPIED_UNREADABLE ];
				continue;
			}
			walk.found.push_back( { renewal, path, true, 0, 0 } );
			Gather( renewal, inside.Get(), path, depth - 1, walk );
			continue;
		}
		if( !S_ISREG( mode ) )
		{
			++renewed.notCopied[ NOT_COPIED_UNREADABLE ];
			continue;
		}
		const long long allocated = static_cast< long long >( entry.status.st_blocks ) * 512;
		walk.found.push_back( { renewal, path, false, std::min( static_cast< long long >( entry.status.st_size ), allocated ), 0 } );
	}
	if( cut )
		walk.renewals[ renewal ].told.notAllListed = true;
}

// The folder of the path below the renewal's folder kept aside, or with
// walk below its new one, open; not open when it cannot be had. Below the
// new one, what is missing is made, so many as the bounds allow.
userpath::CDescriptor FolderBelow( CRenewal& renewal, const std::string& path, CWalk* walk )
{
	userpath::CDescriptor folder( fcntl( ( walk ? renewal.made : renewal.kept ).Get(), F_DUPFD_CLOEXEC, 0 ) );
	std::string::size_type from = 0;
	while( folder.IsOpen() && from < path.size() )
	{
		std::string::size_type slash = path.find( '/', from );
		if( slash == std::string::npos )
			slash = path.size();
		const std::string name = path.substr( from, slash - from );
		const std::string made = path.substr( 0, slash );
		if( walk && renewal.madeFolders.count( made ) == 0 )
		{
			if( walk->copiedEntries >= MAX_COPIED_ENTRIES || ( mkdirat( folder.Get(), name.c_str(), 0755 ) != 0 && errno != EEXIST ) )
				return userpath::CDescriptor();
			++walk->copiedEntries;
			renewal.madeFolders.insert( made );
		}
		folder = OpenFolderIn( folder.Get(), name );
		from = slash + 1;
	}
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

// Whether the copies may write that many bytes more into the folder: the
// bytes the copies may write, and the disk's room.
bool HasRoomFor( int folder, long long bytes, const CWalk& walk )
{
	if( walk.copiedEntries >= MAX_COPIED_ENTRIES || walk.copiedBytes + bytes > MAX_COPIED_BYTES )
		return false;
	struct statvfs disk;
	if( fstatvfs( folder, &disk ) != 0 )
		return false;
	const long long block = disk.f_frsize > 0 ? static_cast< long long >( disk.f_frsize ) : 4096;
	const long long taken = ( bytes + block - 1 ) / block * block;
	return static_cast< long long >( disk.f_bavail ) * block - taken >= DISK_RESERVE;
}

// Copies one file of the folder kept aside into the new one: its data
// only, its holes kept, its times as they were. -1 when it was copied, else
// why not.
int CopyFile( CRenewal& renewal, const std::string& path, CWalk& walk )
{
	const std::string::size_type slash = path.rfind( '/' );
	const std::string folder = slash == std::string::npos ? std::string() : path.substr( 0, slash );
	const std::string name = path.substr( slash == std::string::npos ? 0 : slash + 1 );
	const userpath::CDescriptor from = FolderBelow( renewal, folder, nullptr );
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
	for( const std::pair< off_t, off_t >& part : parts )
		bytes += part.second - part.first;
	const userpath::CDescriptor to = HasRoomFor( renewal.made.Get(), bytes, walk ) ? FolderBelow( renewal, folder, &walk ) : userpath::CDescriptor();
	if( !to.IsOpen() || !HasRoomFor( to.Get(), bytes, walk ) )
		return NOT_COPIED_OVER_BOUNDS;
	// The owner may always read and write the copy, as the game writes it.
	const userpath::CDescriptor target( openat( to.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
		( status.st_mode & 0777 ) | 0600 ) );
	if( !target.IsOpen() )
		return NOT_COPIED_WRITE_FAILED;
	++walk.copiedEntries;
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
			if( writablefile::WriteAll( target.Get(), std::string( chunk, static_cast< size_t >( n ) ) ) != 0 )
				failure = NOT_COPIED_WRITE_FAILED;
			walk.copiedBytes += n;
			at += n;
		}
	}
	// The holes at the end are set by the size.
	if( failure < 0 && ftruncate( target.Get(), size ) != 0 )
		failure = NOT_COPIED_WRITE_FAILED;
	if( failure >= 0 )
	{
		unlinkat( to.Get(), name.c_str(), 0 );
		--walk.copiedEntries;
		return failure;
	}
	// The solutions' names carry the time they were saved.
	const struct timespec times[ 2 ] = { status.st_atim, status.st_mtim };
	futimens( target.Get(), times );
	return -1;
}

// Copies what the walk found into the new folders: the lower ranks first,
// and in a rank the smaller files, so that the bounds leave out as little as
// they can.
void CopyFound( CWalk& walk )
{
	for( CFound& found : walk.found )
	{
		const std::string path = walk.renewals[ found.renewal ].told.folder + "/" + found.path;
		found.rank = ourRank ? ourRank( path ) : 0;
	}
	std::stable_sort( walk.found.begin(), walk.found.end(), []( const CFound& a, const CFound& b ) {
		return a.rank != b.rank ? a.rank < b.rank : a.bytes < b.bytes;
	} );
	for( const CFound& found : walk.found )
	{
		CRenewal& renewal = walk.renewals[ found.renewal ];
		if( !found.folder )
		{
			const int notCopied = CopyFile( renewal, found.path, walk );
			if( notCopied >= 0 )
				++renewal.notCopied[ notCopied ];
		}
		else if( !FolderBelow( renewal, found.path, &walk ).IsOpen() )
			++renewal.notCopied[ NOT_COPIED_OVER_BOUNDS ];
	}
}

void Renew( int folder, const std::string& name, const std::string& path, const struct stat& status, CWalk& walk )
{
	userpath::CPlace place;
	place.folder = userpath::CDescriptor( openat( folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC ) );
	place.name = name;
	place.path = path;
	const std::string keptAs = writablefile::PutAsideIn( place );
	if( keptAs.empty() )
	{
		CLog::GetSingleton()->Error() << "The folder " << path << " is another user's (uid " << status.st_uid
			<< "), and it cannot be moved aside (" << std::strerror( errno ) << "): nothing can be saved in it" << std::endl;
		return;
	}
	CRenewal renewal;
	renewal.told.folder = path;
	renewal.told.keptAs = keptAs;
	renewal.owner = status.st_uid;
	if( !userpath::MakeFolderIn( place ) )
	{
		CLog::GetSingleton()->Error() << "The folder " << path << " was another user's (uid " << status.st_uid
			<< "); it is kept as " << keptAs << ", but no new one could be made (" << std::strerror( errno )
			<< "): its files lie there only" << std::endl;
		renewal.told.notAllListed = true;
		walk.renewals.push_back( std::move( renewal ) );
		return;
	}
	const std::string::size_type slash = keptAs.rfind( '/' );
	renewal.kept = OpenFolderIn( folder, keptAs.substr( slash + 1 ) );
	renewal.made = OpenFolderIn( folder, name );
	walk.renewals.push_back( std::move( renewal ) );
	const int index = static_cast< int >( walk.renewals.size() ) - 1;
	if( walk.renewals.back().kept.IsOpen() && walk.renewals.back().made.IsOpen() )
		Gather( index, walk.renewals.back().kept.Get(), std::string(), DEPTH, walk );
	else
		walk.renewals.back().told.notAllListed = true;
}

void RenewBelow( int folder, const std::string& name, const std::string& path, int depth, CWalk& walk )
{
	struct stat status;
	if( fstatat( folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 || !S_ISDIR( status.st_mode ) )
		return;
	if( status.st_uid != geteuid() && faccessat( folder, name.c_str(), W_OK | X_OK, AT_EACCESS ) != 0 )
	{
		Renew( folder, name, path, status, walk );
		return;
	}
	if( depth <= 0 )
		return;
	const userpath::CDescriptor inside = OpenFolderIn( folder, name );
	if( !inside.IsOpen() )
		return;
	bool cut = false;
	for( const userpath::CListedEntry& entry : ListSome( inside.Get(), walk, cut ) )
	{
		if( S_ISDIR( entry.status.st_mode ) && !IsKeptAside( entry.name ) )
			RenewBelow( inside.Get(), entry.name, path + "/" + entry.name, depth - 1, walk );
	}
	if( cut )
		CLog::GetSingleton()->Warning() << "The folder " << path << " holds more entries than the start looks at: a folder of "
			<< "another user's below it may stay, and saves into it fail" << std::endl;
}

void Tell( const CRenewal& renewal )
{
	const CRenewed& told = renewal.told;
	if( !renewal.made.IsOpen() )
		return;
	CLog& line = CLog::GetSingleton()->Warning() << "The folder " << told.folder << " was another user's (uid "
		<< renewal.owner << ") and could not be written: it is kept as " << told.keptAs << ", and a new one of this user's "
		<< "holds copies of its files";
	if( told.notCopied == 0 && !told.notAllListed )
	{
		line << ", all of them" << std::endl;
		return;
	}
	line << "; " << told.notCopied << " of its entries were not copied and lie in " << told.keptAs << " only";
	static const char* const WHY[ NOT_COPIED_KINDS ] = {
		"links, pipes or files this user may not read",
		"folders deeper than the copy goes",
		"over the bounds of the copies or the room on the disk",
		"files with holes that this disk would keep as data",
		"not written in full",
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
	CWalk walk;
	for( int kind : { CFileSystemUtils::SHELL_FOLDER_APPDATA, CFileSystemUtils::SHELL_FOLDER_DOCUMENTS } )
	{
		const std::string folder = CFileSystemUtils::GetUserFolder( kind );
		userpath::CPlace place;
		if( !folder.empty() && userpath::Reach( folder, false, place, userpath::FOR_PUTTING_ASIDE ) )
			RenewBelow( place.folder.Get(), place.name, folder, DEPTH, walk );
	}
	CopyFound( walk );
	std::vector< CRenewed > renewed;
	for( CRenewal& renewal : walk.renewals )
	{
		for( int count : renewal.notCopied )
			renewal.told.notCopied += count;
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
