// Writes the fuzz targets' first inputs into the folder given: the damaged
// and hostile pictures of the tests, and small well-formed pictures of each
// kind the readers take (the game's own pictures are added beside them by
// scripts/fuzz.sh).

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/vorn/gfx/hostilepictures.h"

namespace {

using namespace vorn::test;

// A PNG of the given kind from its filtered rows, with the chunks given
// placed after the header.
std::string Png(int width, int height, int depth, int colourType, const std::string& rows, const std::string& chunks = "")
{
	// The extra chunks go before IDAT because PNG wants a palette (PLTE) and its transparency
	// (tRNS) ahead of the picture data.
	return PngSignature() + PngHeaderChunk( width, height, depth, colourType ) + chunks + PngChunk( "IDAT", Deflated( rows ) ) +
		   PngChunk( "IEND", "" );
}

// Pairs of file name and whole file content; main writes each under its name. Strings that hold
// zero bytes are built with an explicit length, as a bare literal would end at its first zero.
std::vector< std::pair< std::string, std::string > > WellFormed()
{
	const std::string level = "<Level version=\"1.3.0\" ><MetaData><LevelName>Seed</LevelName></MetaData></Level>";
	const std::string twoColours = Entry( 0, 0, 0 ) + Entry( 250, 240, 230 );
	// Each PNG row starts with a filter byte, here 0 for none. So gray_1bit, 8 pixels wide at 1
	// bit, has 1 + 1 bytes a row and 4 for its two rows; rgb_16bit has 1 + 3 * 2 = 7 for its
	// single pixel.
	return {
		{ "level_text.png", PlainPng( 4, 3, "\x10\x20\x30\xff", PngChunk( "tEXt", "Level" + std::string( 1, '\0' ) + level ) +
																   PngChunk( "tEXt", std::string( "Checksum\0abc", 12 ) ) ) },
		{ "level_ztxt.png", PlainPng( 2, 2, "\x01\x02\x03\x04", PngChunk( "zTXt", std::string( "Level\0\0", 7 ) + Deflated( level ) ) ) },
		{ "level_itxt.png", PlainPng( 2, 2, "\x01\x02\x03\x04",
									  PngChunk( "iTXt", std::string( "Level\0\1\0en\0Niveau\0", 19 ) + Deflated( level ) ) +
										  PngChunk( "iTXt", std::string( "Title\0\0\0\0\0Gr\xc3\xbc\xc3\x9f" "e", 15 ) ) ) },
		{ "gray_1bit.png", Png( 8, 2, 1, 0, std::string( "\0\x5a\0\xa5", 4 ) ) },
		{ "palette_trns.png", Png( 2, 2, 8, 3, std::string( "\0\0\1\0\1\0", 6 ),
								   PngChunk( "PLTE", std::string( "\0\0\0\xff\x80\x40", 6 ) ) + PngChunk( "tRNS", std::string( "\x00", 1 ) ) ) },
		{ "rgb_16bit.png", Png( 1, 1, 16, 2, std::string( "\0\x12\x34\x56\x78\x9a\xbc", 7 ) ) },
		{ "gray_alpha.png", Png( 2, 1, 8, 4, std::string( "\0\x10\x20\x30\x40", 5 ) ) },
		{ "bmp_1bit.bmp", Bmp( 3, 2, 1, { "\x40", "\xA0" }, twoColours, 2 ) },
		{ "bmp_4bit.bmp", Bmp( 2, 2, 4, { "\x01", "\x10" }, twoColours, 2 ) },
		{ "bmp_8bit.bmp", Bmp( 2, 1, 8, { std::string( "\0\1", 2 ) }, twoColours, 2 ) },
		{ "bmp_16bit.bmp", Bmp( 1, 1, 16, { LittleEndian( 0x7C00, 2 ) } ) },
		{ "bmp_24bit_top_down.bmp", Bmp( 2, 2, 24, { "\x01\x02\x03\x04\x05\x06", "\x07\x08\x09\x0A\x0B\x0C" }, "", 0, 0, true ) },
		{ "bmp_32bit.bmp", Bmp( 1, 2, 32, { "\x01\x02\x03\x04", "\x05\x06\x07\x08" } ) },
	};
}

} // namespace

// The folder must exist already, since opening an output file does not create one.
int main(int argc, char** argv)
{
	if( argc != 2 )
	{
		std::fprintf( stderr, "usage: %s folder\n", argv[ 0 ] );
		return 2;
	}
	const std::string folder = std::string( argv[ 1 ] ) + "/";
	int written = 0;
	// The stream converts to true only if opening and writing went well, so a failed file adds 0
	// and the loop goes on. The temporary stream closes its file at the end of the statement.
	for( const CHostilePicture& picture : HostilePictures() )
		written += static_cast< bool >( std::ofstream( folder + picture.name, std::ios::binary ) << picture.bytes );
	for( const auto& picture : WellFormed() )
		written += static_cast< bool >( std::ofstream( folder + picture.first, std::ios::binary ) << picture.second );
	std::printf( "%d seed files in %s\n", written, folder.c_str() );
	// A single written seed counts as success; files that failed show only in the printed number.
	return written > 0 ? 0 : 1;
}
