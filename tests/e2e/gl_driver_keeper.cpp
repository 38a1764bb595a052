// Part of every library the end-to-end tests preload (and a library of its
// own for the programs they start with no other): keeps Mesa's OpenGL driver
// loaded until the program ends.
//
// Mesa loads its DRI driver (and the LLVM it pulls in) when a GLX screen is
// set up and unloads it again when the display closes, which the program does
// on its way out. Memory the driver keeps in its own globals is then
// unreachable, and LeakSanitizer reports it from an "<unknown module>" that no
// suppression by library can name. Marking every library loaded at the close
// of a display as never to be unloaded leaves the driver's globals in place:
// what it keeps stays reachable, and anything it does leak shows under its
// own library's name (tests/lsan_suppressions.txt). The leak check of the
// program's own code is untouched, and in the normal build only the unloading
// at exit is skipped.
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#include <X11/Xlib.h>

namespace {

int CollectLibrary(dl_phdr_info* info, size_t, void* data)
{
	// The program itself has no name.
	if( info->dlpi_name != nullptr && info->dlpi_name[ 0 ] != '\0' )
		static_cast< std::vector< std::string >* >( data )->push_back( info->dlpi_name );
	return 0;
}

// Opened outside the walk over the libraries, which holds the loader's lock.
// The kernel's virtual library cannot be opened; the call then only answers
// null.
void KeepLoadedLibraries()
{
	std::vector< std::string > names;
	dl_iterate_phdr( &CollectLibrary, &names );
	for( const std::string& name : names )
		dlopen( name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE );
}

} // namespace

extern "C" int XCloseDisplay(Display* display)
{
	typedef int (*CloseFunction)(Display*);
	static const CloseFunction real = reinterpret_cast< CloseFunction >( dlsym( RTLD_NEXT, "XCloseDisplay" ) );
	KeepLoadedLibraries();
	return real( display );
}
