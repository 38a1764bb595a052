#ifndef TESTS_VORN_GFX_OPENGL_PAINTEDTEXELS_H
#define TESTS_VORN_GFX_OPENGL_PAINTEDTEXELS_H

#include <string>
#include <vector>

#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/opengl/texture.h"

namespace vorn {
namespace test {

// Paints the brush colour with the brush value as alpha, whatever was there.
class CCopyMixer : public IColorMixer
{
public:
	CColor< unsigned char > Mix(const CColor< unsigned char >& source, const CColor< unsigned char >&, unsigned char) const override
	{
		return source;
	}
};

// The texels of the surface's texture cache that are not zero, as "x,y"
// texts.
inline std::vector< std::string > PaintedTexels(const CPixelOpenGL* surface)
{
	std::vector< std::string > painted;
	const CImageBuffer& pixels = surface->GetTexture()->cache->pixels;
	for( int y = 0; y < pixels.height; ++y )
		for( int x = 0; x < pixels.width; ++x )
			if( pixels.At( x, y ) != 0 )
				painted.push_back( std::to_string( x ) + "," + std::to_string( y ) );
	return painted;
}

} // namespace test
} // namespace vorn

#endif
