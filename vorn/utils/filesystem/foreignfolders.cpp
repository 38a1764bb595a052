#include "vorn/utils/filesystem/foreignfolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
// A hostile or huge tree is walked in part: the start must not wait for it.
const int MAX_ENTRIES = 20000;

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

struct CWalk
{
	int entries = 0;
	std::vector< CRenewed > renewed;
};

// The plain files and folders of one folder into another, as far down as
// depth goes; what cannot be read, links and what lies deeper are counted.
int CopyTree( int from, int to, int depth, CWalk& walk )
{
	int notCopied = 0;
	for( const userpath::CListedEntry& entry : userpath::List( from ) )
	{
		if( ++walk.entries > MAX_ENTRIES )
			return notCopied + 1;
		const char* name = entry.name.c_str();
		const mode_t mode = entry.status.st_mode;
		if( S_ISDIR( mode ) && depth > 0 )
		{
			const userpath::CDescriptor inside( openat( from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC ) );
			if( inside.IsOpen() && ( mkdirat( to, name, 0755 ) == 0 || errno == EEXIST ) )
			{
				const userpath::CDescriptor copy( openat( to, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC ) );
				if( copy.IsOpen() )
				{
					notCopied += CopyTree( inside.Get(), copy.Get(), depth - 1, walk );
					continue;
				}
			}
			++notCopied;
			continue;
		}
		if( !S_ISREG( mode ) )
		{
			++notCopied;
			continue;
		}
		const userpath::CDescriptor source( openat( from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC ) );
		// The owner may always read and write the copy, as the game writes it.
		const userpath::CDescriptor target( source.IsOpen()
			? openat( to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ( mode & 0777 ) | 0600 ) : -1 );
		bool copied = target.IsOpen();
		char chunk[ 65536 ];
		for( ssize_t n; copied && ( n = read( source.Get(), chunk, sizeof( chunk ) ) ) != 0; )
		{
			if( n < 0 && errno == EINTR )
				continue;
			copied = n > 0 && writablefile::WriteAll( target.Get(), std::string( chunk, static_cast< size_t >( n ) ) ) == 0;
		}
		if( copied )
		{
			// The solutions' names carry the time they were saved.
			const struct timespec times[ 2 ] = { entry.status.st_atim, entry.status.st_mtim };
			futimens( target.Get(), times );
		}
		else
		{
			if( target.IsOpen() )
				unlinkat( to, name, 0 );
			++notCopied;
		}
	}
	return notCopied;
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
			<< "), who made it in a start of the game, and it cannot be moved aside (" << std::strerror( errno )
			<< "): nothing can be saved in it" << std::endl;
		return;
	}
	CRenewed renewed;
	renewed.folder = path;
	renewed.keptAs = keptAs;
	if( !userpath::MakeFolderIn( place ) )
	{
		CLog::GetSingleton()->Error() << "The folder " << path << " was another user's (uid " << status.st_uid
			<< "); it is kept as " << keptAs << ", but no new one could be made (" << std::strerror( errno ) << ")" << std::endl;
		walk.renewed.push_back( renewed );
		return;
	}
	const std::string::size_type slash = keptAs.rfind( '/' );
	const userpath::CDescriptor old( openat( folder, keptAs.substr( slash + 1 ).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC ) );
	const userpath::CDescriptor made( openat( folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC ) );
	if( old.IsOpen() && made.IsOpen() )
		renewed.notCopied = CopyTree( old.Get(), made.Get(), DEPTH, walk );
	else
		renewed.notCopied = 1;
	CLog::GetSingleton()->Warning() << "The folder " << path << " was another user's (uid " << status.st_uid
		<< "), made in a start of the game as that user, and could not be written: it is kept as " << keptAs
		<< ", and a new one holds copies of its files (" << renewed.notCopied << " could not be copied)" << std::endl;
	walk.renewed.push_back( renewed );
}

void RenewBelow( int folder, const std::string& name, const std::string& path, int depth, CWalk& walk )
{
	struct stat status;
	if( ++walk.entries > MAX_ENTRIES || fstatat( folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW ) != 0 || !S_ISDIR( status.st_mode ) )
		return;
	if( status.st_uid != geteuid() && faccessat( folder, name.c_str(), W_OK | X_OK, AT_EACCESS ) != 0 )
	{
		Renew( folder, name, path, status, walk );
		return;
	}
	if( depth <= 0 )
		return;
	const userpath::CDescriptor inside( openat( folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC ) );
	if( !inside.IsOpen() )
		return;
	for( const userpath::CListedEntry& entry : userpath::List( inside.Get() ) )
	{
		if( S_ISDIR( entry.status.st_mode ) && !IsKeptAside( entry.name ) )
			RenewBelow( inside.Get(), entry.name, path + "/" + entry.name, depth - 1, walk );
	}
}

} // end of anonymous namespace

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
	Untold().insert( Untold().end(), walk.renewed.begin(), walk.renewed.end() );
	return walk.renewed;
}

std::vector< CRenewed > TakeUntold()
{
	std::vector< CRenewed > untold;
	untold.swap( Untold() );
	return untold;
}

} // end of namespace foreignfolders
} // end of namespace vorn
