#include "tests/vorn/utils/filesystem/filecalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "tests/vorn/utils/filesystem/realopens.h"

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

// The entries opened to be read or written, by their full paths.
std::vector< std::string >& OpenedEntries()
{
	static std::vector< std::string >* const opened = new std::vector< std::string >;
	return *opened;
}

int ourFromTheTop = 0;

std::function< void( int, const char* ) >& RenameDeed()
{
	static std::function< void( int, const char* ) >* const deed = new std::function< void( int, const char* ) >;
	return *deed;
}

// What a failure fails: opens of an entry, reads or writes through any
// descriptor of it, makes of it as a folder, or looks at it.
enum EFailed { FAILED_OPENS, FAILED_READS, FAILED_WRITES, FAILED_MAKES, FAILED_LOOKS, FAILED_NONE };

struct CFailure
{
	std::string path;
	int error;
	int left;
	EFailed what;
};

// Whether a read, write or look failure is armed at all: every read, write
// and look of the program passes here, and looks no further while none is.
std::atomic< bool > ourReadsFail( false );
std::atomic< bool > ourWritesFail( false );
std::atomic< bool > ourLooksFail( false );

std::vector< CFailure >& Failures()
{
	static std::vector< CFailure >* const failures = new std::vector< CFailure >;
	return *failures;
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

// Notes the call; answers the errno it is to fail with, 0 for none: an open
// or a make may fail, as failable says.
int Note( const char* call, int folder, const char* path, bool opens, EFailed failable = FAILED_NONE )
{
	if( ourInside )
		return 0;
	ourInside = true;
	int error = 0;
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
			{
				Noted().push_back( std::string( call ) + " " + entry );
				if( failable == FAILED_OPENS )
					OpenedEntries().push_back( entry );
			}
			for( CFailure& failure : Failures() )
			{
				if( failable != FAILED_NONE && failure.what == failable && failure.left > 0 && failure.path == entry )
				{
					--failure.left;
					error = failure.error;
					break;
				}
			}
		}
	}
	ourInside = false;
	return error;
}

// Every open, noted and then made as the system's library makes it.
int Opened( EOpen which, int folder, const char* path, int flags, mode_t mode )
{
	const bool relative = which == OPENAT || which == OPENAT64;
	// A look at an entry through O_PATH (whether it is a link) reads
	// nothing and is never failed: the open that reads or writes is.
	const int error = Note( relative ? "openat" : "open", folder, path, folder == AT_FDCWD, ( flags & O_PATH ) == 0 ? FAILED_OPENS : FAILED_NONE );
	if( error != 0 )
	{
		errno = error;
		return -1;
	}
	return RealOpen( which, folder, path, flags, mode );
}

// The errno the next failure of that kind armed for the entry fails with,
// 0 for none.
int TakeFailure( EFailed what, const std::string& entry )
{
	std::lock_guard< std::mutex > guard( Lock() );
	for( CFailure& failure : Failures() )
	{
		if( failure.what == what && failure.left > 0 && failure.path == entry )
		{
			--failure.left;
			return failure.error;
		}
	}
	return 0;
}

// The errno a read or a write of the descriptor is to fail with, 0 for
// none.
int TransferFailure( EFailed what, int descriptor )
{
	if( !( what == FAILED_READS ? ourReadsFail : ourWritesFail ).load() || ourInside )
		return 0;
	ourInside = true;
	const int error = TakeFailure( what, FolderOf( descriptor ) );
	ourInside = false;
	return error;
}

// Whether a look at the entry, by its path in the folder, is to fail; errno
// is set to why. Looks are not noted: every walk makes many.
bool LookFails( int folder, const char* path )
{
	if( !ourLooksFail.load() || ourInside || path == nullptr )
		return false;
	ourInside = true;
	const std::string entry = path[ 0 ] == '/' ? std::string( path ) : FolderOf( folder ) + ( path[ 0 ] ? "/" + std::string( path ) : "" );
	const int error = TakeFailure( FAILED_LOOKS, entry );
	ourInside = false;
	if( error != 0 )
		errno = error;
	return error != 0;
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
	OpenedEntries().clear();
	ourFromTheTop = 0;
}

CFileCalls::~CFileCalls()
{
	std::lock_guard< std::mutex > guard( Lock() );
	Watched().clear();
	Failures().clear();
	ourReadsFail = false;
	ourWritesFail = false;
	ourLooksFail = false;
	RenameDeed() = nullptr;
}

void CFileCalls::BeforeRename( const std::function< void( int folder, const char* name ) >& deed )
{
	std::lock_guard< std::mutex > guard( Lock() );
	RenameDeed() = deed;
}

void CFileCalls::PlantBeforeRename( const std::string& name, const std::string& bytes )
{
	BeforeRename( [ name, bytes ]( int folder, const char* renamedTo ) {
		if( name != renamedTo )
			return;
		const int planted = openat( folder, renamedTo, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644 );
		if( planted < 0 )
			return;
		const ssize_t written = write( planted, bytes.data(), bytes.size() );
		close( planted );
		static_cast< void >( written );
	} );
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

void CFileCalls::FailOpens( const std::string& path, int error, int times )
{
	std::lock_guard< std::mutex > guard( Lock() );
	Failures().push_back( CFailure{ path, error, times, FAILED_OPENS } );
}

void CFileCalls::FailLooks( const std::string& path, int error, int times )
{
	std::lock_guard< std::mutex > guard( Lock() );
	Failures().push_back( CFailure{ path, error, times, FAILED_LOOKS } );
	ourLooksFail = true;
}

void CFileCalls::Fail( const std::string& path, const CReadFailure& failure )
{
	if( failure.partWay )
		FailReads( path, failure.error );
	else
		FailOpens( path, failure.error );
}

const std::vector< CReadFailure >& ReadFailures()
{
	static const std::vector< CReadFailure > failures = {
		{ "too many files open", EMFILE, false },
		{ "not allowed", EACCES, false },
		{ "a fault of the disk", EIO, false },
		{ "a fault of the disk part way", EIO, true },
	};
	return failures;
}

void CFileCalls::FailReads( const std::string& path, int error, int times )
{
	std::lock_guard< std::mutex > guard( Lock() );
	Failures().push_back( CFailure{ path, error, times, FAILED_READS } );
	ourReadsFail = true;
}

void CFileCalls::FailWrites( const std::string& path, int error, int times )
{
	std::lock_guard< std::mutex > guard( Lock() );
	Failures().push_back( CFailure{ path, error, times, FAILED_WRITES } );
	ourWritesFail = true;
}

void CFileCalls::FailMakes( const std::string& path, int error, int times )
{
	std::lock_guard< std::mutex > guard( Lock() );
	Failures().push_back( CFailure{ path, error, times, FAILED_MAKES } );
}

int CFileCalls::Opens( const std::string& path ) const
{
	std::lock_guard< std::mutex > guard( Lock() );
	int opens = 0;
	for( const std::string& entry : OpenedEntries() )
		opens += entry == path;
	return opens;
}

int CFileCalls::FailuresLeft() const
{
	std::lock_guard< std::mutex > guard( Lock() );
	int left = 0;
	for( const CFailure& failure : Failures() )
		left += failure.left;
	return left;
}

} // end of namespace test
} // end of namespace vorn

// The calls themselves, in the program's own symbols, which the system's
// library and the program's code both reach first. The sanitizers put
// their own in the same place, and then nothing is recorded.
#ifndef VORN_FILE_CALLS_SANITIZED
using vorn::test::Note;
using vorn::test::Real;

VORN_TEST_OPEN_STAND_INS( vorn::test::Opened )

extern "C" {

ssize_t read( int descriptor, void* bytes, size_t count )
{
	const int error = vorn::test::TransferFailure( vorn::test::FAILED_READS, descriptor );
	if( error != 0 )
	{
		errno = error;
		return -1;
	}
	static const auto real = Real< ssize_t ( * )( int, void*, size_t ) >( "read" );
	return real( descriptor, bytes, count );
}

ssize_t write( int descriptor, const void* bytes, size_t count )
{
	const int error = vorn::test::TransferFailure( vorn::test::FAILED_WRITES, descriptor );
	if( error != 0 )
	{
		errno = error;
		return -1;
	}
	static const auto real = Real< ssize_t ( * )( int, const void*, size_t ) >( "write" );
	return real( descriptor, bytes, count );
}

// The looks at an entry's status, by path or in a folder.
int fstatat( int folder, const char* path, struct stat* status, int flags ) noexcept
{
	if( vorn::test::LookFails( folder, path ) )
		return -1;
	static const auto real = Real< int ( * )( int, const char*, struct stat*, int ) >( "fstatat" );
	return real( folder, path, status, flags );
}

int fstatat64( int folder, const char* path, struct stat64* status, int flags ) noexcept
{
	if( vorn::test::LookFails( folder, path ) )
		return -1;
	static const auto real = Real< int ( * )( int, const char*, struct stat64*, int ) >( "fstatat64" );
	return real( folder, path, status, flags );
}

int stat( const char* path, struct stat* status ) noexcept
{
	if( vorn::test::LookFails( AT_FDCWD, path ) )
		return -1;
	static const auto real = Real< int ( * )( const char*, struct stat* ) >( "stat" );
	return real( path, status );
}

int lstat( const char* path, struct stat* status ) noexcept
{
	if( vorn::test::LookFails( AT_FDCWD, path ) )
		return -1;
	static const auto real = Real< int ( * )( const char*, struct stat* ) >( "lstat" );
	return real( path, status );
}

int mkdir( const char* path, mode_t mode ) noexcept
{
	const int error = Note( "mkdir", AT_FDCWD, path, false, vorn::test::FAILED_MAKES );
	if( error != 0 )
	{
		errno = error;
		return -1;
	}
	static const auto real = Real< int ( * )( const char*, mode_t ) >( "mkdir" );
	return real( path, mode );
}

int mkdirat( int folder, const char* path, mode_t mode ) noexcept
{
	const int error = Note( "mkdirat", folder, path, false, vorn::test::FAILED_MAKES );
	if( error != 0 )
	{
		errno = error;
		return -1;
	}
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
