#include "vorn/utils/filesystem/writablefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vorn {
namespace writablefile {

namespace {

bool EntryExists( const std::string& path )
{
	struct stat entry;
	return lstat( path.c_str(), &entry ) == 0;
}

// Why an opening failed, when the entry itself is the trouble and a new
// file in its place would do.
bool IsUnusableEntry( const std::string& path, int error )
{
	switch( error )
	{
	case ELOOP:
	case EISDIR:
	case EINVAL:
	case EACCES:
	case EPERM:
		return EntryExists( path );
	default:
		return false;
	}
}

} // end of anonymous namespace

int Open( const std::string& path, int opening, unsigned int permissions )
{
	// Not blocking: a pipe at the path would hold the program until some
	// reader came.
	int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
	if( opening == OPEN_NEW )
	{
		if( unlink( path.c_str() ) != 0 && errno != ENOENT )
			return -1;
		flags |= O_EXCL;
	}
	else
	{
		flags |= opening == OPEN_APPEND ? O_APPEND : O_TRUNC;
	}
	const int descriptor = open( path.c_str(), flags, static_cast< mode_t >( permissions ) );
	if( descriptor < 0 )
	{
		// A pipe or a socket without a reader.
		if( errno == ENXIO )
			errno = EINVAL;
		return -1;
	}
	struct stat status;
	if( fstat( descriptor, &status ) != 0 || !S_ISREG( status.st_mode ) )
	{
		close( descriptor );
		errno = EINVAL;
		return -1;
	}
	return descriptor;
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

int Write( const std::string& path, const std::string& bytes, int opening )
{
	const int descriptor = Open( path, opening );
	if( descriptor < 0 )
		return errno;
	int error = WriteAll( descriptor, bytes );
	if( close( descriptor ) != 0 && error == 0 )
		error = errno;
	return error;
}

std::string PutAside( const std::string& path )
{
	const std::string base = path + ".aside";
	std::string name = base;
	for( int i = 2; EntryExists( name ); ++i )
		name = base + std::to_string( i );
	if( std::rename( path.c_str(), name.c_str() ) != 0 )
		return std::string();
	return name;
}

int OpenOrRenew( const std::string& path, int opening, std::string& putAside )
{
	putAside.clear();
	const int descriptor = Open( path, opening );
	if( descriptor >= 0 )
		return descriptor;
	const int error = errno;
	if( IsUnusableEntry( path, error ) )
		putAside = PutAside( path );
	if( putAside.empty() )
	{
		errno = error;
		return -1;
	}
	return Open( path, opening );
}

} // end of namespace writablefile
} // end of namespace vorn
