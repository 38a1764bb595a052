#ifndef VORN_GFX_PNGCODEC_H
#define VORN_GFX_PNGCODEC_H

#include <string>
#include <utility>
#include <vector>

namespace vorn {

// An image as PNG files carry it here: 8-bit RGBA rows from the top, and the
// file's text chunks (key, text) in file order.
struct CPngImage
{
	int width = 0;
	int height = 0;
	std::vector< unsigned char > rgba;
	std::vector< std::pair< std::string, std::string > > texts;
};

// The one place that reads and writes PNG files. Both log what went wrong
// and answer false; a failed read leaves an empty image.
bool WritePngFile(const std::string& file, const CPngImage& image);
bool ReadPngFile(const std::string& file, CPngImage& image);

// The size a PNG file's header claims, read without decoding anything; false
// (and nothing logged) when the file does not begin like a PNG.
bool ReadPngSize(const std::string& file, int& width, int& height);

} // end of namespace vorn

#endif
