#include "vorn/utils/filesystem/filesystemutils.h"

#include "vorn/log.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/filesystem/userpath.h"
#include "vorn/utils/string/stringutils.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <vector>

namespace vorn {

void CByteBuffer::Resize( int n )
{
	Clear();
	if( n <= 0 )
		return;
	data = static_cast< char* >( std::calloc( static_cast< size_t >( n ), 1 ) );
	if( data )
		size = n;
}

void CByteBuffer::Clear()
{
	std::free( data );
	data = nullptr;
	size = 0;
}

std::string IntToString( int number )
{
	std::stringstream stream;
	stream << number;
	return stream.str();
}

namespace CFileSystemUtils {

namespace {

// A plain array: paths are made while the program's globals are still being
// built (the log's).
const char PRODUCT_FOLDER[] = "/Quillomat/";

// Names that reach here come from data files too, some of them downloaded.
bool RefuseEscapingName( const char* function, const std::string& name )
{
	if( IsContainedName( name ) )
		return false;

	CLog::GetSingleton()->Error() << "CFileSystemUtils::" << function << " - refused the name \"" << name
		<< "\", which would leave the user folder" << std::endl;
	return true;
}

bool IsAbsoluteName( const std::string& name )
{
	return !name.empty() && ( name[ 0 ] == '/' || name[ 0 ] == '\\' || ( name.size() >= 2 && name[ 1 ] == ':' ) );
}

// A full path (a dropped file, a file chosen in a dialog) is the caller's own
// and is used as it is; a climbing relative name is never looked up in the
// user folder.
std::string UserFileIfExists( int kind, const char* function, const std::string& name )
{
	if( !IsContainedName( name ) )
	{
		if( !IsAbsoluteName( name ) )
			CLog::GetSingleton()->Warning() << "CFileSystemUtils::" << function << " - not looking up \"" << name
				<< "\" in the user folder, the name climbs out of it" << std::endl;
		return name;
	}

	const std::string folder = GetShellFolderPath( kind );
	const std::string path = folder + PRODUCT_FOLDER + name;
	if( !folder.empty() && FileExists( path ) )
		return path;
	return name;
}

std::string WritableUserPath( int kind, const char* function, const std::string& name )
{
	const std::string folder = GetShellFolderPath( kind );
	if( RefuseEscapingName( function, name ) || folder.empty() )
		return std::string();

	const std::string path = folder + PRODUCT_FOLDER + name;
	CreateDirectoryRecursive( GetDirectory( path ) );
	return path;
}

// The file open for reading as userpath.h reaches it, with its size; -1
// with a log line when it cannot be read (a folder, a link of another
// user's, nothing).
int OpenForReading( const std::string& name, long long& size )
{
	size = 0;
	const int descriptor = userpath::OpenForReading( name );
	struct stat status;
	if( descriptor >= 0 && fstat( descriptor, &status ) == 0 )
	{
		size = static_cast< long long >( status.st_size );
		return descriptor;
	}
	if( descriptor >= 0 )
		close( descriptor );
	CLog::GetSingleton()->Error() << "Error! Could not open " << name << " for reading" << std::endl;
	return -1;
}

// Up to size bytes from the descriptor into the buffer; a file that shrank
// while being read keeps only what was there.
void ReadInto( int descriptor, long long size, CByteBuffer& buffer )
{
	buffer.Resize( static_cast< int >( size ) );
	if( buffer.size > 0 )
		buffer.size = static_cast< int >( readablefile::ReadUpTo( descriptor, buffer.data, static_cast< size_t >( buffer.size ) ) );
}

} // end of anonymous namespace

bool IsContainedName( const std::string& name )
{
	if( name.empty() )
		return true;
	if( IsAbsoluteName( name ) )
		return false;

	std::string::size_type start = 0;
	while( start <= name.size() )
	{
		std::string::size_type end = name.find_first_of( "/\\", start );
		if( end == std::string::npos )
			end = name.size();
		if( name.compare( start, end - start, ".." ) == 0 && end - start == 2 )
			return false;
		start = end + 1;
	}
	return true;
}

bool PathExists( const std::string& path )
{
	return userfolders::PathExists( path );
}

std::string NormalizeSlashes( const std::string& path )
{
	std::string result = path;
	for( char& c : result )
	{
		if( c == '\\' )
			c = '/';
	}
	return result;
}

std::string WithoutTrailingSlashes( std::string path )
{
	while( path.size() > 1 && path.back() == '/' )
		path.pop_back();
	return path;
}

std::string GetProductName()
{
	return std::string( PRODUCT_FOLDER + 1, sizeof( PRODUCT_FOLDER ) - 3 );
}

std::string GetShellFolderPath( int kind )
{
	return NormalizeSlashes( userfolders::GetFolder( kind ) );
}

std::string GetUserFolder( int kind )
{
	const std::string folder = GetShellFolderPath( kind );
	if( folder.empty() )
		return std::string();
	return folder + std::string( PRODUCT_FOLDER, sizeof( PRODUCT_FOLDER ) - 2 );
}

bool IsBelowFolder( const std::string& path, const std::string& folder )
{
	return !folder.empty() && path.size() > folder.size() && path.compare( 0, folder.size(), folder ) == 0 &&
		path[ folder.size() ] == '/';
}

bool IsInUserFolder( const std::string& path )
{
	bool below = false;
	return userpath::IsGuarded( path, &below ) && below;
}

bool FileExists( const std::string& name )
{
	return userfolders::AnyEntryMatches( name );
}

std::string GetFileName( const std::string& path )
{
	const std::string::size_type slash = path.rfind( '/' );
	if( slash == std::string::npos )
		return std::string();
	return path.substr( slash + 1 );
}

std::string GetDirectory( const std::string& path )
{
	const std::string::size_type slash = path.rfind( '/' );
	if( slash == std::string::npos )
		return std::string();
	return path.substr( 0, slash );
}

std::string GetExtension( const std::string& name )
{
	const std::string::size_type dot = name.rfind( '.' );
	if( dot == std::string::npos || dot + 1 >= name.size() )
		return std::string();
	return ToLower( name.substr( dot + 1 ) );
}

std::string GetFileNameWithoutExtension( const std::string& path )
{
	const std::string fileName = GetFileName( path );
	const std::string::size_type dot = fileName.rfind( '.' );
	if( dot == std::string::npos )
		return fileName;
	return fileName.substr( 0, dot );
}

std::string GetAppDataFileIfExists( const std::string& name )
{
	return UserFileIfExists( SHELL_FOLDER_APPDATA, "GetAppDataFileIfExists", name );
}

std::string GetDocumentsFileIfExists( const std::string& name )
{
	return UserFileIfExists( SHELL_FOLDER_DOCUMENTS, "GetDocumentsFileIfExists", name );
}

std::string GetAppDataPath( const std::string& name )
{
	return WritableUserPath( SHELL_FOLDER_APPDATA, "GetAppDataPath", name );
}

std::string GetDocumentsPath( const std::string& name )
{
	return WritableUserPath( SHELL_FOLDER_DOCUMENTS, "GetDocumentsPath", name );
}

std::string GetTempPath( const std::string& name )
{
	if( RefuseEscapingName( "GetTempPath", name ) )
		return std::string();
	return GetAppDataPath( "temp/" + name );
}

int ClearTempFolder( const std::vector< std::string >& keep, const std::vector< std::string >& ownNames )
{
	const std::string folder = GetDirectory( GetTempPath( "x" ) );
	if( folder.empty() )
		return 0;
	const userpath::CDescriptor temp( userpath::OpenFolder( folder, false, userpath::FOR_OWN_ENTRIES ) );
	if( !temp.IsOpen() )
	{
		if( errno == ENOTDIR || errno == ELOOP )
			CLog::GetSingleton()->Warning() << "Not clearing " << folder << ": it is no folder of the game's (a link?)" << std::endl;
		return 0;
	}
	int removed = 0;
	for( const userpath::CListedEntry& entry : userpath::List( temp.Get() ) )
	{
		if( !S_ISREG( entry.status.st_mode ) || std::find( keep.begin(), keep.end(), folder + "/" + entry.name ) != keep.end() )
			continue;
		const bool own = std::any_of( ownNames.begin(), ownNames.end(),
			[ &entry ]( const std::string& pattern ) { return fnmatch( pattern.c_str(), entry.name.c_str(), FNM_PERIOD ) == 0; } );
		if( own && unlinkat( temp.Get(), entry.name.c_str(), 0 ) == 0 )
			++removed;
	}
	if( removed > 0 )
		CLog::GetSingleton()->Print( "Removed " + IntToString( removed ) + " files that an earlier run left in " + folder + "\n" );
	return removed;
}

void CreateDirectoryRecursive( std::string path )
{
	// No such path can be opened, and a name from downloaded data made of
	// thousands of folders would otherwise cost a copy of the path for each.
	if( path.size() >= PATH_MAX )
		return;
	if( path.empty() )
		return;
	userpath::MakeFolders( path );
}

std::string MakeUniqueFileName( const std::string& base, const std::string& extension )
{
	if( !FileExists( base + "." + extension ) )
		return base;

	for( int counter = 1; counter < INT_MAX; ++counter )
	{
		const std::string candidate = base + IntToString( counter );
		if( !FileExists( candidate + "." + extension ) )
			return candidate;
	}
	return base;
}

std::string GetFileTimeStamp( const std::string& name )
{
	std::time_t time = 0;
	if( !userfolders::GetEntryTime( name, time ) )
		return std::string();

	std::tm local;
	if( localtime_r( &time, &local ) == nullptr )
		return std::string();

	std::stringstream stream;
	stream << std::setfill( '0' )
		<< std::setw( 2 ) << local.tm_year - 100
		<< std::setw( 2 ) << local.tm_mon + 1
		<< std::setw( 2 ) << local.tm_mday
		<< std::setw( 2 ) << local.tm_hour
		<< std::setw( 2 ) << local.tm_min;
	return stream.str();
}

std::streamoff GetStreamSize( std::istream& stream )
{
	const std::istream::iostate state = stream.rdstate();
	stream.clear();
	const std::streampos position = stream.tellg();
	stream.seekg( 0, std::ios::beg );
	const std::streampos start = stream.tellg();
	stream.seekg( 0, std::ios::end );
	const std::streampos end = stream.tellg();
	stream.seekg( position );
	stream.clear( state );

	if( start == std::streampos( -1 ) || end == std::streampos( -1 ) )
		return 0;
	return end - start;
}

int GetFileSize( const std::string& name )
{
	long long size = 0;
	const userpath::CDescriptor file( OpenForReading( name, size ) );
	if( !file.IsOpen() )
		return 0;
	return size > INT_MAX ? INT_MAX : static_cast< int >( size );
}

void ReadFile( const std::string& name, CByteBuffer& buffer )
{
	long long size = 0;
	const userpath::CDescriptor file( OpenForReading( name, size ) );
	if( !file.IsOpen() )
		return;
	ReadInto( file.Get(), size > INT_MAX ? INT_MAX : size, buffer );
}

bool ReadFileOfAtMost( const std::string& name, int maxBytes, CByteBuffer& buffer )
{
	buffer.Clear();
	long long size = 0;
	const userpath::CDescriptor file( OpenForReading( name, size ) );
	if( !file.IsOpen() )
		return false;
	if( size < 0 || size > maxBytes )
	{
		CLog::GetSingleton()->Error() << "Error! " << name << " is larger than " << maxBytes << " bytes" << std::endl;
		return false;
	}
	ReadInto( file.Get(), size, buffer );
	return true;
}

namespace {

// The sums every length starts from.
void StartChecksum( uint32_t* sums, int length )
{
	for( int i = 0; i < length; ++i )
		sums[ i ] = 0x2F6B3A91u ^ ( static_cast< uint32_t >( i + 1 ) * 0x9E3779B1u );
}

// Bytes count as signed; the term is never 0 for any of them.
inline uint32_t ChecksumTerm( unsigned char byte )
{
	return static_cast< uint32_t >( static_cast< signed char >( byte ) * 31 + 257 );
}

// The next sum mixed with the byte's term.
inline uint32_t MixChecksum( uint32_t next, uint32_t term )
{
	return ( next ^ ( term * 0x85EBCA6Bu ) ) * 0xC2B2AE35u + ( next >> 13 );
}

// A condition true as often as false in no order: the compiler is asked to
// choose without a branch, which would be mispredicted half the time.
inline bool Unpredictable( bool condition )
{
#if defined( __GNUC__ )
	return __builtin_expect_with_probability( condition, true, 0.5 );
#else
	return condition;
#endif
}

// Every byte adds its term to the sum at position p and mixes it into the
// sum after it (the first after the last), whose value, read as signed 32
// bits, moves p on by its magnitude (2^31 for 0 and for the lowest value),
// modulo the length. Each byte waits for the position the one before chose:
// that chain is the cost of long texts.
void AddToChecksum( uint32_t* sums, uint32_t n, const unsigned char* bytes, size_t size )
{
	uint32_t p = 0;
	for( size_t i = 0; i < size; ++i )
	{
		const uint32_t term = ChecksumTerm( bytes[ i ] );
		sums[ p ] += term;
		uint32_t& next = sums[ p + 1 < n ? p + 1 : 0 ];
		next = MixChecksum( next, term );
		const int32_t mixed = static_cast< int32_t >( next );
		const uint32_t positive = static_cast< uint32_t >( mixed );
		const uint32_t negative = ( ~static_cast< uint32_t >( mixed ) & 0x7FFFFFFFu ) + 1u;
		p += ( Unpredictable( mixed > 0 ) ? positive : negative ) % n;
		if( p >= n )
			p -= n;
	}
}

// The same for lengths that are powers of two from 2 up, the lengths files
// use, with a shorter chain per byte. It follows q, the position of the sum
// that is mixed (p + 1), which moves by the step like p: modulo a power of
// two the magnitude is +mixed or -mixed (0 and the lowest value are 0 there,
// as 2^31 is), so q moves by one addition or subtraction and a mask, chosen
// without a branch (the sign of a mixed sum cannot be predicted). p differs
// from q for lengths from 2, so the mix reads its sum after the addition
// either way.
void AddToChecksumPowerOfTwo( uint32_t* sums, uint32_t n, const unsigned char* bytes, size_t size )
{
	const size_t mask = n - 1;
	size_t q = 1;
	for( size_t i = 0; i < size; ++i )
	{
		const uint32_t term = ChecksumTerm( bytes[ i ] );
		sums[ ( q - 1 ) & mask ] += term;
		const uint32_t mixed = MixChecksum( sums[ q ], term );
		sums[ q ] = mixed;
		const size_t up = q + mixed;
		const size_t down = q - mixed;
		q = ( Unpredictable( static_cast< int32_t >( mixed ) < 0 ) ? down : up ) & mask;
	}
}

std::string ChecksumBytes( const unsigned char* bytes, size_t size, int length )
{
	if( bytes == nullptr || size == 0 || length < 1 )
		return std::string();

	// Arithmetic is done on unsigned values, which wrap where signed ones
	// would overflow; the sums are then read as signed 32 bits.
	const int onStack = 64;
	uint32_t stackSums[ onStack ];
	std::vector< uint32_t > heapSums;
	uint32_t* sums = stackSums;
	if( length > onStack )
	{
		heapSums.resize( static_cast< size_t >( length ) );
		sums = heapSums.data();
	}
	StartChecksum( sums, length );

	const uint32_t n = static_cast< uint32_t >( length );
	if( n >= 2 && ( n & ( n - 1 ) ) == 0 )
		AddToChecksumPowerOfTwo( sums, n, bytes, size );
	else
		AddToChecksum( sums, n, bytes, size );

	std::string result( static_cast< size_t >( length ), ' ' );
	for( int i = 0; i < length; ++i )
	{
		const int32_t value = static_cast< int32_t >( sums[ i ] );
		const uint32_t magnitude = value < 0 ? 0u - static_cast< uint32_t >( value ) : static_cast< uint32_t >( value );
		result[ i ] = static_cast< char >( 32 + magnitude % 94 );
	}
	return result;
}

} // namespace

std::string ChecksumBuffer( const CByteBuffer& buffer, int length )
{
	if( buffer.size <= 0 )
		return std::string();
	return ChecksumBytes( reinterpret_cast< const unsigned char* >( buffer.data ), static_cast< size_t >( buffer.size ), length );
}

// The text's own bytes, not a copy of them.
std::string ChecksumString( const std::string& text, int length )
{
	if( text.size() > static_cast< size_t >( INT_MAX ) )
		return std::string();
	return ChecksumBytes( reinterpret_cast< const unsigned char* >( text.data() ), text.size(), length );
}

std::string ChecksumFile( const std::string& name, int length )
{
	CByteBuffer buffer;
	ReadFile( name, buffer );
	return ChecksumBuffer( buffer, length );
}

std::string GetAppDataFile( const std::string& name )
{
	const std::string folder = GetShellFolderPath( SHELL_FOLDER_APPDATA );
	if( RefuseEscapingName( "GetAppDataFile", name ) || folder.empty() )
		return std::string();
	return folder + PRODUCT_FOLDER + name;
}

} // end of namespace CFileSystemUtils
} // end of namespace vorn
