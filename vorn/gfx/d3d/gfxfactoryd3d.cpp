/*
 * Gives the shared texture factory its Direct3D functions, most of them directly and two through
 * small wrappers, of which LoadPicture() turns the colour key into a word.
 */
#include "vorn/gfx/d3d/gfxfactoryd3d.h"

#include "vorn/gfx/d3d/d3dtexture.h"
#include "vorn/gfx/d3d/pixeld3d.h"

namespace vorn {

namespace {

IPixel* LoadPicture(const std::string& file, const CColor< unsigned char >& colorKey)
{
	return D3D_LoadImage( file, colorKey.Get32() );
}

IPixel* NewEmptySurface() { return new CPixelD3D; }

} // namespace

CGfxFactoryD3D::CGfxFactoryD3D()
	: CTextureGfxFactory( { &D3D_NewBuffer, nullptr, &LoadPicture, &NewEmptySurface, &D3D_PreloadImage, &D3D_UnloadImage, nullptr } )
{
}

} // end of namespace vorn
