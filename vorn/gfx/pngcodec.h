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

// Why a read failed, for callers that report the reason by a number of
// their own.
enum EPngReadFault
{
	PNG_READ_OK = 0,
	// The file cannot be opened or read.
	PNG_READ_UNREADABLE,
	// The file is larger than the reader takes.
	PNG_READ_FILE_TOO_LARGE,
	// Fewer bytes than a signature and a header chunk.
	PNG_READ_TOO_SHORT,
	PNG_READ_NOT_PNG,
	// The first chunk is not the header chunk.
	PNG_READ_NO_HEADER,
	// The header claims a picture beyond the size limit.
	PNG_READ_PICTURE_TOO_LARGE,
	// The file ends inside a chunk or before its end chunk.
	PNG_READ_TRUNCATED,
	// Anything else: a broken checksum of a chunk the picture needs, packed
	// data that do not unpack, chunks out of order, a size the bytes cannot
	// hold.
	PNG_READ_DAMAGED
};

// What a read met besides its picture.
struct CPngReadReport
{
	EPngReadFault fault = PNG_READ_OK;
	// A text chunk without the zero byte that ends its key was met (and
	// skipped). It was met before the fault, if there is one: reading stops
	// at a fault.
	bool unterminatedTextKey = false;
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
//
// The size a header claims is checked against the limit before anything is
// decoded. With a report, the reason of a failure and a text chunk whose key
// has no end come back in it. A file that is there but could not be opened
// or read through is held against the saves of the run until a read gets
// through (readablefile::OpenOrHold): the player's level is saved again.
bool WritePngFile(const std::string& file, const CPngImage& image);
bool ReadPngFile(const std::string& file, CPngImage& image, CPngReadReport* report = nullptr);
// The same read for callers that need only the texts: the picture's size
// comes back and its pixels do not (rgba stays empty). Every chunk is still
// read and checked as above (order, lengths, CRCs, limits, the end chunk),
// but the pixel data are not unpacked, so a picture packed wrongly under a
// right CRC goes unnoticed here, and pixel data split by another chunk are
// refused as damaged (unpacking would tell a picture cut short from data
// after its end).
bool ReadPngFileTexts(const std::string& file, CPngImage& image, CPngReadReport* report = nullptr);
// The same for a file already in memory; the name only labels log lines.
bool ReadPngData(const unsigned char* data, size_t size, const std::string& name, CPngImage& image,
				 CPngReadReport* report = nullptr);

// Whether the bytes begin with the PNG signature.
bool IsPngData(const unsigned char* data, size_t size);

// The size a PNG file's header claims, read without decoding anything; false
// (and nothing logged) when the file does not begin like a PNG.
bool ReadPngSize(const std::string& file, int& width, int& height);
bool ReadPngSize(const unsigned char* data, size_t size, int& width, int& height);

} // end of namespace vorn

#endif
