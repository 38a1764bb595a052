// Keeps every library loaded at the moment of the call until the process
// ends, so that what Mesa's OpenGL driver keeps in its globals stays reachable
// and its frames keep their library's name for LeakSanitizer. Shared by the
// OpenGL unit tests' driver keeper and the end-to-end tests' preloads.
#ifndef VORN_TESTS_KEEPLOADEDLIBRARIES_H
#define VORN_TESTS_KEEPLOADEDLIBRARIES_H

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace vorn {
namespace test {

// Opens each library again outside the walk over them, which holds the
// loader's lock. The program itself has no name; the kernel's virtual library
// cannot be opened, and the call then only answers null.
inline void KeepLoadedLibraries()
{
	std::vector< std::string > names;
	dl_iterate_phdr( []( dl_phdr_info* info, size_t, void* data ) {
		if( info->dlpi_name != nullptr && info->dlpi_name[ 0 ] != '\0' )
			static_cast< std::vector< std::string >* >( data )->push_back( info->dlpi_name );
		return 0;
	}, &names );
	for( const std::string& name : names )
		dlopen( name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE );
}

} // namespace test
} // namespace vorn

#endif
