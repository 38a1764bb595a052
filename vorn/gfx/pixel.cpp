/*
 * Supplies the null surface: one instance made on first use, opaque magenta pixels and 0 x 0 pixel
 * data.
 */
#include "vorn/gfx/pixel.h"

namespace vorn {

CPixelNull* CPixelNull::GetSingleton()
{
	static CPixelNull instance;
	return &instance;
}

CColor< unsigned char > CPixelNull::GetPixel(int x, int y) const
{
	return CColor< unsigned char >( 255, 0, 255, 255 );
}

CPixelData CPixelNull::GetPixelData() const
{
	return CPixelData( 0, 0 );
}

} // end of namespace vorn
