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
#include <X11/Xlib.h>

#include <dlfcn.h>

#include "tests/vorn/gfx/opengl/keeploadedlibraries.h"

extern "C" int XCloseDisplay(Display* display)
{
	typedef int (*CloseFunction)(Display*);
	static const CloseFunction real = reinterpret_cast< CloseFunction >( dlsym( RTLD_NEXT, "XCloseDisplay" ) );
	vorn::test::KeepLoadedLibraries();
	return real( display );
}
