#include "vorn/utils/filesystem/writablefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace vorn {
namespace writablefile {

namespace {

bool EntryExists( const userpath::CPlace& place, const std::string& name )
{
	struct stat entry;
	return fstatat( place.folder.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW ) == 0;
}

// Why an opening failed, when the entry itself is the trouble and a new
// file in its place would do.
bool IsUnusableEntry( const userpath::CPlace& place, int error )
{
	switch( error )
	{
	case ELOOP:
	case EISDIR:
	case EINVAL:
	case EACCES:
	case EPERM:
	case EMLINK:
		return EntryExists( place, place.name );
	default:
		return false;
	}
}

} // end of anonymous namespace

int OpenIn( const userpath::CPlace& place, int opening, unsigned int permissions )
{
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return -1;
	}
	// Not blocking: a pipe at the path would hold the program until some
	// reader came. Nothing is emptied before the file is known to be a
	// plain file of one name.
	int flags = O_WRONLY | O_CREAT | O_NONBLOCK;
	if( opening == OPEN_NEW )
	{
		if( unlinkat( place.folder.Get(), place.name.c_str(), 0 ) != 0 && errno != ENOENT )
			return -1;
		flags |= O_EXCL;
	}
	else if( opening == OPEN_APPEND )
	{
		flags |= O_APPEND;
	}
	const int descriptor = userpath::OpenIn( place, flags, permissions );
	if( descriptor < 0 )
	{
		// A pipe or a socket without a reader.
		if( errno == ENXIO )
			errno = EINVAL;
		return -1;
	}
	struct stat status;
	int error = 0;
	if( fstat( descriptor, &status ) != 0 || !S_ISREG( status.st_mode ) )
		error = EINVAL;
	else if( status.st_nlink > 1 )
		error = EMLINK;
	else if( opening == OPEN_TRUNCATE && ftruncate( descriptor, 0 ) != 0 )
		error = errno;
	if( error != 0 )
	{
		close( descriptor );
		errno = error;
		return -1;
	}
	return descriptor;
}

int Open( const std::string& path, int opening, unsigned int permissions, userpath::EPurpose purpose )
{
	userpath::CPlace place;
	if( !userpath::Reach( path, false, place, purpose ) )
		return -1;
	return writablefile::OpenIn( place, opening, permissions );
}

int WriteAll( int descriptor, const std::string& bytes )
{
	size_t written = 0;
	while( written < bytes.size() )
	{
		const ssize_t n = write( descriptor, bytes.data() + written, bytes.size() - written );
		if( n < 0 && errno == EINTR )
			continue;
		if( n <= 0 )
			return n < 0 ? errno : ENOSPC;
		written += static_cast< size_t >( n );
	}
	return 0;
}

int Write( const std::string& path, const std::string& bytes, int opening, userpath::EPurpose purpose )
{
	const int descriptor = Open( path, opening, 0666, purpose );
	if( descriptor < 0 )
		return errno;
	int error = WriteAll( descriptor, bytes );
	if( close( descriptor ) != 0 && error == 0 )
		error = errno;
	return error;
}

std::string PutAsideIn( const userpath::CPlace& place )
{
	if( !place.folder.IsOpen() )
	{
		errno = EBADF;
		return std::string();
	}
	// The name is taken only where nothing stands, also where another start
	// put something a moment ago: what came there stays.
	const std::string base = place.name + ".aside";
	for( int i = 1; i < INT_MAX; ++i )
	{
		const std::string name = i == 1 ? base : base + std::to_string( i );
		if( userpath::RenameInWithoutReplacing( place, name ) )
			return userpath::PathBeside( place, name );
		if( errno != EEXIST )
			return std::string();
	}
	errno = EEXIST;
	return std::string();
}

std::string PutAside( const std::string& path )
{
	userpath::CPlace place;
	if( !userpath::Reach( path, false, place, userpath::FOR_PUTTING_ASIDE ) )
		return std::string();
	return PutAsideIn( place );
}

int OpenOrRenewIn( const userpath::CPlace& place, int opening, std::string& putAside, unsigned int permissions )
{
	putAside.clear();
	const int descriptor = writablefile::OpenIn( place, opening, permissions );
	if( descriptor >= 0 )
		return descriptor;
	const int error = errno;
	if( IsUnusableEntry( place, error ) )
		putAside = PutAsideIn( place );
	if( putAside.empty() )
	{
		errno = error;
		return -1;
	}
	return writablefile::OpenIn( place, opening, permissions );
}

int OpenOrRenew( const std::string& path, int opening, std::string& putAside, unsigned int permissions )
{
	putAside.clear();
	userpath::CPlace place;
	if( !userpath::Reach( path, false, place, userpath::FOR_SAVING ) )
		return -1;
	return OpenOrRenewIn( place, opening, putAside, permissions );
}

} // end of namespace writablefile
} // end of namespace vorn
