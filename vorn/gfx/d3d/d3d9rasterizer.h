#ifndef VORN_GFX_D3D_D3D9RASTERIZER_H
#define VORN_GFX_D3D_D3D9RASTERIZER_H

#include <cstdint>

#include "vorn/gfx/d3d/d3d9device.h"

namespace vorn {
namespace d3d9 {

// The software device's drawing into a render target of A8R8G8B8 words.
//
// Positions are clip-space x and y from -1 to 1 (x to the right, y
// upwards), mapped onto the whole target. Pixel centres lie at whole
// coordinates, as Direct3D 9 has them: a texture coordinate of
// (0.5 + i) / width falls on the centre of texel i, so a quad of a texture's
// size with the half-texel offset shows every texel exactly once, sharp.
// A pixel whose centre lies on an edge belongs to the triangle on its right
// and below it, so triangles that share an edge never draw a pixel twice.
struct CRenderTarget
{
	std::uint32_t* pixels;
	int width;
	int height;
};

// Triangles of a strip, textured through the first stage as the states say
// (point or bilinear sampling, clamped or wrapped; the colour and alpha
// operations; blending).
void DrawTriangleStrip(const CRenderTarget& target, const CVertex* vertices, unsigned int count, const CDeviceStates& states);

// An open polyline through the points, in target pixels, one pixel wide and
// blended by the colour's alpha; the last point is not drawn.
void DrawLineStrip(const CRenderTarget& target, const D3DXVECTOR2* points, unsigned int count, D3DCOLOR color);

void ClearTarget(const CRenderTarget& target, D3DCOLOR color);

} // end of namespace d3d9
} // end of namespace vorn

#endif
