#ifndef VORN_GFX_OPENGL_GLOBALOPENGL_H
#define VORN_GFX_OPENGL_GLOBALOPENGL_H

#include <list>
#include <vector>

#include "vorn/designpatterns/singleton/singleton.h"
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

// Coloured polygon outlines that the screen draws over every presented frame.
// Outlines added between two frames replace those of the frame before.
// While no frame is presented (no window yet, or none at all) the list keeps
// only the newest MaxPending outlines, so that debug drawing never piles up.
class CPolygonOutlineList
{
public:
	enum { MaxPending = 4096 };

	struct CPolygon
	{
		std::vector< math::CVector2< int > > points;
		CColor< unsigned char > color;
	};

	void AddPolygon(const CPolygon& polygon);
	bool IsEmpty() const { return myPolygons.empty(); }
	const std::list< CPolygon >& GetPolygons() const { return myPolygons; }
	void Draw();

private:
	std::list< CPolygon > myPolygons;
	bool myDrawn = false;
};

namespace impl {

// The small shared state of the OpenGL back end.
class CGlobalOpenGL : public CStaticSingleton< CGlobalOpenGL >
{
public:
	CScreenState screenState;
	CCoordinateTransform transform;
	CPolygonOutlineList outlines;
};

} // end of namespace impl
} // end of namespace vorn

#endif
