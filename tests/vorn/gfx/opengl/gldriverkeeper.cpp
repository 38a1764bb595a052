// Keeps the OpenGL driver loaded for the whole test program.
//
// Mesa loads its DRI driver (and what that pulls in) when a GLX screen is set
// up and unloads it again when the display closes, which every test window
// does. Memory the driver keeps in its own globals is then unreachable, and
// LeakSanitizer reports it from an "<unknown module>" that no suppression by
// library can name. Opening one GL context before the first test and keeping
// every library loaded at that moment for the life of the process leaves the
// driver's globals in place: what it keeps stays reachable, and anything it
// does leak shows under its own library's name. Leak checking of the
// program's own code is untouched.
#include "tests/vorn/gfx/opengl/keeploadedlibraries.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
// Xlib's macros clash with GoogleTest's names.
#undef None
#undef Bool
#include <gtest/gtest.h>

namespace vorn {
namespace test {
namespace {

class CGLDriverKeeper : public ::testing::Environment
{
public:
	void SetUp() override
	{
		Display* display = XOpenDisplay( nullptr );
		ASSERT_NE( nullptr, display ) << "the OpenGL tests need a display";
		int attributes[] = { GLX_RGBA, GLX_DOUBLEBUFFER, 0 };
		XVisualInfo* visual = glXChooseVisual( display, DefaultScreen( display ), attributes );
		GLXContext context = visual ? glXCreateContext( display, visual, nullptr, True ) : nullptr;
		if( context != nullptr )
		{
			XSetWindowAttributes windowAttributes = {};
			windowAttributes.colormap = XCreateColormap( display, RootWindow( display, visual->screen ), visual->visual, AllocNone );
			const Window window = XCreateWindow( display, RootWindow( display, visual->screen ), 0, 0, 8, 8, 0, visual->depth,
												 InputOutput, visual->visual, CWColormap, &windowAttributes );
			// A current context makes the driver finish setting itself up.
			if( glXMakeCurrent( display, window, context ) )
			{
				glGetString( GL_VERSION );
				KeepLoadedLibraries();
				glXMakeCurrent( display, 0, nullptr );
			}
			glXDestroyContext( display, context );
			XDestroyWindow( display, window );
			XFreeColormap( display, windowAttributes.colormap );
		}
		if( visual != nullptr )
			XFree( visual );
		XCloseDisplay( display );
		EXPECT_NE( nullptr, context ) << "no OpenGL context on the display";
	}
};

const ::testing::Environment* const ourKeeper = ::testing::AddGlobalTestEnvironment( new CGLDriverKeeper );

} // namespace
} // end of namespace test
} // end of namespace vorn
