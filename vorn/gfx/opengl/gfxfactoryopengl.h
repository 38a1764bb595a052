#ifndef VORN_GFX_OPENGL_GFXFACTORYOPENGL_H
#define VORN_GFX_OPENGL_GFXFACTORYOPENGL_H

#include "vorn/gfx/texturegfxfactory.h"

namespace vorn {

// Surfaces over OpenGL textures. A new buffer is painted with its fill; the
// colour key of a picture is not used.
class CGfxFactoryOpenGL : public CTextureGfxFactory
{
public:
	CGfxFactoryOpenGL();
};

} // end of namespace vorn

#endif
