/*
 * Checks that the two font loaders fill a CFont as their input describes. COgfFontLoader reads one
 * line of fields separated by semicolons and a glyph sheet; CSystemFontLoader unpacks a strip of
 * run lengths that is part of the program. A test registers its pictures with the in-memory back
 * end, runs a loader on a font, then reads back glyph rectangles, metrics and pixels. Loading
 * happens in the constructor, so a temporary loader object is enough, but the picture has to be
 * registered before it. The shipped fonts are compared with their PNG sheets, which ReadTestPng
 * decodes on its own.
 */
#include <gtest/gtest.h>

#include "tests/vorn/gfx/font/fonttestfixture.h"
#include "tests/vorn/gfx/font/testpng.h"
#include "vorn/gfx/font/ogffontloader.h"
#include "vorn/gfx/font/systemfontloader.h"
#include "vorn/utils/string/utf8.h"

namespace vorn {
namespace test {
namespace {

typedef CColor< unsigned char > Color;

class OgfLoaderTest : public CFontTest
{
protected:
	void SetUp() override
	{
		CFontTest::SetUp();
		font = new CFont;
	}

	// Runs in the reverse order of SetUp: the font is deleted while the back end of the base
	// fixture still stands.
	void TearDown() override
	{
		delete font;
		CFontTest::TearDown();
	}

	// Loads a description given as text.
	void Load(const std::string& description)
	{
		COgfFontLoader( font, WriteFile( "font.ogf", description ) );
	}

	// Fills the whole picture with one colour. The description finds it by name, so its last field
	// must equal the file given here.
	void AddImage(const std::string& file, int w, int h, const Color& color = Color( 255, 255, 255, 255 ))
	{
		paint->AddPicture( file, w, h, std::vector< Color >( static_cast< std::size_t >( w * h ), color ) );
	}

	CFont* font = nullptr;
};

TEST_F(OgfLoaderTest, CharacterListMayHoldSemicolons)
{
	AddImage( "glyphs.png", 16, 16 );
	// Two columns and two rows of 8 x 8 cells, three characters. Splitting at semicolons tears the
	// list "a;b" apart, so the loader has to join it again by the count of 3. The widths 32, 48
	// and 64 are 64ths of the cell: 4, 6 and 8 pixels. The third character wraps to the second
	// row, at (0, 8).
	Load( "OGF;2;2;8;8;3;888;a;b;324864;glyphs.png\n" );
	EXPECT_EQ( CRect< int >( 0, 0, 4, 8 ), font->GetGlyphRect( 'a' ) );
	EXPECT_EQ( CRect< int >( 8, 0, 6, 8 ), font->GetGlyphRect( ';' ) );
	EXPECT_EQ( CRect< int >( 0, 8, 8, 8 ), font->GetGlyphRect( 'b' ) );
	EXPECT_EQ( 8, font->GetRawLineHeight() );
	// The list holds no space, so no space width is derived from it.
	EXPECT_EQ( 0, font->GetSpaceWidth() );
	ASSERT_NE( nullptr, font->GetImage() );
	EXPECT_EQ( "glyphs.png", font->GetImage()->GetFileName() );
}

// The character list is UTF-8, counted in characters; a byte of it that
// begins no character of UTF-8 is the Latin-1 letter of that byte, as a
// list written byte by byte means it.
TEST_F(OgfLoaderTest, CharacterListIsUtf8CountedInCharacters)
{
	AddImage( "glyphs.png", 64, 16 );
	const struct
	{
		const char* what;
		std::string characters;
		std::vector< int > codes;
	} cases[] = {
		{ "ASCII", "a;b", { 'a', ';', 'b' } },
		{ "UTF-8", "\xC3\xA9;\xE2\x82\xAC", { 0xE9, ';', 0x20AC } },
		{ "four bytes", "\xF0\x9F\x98\x80;\xEF\xBF\xBD", { 0x1F600, ';', 0xFFFD } },
		{ "Latin-1 bytes", "\xE9;\xFC", { 0xE9, ';', 0xFC } },
		{ "both", "\xC5\x81;\xF8", { 0x141, ';', 0xF8 } },
	};
	for( const auto& c : cases )
	{
		// A new font for each case, so that a glyph left by an earlier case cannot satisfy the
		// checks of this one.
		delete font;
		font = new CFont;
		CLogCatcher log;
		Load( "OGF;4;1;16;16;3;888;" + c.characters + ";324864;glyphs.png" );
		EXPECT_EQ( 0, log.Count( "Error" ) ) << c.what;
		ASSERT_EQ( 3u, c.codes.size() );
		// The same x positions and widths are expected however many bytes each character takes:
		// cells of 16 pixels start at 0, 16 and 32, and 32, 48 and 64 64ths of them are 8, 12 and
		// 16 pixels.
		EXPECT_EQ( CRect< int >( 0, 0, 8, 16 ), font->GetGlyphRect( c.codes[ 0 ] ) ) << c.what;
		EXPECT_EQ( CRect< int >( 16, 0, 12, 16 ), font->GetGlyphRect( c.codes[ 1 ] ) ) << c.what;
		EXPECT_EQ( CRect< int >( 32, 0, 16, 16 ), font->GetGlyphRect( c.codes[ 2 ] ) ) << c.what;
	}

	// Counted in bytes, the list of "é" and "€" would be five long and
	// taken; in characters it is two, and the list runs on into the widths.
	CLogCatcher log;
	Load( "OGF;4;1;16;16;5;888;\xC3\xA9\xE2\x82\xAC;3248646464;glyphs.png" );
	// The 13 comes from joining the next field to a list that is still too short: two characters,
	// the semicolon between the fields and the ten digits of the widths.
	EXPECT_EQ( 1, log.Count( "Error, the char count (5) and numbers of charachters (13) don't match" ) );
}

TEST_F(OgfLoaderTest, WidthsAreSixtyFourthsOfTheCell)
{
	AddImage( "wide.png", 512, 16 );
	// Each width has two digits: 64, 32, 99 and 20. With cells 32 pixels wide they give 32, 16, 50
	// and 10, so a glyph may be wider than its cell. The line end \r\n must not become part of the
	// image name, or the sheet would not be found.
	Load( "OGF;16;1;32;16;4;888;abc ;64329920;wide.png\r\n" );
	EXPECT_EQ( 32, font->GetGlyphRect( 'a' ).w );
	EXPECT_EQ( 16, font->GetGlyphRect( 'b' ).w );
	EXPECT_EQ( 50, font->GetGlyphRect( 'c' ).w );  // trunc(99 / 64 x 32 + 0.5)
	EXPECT_EQ( CRect< int >( 96, 0, 10, 16 ), font->GetGlyphRect( ' ' ) );
	// A space in the character list sets the space width to that of its glyph.
	EXPECT_EQ( 10, font->GetSpaceWidth() );
}

struct STintCase
{
	const char* colour;
	Color expected;
};

TEST_F(OgfLoaderTest, ColourFieldTintsTheGlyphs)
{
	// The colour field has three forms. Three digits count in eighths, so 840 keeps red, halves
	// green from 100 to 50 and clears blue. In the hexadecimal form the lowest byte is red, so
	// 0x0000FF keeps only red. The decimal form needs all three parts; with two the glyphs turn
	// black. Alpha stays 77 in every case.
	const STintCase cases[] = {
		{ "888", Color( 200, 100, 50, 77 ) },
		{ "0xFFFFFF", Color( 200, 100, 50, 77 ) },
		{ "255,0,0", Color( 200, 0, 0, 77 ) },
		{ "255,0", Color( 0, 0, 0, 77 ) },
		{ "840", Color( 200, 50, 0, 77 ) },
		{ "0x0000FF", Color( 200, 0, 0, 77 ) },
	};
	for( const STintCase& c : cases )
	{
		// Registered again with the untinted colour for each case, so that tints are not meant to
		// add up from one case to the next.
		AddImage( "tinted.png", 8, 8, Color( 200, 100, 50, 77 ) );
		Load( std::string( "OGF;1;1;8;8;1;" ) + c.colour + ";x;64;tinted.png" );
		ASSERT_NE( nullptr, font->GetImage() ) << c.colour;
		const Color pixel = font->GetImage()->GetPixel( 3, 3 );
		// One step of tolerance leaves room for rounding in the multiplication; alpha takes no
		// part in it and has to match exactly.
		EXPECT_NEAR( c.expected.r, pixel.r, 1 ) << c.colour;
		EXPECT_NEAR( c.expected.g, pixel.g, 1 ) << c.colour;
		EXPECT_NEAR( c.expected.b, pixel.b, 1 ) << c.colour;
		EXPECT_EQ( c.expected.a, pixel.a ) << c.colour;
	}
}

TEST_F(OgfLoaderTest, BackEndSurfacesAreTintedByTheirColourMultipliers)
{
	paint->surfaceType = PIXEL_TYPE_OPENGL;
	AddImage( "tinted.png", 8, 8, Color( 200, 100, 50, 77 ) );
	Load( "OGF;1;1;8;8;1;255,0,0;x;64;tinted.png" );
	ASSERT_NE( nullptr, font->GetImage() );
	// The pixels must stay as they were loaded. If the loader tinted them as well as setting the
	// multipliers, the colour would be applied twice when drawing.
	EXPECT_EQ( Color( 200, 100, 50, 77 ), font->GetImage()->GetPixel( 3, 3 ) );
	const std::vector< float > multipliers = font->GetImage()->GetColor();
	ASSERT_EQ( 4u, multipliers.size() );
	EXPECT_FLOAT_EQ( 1.0f, multipliers[ 0 ] );
	EXPECT_FLOAT_EQ( 0.0f, multipliers[ 1 ] );
	EXPECT_FLOAT_EQ( 0.0f, multipliers[ 2 ] );
}

TEST_F(OgfLoaderTest, ImageIsDrawnAtTheDeclaredCellSize)
{
	AddImage( "sheet.png", 256, 256 );
	// Eight columns of 32 make 256, the width of the sheet, but four rows of 16 make only 64 of
	// its 256 rows, hence the vertical scale of 0.25. Glyph rectangles stay in sheet pixels, 256 /
	// 4 = 64 high, while the line height is the declared 16.
	Load( "OGF;8;4;32;16;1;888;a;64;sheet.png" );
	ASSERT_NE( nullptr, font->GetImage() );
	EXPECT_EQ( math::CVector2< float >( 1.0f, 0.25f ), font->GetImage()->GetScale() );
	EXPECT_EQ( CRect< int >( 0, 0, 32, 64 ), font->GetGlyphRect( 'a' ) );
	EXPECT_EQ( 16, font->GetRawLineHeight() );

	Load( "OGF;8;8;32;32;1;888;a;64;sheet.png" );
	EXPECT_EQ( math::CVector2< float >( 1.0f, 1.0f ), font->GetImage()->GetScale() );
}

// The field logged holds a part of the expected message, since many messages also contain the path
// of the file.
struct SBrokenCase
{
	const char* what;
	std::string text;
	const char* logged;
};

TEST_F(OgfLoaderTest, BrokenDescriptionsAreLoggedAndLeaveTheFont)
{
	AddImage( "glyphs.png", 16, 16 );
	// The size cases fail for different reasons: 99999999999 does not fit a 32-bit int, 40000 x
	// 60000 does not either once multiplied, and 2 x 20000 is a valid number but too wide a sheet.
	// In "a;;b" the empty field is dropped, so "a;b" has three characters instead of four, the
	// widths are joined to it and 12 are counted. "6x64" has the right length for two characters
	// and fails only because of its x.
	const SBrokenCase cases[] = {
		{ "empty file", "", "Could not open ogf file: " },
		{ "empty first line", "\nOGF;1;1;8;8;1;888;x;64;glyphs.png", "Could not open ogf file: " },
		{ "wrong magic", "FNT;1;1;8;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "missing fields", "OGF;1;1;8;8;1;888", " is probably not a ogf file" },
		{ "no columns", "OGF;0;1;8;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "no rows", "OGF;1;0;8;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "negative count", "OGF;1;1;8;8;-1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "count above 4096", "OGF;1;1;8;8;4097;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "count not a number", "OGF;1;1;8;8;two;888;xy;6464;glyphs.png", " is probably not a ogf file" },
		{ "huge columns", "OGF;99999999999;1;8;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "cells too large to multiply", "OGF;40000;1;60000;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "sheet drawn too wide", "OGF;2;1;20000;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "sheet drawn too high", "OGF;1;32768;8;32768;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "adjacent semicolons lost", "OGF;1;1;8;8;4;888;a;;b;64646464;glyphs.png", "Error, the char count (4) and numbers of charachters (12) don't match" },
		{ "widths too short", "OGF;1;1;8;8;2;888;xy;64;glyphs.png", " Error, the number of character width's ( 2) doesn't match the number of characters (2) times two" },
		{ "widths not decimal", "OGF;1;1;8;8;2;888;xy;6x64;glyphs.png", " Error, the number of character width's" },
		{ "image missing", "OGF;1;1;8;8;1;888;x;64;nothing_here.png", "Could not load image nothing_here.png" },
		{ "no image field", "OGF;1;1;8;8;1;888;x;64", "Could not load image " },
	};
	for( const SBrokenCase& c : cases )
	{
		// Starts from a font that already has an image, glyphs and a line height, so that anything
		// a failed load overwrites shows up.
		CFont* keep = NewFixedFont();
		IPixel* image = keep->GetImage();
		CLogCatcher log;
		const std::string file = WriteFile( "broken.ogf", c.text );
		COgfFontLoader( keep, file );
		EXPECT_EQ( 1, log.Count( c.logged ) ) << c.what;
		EXPECT_EQ( image, keep->GetImage() ) << c.what;
		// For x, code 120, this is the rectangle (128, 112, 10, 16) that NewFixedFont gave it.
		EXPECT_EQ( CRect< int >( 16 * ( 'x' % 16 ), 16 * ( 'x' / 16 ), 10, 16 ), keep->GetGlyphRect( 'x' ) ) << c.what;
		EXPECT_EQ( 16, keep->GetRawLineHeight() ) << c.what;
		// The name does change: it becomes the path of the description even when loading fails.
		EXPECT_EQ( file, keep->GetName() ) << c.what;
		delete keep;
	}

	CLogCatcher log;
	COgfFontLoader( font, ::testing::TempDir() + "no_such_font.ogf" );
	EXPECT_EQ( 1, log.Count( "Could not open ogf file: " + ::testing::TempDir() + "no_such_font.ogf for loading" ) );
	// A loader made without a font loads nothing and serves only to tell its name.
	EXPECT_EQ( "ogf", COgfFontLoader().GetName() );
}

TEST_F(OgfLoaderTest, TheFileNameStandsRightBeforeTheCountError)
{
	AddImage( "glyphs.png", 16, 16 );
	CLogCatcher log;
	const std::string file = WriteFile( "count.ogf", "OGF;1;1;8;8;2;888;abc;6464;glyphs.png" );
	COgfFontLoader( font, file );
	// The list "abc" is already longer than the count of 2, so no further field is joined to it
	// and the message says 3, not the 8 of "abc;6464".
	EXPECT_EQ( 1, log.Count( file + "Error, the char count (2) and numbers of charachters (3) don't match" ) );
}

// The fonts the game ships, each against the glyph sheet it was drawn in.
class ShippedFontTest : public OgfLoaderTest
{
protected:
	void SetUp() override
	{
		OgfLoaderTest::SetUp();
		// An ASSERT inside LoadShipped only returns from LoadShipped. This wrapper passes the
		// failure on, and a fatal failure in SetUp keeps the test body from running with a font
		// that has no image.
		ASSERT_NO_FATAL_FAILURE( LoadShipped( "quillo_font" ) );
	}

	// data/fonts/<name>.ogf over its sheet.
	void LoadShipped(const std::string& name)
	{
		// May be called repeatedly in one test: the font and sheet of the previous call are
		// dropped first. Rectangles copied from the old font then no longer belong to the sheet.
		delete font;
		font = new CFont;
		sheet.clear();
		const std::string picture = "data/fonts/" + name + ".png";
		ASSERT_TRUE( ReadTestPng( std::string( VORN_SOURCE_DIR ) + "/" + picture, sheetWidth, sheetHeight, sheet ) ) << name;
		// The sheet is read from the source directory but registered under its relative path,
		// which must be the name the description uses for it.
		paint->AddPicture( picture, sheetWidth, sheetHeight, sheet );
		COgfFontLoader( font, std::string( VORN_SOURCE_DIR ) + "/data/fonts/" + name + ".ogf" );
		ASSERT_NE( nullptr, font->GetImage() ) << name;
	}

	// Rows follow one another from the top without gaps. The coordinates are not checked, so
	// callers have to stay within the sheet.
	Color Sheet(int x, int y) const { return sheet[ static_cast< std::size_t >( y * sheetWidth + x ) ]; }

	// The ink of the glyph's cell, within the glyph's width and beyond it.
	void CountInk(const CRect< int >& r, int cellWidth, int& inside, int& outside) const
	{
		// Both counts start from zero, so the caller may reuse its variables. The loops stop at
		// the right and bottom edges of the sheet because Sheet() does not check its coordinates.
		inside = 0;
		outside = 0;
		for( int y = r.y; y < r.y + r.h && y < sheetHeight; ++y )
			for( int x = r.x; x < r.x + cellWidth && x < sheetWidth; ++x )
				( x < r.x + r.w ? inside : outside ) += Sheet( x, y ).a != 0;
	}

	int sheetWidth = 0;
	int sheetHeight = 0;
	std::vector< Color > sheet;
};

// Every printable ASCII character, every letter and sign of the Latin-1
// Supplement and Latin Extended-A and the missing-glyph mark has a glyph of
// its own in a cell of the sheet, with ink (but for the two spaces) and no
// ink beyond its width.
TEST_F(ShippedFontTest, EveryGlyphHoldsAllTheInkOfItsCell)
{
	std::vector< int > codes;
	for( int code = 32; code < 127; ++code )
		codes.push_back( code );
	// Starts at 0xA0 because 127 to 0x9F are control codes without a glyph.
	for( int code = 0xA0; code < 0x180; ++code )
		codes.push_back( code );
	codes.push_back( 0xFFFD );

	for( const char* name : { "quillo_font", "quillo_font_small", "quillo_font_table" } )
	{
		ASSERT_NO_FATAL_FAILURE( LoadShipped( name ) );
		// The sheets have 16 cells in a row; the cell height is the line height of the font.
		const int cellWidth = sheetWidth / 16;
		const int cellHeight = font->GetRawLineHeight();
		ASSERT_GT( cellHeight, 0 ) << name;
		EXPECT_EQ( 0, sheetHeight % cellHeight ) << name;
		// Drawn at exactly the size it is shown.
		EXPECT_EQ( math::CVector2< float >( 1.0f, 1.0f ), font->GetImage()->GetScale() ) << name;
		EXPECT_GT( font->GetSpaceWidth(), 0 ) << name;
		EXPECT_EQ( font->GetGlyphRect( 0xFFFD ), font->GetMissingGlyphRect() ) << name;

		for( int code : codes )
		{
			const CRect< int > r = font->GetGlyphRect( code );
			const std::string what = std::string( name ) + " U+" + std::to_string( code );
			// The ASCII characters keep their cells of old.
			const int j = code - 32;
			if( code < 127 )
			{
				// For example A, code 65, has j = 33 and so sits in column 1 of row 2. The width
				// is taken from the rectangle itself, so only place and height are tested here.
				EXPECT_EQ( CRect< int >( ( j % 16 ) * cellWidth, ( j / 16 ) * cellHeight, r.w, cellHeight ), r ) << what;
			}
			EXPECT_EQ( 0, r.x % cellWidth ) << what;
			EXPECT_EQ( 0, r.y % cellHeight ) << what;
			EXPECT_EQ( cellHeight, r.h ) << what;
			EXPECT_GT( r.w, 0 ) << what;
			EXPECT_LE( r.w, cellWidth ) << what;
			int inside = 0;
			int outside = 0;
			CountInk( r, cellWidth, inside, outside );
			// Only the rectangle is copied when text is drawn, so ink beyond its width would be
			// cut off.
			EXPECT_EQ( 0, outside ) << "ink beyond the width of " << what;
			if( code != ' ' && code != 0xA0 )
			{
				EXPECT_GT( inside, 0 ) << "no ink in " << what;
			}
			else
			{
				EXPECT_EQ( 0, inside ) << what;
			}
		}
	}
}

// What no font holds shows as the mark, one per character and one per byte
// that begins none, each as wide as the mark.
TEST_F(ShippedFontTest, WhatTheFontLacksShowsAsItsMark)
{
	const CRect< int > mark = font->GetMissingGlyphRect();
	IPixel* page = Gfx::NewBuffer( 200, 60 );
	// Seven bytes form two characters that the font lacks, and the last \x80 is a continuation
	// byte with nothing to continue, so three marks are expected.
	const math::CVector2< int > end = font->DrawLine( page, "\xE4\xB8\xAD\xF0\x9F\x98\x80\x80", 0, 0 );
	EXPECT_EQ( 3 * mark.w, end.x );
	int ink = 0;
	for( int y = 0; y < mark.h; ++y )
		for( int x = 0; x < 3 * mark.w; ++x )
		{
			const Color pixel = page->GetPixel( x, y );
			// The remainder x % mark.w folds all three copies back onto the one mark in the sheet.
			ASSERT_EQ( Sheet( mark.x + x % mark.w, mark.y + y ), pixel ) << x << ", " << y;
			ink += pixel.a != 0;
		}
	// Without this, a blank mark on a blank page would pass the comparison above.
	EXPECT_GT( ink, 3 * 20 );
	Gfx::FreeImage( page );
}

TEST_F(ShippedFontTest, DrawnTextCopiesTheGlyphsFromTheSheet)
{
	IPixel* page = Gfx::NewBuffer( 200, 60 );
	// Six characters in nine bytes, mixing ASCII with two-byte sequences, so that stepping by
	// bytes would go wrong.
	const std::string text = "Q\xC3\xBC!j\xC5\x81\xC3\x9F";
	const math::CVector2< int > end = font->DrawLine( page, text, 5, 7 );
	EXPECT_EQ( 5 + font->GetTextWidth( text ), end.x );

	int pen = 5;
	for( std::size_t pos = 0; pos < text.size(); )
	{
		// Next() moves pos past the character it reads, which is why the loop header has no step
		// of its own.
		const int code = utf8::Next( text, pos );
		const CRect< int > r = font->GetGlyphRect( code );
		// A glyph of width zero would make the loops below compare nothing.
		ASSERT_GT( r.w, 0 ) << code;
		for( int y = 0; y < r.h; ++y )
			for( int x = 0; x < r.w; ++x )
				ASSERT_EQ( Sheet( r.x + x, r.y + y ), page->GetPixel( pen + x, 7 + y ) ) << code << " at " << x << ", " << y;
		// The pen moves by the glyph width alone, so the comparison holds only while the font has
		// no letter spacing.
		pen += r.w;
	}
	Gfx::FreeImage( page );
}

class SystemFontTest : public CFontTest
{
protected:
	void TearDown() override
	{
		delete font;
		CFontTest::TearDown();
	}

	// Whether any pixel of the strip in columns [from, to) is painted.
	static int InkIn(IPixel* strip, int from, int to)
	{
		// The result is the number of painted pixels over the full height, so 0 means that the
		// columns are blank.
		int ink = 0;
		for( int y = 0; y < strip->GetHeight(); ++y )
			for( int x = from; x < to; ++x )
				ink += strip->GetPixel( x, y ).a != 0;
		return ink;
	}

	CFont* font = nullptr;
};

// The cells of the strip hold the characters of the compiled-in list from
// left to right: printable ASCII but the space, the Latin-1 Supplement,
// Latin Extended-A and more, up to the missing-glyph mark.
TEST_F(SystemFontTest, GlyphsSitInEightPixelCellsOfTheStrip)
{
	font = new CFont;
	font->SetName( "kept" );
	// The second argument has no effect on the font: the name set before must survive the load.
	CSystemFontLoader( font, "ignored" );
	const int width = CSystemFontLoader::GetStripWidth();
	const std::size_t cells = utf8::CountCharacters( CSystemFontLoader::GetCharacters() );
	// Six blank columns lead the strip and seven end it, with one cell of 8 pixels per character
	// between them.
	EXPECT_EQ( 6 + 8 * static_cast< int >( cells ) + 7, width );
	EXPECT_EQ( CRect< int >( 6, 0, 8, 15 ), font->GetGlyphRect( 33 ) );
	// The list starts at code 33, so code 126 is at index 93 and x = 6 + 8 x 93 = 750. Codes 127
	// to 0x9F have no cell, so 0xA0 follows directly at index 94.
	EXPECT_EQ( CRect< int >( 6 + 8 * 93, 0, 8, 15 ), font->GetGlyphRect( 126 ) );
	EXPECT_EQ( CRect< int >( 6 + 8 * 94, 0, 8, 15 ), font->GetGlyphRect( 0xA0 ) );
	EXPECT_EQ( CRect< int >( 6 + 8 * ( static_cast< int >( cells ) - 1 ), 0, 8, 15 ), font->GetGlyphRect( 0xFFFD ) );
	EXPECT_EQ( font->GetGlyphRect( 0xFFFD ), font->GetMissingGlyphRect() );
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 127 ) );
	// The space has no cell; its width of 8 is set separately.
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 32 ) );
	EXPECT_EQ( 15, font->GetRawLineHeight() );
	EXPECT_EQ( 8, font->GetSpaceWidth() );
	EXPECT_EQ( 0, font->GetLetterSpacing() );
	EXPECT_EQ( "kept", font->GetName() );
	EXPECT_EQ( nullptr, font->GetAlignment() );
	EXPECT_EQ( "system", CSystemFontLoader().GetName() );

	IPixel* strip = font->GetImage();
	ASSERT_NE( nullptr, strip );
	EXPECT_EQ( width, strip->GetWidth() );
	EXPECT_EQ( 15, strip->GetHeight() );
	std::vector< int > codes;
	for( int code = 33; code < 127; ++code )
		codes.push_back( code );
	for( int code = 0xA0; code < 0x180; ++code )
		codes.push_back( code );
	codes.push_back( 0xFFFD );
	for( int code : codes )
	{
		const CRect< int > r = font->GetGlyphRect( code );
		EXPECT_EQ( 8, r.w ) << "no glyph for U+" << code;
		// The no-break space has a cell of its own, but a blank one.
		if( code != 0xA0 )
		{
			EXPECT_GT( InkIn( strip, r.x, r.x + r.w ), 0 ) << "no ink for U+" << code;
		}
	}
	EXPECT_EQ( 0, InkIn( strip, 0, 6 ) );
	EXPECT_EQ( 0, InkIn( strip, 6 + 8 * static_cast< int >( cells ), width ) );
	// Only white ink on transparent black.
	for( int x = 0; x < width; ++x )
	{
		// Samples row 7 only, the middle one of the 15.
		const Color pixel = strip->GetPixel( x, 7 );
		EXPECT_TRUE( pixel == Color( 0, 0, 0, 0 ) || pixel == Color( 255, 255, 255, 255 ) ) << x;
	}
}

TEST_F(SystemFontTest, SurfacesWithoutPixelWordsGetThePixelsWhole)
{
	font = new CFont;
	CSystemFontLoader( font, "" );
	CFont viaPixelData;
	// Switched off only after the first font is loaded, so that the two strips are filled in
	// different ways and can be compared pixel by pixel.
	paint->pixelBuffers = false;
	CSystemFontLoader( &viaPixelData, "" );
	for( int y = 0; y < 15; ++y )
		for( int x = 0; x < CSystemFontLoader::GetStripWidth(); ++x )
			ASSERT_EQ( font->GetImage()->GetPixel( x, y ), viaPixelData.GetImage()->GetPixel( x, y ) ) << x << ", " << y;
}

TEST(SystemFontRuns, TildeContinuesARunAndEveryOtherCharacterEndsIt)
{
	// A character adds its code less 32 to the current run. A tilde adds 94 and leaves the run
	// open, any other character closes it, and the run open at the end is always listed. So "~!"
	// gives 94 + 1 = 95 and then 0, and the empty text gives a single 0.
	const struct
	{
		std::string text;
		std::vector< int > runs;
	} cases[] = {
		{ "", { 0 } },
		{ " ", { 0, 0 } },
		{ "!#", { 1, 3, 0 } },
		{ "~!", { 95, 0 } },
		{ "~~ ", { 188, 0 } },
		{ "}", { 93, 0 } },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.runs, CSystemFontLoader::DecodeRuns( c.text ) ) << c.text;
}

TEST(SystemFontRuns, CompiledStripCoversTheWholeSurface)
{
	const std::vector< int > runs = CSystemFontLoader::DecodeRuns( CSystemFontLoader::GetStripText() );
	// Each run after the first stands for one pixel more than its number, so the runs 1, 3, 0
	// cover 1 + 4 + 1 = 6 pixels. The total may pass the end of the surface by at most two.
	long long pixels = runs[ 0 ];
	for( std::size_t i = 1; i < runs.size(); ++i )
		pixels += runs[ i ] + 1;
	const long long area = static_cast< long long >( CSystemFontLoader::GetStripWidth() ) * 15;
	EXPECT_GE( pixels, area );
	EXPECT_LE( pixels, area + 2 );
	for( char c : CSystemFontLoader::GetStripText() )
	{
		// Within this range a character adds 0 to 94 to a run, never a negative length.
		EXPECT_GE( c, 32 );
		EXPECT_LE( c, 126 );
	}
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
