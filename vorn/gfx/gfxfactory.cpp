/*
 * Releases surfaces with a plain delete, so they must come from new.
 */
#include "vorn/gfx/gfxfactory.h"

#include "vorn/gfx/pixel.h"

namespace vorn {

void CGfxFactory::FreeImage(IPixel* surface)
{
	if( surface == nullptr || surface->IsNull() )
		return;
	delete surface;
}

} // end of namespace vorn
