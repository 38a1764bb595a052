#include "vorn/gfx/opengl/windowpresenter.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <SDL_video.h>

namespace vorn {

namespace {

// The window the frame goes to, as CanPresentParts found it: asking the GL
// for it costs a system call each time.
Display* ourDisplay = nullptr;
GLXDrawable ourDrawable = 0;

} // namespace

bool COpenGLWindowPresenter::CanPresentParts()
{
	// GLEW knows the driver's extensions once the device was made.
	if( !GLXEW_MESA_copy_sub_buffer || glXCopySubBufferMESA == nullptr )
		return false;
	ourDrawable = glXGetCurrentDrawable();
	ourDisplay = ourDrawable != 0 ? glXGetCurrentDisplay() : nullptr;
	return ourDrawable != 0;
}

void COpenGLWindowPresenter::PresentPart(int x, int y, int width, int height)
{
	// The frame's window, unless this frame did not ask for it.
	if( ourDrawable == 0 || ourDisplay == nullptr )
	{
		ourDrawable = glXGetCurrentDrawable();
		ourDisplay = glXGetCurrentDisplay();
	}
	glXCopySubBufferMESA( ourDisplay, ourDrawable, x, y, width, height );
	ourDrawable = 0;
	ourDisplay = nullptr;
}

void COpenGLWindowPresenter::SwapBuffers()
{
	SDL_GL_SwapBuffers();
}

} // end of namespace vorn
