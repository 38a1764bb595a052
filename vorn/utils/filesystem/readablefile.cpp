#include "vorn/utils/filesystem/readablefile.h"

#include <ext/stdio_filebuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vorn/utils/filesystem/unopenedfiles.h"
#include "vorn/utils/filesystem/userpath.h"

namespace vorn {
namespace readablefile {

std::FILE* Open( const std::string& path )
{
	const int descriptor = userpath::OpenForReading( path );
	if( descriptor < 0 )
		return nullptr;
	std::FILE* file = fdopen( descriptor, "rb" );
	if( !file )
	{
		const int error = errno;
		close( descriptor );
		errno = error;
	}
	return file;
}

COpenFile OpenOnce( const std::string& path )
{
	COpenFile file;
	file.descriptor = userpath::CDescriptor( userpath::OpenForReading( path ) );
	if( !file.IsOpen() || fstat( file.descriptor.Get(), &file.status ) != 0 )
	{
		file.error = errno;
		file.descriptor = userpath::CDescriptor();
	}
	return file;
}

COpenFile OpenOrHold( const std::string& path )
{
	COpenFile file = OpenOnce( path );
	if( file.IsOpen() )
	{
		unopenedfiles::NoteOpened( path );
		file.heldPath = path;
		return file;
	}
	// A file gone since it was held leaves nothing of the player's to keep.
	const EOpenFailure failure = OpenFailureOf( file.error );
	if( failure == OPEN_FAILURE_MISSING )
		unopenedfiles::NoteOpened( path );
	else if( failure == OPEN_FAILURE_NOT_REACHED )
		unopenedfiles::Note( path, file.error );
	return file;
}

EOpenFailure OpenFailureOf( int error )
{
	switch( error )
	{
	case ENOENT:
	case ENOTDIR:
		return OPEN_FAILURE_MISSING;
	// The reach refuses a folder with EISDIR and any other entry that is
	// no plain file with EINVAL, before a read could wait on it.
	case EISDIR:
	case EINVAL:
		return OPEN_FAILURE_NO_FILE;
	case ELOOP:
		return OPEN_FAILURE_LINK;
	default:
		return OPEN_FAILURE_NOT_REACHED;
	}
}

size_t ReadUpTo( int descriptor, char* out, size_t size )
{
	int error = 0;
	return ReadUpTo( descriptor, out, size, error );
}

size_t ReadUpTo( int descriptor, char* out, size_t size, int& error )
{
	error = 0;
	size_t got = 0;
	while( got < size )
	{
		const ssize_t n = read( descriptor, out + got, size - got );
		if( n < 0 && errno == EINTR )
			continue;
		if( n < 0 )
			error = errno;
		if( n <= 0 )
			break;
		got += static_cast< size_t >( n );
	}
	return got;
}

size_t ReadUpTo( const COpenFile& file, char* out, size_t size, int& error )
{
	const size_t got = ReadUpTo( file.descriptor.Get(), out, size, error );
	if( error != 0 )
		NoteFailedRead( file, error );
	return got;
}

void NoteFailedRead( const COpenFile& file, int error )
{
	// What came before the failure says nothing of what follows it.
	if( !file.heldPath.empty() )
		unopenedfiles::Note( file.heldPath, error );
}

int ReadRest( const COpenFile& file, std::string& bytes, long long maxBytes )
{
	bytes.clear();
	if( !file.IsOpen() )
		return file.error != 0 ? file.error : EBADF;
	if( file.status.st_size > maxBytes )
		return EFBIG;
	// As much as the status tells, then whatever a file that grew since
	// holds beyond it, up to one byte past the limit. A file that shrank
	// keeps only what was there.
	const size_t told = static_cast< size_t >( file.status.st_size );
	const size_t most = static_cast< size_t >( maxBytes ) + 1;
	size_t room = std::min( most, told + 1 );
	bytes.resize( room );
	size_t got = 0;
	for( ;; )
	{
		int error = 0;
		got += ReadUpTo( file, &bytes[ got ], room - got, error );
		if( error != 0 )
		{
			bytes.clear();
			return error;
		}
		if( got < room || room == most )
			break;
		room = std::min( most, room * 2 );
		bytes.resize( room );
	}
	if( got == most )
	{
		bytes.clear();
		return EFBIG;
	}
	bytes.resize( got );
	return 0;
}

std::string NotReadReason( const COpenFile& file, int error )
{
	if( !file.IsOpen() )
		return std::string( "could not be opened (" ) + std::strerror( file.error ) + ")";
	return std::string( "could not be read through (" ) + std::strerror( error ) + ")";
}

bool ReadWhole( const std::string& path, std::string& bytes, long long maxBytes )
{
	bytes.clear();
	const COpenFile file = OpenOnce( path );
	const int error = file.IsOpen() ? ReadRest( file, bytes, maxBytes ) : file.error;
	errno = error;
	return error == 0;
}

CInputFile::CInputFile( const std::string& path ) :
	std::istream( nullptr )
{
	const int descriptor = userpath::OpenForReading( path );
	if( descriptor < 0 )
	{
		setstate( std::ios::failbit );
		return;
	}
	// The buffer closes the descriptor when it goes.
	myBuffer.reset( new __gnu_cxx::stdio_filebuf< char >( descriptor, std::ios::in | std::ios::binary ) );
	rdbuf( myBuffer.get() );
}

CInputFile::~CInputFile()
{
	rdbuf( nullptr );
}

} // end of namespace readablefile
} // end of namespace vorn
