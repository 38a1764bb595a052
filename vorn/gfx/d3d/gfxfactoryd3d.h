#ifndef VORN_GFX_D3D_GFXFACTORYD3D_H
#define VORN_GFX_D3D_GFXFACTORYD3D_H

#include "vorn/gfx/gfxfactory.h"

namespace vorn {

// Hands the sprite code surfaces over Direct3D texture records: pictures
// shared by file name, and blank textures to draw into.
class CGfxFactoryD3D : public CGfxFactory
{
public:
	// A blank, transparent texture surface; the colour is not used.
	IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill) override;
	IPixel* NewBuffer(int w, int h) override;
	// The colour key is not used.
	IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey) override;
	// A surface without a texture; the source is not used.
	IPixel* NewBuffer(const IPixel* source) override;
	void PreloadImage(const std::string& file) override;
	void UnloadImage(const std::string& file) override;
};

} // end of namespace vorn

#endif
