#ifndef VORN_GFX_OPENGL_GLOBALOPENGL_H
#define VORN_GFX_OPENGL_GLOBALOPENGL_H

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/polygonoutlinelist.h"
#include "vorn/gfx/rect.h"
#include "vorn/utils/color/color.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {

// Fullscreen or not, and which window mode: 0 window, 1 fullscreen, 2 a
// desktop-size window without frame.
struct CScreenState
{
	bool fullscreen = false;
	int mode = 0;
	// Whether a window was opened in this process; the mode is then the
	// last window's, also after the window is gone (the options save it at
	// exit).
	bool windowOpened = false;
};

// Maps window pixels to the engine's fixed 1024 x 768 virtual screen, shown
// letterboxed in the window.
class CCoordinateTransform
{
public:
	// Stores the size of the letterboxed area; an aspect other than the
	// virtual screen's is only reported.
	void SetExternalCoordinates(int width, int height);

	math::CVector2< int > MapToInternal(const math::CVector2< int >& point) const;
	// Relative motion is scaled only: the letterbox offset says where the
	// area starts, not how far the pointer moved.
	math::CVector2< int > MapMotionToInternal(const math::CVector2< int >& motion) const;

	int internalWidth = 1024;
	int internalHeight = 768;
	int externalWidth = 640;
	int externalHeight = 480;
	int xOffset = 0;
	int yOffset = 0;
};

// The 4:3 area of a window the virtual screen is shown in, as OpenGL wants a
// viewport: x from the left edge, y from the bottom edge. Computed in single
// precision, so that common window sizes land on whole pixels.
CRect< int > ComputeLetterbox(int windowWidth, int windowHeight);

// Draws the outlines with OpenGL over the frame, each point through the
// current camera, and marks the set drawn. A set stays on screen until new
// outlines replace it.
void DrawPolygonOutlines(CPolygonOutlineList& outlines);

namespace impl {

// The small shared state of the OpenGL back end.
class CGlobalOpenGL : public CStaticSingleton< CGlobalOpenGL >
{
public:
	CScreenState screenState;
	CCoordinateTransform transform;
};

} // end of namespace impl
} // end of namespace vorn

#endif
