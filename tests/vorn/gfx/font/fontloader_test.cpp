#include <gtest/gtest.h>

#include "tests/vorn/gfx/font/fonttestfixture.h"
#include "tests/vorn/gfx/font/testpng.h"
#include "vorn/gfx/font/ogffontloader.h"
#include "vorn/gfx/font/systemfontloader.h"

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

	void AddImage(const std::string& file, int w, int h, const Color& color = Color( 255, 255, 255, 255 ))
	{
		paint->AddPicture( file, w, h, std::vector< Color >( static_cast< std::size_t >( w * h ), color ) );
	}

	CFont* font = nullptr;
};

TEST_F(OgfLoaderTest, CharacterListMayHoldSemicolons)
{
	AddImage( "glyphs.png", 16, 16 );
	Load( "OGF;2;2;8;8;3;888;a;b;324864;glyphs.png\n" );
	EXPECT_EQ( CRect< int >( 0, 0, 4, 8 ), font->GetGlyphRect( 'a' ) );
	EXPECT_EQ( CRect< int >( 8, 0, 6, 8 ), font->GetGlyphRect( ';' ) );
	EXPECT_EQ( CRect< int >( 0, 8, 8, 8 ), font->GetGlyphRect( 'b' ) );
	EXPECT_EQ( 8, font->GetRawLineHeight() );
	EXPECT_EQ( 0, font->GetSpaceWidth() );
	ASSERT_NE( nullptr, font->GetImage() );
	EXPECT_EQ( "glyphs.png", font->GetImage()->GetFileName() );
}

TEST_F(OgfLoaderTest, WidthsAreSixtyFourthsOfTheCell)
{
	AddImage( "wide.png", 512, 16 );
	Load( "OGF;16;1;32;16;4;888;abc ;64329920;wide.png\r\n" );
	EXPECT_EQ( 32, font->GetGlyphRect( 'a' ).w );
	EXPECT_EQ( 16, font->GetGlyphRect( 'b' ).w );
	EXPECT_EQ( 50, font->GetGlyphRect( 'c' ).w );  // trunc(99 / 64 x 32 + 0.5)
	EXPECT_EQ( CRect< int >( 96, 0, 10, 16 ), font->GetGlyphRect( ' ' ) );
	EXPECT_EQ( 10, font->GetSpaceWidth() );
}

struct STintCase
{
	const char* colour;
	Color expected;
};

TEST_F(OgfLoaderTest, ColourFieldTintsTheGlyphs)
{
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
		AddImage( "tinted.png", 8, 8, Color( 200, 100, 50, 77 ) );
		Load( std::string( "OGF;1;1;8;8;1;" ) + c.colour + ";x;64;tinted.png" );
		ASSERT_NE( nullptr, font->GetImage() ) << c.colour;
		const Color pixel = font->GetImage()->GetPixel( 3, 3 );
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
	Load( "OGF;8;4;32;16;1;888;a;64;sheet.png" );
	ASSERT_NE( nullptr, font->GetImage() );
	EXPECT_EQ( math::CVector2< float >( 1.0f, 0.25f ), font->GetImage()->GetScale() );
	EXPECT_EQ( CRect< int >( 0, 0, 32, 64 ), font->GetGlyphRect( 'a' ) );
	EXPECT_EQ( 16, font->GetRawLineHeight() );

	Load( "OGF;8;8;32;32;1;888;a;64;sheet.png" );
	EXPECT_EQ( math::CVector2< float >( 1.0f, 1.0f ), font->GetImage()->GetScale() );
}

struct SBrokenCase
{
	const char* what;
	std::string text;
	const char* logged;
};

TEST_F(OgfLoaderTest, BrokenDescriptionsAreLoggedAndLeaveTheFont)
{
	AddImage( "glyphs.png", 16, 16 );
	const SBrokenCase cases[] = {
		{ "empty file", "", "Could not open ogf file: " },
		{ "empty first line", "\nOGF;1;1;8;8;1;888;x;64;glyphs.png", "Could not open ogf file: " },
		{ "wrong magic", "FNT;1;1;8;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "missing fields", "OGF;1;1;8;8;1;888", " is probably not a ogf file" },
		{ "no columns", "OGF;0;1;8;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "no rows", "OGF;1;0;8;8;1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "negative count", "OGF;1;1;8;8;-1;888;x;64;glyphs.png", " is probably not a ogf file" },
		{ "count above 256", "OGF;1;1;8;8;257;888;x;64;glyphs.png", " is probably not a ogf file" },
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
		CFont* keep = NewFixedFont();
		IPixel* image = keep->GetImage();
		CLogCatcher log;
		const std::string file = WriteFile( "broken.ogf", c.text );
		COgfFontLoader( keep, file );
		EXPECT_EQ( 1, log.Count( c.logged ) ) << c.what;
		EXPECT_EQ( image, keep->GetImage() ) << c.what;
		EXPECT_EQ( CRect< int >( 16 * ( 'x' % 16 ), 16 * ( 'x' / 16 ), 10, 16 ), keep->GetGlyphRect( 'x' ) ) << c.what;
		EXPECT_EQ( 16, keep->GetRawLineHeight() ) << c.what;
		EXPECT_EQ( file, keep->GetName() ) << c.what;
		delete keep;
	}

	CLogCatcher log;
	COgfFontLoader( font, ::testing::TempDir() + "no_such_font.ogf" );
	EXPECT_EQ( 1, log.Count( "Could not open ogf file: " + ::testing::TempDir() + "no_such_font.ogf for loading" ) );
	EXPECT_EQ( "ogf", COgfFontLoader().GetName() );
}

TEST_F(OgfLoaderTest, TheFileNameStandsRightBeforeTheCountError)
{
	AddImage( "glyphs.png", 16, 16 );
	CLogCatcher log;
	const std::string file = WriteFile( "count.ogf", "OGF;1;1;8;8;2;888;abc;6464;glyphs.png" );
	COgfFontLoader( font, file );
	EXPECT_EQ( 1, log.Count( file + "Error, the char count (2) and numbers of charachters (3) don't match" ) );
}

// The font the game ships, against the glyph sheet it was drawn in.
class ShippedFontTest : public OgfLoaderTest
{
protected:
	void SetUp() override
	{
		OgfLoaderTest::SetUp();
		ASSERT_TRUE( ReadTestPng( std::string( VORN_SOURCE_DIR ) + "/data/fonts/quillo_font.png", sheetWidth, sheetHeight, sheet ) );
		paint->AddPicture( "data/fonts/quillo_font.png", sheetWidth, sheetHeight, sheet );
		COgfFontLoader( font, std::string( VORN_SOURCE_DIR ) + "/data/fonts/quillo_font.ogf" );
		ASSERT_NE( nullptr, font->GetImage() );
	}

	Color Sheet(int x, int y) const { return sheet[ static_cast< std::size_t >( y * sheetWidth + x ) ]; }

	int sheetWidth = 0;
	int sheetHeight = 0;
	std::vector< Color > sheet;
};

TEST_F(ShippedFontTest, EveryGlyphHoldsAllTheInkOfItsCell)
{
	const int cellWidth = sheetWidth / 16;
	const int cellHeight = sheetHeight / 6;
	EXPECT_EQ( cellHeight, font->GetRawLineHeight() );
	// Drawn at exactly the size it is shown.
	EXPECT_EQ( math::CVector2< float >( 1.0f, 1.0f ), font->GetImage()->GetScale() );
	EXPECT_GT( font->GetSpaceWidth(), 0 );

	for( int code = 32; code < 127; ++code )
	{
		const CRect< int > r = font->GetGlyphRect( code );
		const int j = code - 32;
		EXPECT_EQ( CRect< int >( ( j % 16 ) * cellWidth, ( j / 16 ) * cellHeight, r.w, cellHeight ), r ) << char( code );
		EXPECT_GT( r.w, 0 );
		EXPECT_LE( r.w, cellWidth );
		int inside = 0;
		int outside = 0;
		for( int y = r.y; y < r.y + cellHeight; ++y )
			for( int x = r.x; x < r.x + cellWidth; ++x )
				( x < r.x + r.w ? inside : outside ) += Sheet( x, y ).a != 0;
		EXPECT_EQ( 0, outside ) << "ink beyond the width of '" << char( code ) << "'";
		if( code != ' ' )
			EXPECT_GT( inside, 0 ) << "no ink in '" << char( code ) << "'";
		else
			EXPECT_EQ( 0, inside );
	}
}

TEST_F(ShippedFontTest, DrawnTextCopiesTheGlyphsFromTheSheet)
{
	IPixel* page = Gfx::NewBuffer( 200, 60 );
	const std::string text = "Qu!j";
	const math::CVector2< int > end = font->DrawLine( page, text, 5, 7 );
	EXPECT_EQ( 5 + font->GetTextWidth( text ), end.x );

	int pen = 5;
	for( char c : text )
	{
		const CRect< int > r = font->GetGlyphRect( c );
		for( int y = 0; y < r.h; ++y )
			for( int x = 0; x < r.w; ++x )
				ASSERT_EQ( Sheet( r.x + x, r.y + y ), page->GetPixel( pen + x, 7 + y ) ) << c << " at " << x << ", " << y;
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
		int ink = 0;
		for( int y = 0; y < strip->GetHeight(); ++y )
			for( int x = from; x < to; ++x )
				ink += strip->GetPixel( x, y ).a != 0;
		return ink;
	}

	CFont* font = nullptr;
};

TEST_F(SystemFontTest, GlyphsSitInEightPixelCellsOfTheStrip)
{
	font = new CFont;
	font->SetName( "kept" );
	CSystemFontLoader( font, "ignored" );
	EXPECT_EQ( CRect< int >( 6, 0, 8, 15 ), font->GetGlyphRect( 33 ) );
	EXPECT_EQ( CRect< int >( 1774, 0, 8, 15 ), font->GetGlyphRect( 254 ) );
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 255 ) );
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 32 ) );
	EXPECT_EQ( 15, font->GetRawLineHeight() );
	EXPECT_EQ( 8, font->GetSpaceWidth() );
	EXPECT_EQ( 0, font->GetLetterSpacing() );
	EXPECT_EQ( "kept", font->GetName() );
	EXPECT_EQ( nullptr, font->GetAlignment() );
	EXPECT_EQ( "system", CSystemFontLoader().GetName() );

	IPixel* strip = font->GetImage();
	ASSERT_NE( nullptr, strip );
	EXPECT_EQ( 1789, strip->GetWidth() );
	EXPECT_EQ( 15, strip->GetHeight() );
	for( int code = 33; code < 127; ++code )
		EXPECT_GT( InkIn( strip, 6 + 8 * ( code - 33 ), 14 + 8 * ( code - 33 ) ), 0 ) << "no glyph for '" << char( code ) << "'";
	EXPECT_EQ( 0, InkIn( strip, 0, 6 ) );
	EXPECT_EQ( 0, InkIn( strip, 6 + 8 * ( 255 - 33 ), 1789 ) );
	// Only white ink on transparent black.
	for( int x = 0; x < 1789; ++x )
	{
		const Color pixel = strip->GetPixel( x, 7 );
		EXPECT_TRUE( pixel == Color( 0, 0, 0, 0 ) || pixel == Color( 255, 255, 255, 255 ) ) << x;
	}
}

TEST_F(SystemFontTest, SurfacesWithoutPixelWordsGetThePixelsWhole)
{
	font = new CFont;
	CSystemFontLoader( font, "" );
	CFont viaPixelData;
	paint->pixelBuffers = false;
	CSystemFontLoader( &viaPixelData, "" );
	for( int y = 0; y < 15; ++y )
		for( int x = 0; x < 1789; ++x )
			ASSERT_EQ( font->GetImage()->GetPixel( x, y ), viaPixelData.GetImage()->GetPixel( x, y ) ) << x << ", " << y;
}

TEST(SystemFontRuns, TildeContinuesARunAndEveryOtherCharacterEndsIt)
{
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
	long long pixels = runs[ 0 ];
	for( std::size_t i = 1; i < runs.size(); ++i )
		pixels += runs[ i ] + 1;
	EXPECT_GE( pixels, 1789LL * 15 );
	EXPECT_LE( pixels, 1789LL * 15 + 2 );
	for( char c : CSystemFontLoader::GetStripText() )
	{
		EXPECT_GE( c, 32 );
		EXPECT_LE( c, 126 );
	}
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
