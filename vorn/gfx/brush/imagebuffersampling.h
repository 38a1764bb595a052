#ifndef VORN_GFX_BRUSH_IMAGEBUFFERSAMPLING_H
#define VORN_GFX_BRUSH_IMAGEBUFFERSAMPLING_H

#include <string>

#include "vorn/gfx/brush/mat22.h"
#include "vorn/gfx/imagebuffer.h"

namespace vorn {

// Brush pictures as alpha grids: bilinear reads, turning and loading.

// The value at a point given relative to the buffer's centre. Everything
// left of or above the buffer is 0 without interpolation; values fade to 0
// across the last pixel at the right and bottom edges.
int SampleBilinear(const math::CVector2< float >& point, const CImageBuffer& buffer);

int SampleBilinearTransformed(const math::CVector2< float >& point, const math::CMat22& matrix, const CImageBuffer& buffer);

// A new square buffer holding source turned by angle radians about its
// centre; the caller owns it.
CImageBuffer* RotateImageBuffer(const CImageBuffer& source, float angle);

// A new buffer with the alpha channel of the image file, named after the
// file, or null when the image cannot be loaded.
CImageBuffer* LoadImageBuffer(const std::string& file);

} // end of namespace vorn

#endif
