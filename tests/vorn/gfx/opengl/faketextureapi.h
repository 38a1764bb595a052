/*
 * Keeps each texture as RGBA bytes under a name and logs the calls that change it, so a test can
 * compare both the pixels and the calls. Create hands out the name that Replace, Destroy and Texel
 * then look up in the same map. The constructor installs the object as the texture API and the
 * destructor installs null, so keep one alive at a time.
 */
#ifndef TESTS_VORN_GFX_OPENGL_FAKETEXTUREAPI_H
#define TESTS_VORN_GFX_OPENGL_FAKETEXTUREAPI_H

#include <map>
#include <vector>

#include "vorn/gfx/opengl/textureapi.h"

namespace vorn {
namespace test {

// Textures in main memory instead of a driver, installed for its lifetime:
// every name, upload and deletion can be checked without an OpenGL context.
class CFakeTextureApi : public ITextureApi
{
public:
	struct CTexture
	{
		int width = 0;
		int height = 0;
		std::vector< unsigned char > rgba;
	};
	struct CReplace
	{
		unsigned int name;
		int x, y, w, h;
	};

	explicit CFakeTextureApi(int maxSize = 4096) : myMaxSize( maxSize ) { SetTextureApi( this ); }
	~CFakeTextureApi() override { SetTextureApi( nullptr ); }

	unsigned int Create(int width, int height, const unsigned char* pixels) override
	{
		// Names start at 1 and are not reused after Destroy, so createdWithData[ name - 1 ]
		// belongs to that name.
		CTexture& texture = textures[ ++myLastName ];
		texture.width = width;
		texture.height = height;
		// Null pixels leave the texture zeroed; otherwise this size sets how many bytes are read.
		texture.rgba.assign( static_cast< size_t >( width ) * height * 4, 0 );
		if( pixels )
			texture.rgba.assign( pixels, pixels + texture.rgba.size() );
		createdWithData.push_back( pixels != nullptr );
		return myLastName;
	}

	void Replace(unsigned int name, int x, int y, int w, int h, const unsigned char* pixels) override
	{
		// Logged before the lookup, which throws for an unknown name.
		replaced.push_back( CReplace{ name, x, y, w, h } );
		CTexture& texture = textures.at( name );
		// The source rows are tightly packed: with w = 2, row 1 starts at byte 8.
		for( int row = 0; row < h; ++row )
			for( int i = 0; i < w * 4; ++i )
				texture.rgba.at( ( static_cast< size_t >( y + row ) * texture.width + x ) * 4 + i ) = pixels[ static_cast< size_t >( row ) * w * 4 + i ];
	}

	void Destroy(unsigned int name) override
	{
		// Unknown or repeated names are logged too; erasing them changes nothing.
		destroyed.push_back( name );
		textures.erase( name );
	}

	int GetMaxSize() override { return myMaxSize; }

	// RGBA of one texel.
	std::vector< unsigned char > Texel(unsigned int name, int x, int y) const
	{
		const CTexture& texture = textures.at( name );
		const size_t at = ( static_cast< size_t >( y ) * texture.width + x ) * 4;
		return std::vector< unsigned char >( texture.rgba.begin() + at, texture.rgba.begin() + at + 4 );
	}

	std::map< unsigned int, CTexture > textures;
	std::vector< CReplace > replaced;
	std::vector< unsigned int > destroyed;
	std::vector< bool > createdWithData;

private:
	int myMaxSize;
	unsigned int myLastName = 0;
};

} // namespace test
} // namespace vorn

#endif
