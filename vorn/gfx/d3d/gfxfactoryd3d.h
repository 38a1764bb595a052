#ifndef VORN_GFX_D3D_GFXFACTORYD3D_H
#define VORN_GFX_D3D_GFXFACTORYD3D_H

#include "vorn/gfx/texturegfxfactory.h"

namespace vorn {

// Surfaces over Direct3D texture records. Unlike the OpenGL factory, a new
// buffer stays transparent whatever its fill; the colour key of a picture is
// not used either.
class CGfxFactoryD3D : public CTextureGfxFactory
{
public:
	CGfxFactoryD3D();
};

} // end of namespace vorn

#endif
