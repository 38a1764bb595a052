#ifndef VORN_GFX_TEXTUREGFXFACTORY_H
#define VORN_GFX_TEXTUREGFXFACTORY_H

#include <string>

#include "vorn/gfx/gfxfactory.h"

namespace vorn {

// The functions over which a back end makes its texture surfaces.
struct CTextureSurfaceMaker
{
	// A blank, transparent texture surface.
	IPixel* (*newBuffer)(int w, int h);
	// Paints a new buffer's fill; null where the back end leaves it blank.
	void (*fillBuffer)(IPixel* surface, const CColor< unsigned char >& fill);
	// A picture shared by file name.
	IPixel* (*loadImage)(const std::string& file, const CColor< unsigned char >& colorKey);
	// A surface without a texture.
	IPixel* (*newEmptySurface)();
	void (*preloadImage)(const std::string& file);
	void (*unloadImage)(const std::string& file);
	// A blank surface that may share its texture; null where the back end
	// gives each its own (newBuffer).
	IPixel* (*newSharedBuffer)(int w, int h);
};

// The factory both back ends install: it hands the sprite code surfaces over
// textures, pictures shared by file name and blank textures to draw into,
// through the back end's maker functions.
class CTextureGfxFactory : public CGfxFactory
{
public:
	explicit CTextureGfxFactory(const CTextureSurfaceMaker& maker) : myMaker( maker ) {}

	IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill) override;
	IPixel* NewBuffer(int w, int h) override;
	IPixel* NewSharedBuffer(int w, int h) override;
	IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey) override;
	// The source is not used.
	IPixel* NewBuffer(const IPixel* source) override;
	void PreloadImage(const std::string& file) override;
	void UnloadImage(const std::string& file) override;

private:
	CTextureSurfaceMaker myMaker;
};

} // end of namespace vorn

#endif
