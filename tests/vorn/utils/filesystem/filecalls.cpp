#include "tests/vorn/utils/filesystem/filecalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#if defined( __SANITIZE_ADDRESS__ )
#define VORN_FILE_CALLS_SANITIZED 1
#elif defined( __has_feature )
#if __has_feature( address_sanitizer )
#define VORN_FILE_CALLS_SANITIZED 1
#endif
#endif

namespace vorn {
namespace test {

namespace {

std::mutex& Lock()
{
	static std::mutex* const lock = new std::mutex;
	return *lock;
}

// The folder recorded, empty while no recording lives.
std::string& Watched()
{
	static std::string* const watched = new std::string;
	return *watched;
}

std::vector< std::string >& Noted()
{
	static std::vector< std::string >* const noted = new std::vector< std::string >;
	return *noted;
}

int ourFromTheTop = 0;

std::function< void( int, const char* ) >& RenameDeed()
{
	static std::function< void( int, const char* ) >* const deed = new std::function< void( int, const char* ) >;
	return *deed;
}

#ifndef VORN_FILE_CALLS_SANITIZED
// The recorder's own calls are not noted.
thread_local bool ourInside = false;

std::string FolderOf( int descriptor )
{
	if( descriptor == AT_FDCWD )
	{
		char folder[ 4096 ];
		return getcwd( folder, sizeof( folder ) ) ? folder : "";
	}
	char link[ 64 ];
	std::snprintf( link, sizeof( link ), "/proc/self/fd/%d", descriptor );
	char target[ 4096 ];
	const ssize_t length = readlink( link, target, sizeof( target ) - 1 );
	return length > 0 ? std::string( target, static_cast< size_t >( length ) ) : std::string();
}

void Note( const char* call, int folder, const char* path, bool opens )
{
	if( ourInside )
		return;
	ourInside = true;
	{
		std::lock_guard< std::mutex > guard( Lock() );
		const std::string& watched = Watched();
		if( !watched.empty() )
		{
			const bool full = path && path[ 0 ] == '/';
			if( opens && full )
				++ourFromTheTop;
			std::string entry = full ? std::string( path ) : FolderOf( folder );
			if( !full && path && path[ 0 ] )
				entry += "/" + std::string( path );
			if( entry == watched || entry.compare( 0, watched.size() + 1, watched + "/" ) == 0 )
				Noted().push_back( std::string( call ) + " " + entry );
		}
	}
	ourInside = false;
}

template < class TFunction >
TFunction Real( const char* name )
{
	return reinterpret_cast< TFunction >( dlsym( RTLD_NEXT, name ) );
}

mode_t ModeOf( int flags, va_list arguments )
{
	return ( flags & ( O_CREAT | O_TMPFILE ) ) ? static_cast< mode_t >( va_arg( arguments, int ) ) : 0;
}

// The four names of an open, each of which reaches a function of its own
// in the system's library.
enum EOpen { OPEN, OPEN64, OPENAT, OPENAT64 };

// Every open, noted and then made as the system's library makes it.
int Opened( EOpen which, int folder, const char* path, int flags, mode_t mode )
{
	typedef int ( *FOpen )( const char*, int, ... );
	typedef int ( *FOpenAt )( int, const char*, int, ... );
	static const FOpen plain = Real< FOpen >( "open" );
	static const FOpen plain64 = Real< FOpen >( "open64" );
	static const FOpenAt at = Real< FOpenAt >( "openat" );
	static const FOpenAt at64 = Real< FOpenAt >( "openat64" );
	const bool relative = which == OPENAT || which == OPENAT64;
	Note( relative ? "openat" : "open", folder, path, folder == AT_FDCWD );
	if( relative )
		return ( which == OPENAT ? at : at64 )( folder, path, flags, mode );
	return ( which == OPEN ? plain : plain64 )( path, flags, mode );
}

// The test's deed before a rename, outside the recorder's lock: it may make
// calls of its own.
void BeforeRenaming( int folder, const char* name )
{
	std::function< void( int, const char* ) > deed;
	{
		std::lock_guard< std::mutex > guard( Lock() );
		deed = RenameDeed();
	}
	if( deed && !ourInside )
		deed( folder, name );
}
#endif

} // end of anonymous namespace

CFileCalls::CFileCalls( const std::string& folder )
{
	std::lock_guard< std::mutex > guard( Lock() );
	Watched() = folder;
	Noted().clear();
	ourFromTheTop = 0;
}

CFileCalls::~CFileCalls()
{
	std::lock_guard< std::mutex > guard( Lock() );
	Watched().clear();
	RenameDeed() = nullptr;
}

void CFileCalls::BeforeRename( const std::function< void( int folder, const char* name ) >& deed )
{
	std::lock_guard< std::mutex > guard( Lock() );
	RenameDeed() = deed;
}

std::vector< std::string > CFileCalls::Calls() const
{
	std::lock_guard< std::mutex > guard( Lock() );
	return Noted();
}

std::string CFileCalls::Joined() const
{
	std::string joined;
	for( const std::string& call : Calls() )
		joined += call + "\n";
	return joined;
}

bool CFileCalls::Available()
{
#ifdef VORN_FILE_CALLS_SANITIZED
	return false;
#else
	return true;
#endif
}

int CFileCalls::WalksFromTheTop() const
{
	std::lock_guard< std::mutex > guard( Lock() );
	return ourFromTheTop;
}

} // end of namespace test
} // end of namespace vorn

// The calls themselves, in the program's own symbols, which the system's
// library and the program's code both reach first. The sanitizers put
// their own in the same place, and then nothing is recorded.
#ifndef VORN_FILE_CALLS_SANITIZED
using vorn::test::Note;
using vorn::test::Real;

extern "C" {

int open( const char* path, int flags, ... )
{
	va_list arguments;
	va_start( arguments, flags );
	const mode_t mode = vorn::test::ModeOf( flags, arguments );
	va_end( arguments );
	return vorn::test::Opened( vorn::test::OPEN, AT_FDCWD, path, flags, mode );
}

int open64( const char* path, int flags, ... )
{
	va_list arguments;
	va_start( arguments, flags );
	const mode_t mode = vorn::test::ModeOf( flags, arguments );
	va_end( arguments );
	return vorn::test::Opened( vorn::test::OPEN64, AT_FDCWD, path, flags, mode );
}

int openat( int folder, const char* path, int flags, ... )
{
	va_list arguments;
	va_start( arguments, flags );
	const mode_t mode = vorn::test::ModeOf( flags, arguments );
	va_end( arguments );
	return vorn::test::Opened( vorn::test::OPENAT, folder, path, flags, mode );
}

int openat64( int folder, const char* path, int flags, ... )
{
	va_list arguments;
	va_start( arguments, flags );
	const mode_t mode = vorn::test::ModeOf( flags, arguments );
	va_end( arguments );
	return vorn::test::Opened( vorn::test::OPENAT64, folder, path, flags, mode );
}

int mkdir( const char* path, mode_t mode ) noexcept
{
	Note( "mkdir", AT_FDCWD, path, false );
	static const auto real = Real< int ( * )( const char*, mode_t ) >( "mkdir" );
	return real( path, mode );
}

int mkdirat( int folder, const char* path, mode_t mode ) noexcept
{
	Note( "mkdirat", folder, path, false );
	static const auto real = Real< int ( * )( int, const char*, mode_t ) >( "mkdirat" );
	return real( folder, path, mode );
}

int chown( const char* path, uid_t owner, gid_t group ) noexcept
{
	Note( "chown", AT_FDCWD, path, false );
	static const auto real = Real< int ( * )( const char*, uid_t, gid_t ) >( "chown" );
	return real( path, owner, group );
}

int lchown( const char* path, uid_t owner, gid_t group ) noexcept
{
	Note( "lchown", AT_FDCWD, path, false );
	static const auto real = Real< int ( * )( const char*, uid_t, gid_t ) >( "lchown" );
	return real( path, owner, group );
}

int fchown( int descriptor, uid_t owner, gid_t group ) noexcept
{
	Note( "fchown", descriptor, "", false );
	static const auto real = Real< int ( * )( int, uid_t, gid_t ) >( "fchown" );
	return real( descriptor, owner, group );
}

int fchownat( int folder, const char* path, uid_t owner, gid_t group, int flags ) noexcept
{
	Note( "fchownat", folder, path, false );
	static const auto real = Real< int ( * )( int, const char*, uid_t, gid_t, int ) >( "fchownat" );
	return real( folder, path, owner, group, flags );
}

int rename( const char* from, const char* to ) noexcept
{
	vorn::test::BeforeRenaming( AT_FDCWD, to );
	Note( "rename", AT_FDCWD, from, false );
	Note( "rename", AT_FDCWD, to, false );
	static const auto real = Real< int ( * )( const char*, const char* ) >( "rename" );
	return real( from, to );
}

int renameat( int fromFolder, const char* from, int toFolder, const char* to ) noexcept
{
	vorn::test::BeforeRenaming( toFolder, to );
	Note( "renameat", fromFolder, from, false );
	Note( "renameat", toFolder, to, false );
	static const auto real = Real< int ( * )( int, const char*, int, const char* ) >( "renameat" );
	return real( fromFolder, from, toFolder, to );
}

int renameat2( int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags ) noexcept
{
	vorn::test::BeforeRenaming( toFolder, to );
	Note( "renameat2", fromFolder, from, false );
	Note( "renameat2", toFolder, to, false );
	static const auto real = Real< int ( * )( int, const char*, int, const char*, unsigned int ) >( "renameat2" );
	return real( fromFolder, from, toFolder, to, flags );
}

int unlink( const char* path ) noexcept
{
	Note( "unlink", AT_FDCWD, path, false );
	static const auto real = Real< int ( * )( const char* ) >( "unlink" );
	return real( path );
}

int unlinkat( int folder, const char* path, int flags ) noexcept
{
	Note( "unlinkat", folder, path, false );
	static const auto real = Real< int ( * )( int, const char*, int ) >( "unlinkat" );
	return real( folder, path, flags );
}

} // extern "C"
#endif
