#ifndef TESTS_VORN_UTILS_FILESYSTEM_REALOPENS_H
#define TESTS_VORN_UTILS_FILESYSTEM_REALOPENS_H

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cstdarg>

// For the tests' stand-ins of the system's open calls, which note or fail
// an open and then make it: the four names of an open, each of which
// reaches a function of its own in the system's library, and the open as
// the library makes it.
namespace vorn {
namespace test {

enum EOpen { OPEN, OPEN64, OPENAT, OPENAT64 };

// The permissions an open's arguments carry after its flags.
inline mode_t ModeOf( int flags, va_list arguments )
{
	return ( flags & ( O_CREAT | O_TMPFILE ) ) ? static_cast< mode_t >( va_arg( arguments, int ) ) : 0;
}

// The next definition of the function of that name, past the stand-in's.
template< class TFunction >
TFunction Real( const char* name )
{
	return reinterpret_cast< TFunction >( dlsym( RTLD_NEXT, name ) );
}

inline int RealOpen( EOpen which, int folder, const char* path, int flags, mode_t mode )
{
	typedef int ( *FOpen )( const char*, int, ... );
	typedef int ( *FOpenAt )( int, const char*, int, ... );
	static const FOpen plain = Real< FOpen >( "open" );
	static const FOpen plain64 = Real< FOpen >( "open64" );
	static const FOpenAt at = Real< FOpenAt >( "openat" );
	static const FOpenAt at64 = Real< FOpenAt >( "openat64" );
	switch( which )
	{
	case OPEN:
		return plain( path, flags, mode );
	case OPEN64:
		return plain64( path, flags, mode );
	case OPENAT:
		return at( folder, path, flags, mode );
	default:
		return at64( folder, path, flags, mode );
	}
}

} // end of namespace test
} // end of namespace vorn

// The four open calls of the system's library, each standing in for the
// real one and handing it to the function given, an
// int ( EOpen, int folder, const char* path, int flags, mode_t mode ) that
// makes it (RealOpen) or fails it. For the global scope of the stand-in's
// file.
#define VORN_TEST_OPEN_STAND_INS( HANDLER ) \
	extern "C" int open( const char* path, int flags, ... ) \
	{ \
		va_list arguments; \
		va_start( arguments, flags ); \
		const mode_t mode = vorn::test::ModeOf( flags, arguments ); \
		va_end( arguments ); \
		return HANDLER( vorn::test::OPEN, AT_FDCWD, path, flags, mode ); \
	} \
	extern "C" int open64( const char* path, int flags, ... ) \
	{ \
		va_list arguments; \
		va_start( arguments, flags ); \
		const mode_t mode = vorn::test::ModeOf( flags, arguments ); \
		va_end( arguments ); \
		return HANDLER( vorn::test::OPEN64, AT_FDCWD, path, flags, mode ); \
	} \
	extern "C" int openat( int folder, const char* path, int flags, ... ) \
	{ \
		va_list arguments; \
		va_start( arguments, flags ); \
		const mode_t mode = vorn::test::ModeOf( flags, arguments ); \
		va_end( arguments ); \
		return HANDLER( vorn::test::OPENAT, folder, path, flags, mode ); \
	} \
	extern "C" int openat64( int folder, const char* path, int flags, ... ) \
	{ \
		va_list arguments; \
		va_start( arguments, flags ); \
		const mode_t mode = vorn::test::ModeOf( flags, arguments ); \
		va_end( arguments ); \
		return HANDLER( vorn::test::OPENAT64, folder, path, flags, mode ); \
	}

#endif
