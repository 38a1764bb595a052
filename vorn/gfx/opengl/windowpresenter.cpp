#include "vorn/gfx/opengl/windowpresenter.h"

#include <GL/glew.h>
#include <GL/glxew.h>
#include <SDL_video.h>

namespace vorn {

bool COpenGLWindowPresenter::CanPresentParts()
{
	// GLEW knows the driver's extensions once the device was made.
	return GLXEW_MESA_copy_sub_buffer && glXCopySubBufferMESA != nullptr && glXGetCurrentDrawable() != 0;
}

void COpenGLWindowPresenter::PresentPart(int x, int y, int width, int height)
{
	glXCopySubBufferMESA( glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height );
}

void COpenGLWindowPresenter::SwapBuffers()
{
	SDL_GL_SwapBuffers();
}

} // end of namespace vorn
