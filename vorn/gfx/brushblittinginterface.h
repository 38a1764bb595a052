#ifndef VORN_GFX_BRUSHBLITTINGINTERFACE_H
#define VORN_GFX_BRUSHBLITTINGINTERFACE_H

#include "vorn/utils/color/color.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {

class CImageBuffer;
class IColorMixer;
class IPixel;

// The back end's brush stamper for its surfaces. Blit centres the buffer on
// the position; every non-zero buffer value v stamps the colour with alpha v
// through the mixer, which never lets the alpha rise above alphaLimit.
class IBrushBlittingInterface
{
public:
	virtual ~IBrushBlittingInterface() {}

	virtual void Blit(IPixel* surface, const CImageBuffer* buffer, const math::CVector2< int >& position,
					  const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit) = 0;
};

} // end of namespace vorn

#endif
