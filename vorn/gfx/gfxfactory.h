#ifndef VORN_GFX_GFXFACTORY_H
#define VORN_GFX_GFXFACTORY_H

#include <string>

#include "vorn/utils/color/color.h"

namespace vorn {

class IPixel;

// How a graphics back end makes and frees surfaces. The running back end's
// graphics task installs its factory with Gfx::SetGfxFactory; everything
// else reaches it through the Gfx functions.
class CGfxFactory
{
public:
	virtual ~CGfxFactory() {}

	virtual IPixel* NewBuffer(int w, int h, const CColor< unsigned char >& fill) = 0;
	virtual IPixel* NewBuffer(int w, int h) = 0;
	// A blank, transparent surface like NewBuffer's, for the many small
	// pictures of one kind (the player's drawings): a back end may put them
	// side by side in shared textures, so that they draw together.
	virtual IPixel* NewSharedBuffer(int w, int h) { return NewBuffer( w, h ); }
	// An empty name or an unreadable file gives the null surface.
	virtual IPixel* LoadImage(const std::string& file, const CColor< unsigned char >& colorKey) = 0;
	// A new surface for a copy of source.
	virtual IPixel* NewBuffer(const IPixel* source) = 0;
	virtual IPixel* ReservedQuery(int) { return nullptr; }
	virtual void PreloadImage(const std::string& file) {}
	virtual void UnloadImage(const std::string& file) {}
	// Deletes the surface unless it is null or the shared null surface.
	virtual void FreeImage(IPixel* surface);
	virtual void ReservedCommand(int) {}
};

} // end of namespace vorn

#endif
