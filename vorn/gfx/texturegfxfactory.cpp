/*
 * Forwards the sprite code's surface requests to the function table a back end supplied at
 * construction. Only fillBuffer and newSharedBuffer are tested for null; the other functions are
 * called directly, so a back end must set them.
 */
#include "vorn/gfx/texturegfxfactory.h"

#include "vorn/gfx/pixel.h"

namespace vorn {

IPixel* CTextureGfxFactory::NewBuffer(int w, int h, const CColor< unsigned char >& fill)
{
	IPixel* surface = myMaker.newBuffer( w, h );
	if( myMaker.fillBuffer )
		myMaker.fillBuffer( surface, fill );
	return surface;
}

IPixel* CTextureGfxFactory::NewBuffer(int w, int h) { return myMaker.newBuffer( w, h ); }

IPixel* CTextureGfxFactory::NewSharedBuffer(int w, int h)
{
	// Without a sharing function the caller gets a buffer of its own from newBuffer.
	return myMaker.newSharedBuffer ? myMaker.newSharedBuffer( w, h ) : myMaker.newBuffer( w, h );
}

IPixel* CTextureGfxFactory::LoadImage(const std::string& file, const CColor< unsigned char >& colorKey)
{
	return myMaker.loadImage( file, colorKey );
}

IPixel* CTextureGfxFactory::NewBuffer(const IPixel*) { return myMaker.newEmptySurface(); }

void CTextureGfxFactory::PreloadImage(const std::string& file) { myMaker.preloadImage( file ); }

void CTextureGfxFactory::UnloadImage(const std::string& file) { myMaker.unloadImage( file ); }

} // end of namespace vorn
