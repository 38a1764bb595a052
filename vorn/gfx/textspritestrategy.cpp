/*
 * Gives text sprites the shared null surface, whatever size is asked for.
 */
#include "vorn/gfx/textspritestrategy.h"

#include "vorn/gfx/pixel.h"

namespace vorn {

IPixel* CTextSpriteStrategyImmediateMode::CreateImage(int width, int height)
{
	return CPixelNull::GetSingleton();
}

} // end of namespace vorn
