#include "vorn/utils/filesystem/readablefile.h"

#include <ext/stdio_filebuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

bool Opens( const std::string& path )
{
	const userpath::CDescriptor file( userpath::OpenForReading( path ) );
	return file.IsOpen();
}

size_t ReadUpTo( int descriptor, char* out, size_t size )
{
	size_t got = 0;
	while( got < size )
	{
		const ssize_t n = read( descriptor, out + got, size - got );
		if( n < 0 && errno == EINTR )
			continue;
		if( n <= 0 )
			break;
		got += static_cast< size_t >( n );
	}
	return got;
}

bool ReadWhole( const std::string& path, std::string& bytes, long long maxBytes )
{
	bytes.clear();
	const userpath::CDescriptor file( userpath::OpenForReading( path ) );
	struct stat status;
	if( !file.IsOpen() || fstat( file.Get(), &status ) != 0 )
		return false;
	if( status.st_size > maxBytes )
	{
		errno = EFBIG;
		return false;
	}
	bytes.resize( static_cast< size_t >( status.st_size ) );
	// A file that shrank while it was read keeps only what was there.
	bytes.resize( bytes.empty() ? 0 : ReadUpTo( file.Get(), &bytes[ 0 ], bytes.size() ) );
	return true;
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
