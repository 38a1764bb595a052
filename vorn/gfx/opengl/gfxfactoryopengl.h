#ifndef VORN_GFX_OPENGL_GFXFACTORYOPENGL_H
#define VORN_GFX_OPENGL_GFXFACTORYOPENGL_H

#include "vorn/gfx/gfxfactory.h"

namespace vorn {

// Hands the sprite code surfaces over OpenGL textures: images shared by file
// name, and blank textures to draw into.
class CGfxFactoryOpenGL : public CGfxFactory
{
public:
	// A blank, transparent texture surface; the colour is not used.
	IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill) override;
	IPixel* NewBuffer(int w, int h) override;
	IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey) override;
	// A surface without texture; the source is not used.
	IPixel* NewBuffer(const IPixel* source) override;
	void PreloadImage(const std::string& file) override;
	void UnloadImage(const std::string& file) override;
};

} // end of namespace vorn

#endif
