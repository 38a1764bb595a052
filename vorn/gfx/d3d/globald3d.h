#ifndef VORN_GFX_D3D_GLOBALD3D_H
#define VORN_GFX_D3D_GLOBALD3D_H

#include <list>
#include <vector>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/d3d/d3d9.h"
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

	// Coloured open polylines, in internal pixels, that the screen draws over
	// the picture at the end of a frame. A set stays on screen for 32
	// frames; outlines added after a drawn frame replace the earlier set.
	// While no frame is drawn only the newest MaxPending outlines are kept.
	class CPolygonOutlineList
	{
	public:
		enum
		{
			MaxPending = 4096,
			// Points handed to the line object at a time; longer outlines go
			// in pieces that share their end points.
			MaxPointsPerDraw = 256
		};

		struct CPolygon
		{
			std::vector< math::CVector2< int > > points;
			CColor< unsigned char > color;
		};

		void AddPolygon(const CPolygon& polygon);
		bool IsEmpty() const { return myPolygons.empty(); }
		const std::list< CPolygon >& GetPolygons() const { return myPolygons; }
		// Draws every outline through the camera and ages the set.
		void Draw(d3d9::ID3DXLine* line);

	private:
		std::list< CPolygon > myPolygons;
		bool myDrawn = false;
		int myFramesDrawn = 0;
	};

	CD3DDeviceInfo& GetDeviceInfo() { return myDeviceInfo; }
	CCoordinateTransform& GetTransform() { return myTransform; }
	CPolygonOutlineList& GetOutlines() { return myOutlines; }

private:
	CD3DDeviceInfo myDeviceInfo;
	CCoordinateTransform myTransform;
	CPolygonOutlineList myOutlines;
};

} // end of namespace impl
} // end of namespace vorn

#endif
