#ifndef VORN_GFX_D3D_PIXELSCREEND3D_H
#define VORN_GFX_D3D_PIXELSCREEND3D_H

#include "vorn/gfx/d3d/d3d9.h"
#include "vorn/gfx/d3d/pixeld3d.h"
#include "vorn/gfx/screensurface.h"

namespace vorn {

// The vertex of a drawn quad, 24 bytes in the vertex format D3DFVF_XYZ |
// D3DFVF_DIFFUSE | D3DFVF_TEX1: the position in clip space (-1 to 1, y
// upwards; z always 1), the colour multipliers as an A8R8G8B8 word and the
// texture coordinates.
struct CQuadVertex
{
	float x, y, z;
	d3d9::D3DCOLOR diffuse;
	float u, v;
};

// The device's back buffer as a surface: every sprite's blit onto it draws
// one textured quad. The first blit of a frame clears the back buffer to
// opaque black and begins the scene; EndFrame draws the debug outlines, ends
// the scene and presents, also in a frame without blits (which then shows
// the last picture again). Pixel operations on the screen itself only log.
class CPixelScreenD3D : public CScreenSurface< CPixelD3D >
{
public:
	CPixelScreenD3D();
	CPixelScreenD3D(d3d9::IDirect3DDevice9* device, d3d9::ID3DXSprite* sprite);

	void EndFrame() override;

	// After every creation and reset of the device: the surface takes the
	// viewport's rectangle.
	void SetDevice(d3d9::IDirect3DDevice9* device, d3d9::ID3DXSprite* sprite);
	// Begins the frame's scene once; whether blits may draw now.
	bool BeginFrame();

	d3d9::IDirect3DDevice9* GetDevice() const { return myDevice; }
	bool IsSceneBegun() const { return mySceneBegun; }

private:
	friend class CPixelD3D;
	// The quad of a source surface at the rectangle, with its scale,
	// rotation, colour and camera.
	bool DrawQuad(const CPixelD3D& source, const CRect< int >& src, const CRect< int >& dst);

	d3d9::IDirect3DDevice9* myDevice;
	d3d9::ID3DXSprite* mySprite;
	bool mySceneBegun;
};

} // end of namespace vorn

#endif
