#ifndef TESTS_VORN_GFX_HOSTILEPICTURES_H
#define TESTS_VORN_GFX_HOSTILEPICTURES_H

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {
namespace test {

// Picture files built byte by byte: the small damaged and hostile files that
// once froze, crashed or blew up the picture loaders, and the PNG pieces to
// build more. The tests and the fuzz seeds share them.

inline std::string BigEndian32(std::uint32_t value)
{
	return std::string{ static_cast< char >( value >> 24 ), static_cast< char >( value >> 16 ), static_cast< char >( value >> 8 ),
						static_cast< char >( value ) };
}

inline std::string LittleEndian(std::uint32_t value, int bytes)
{
	std::string out;
	for( int i = 0; i < bytes; ++i )
		out += static_cast< char >( i < 4 ? value >> ( 8 * i ) : 0 );
	return out;
}

inline std::string PngSignature() { return std::string( "\x89PNG\r\n\x1a\n", 8 ); }

// Length, type, data and the CRC of type and data.
inline std::string PngChunk(const std::string& type, const std::string& data)
{
	const std::string crcd = type + data;
	const uLong crc = crc32( 0, reinterpret_cast< const Bytef* >( crcd.data() ), static_cast< uInt >( crcd.size() ) );
	return BigEndian32( static_cast< std::uint32_t >( data.size() ) ) + crcd + BigEndian32( static_cast< std::uint32_t >( crc ) );
}

inline std::string PngHeaderChunk(std::uint32_t width, std::uint32_t height, int depth = 8, int colourType = 6)
{
	return PngChunk( "IHDR", BigEndian32( width ) + BigEndian32( height ) +
								 std::string{ static_cast< char >( depth ), static_cast< char >( colourType ), 0, 0, 0 } );
}

inline std::string Deflated(const std::string& text)
{
	uLongf size = compressBound( static_cast< uLong >( text.size() ) );
	std::string out( size, '\0' );
	compress( reinterpret_cast< Bytef* >( &out[ 0 ] ), &size, reinterpret_cast< const Bytef* >( text.data() ),
			  static_cast< uLong >( text.size() ) );
	out.resize( size );
	return out;
}

// A whole RGBA PNG of width x height whose every pixel is the given one,
// with the chunks given placed after the header.
inline std::string PlainPng(int width, int height, const std::string& pixel, const std::string& chunksAfterHeader = "")
{
	std::string rows;
	for( int y = 0; y < height; ++y )
	{
		rows += '\0';
		for( int x = 0; x < width; ++x )
			rows += pixel;
	}
	return PngSignature() + PngHeaderChunk( width, height ) + chunksAfterHeader + PngChunk( "IDAT", Deflated( rows ) ) +
		   PngChunk( "IEND", "" );
}

// A BMP with a 40-byte header: rows given from the top, each already packed
// at the bit count; they are padded and stored bottom-up (or top-down with a
// negative height).
inline std::string Bmp(int width, int height, int bits, const std::vector< std::string >& rowsFromTop, const std::string& palette = "",
					   std::uint32_t colours = 0, std::uint32_t compression = 0, bool topDown = false)
{
	std::string pixels;
	for( size_t i = 0; i < rowsFromTop.size(); ++i )
	{
		std::string row = rowsFromTop[ topDown ? i : rowsFromTop.size() - 1 - i ];
		row.resize( ( row.size() + 3 ) / 4 * 4, '\0' );
		pixels += row;
	}
	const std::uint32_t pixelsAt = 14 + 40 + static_cast< std::uint32_t >( palette.size() );
	const std::string info = LittleEndian( 40, 4 ) + LittleEndian( static_cast< std::uint32_t >( width ), 4 ) +
							 LittleEndian( static_cast< std::uint32_t >( topDown ? -height : height ), 4 ) + LittleEndian( 1, 2 ) +
							 LittleEndian( bits, 2 ) + LittleEndian( compression, 4 ) + LittleEndian( 0, 12 ) +
							 LittleEndian( colours, 4 ) + LittleEndian( 0, 4 );
	return "BM" + LittleEndian( pixelsAt + static_cast< std::uint32_t >( pixels.size() ), 4 ) + LittleEndian( 0, 4 ) +
		   LittleEndian( pixelsAt, 4 ) + info + palette + pixels;
}

// Palette entries are blue, green, red, zero.
inline std::string Entry(unsigned char r, unsigned char g, unsigned char b)
{
	return std::string{ static_cast< char >( b ), static_cast< char >( g ), static_cast< char >( r ), 0 };
}

// A BMP of one pixel with a 40-byte header and the given bit count; the
// eight bytes after the header are a two-colour palette's worth of zeros.
inline std::string BmpWithBitCount(std::uint32_t bits)
{
	std::string header = "BM" + LittleEndian( 62, 4 ) + LittleEndian( 0, 4 ) + LittleEndian( 58, 4 );
	std::string info = LittleEndian( 40, 4 ) + LittleEndian( 1, 4 ) + LittleEndian( 1, 4 ) + LittleEndian( 1, 2 ) +
					   LittleEndian( bits, 2 ) + std::string( 24, '\0' );
	return header + info + std::string( 8, '\0' );
}

struct CHostilePicture
{
	const char* name;
	const char* what;
	std::string bytes;
};

inline std::vector< CHostilePicture > HostilePictures()
{
	const std::string header = PngSignature() + PngHeaderChunk( 1, 1 );
	return {
		{ "text_then_end.png", "cut after a complete text chunk", header + PngChunk( "tEXt", std::string( "a\0b", 3 ) ) },
		{ "cut_in_chunk.png", "cut inside a chunk",
		  header + BigEndian32( 10 ) + "tEXt" + std::string( "a\0b", 3 ) },
		{ "chunk_past_end.png", "a chunk running past the end", header + BigEndian32( 0x100000 ) + "IDAT" + std::string( 10, 'x' ) },
		{ "claims_2gib.png", "a chunk claiming 2 GiB", header + BigEndian32( 0x7fffffff ) + "tEXt" + "Level" + std::string( 1, '\0' ) +
																 "<Level version=\"" },
		{ "no_rows.xpm", "an XPM without pixel rows",
		  "/* XPM */\nstatic char *p[]={\n\"1 1 1 1\",\n\"a c #000000\",\n};\n" },
		{ "no_rows_xpm.png", "an XPM without pixel rows, called .png",
		  "/* XPM */\nstatic char *p[]={\n\"1 1 1 1\",\n\"a c #000000\",\n};\n" },
		{ "bits2056.bmp", "a BMP of bit count 2056", BmpWithBitCount( 2056 ) },
		{ "bits0.bmp", "a BMP of bit count 0", BmpWithBitCount( 0 ) },
		{ "pgm_8192.png", "a PGM naming 8192 x 8192, called .png", "P5\n8192 8192\n255\n" },
	};
}

} // namespace test
} // namespace vorn

#endif
