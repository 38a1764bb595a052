#ifndef VORN_GFX_IMAGEBUFFER_H
#define VORN_GFX_IMAGEBUFFER_H

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// A grid of 32-bit words, one per pixel. The brushes keep alpha values 0..255
// in it; the back ends keep packed colours in it as the main-memory copy of a
// texture. A buffer may show only an area of its words: pixel (x, y) is the
// word at (y + yOffset) * pitch + xOffset + x.
class CImageBuffer
{
public:
	typedef std::uint32_t word_type;

	CImageBuffer();
	CImageBuffer(int width, int height);

	int GetCount() const { return width * height; }

	// 0 outside the buffer.
	word_type At(int x, int y) const
	{
		if( x < 0 || y < 0 || x >= width || y >= height )
			return 0;
		return pixels[ Index( x, y ) ];
	}

	word_type& Ref(int x, int y) { return pixels[ Index( x, y ) ]; }

	std::size_t Index(int x, int y) const
	{
		return static_cast<std::size_t>(y + yOffset) * pitch + static_cast<std::size_t>(xOffset + x);
	}

	std::vector<word_type> pixels;
	int width;
	int height;
	unsigned int pitch;
	int xOffset;
	int yOffset;
	std::string name;
};

} // end of namespace vorn

#endif
