#include "vorn/gfx/d3d/gfxfactoryd3d.h"

#include "vorn/gfx/d3d/d3dtexture.h"
#include "vorn/gfx/d3d/pixeld3d.h"

namespace vorn {

IPixel* CGfxFactoryD3D::NewBuffer(int w, int h, const CColor< unsigned char >&) { return D3D_NewBuffer( w, h ); }

IPixel* CGfxFactoryD3D::NewBuffer(int w, int h) { return D3D_NewBuffer( w, h ); }

IPixel* CGfxFactoryD3D::LoadImage(const std::string& file, const CColor< unsigned char >& colorKey)
{
	return D3D_LoadImage( file, colorKey.Get32() );
}

IPixel* CGfxFactoryD3D::NewBuffer(const IPixel*) { return new CPixelD3D; }

void CGfxFactoryD3D::PreloadImage(const std::string& file) { D3D_PreloadImage( file ); }

void CGfxFactoryD3D::UnloadImage(const std::string& file) { D3D_UnloadImage( file ); }

} // end of namespace vorn
