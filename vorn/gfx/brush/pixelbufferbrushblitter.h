#ifndef VORN_GFX_BRUSH_PIXELBUFFERBRUSHBLITTER_H
#define VORN_GFX_BRUSH_PIXELBUFFERBRUSHBLITTER_H

#include "vorn/gfx/brushblittinginterface.h"
#include "vorn/gfx/rect.h"

namespace vorn {

// A brush stamper for any surface that keeps its pixels in main memory
// (IPixel::GetPixelBuffer), with a per-pixel fallback for surfaces that do
// not. Back ends hand it out from GetBrushBlittingInterface; it keeps no
// state, so one instance serves every surface.
class CPixelBufferBrushBlitter : public IBrushBlittingInterface
{
public:
	void Blit(IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position,
			  const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit) override;

	// The rectangle of the surface, in its own coordinates, that a stamp of
	// buffer at position covers; empty when it misses the surface.
	static CRect< int > CoveredRect(const IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position);

	static CPixelBufferBrushBlitter* GetShared();
};

} // end of namespace vorn

#endif
