#ifndef VORN_GFX_D3D_GLOBALD3D_H
#define VORN_GFX_D3D_GLOBALD3D_H

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/d3d/d3d9.h"
#include "vorn/gfx/polygonoutlinelist.h"
#include "vorn/utils/color/color.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {
namespace impl {

// What the Direct3D back end's tasks, textures and surfaces share: the
// device, the window's mode, the mapping between window pixels and the
// fixed 1024 x 768 internal screen, and the debug outlines drawn over every
// frame.
class CGlobalD3D : public CSingleton< CGlobalD3D >
{
public:
	struct CD3DDeviceInfo
	{
		d3d9::IDirect3DDevice9* myDevice = nullptr;
		// True exactly in the window task's mode 1.
		bool myIsFullscreen = false;
		// 0 window, 1 fullscreen, 2 desktop-size window without frame.
		int myMode = 0;
		// Whether a window was opened in this process; myMode is then the
		// last window's, also after the window is gone.
		bool myWindowOpened = false;
		// The console variable "d3d_use_sprite_device". Sprites are drawn
		// as textured quads whatever it holds; it only decides whether the
		// sprite object ends its batch at the end of a frame.
		bool myUseSpriteDevice = true;
	};

	// The internal screen is stretched over the whole window, without
	// letterboxing.
	class CCoordinateTransform
	{
	public:
		// A window whose aspect is not the internal screen's is only
		// reported, with the internal width that would have kept it.
		void SetExternalCoordinates(int width, int height);
		// Window pixels to internal pixels: scaled, cut toward zero.
		math::CVector2< int > MapToInternal(const math::CVector2< int >& point) const;

		int myInternalWidth = 1024;
		int myInternalHeight = 768;
		int myAdjustedWidth = 1024;
		int myExternalWidth = 640;
		int myExternalHeight = 480;
	};

	// The back-end-neutral debug outlines, in internal pixels, which the
	// screen draws over the picture at the end of a frame
	// (DrawPolygonOutlines).
	typedef vorn::CPolygonOutlineList CPolygonOutlineList;

	CD3DDeviceInfo& GetDeviceInfo() { return myDeviceInfo; }
	CCoordinateTransform& GetTransform() { return myTransform; }
	CPolygonOutlineList& GetOutlines() { return CPolygonOutlineList::GetDebugOutlines(); }

private:
	CD3DDeviceInfo myDeviceInfo;
	CCoordinateTransform myTransform;
};

// Draws every outline through the camera as open polylines of the line
// object, at most 256 points at a time (a longer outline goes in pieces that
// share their end points), and ages the set: drawn in 32 frames without new
// outlines, it is cleared.
void DrawPolygonOutlines(CPolygonOutlineList& outlines, d3d9::ID3DXLine* line);

} // end of namespace impl
} // end of namespace vorn

#endif
