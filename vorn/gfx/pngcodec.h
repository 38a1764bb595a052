#ifndef VORN_GFX_PNGCODEC_H
#define VORN_GFX_PNGCODEC_H

#include <cstddef>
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
//
// Files come from outside, so reading has limits: a file of at most 64 MiB,
// a picture of at most 8192 x 8192 pixels and no more than its bytes can
// hold unpacked, chunks no longer than the file, and at most 16 MiB of text
// unpacked in all (a text chunk past that is skipped with a log line). A
// file that ends early, inside a chunk or before its end chunk, is damaged.
// Text chunks of all three kinds (tEXt, zTXt, iTXt) are read, in file order;
// an iTXt text is given as its UTF-8 bytes.
bool WritePngFile(const std::string& file, const CPngImage& image);
bool ReadPngFile(const std::string& file, CPngImage& image);
// The same for a file already in memory; the name only labels log lines.
bool ReadPngData(const unsigned char* data, size_t size, const std::string& name, CPngImage& image);

// Whether the bytes begin with the PNG signature.
bool IsPngData(const unsigned char* data, size_t size);

// The size a PNG file's header claims, read without decoding anything; false
// (and nothing logged) when the file does not begin like a PNG.
bool ReadPngSize(const std::string& file, int& width, int& height);
bool ReadPngSize(const unsigned char* data, size_t size, int& width, int& height);

} // end of namespace vorn

#endif
