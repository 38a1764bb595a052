#ifndef VORN_GFX_OPENGL_WINDOWPRESENTER_H
#define VORN_GFX_OPENGL_WINDOWPRESENTER_H

namespace vorn {

// How a finished frame reaches the window. Swapping the buffers leaves the
// back buffer holding nothing certain, so every frame is drawn whole. Where
// the driver copies a part of the back buffer into the window instead
// (GLX_MESA_copy_sub_buffer, which Mesa's drivers have), the back buffer
// keeps the picture from frame to frame and a frame need only draw and copy
// what changed.
class COpenGLWindowPresenter
{
public:
	// Whether parts can be copied; known once the device was made.
	static bool CanPresentParts();
	// Copies the rectangle of the back buffer into the window; x and y are
	// its lower left corner as OpenGL counts window pixels.
	static void PresentPart(int x, int y, int width, int height);
	static void SwapBuffers();
};

} // end of namespace vorn

#endif
