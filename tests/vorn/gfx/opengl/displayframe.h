#ifndef TESTS_VORN_GFX_OPENGL_DISPLAYFRAME_H
#define TESTS_VORN_GFX_OPENGL_DISPLAYFRAME_H

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "vorn/gfx/pngcodec.h"

namespace vorn {
namespace test {

struct SRgb
{
	int r, g, b;
};

// What a 1024 x 768 virtual display shows: the frame being drawn, read back
// before it is presented, top row first.
class CDisplayFrame
{
public:
	static const int WIDTH = 1024;
	static const int HEIGHT = 768;

	void Read()
	{
		myPixels.assign( static_cast< std::size_t >( WIDTH ) * HEIGHT * 4, 0 );
		glFinish();
		glReadBuffer( GL_BACK );
		glPixelStorei( GL_PACK_ALIGNMENT, 1 );
		glReadPixels( 0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, myPixels.data() );
	}

	SRgb At( int x, int y ) const
	{
		const unsigned char* p = myPixels.data() + ( static_cast< std::size_t >( HEIGHT - 1 - y ) * WIDTH + x ) * 4;
		return SRgb{ p[ 0 ], p[ 1 ], p[ 2 ] };
	}

	// Kept as a PNG for people to look at.
	bool Save( const std::string& path ) const
	{
		CPngImage image;
		image.width = WIDTH;
		image.height = HEIGHT;
		image.rgba.resize( myPixels.size() );
		for( int y = 0; y < HEIGHT; ++y )
			std::copy_n( myPixels.data() + static_cast< std::size_t >( HEIGHT - 1 - y ) * WIDTH * 4, WIDTH * 4,
				image.rgba.data() + static_cast< std::size_t >( y ) * WIDTH * 4 );
		return WritePngFile( path, image );
	}

private:
	std::vector< unsigned char > myPixels;
};

} // namespace test
} // namespace vorn

#endif
