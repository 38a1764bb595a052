/*
 * Decodes small BMP pictures built in memory and compares single pixels, checks that bytes the
 * reader turns down leave an empty picture and a log line, and tries SDL surfaces against the
 * conversion and the upload. The decoding tests go through Read and look at the result with Pixel.
 * Their cases sit in tables whose names are streamed into the failure texts. The surface tests
 * keep a CFakeTextureApi alive across the uploads and then look at the textures it holds.
 */
#include "vorn/gfx/opengl/picturereader.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/vorn/gfx/hostilepictures.h"
#include "tests/vorn/gfx/opengl/faketextureapi.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/opengl/texture.h"

namespace vorn {
namespace {

using test::Bmp;
using test::Entry;
using test::LittleEndian;
using Bytes = std::vector< unsigned char >;

// The name "picture" passed on here is quoted by the expected log lines below, so the two have to
// change together.
bool Read(const std::string& bytes, CPngImage& picture, int maxSide = 4096)
{
	return ReadPicture( reinterpret_cast< const unsigned char* >( bytes.data() ), bytes.size(), "picture", maxSide, picture );
}

// Rows lie top to bottom with four bytes a pixel and no padding: (1, 1) of a 2 x 2 picture starts
// at byte (1 * 2 + 1) * 4 = 12. The point is not checked, so it must lie inside a picture that was
// read.
Bytes Pixel(const CPngImage& picture, int x, int y)
{
	const size_t at = ( static_cast< size_t >( y ) * picture.width + x ) * 4;
	return Bytes( picture.rgba.begin() + at, picture.rgba.begin() + at + 4 );
}

// The kinds of uncompressed BMP are read in their true colours, opaque.
TEST(PictureReader, ReadsUncompressedBmpOfEveryBitCount)
{
	const std::string twoColours = Entry( 0, 0, 0 ) + Entry( 250, 240, 230 );
	struct Case { const char* what; std::string bytes; int x, y; Bytes pixel; };
	// Rows are listed top first and differ, so a reader that turns them over fails: 0x40 gives
	// index 1 at x = 1, while 0xA0 in the row below gives 0 there. The 16-bit word 0x7C00 sets the
	// five red bits, and 31 widens to 255. The 24-bit bytes lie blue, green, red, so 0A 0B 0C
	// reads as 12, 11, 10.
	const Case cases[] = {
		{ "1 bit", Bmp( 3, 2, 1, { "\x40", "\xA0" }, twoColours, 2 ), 1, 0, Bytes{ 250, 240, 230, 255 } },
		{ "4 bits", Bmp( 2, 2, 4, { "\x01", "\x10" }, twoColours, 2 ), 1, 0, Bytes{ 250, 240, 230, 255 } },
		{ "8 bits", Bmp( 2, 1, 8, { std::string( "\0\1", 2 ) }, twoColours, 2 ), 1, 0, Bytes{ 250, 240, 230, 255 } },
		// An index past a short palette reads as black instead of past the
		// palette's end.
		{ "8 bits past the palette", Bmp( 2, 1, 8, { std::string( "\0\xC8", 2 ) }, twoColours, 2 ), 1, 0, Bytes{ 0, 0, 0, 255 } },
		{ "16 bits", Bmp( 1, 1, 16, { LittleEndian( 0x7C00, 2 ) } ), 0, 0, Bytes{ 255, 0, 0, 255 } },
		{ "24 bits", Bmp( 2, 2, 24, { "\x01\x02\x03\x04\x05\x06", "\x07\x08\x09\x0A\x0B\x0C" } ), 1, 1, Bytes{ 12, 11, 10, 255 } },
		{ "24 bits from the top", Bmp( 2, 2, 24, { "\x01\x02\x03\x04\x05\x06", "\x07\x08\x09\x0A\x0B\x0C" }, "", 0, 0, true ), 1, 1,
		  Bytes{ 12, 11, 10, 255 } },
	};
	for( const Case& c : cases )
	{
		CPngImage picture;
		test::CLogCapture log;
		// An assertion, not an expectation, because Pixel would index an empty buffer after a
		// failed read.
		ASSERT_TRUE( Read( c.bytes, picture ) ) << c.what << ": " << ( log.Texts().empty() ? "" : log.Texts().back() );
		EXPECT_EQ( c.pixel, Pixel( picture, c.x, c.y ) ) << c.what;
	}
}

TEST(PictureReader, RefusesWhatTheGameDoesNotReadWithALogLine)
{
	// Four rows of 4 * 3 = 12 bytes after 54 bytes of headers make the 102 in the expected line; a
	// single row of 3 bytes, padded to 4, makes the 58.
	std::string shortRows = Bmp( 4, 4, 24, { "row" } );
	std::string wideHeader = Bmp( 1, 1, 24, { "abc" } );
	// Byte 14, just past the file header, is the low byte of the info header's size.
	wideHeader[ 14 ] = 64;
	struct Case { const char* what; std::string bytes; int maxSide; const char* line; };
	const Case cases[] = {
		{ "run-length coded", Bmp( 1, 1, 8, { "\x01" }, std::string( 1024, '\0' ), 0, 1 ), 4096, "BMP: picture refused: compression 1" },
		{ "a header of 64 bytes", wideHeader, 4096, "BMP: picture refused: a header of 64 bytes" },
		{ "rows cut short", shortRows, 4096, "BMP: picture refused: its pixels need 102 bytes, the file has 58" },
		{ "a palette longer than the bits allow", Bmp( 1, 1, 1, { "\x80" }, std::string( 8, '\0' ), 300 ), 4096,
		  "BMP: picture refused: a palette of 300 colours" },
		{ "a palette cut short", Bmp( 1, 1, 8, { "\x01" }, std::string( 8, '\0' ) ), 4096, "BMP: picture refused: its palette is cut short" },
		{ "wider than the driver takes", Bmp( 9, 1, 24, { std::string( 27, 'x' ) } ), 8,
		  "OpenGL texture refused: picture is 9 x 1, the driver takes at most 8 x 8" },
		{ "a PNG larger than the driver takes", test::PlainPng( 9, 9, "abcd" ), 8,
		  "OpenGL texture refused: picture is 9 x 9, the driver takes at most 8 x 8" },
		{ "a GIF", "GIF89a\x01\x00\x01\x00", 4096, "Picture refused: picture is neither a PNG nor a BMP picture" },
		{ "nothing", "", 4096, "Picture refused: picture is neither a PNG nor a BMP picture" },
		{ "a lone B", "B", 4096, "Picture refused: picture is neither a PNG nor a BMP picture" },
		{ "BM alone", "BM", 4096, "BMP: picture refused: its header is cut short" },
	};
	for( const Case& c : cases )
	{
		test::CLogCapture log;
		CPngImage picture;
		// Stands for a picture used before, so the check for 0 shows that a refusal resets it.
		picture.width = 3;
		EXPECT_FALSE( Read( c.bytes, picture, c.maxSide ) ) << c.what;
		EXPECT_EQ( 0, picture.width ) << c.what;
		EXPECT_TRUE( picture.rgba.empty() ) << c.what;
		EXPECT_TRUE( log.Contains( c.line ) ) << c.what << ": " << ( log.Texts().empty() ? "" : log.Texts().back() );
	}
}

// Surfaces are checked before their pixels are read: one that describes its
// pixels wrongly is refused, by the conversion and by the upload.
TEST(PictureReader, SurfacesThatDescribeTheirPixelsWronglyAreRefused)
{
	test::CFakeTextureApi gl;
	struct Case { const char* what; int depth; void ( *spoil )( SDL_Surface* ); };
	const Case cases[] = {
		{ "8-bit without palette", 8, []( SDL_Surface* s ) { s->format->palette = nullptr; } },
		{ "no bytes a pixel", 32, []( SDL_Surface* s ) { s->format->BytesPerPixel = 0; } },
		{ "bytes and bits that disagree", 32, []( SDL_Surface* s ) { s->format->BitsPerPixel = 8; } },
		{ "rows shorter than the width", 24, []( SDL_Surface* s ) { s->pitch = 3; } },
		{ "no pixels", 24, []( SDL_Surface* s ) { s->pixels = nullptr; } },
	};
	for( const Case& c : cases )
	{
		SDL_Surface* surface = SDL_CreateRGBSurface( SDL_SWSURFACE, 4, 2, c.depth, 0, 0, 0, 0 );
		ASSERT_NE( nullptr, surface ) << c.what;
		std::vector< unsigned char > rgba;
		// The unspoiled surface has to convert, so that the refusals below can be put down to the
		// spoiling.
		EXPECT_TRUE( SurfaceToRgba( surface, rgba ) ) << c.what;

		// Spoiled on a copy of the description, which is put back before
		// SDL frees the surface.
		const SDL_Surface saved = *surface;
		// The surface holds its format by pointer, so copying the surface alone would not keep the
		// palette, BytesPerPixel and BitsPerPixel that some cases overwrite.
		const SDL_PixelFormat savedFormat = *surface->format;
		c.spoil( surface );
		// Emptied of the good conversion, so that finding it empty later means the refused call
		// wrote nothing.
		rgba.clear();
		EXPECT_FALSE( IsReadableSurface( surface ) ) << c.what;
		EXPECT_FALSE( SurfaceToRgba( surface, rgba ) ) << c.what;
		EXPECT_TRUE( rgba.empty() ) << c.what;
		unsigned int name = 0;
		float coords[ 4 ];
		EXPECT_FALSE( OpenGL_UploadSurface( surface, name, coords ) ) << c.what;
		*surface->format = savedFormat;
		*surface = saved;
		SDL_FreeSurface( surface );
	}
	// Counted over the whole table: no refused upload left a texture behind.
	EXPECT_TRUE( gl.textures.empty() );
	EXPECT_FALSE( IsReadableSurface( nullptr ) );
}

// A colour-keyed surface uploads its keyed pixels as transparent black, as
// a blit onto a cleared surface would leave them.
TEST(PictureReader, ColourKeyedPixelsBecomeTransparent)
{
	test::CFakeTextureApi gl;
	SDL_Surface* surface = SDL_CreateRGBSurface( SDL_SWSURFACE, 2, 1, 32, 0xFF, 0xFF00, 0xFF0000, 0 );
	Uint32* pixels = static_cast< Uint32* >( surface->pixels );
	pixels[ 0 ] = SDL_MapRGB( surface->format, 255, 0, 255 );
	pixels[ 1 ] = SDL_MapRGB( surface->format, 10, 20, 30 );
	// The key is the mapped word of the first pixel, not an RGB triple, so it matches in the
	// surface's own format.
	SDL_SetColorKey( surface, SDL_SRCCOLORKEY, pixels[ 0 ] );

	unsigned int name = 0;
	float coords[ 4 ];
	ASSERT_TRUE( OpenGL_UploadSurface( surface, name, coords ) );
	// The keyed pixel loses its colour as well as its alpha; magenta with alpha 0 would fail here.
	EXPECT_EQ( ( Bytes{ 0, 0, 0, 0 } ), gl.Texel( name, 0, 0 ) );
	EXPECT_EQ( ( Bytes{ 10, 20, 30, 255 } ), gl.Texel( name, 1, 0 ) );
	SDL_FreeSurface( surface );
}

} // namespace
} // namespace vorn
