/*
 * Checks CFont through its public calls: each test builds a font with hand-made glyph rectangles,
 * draws or measures a text, and compares the end point, the measured width and the draws recorded
 * by the fixture's screen. Passing a null screen asks for the advance alone. The jitter tests
 * replace the global clock, so that the change of seed depends on the test and not on real time,
 * and put a normal one back afterwards. The remaining tests cover the choice of alignment, cloning
 * and loading widths from a file.
 */
#include <gtest/gtest.h>

#include "tests/vorn/gfx/font/fonttestfixture.h"
#include "vorn/gfx/font/fontalign.h"
#include "vorn/utils/string/utf8.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace test {
namespace {

typedef math::CVector2< int > Point;

// Owns the one font of a test. A test that wants a second font must delete the first itself, since
// only the font last stored in the member is deleted at the end.
class FontTest : public CFontTest
{
protected:
	void TearDown() override
	{
		delete font;
		CFontTest::TearDown();
	}

	// Null until the test body makes a font, so tearing down after an early stop deletes nothing.
	CFont* font = nullptr;
};

TEST_F(FontTest, EmptyTextAnswersOriginNotTheStart)
{
	font = NewFixedFont();
	EXPECT_EQ( Point( 0, 0 ), font->DrawLine( screen, "", 100, 50 ) );
	EXPECT_TRUE( screen->draws.empty() );
}

TEST_F(FontTest, SpacesAndTabsAdvanceByScaledSpaceWidth)
{
	font = NewFixedFont();
	font->SetSpaceWidth( 8 );
	font->SetScale( 1.5f );
	// A space is 8 * 1.5 = 12 wide and a tab counts as four of them, 48.
	EXPECT_EQ( Point( 12, 0 ), font->DrawLine( nullptr, " ", 0, 0 ) );
	EXPECT_EQ( Point( 48, 0 ), font->DrawLine( nullptr, "\t", 0, 0 ) );
	EXPECT_TRUE( screen->draws.empty() );
}

TEST_F(FontTest, NewlineStartsAgainAtXOneLineLower)
{
	font = NewFixedFont();
	const Point end = font->DrawLine( screen, "ab\ncd", 10, 20 );
	const std::vector< CRect< int > > rects = DrawnRects();
	ASSERT_EQ( 4u, rects.size() );
	EXPECT_EQ( CRect< int >( 10, 20, 10, 16 ), rects[ 0 ] );
	EXPECT_EQ( CRect< int >( 20, 20, 10, 16 ), rects[ 1 ] );
	EXPECT_EQ( CRect< int >( 10, 36, 10, 16 ), rects[ 2 ] );
	EXPECT_EQ( CRect< int >( 20, 36, 10, 16 ), rects[ 3 ] );
	// The end point is where the next glyph would go: x 10 plus two glyphs of 10, y 20 plus one
	// line of 16.
	EXPECT_EQ( Point( 30, 36 ), end );
}

TEST_F(FontTest, GlyphsStandOnTheBaseAndTallOnesStartAtTheTop)
{
	font = NewFont( { { 'a', CRect< int >( 0, 0, 6, 10 ) }, { 'b', CRect< int >( 16, 0, 6, 20 ) } } );
	font->SetScale( 2.0f );
	font->DrawChar( screen, 'a', 0, 100 );
	font->DrawChar( screen, 'b', 0, 100 );
	const std::vector< CRect< int > > rects = DrawnRects();
	ASSERT_EQ( 2u, rects.size() );
	// At scale 2 the line is 32 high and 'a' is 20, so its top lies at 100 + 32 - 20 = 112. 'b' is
	// 40 high and would begin at 92, above the line, so it is held at 100.
	EXPECT_EQ( 112, rects[ 0 ].y );
	EXPECT_EQ( 100, rects[ 1 ].y );
	EXPECT_EQ( 12, rects[ 0 ].w );
	EXPECT_EQ( 20, rects[ 0 ].h );
}

// Glyphs are keyed by code point, past the first 256 too, and a text is
// read as UTF-8: the two bytes of "é" are one glyph.
TEST_F(FontTest, GlyphsAreKeyedByCodePoint)
{
	const CRect< int > acute( 0, 0, 7, 16 );
	const CRect< int > euro( 16, 0, 9, 16 );
	const CRect< int > lastTabled( 32, 0, 5, 16 );
	font = NewFont( { { 0xE9, acute }, { 0x20AC, euro }, { 0x17F, lastTabled } } );
	EXPECT_EQ( acute, font->GetGlyphRect( 0xE9 ) );
	// A lookup that kept only the low byte would find the glyph of 0xE9 here.
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 0xE9 + 256 ) );
	EXPECT_EQ( euro, font->GetGlyphRect( 0x20AC ) );
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 0x20AC + 256 ) );
	EXPECT_EQ( lastTabled, font->GetGlyphRect( 0x17F ) );
	EXPECT_EQ( 7, font->DrawChar( screen, 0xE9, 0, 0 ) );
	// Drops the draw made by DrawChar, so that the indices below count from the first glyph of the
	// line.
	screen->draws.clear();

	// Seven bytes make three characters, of widths 7 + 9 + 5 = 21.
	EXPECT_EQ( Point( 21, 0 ), font->DrawLine( screen, "\xC3\xA9\xE2\x82\xAC\xC5\xBF", 0, 0 ) );
	ASSERT_EQ( 3u, screen->draws.size() );
	EXPECT_EQ( acute, screen->draws[ 0 ].src );
	EXPECT_EQ( euro, screen->draws[ 1 ].src );
	EXPECT_EQ( lastTabled, screen->draws[ 2 ].src );
	EXPECT_EQ( 21, font->GetTextWidth( "\xC3\xA9\xE2\x82\xAC\xC5\xBF" ) );

	// Numbers that are no code point get no glyph.
	font->SetGlyphRect( -1, acute );
	// 0xD800 is a surrogate and 0x110000 is one past the last code point; setting a rectangle for
	// either, or for a negative number, leaves the lookup empty.
	font->SetGlyphRect( 0xD800, acute );
	font->SetGlyphRect( 0x110000, acute );
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( -1 ) );
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 0xD800 ) );
	EXPECT_EQ( CRect< int >(), font->GetGlyphRect( 0x110000 ) );
}

// A character the font lacks shows as the missing-glyph mark, one mark of
// the mark's own width per character (not per byte of it) and per byte that
// begins no character; control characters take no room.
TEST_F(FontTest, ACharacterWithoutGlyphIsOneMarkOfItsOwnWidth)
{
	const CRect< int > a( 0, 0, 6, 16 );
	const CRect< int > mark( 16, 0, 9, 16 );
	// Present to show that "?" is not used while the font has a mark. The three widths differ, so
	// a wrong choice changes the advance as well as the rectangle.
	const CRect< int > question( 32, 0, 5, 16 );
	font = NewFont( { { 'a', a }, { 0xFFFD, mark }, { '?', question } } );
	// Some literals are split in two because 'a' is a hexadecimal digit and would otherwise be
	// read as part of the escape before it.
	const struct
	{
		const char* what;
		std::string text;
		std::vector< CRect< int > > drawn;
	} cases[] = {
		{ "a CJK letter", "a\xE4\xB8\xAD", { a, mark } },
		{ "an emoji", "\xF0\x9F\x98\x80" "a", { mark, a } },
		{ "two letters past the font", "\xC3\xBC\xC3\x9F", { mark, mark } },
		{ "a letter the font lacks", "b", { mark } },
		{ "a cut character", "\xE4\xB8", { mark, mark } },
		{ "a character cut inside", "\xE4\xB8" "a", { mark, mark, a } },
		{ "stray continuation bytes", "\x80\x80\x80", { mark, mark, mark } },
		{ "a Latin-1 byte", "J\xFC" "a", { mark, mark, a } },
		{ "an overlong slash", "\xC0\xAF", { mark, mark } },
		{ "a surrogate", "\xED\xA0\x80", { mark, mark, mark } },
		{ "the mark itself", "\xEF\xBF\xBD", { mark } },
		{ "a C1 control", "\xC2\x85", { mark } },
		{ "control characters", "\x01\x1F\x7F\r", {} },
	};
	for( const auto& c : cases )
	{
		screen->draws.clear();
		const Point end = font->DrawLine( screen, c.text, 0, 0 );
		const std::vector< CRect< int > > drawn = DrawnGlyphs();
		// The expected advance is the sum of the widths of the glyphs really drawn, for the emoji
		// case 9 + 6 = 15, which ties drawing, end point and measuring together.
		int advance = 0;
		for( const CRect< int >& glyph : drawn )
			advance += glyph.w;
		EXPECT_EQ( c.drawn, drawn ) << c.what;
		EXPECT_EQ( advance, end.x ) << c.what;
		EXPECT_EQ( advance, font->GetTextWidth( c.text ) ) << c.what;
	}
	EXPECT_EQ( mark, font->GetMissingGlyphRect() );
	EXPECT_EQ( mark, font->GetDrawnGlyph( 0x4E2D ) );
	EXPECT_EQ( CRect< int >(), font->GetDrawnGlyph( 0x1B ) );
	EXPECT_EQ( a, font->GetDrawnGlyph( 'a' ) );
}

// A font without a mark of its own draws "?" for what it lacks; one without
// either draws nothing, and such characters take no room.
TEST_F(FontTest, WithoutAMarkTheQuestionMarkStandsIn)
{
	const CRect< int > question( 32, 0, 5, 16 );
	font = NewFont( { { '?', question } } );
	EXPECT_EQ( question, font->GetMissingGlyphRect() );
	// One mark for the two-byte letter and one for the stray byte: 2 * 5 = 10.
	EXPECT_EQ( Point( 10, 0 ), font->DrawLine( screen, "\xC3\xBC\x80", 0, 0 ) );
	ASSERT_EQ( 2u, screen->draws.size() );
	EXPECT_EQ( question, screen->draws[ 1 ].src );

	// The member is about to be overwritten, and TearDown would then no longer reach this font.
	delete font;
	font = NewFont( { { 'a', CRect< int >( 0, 0, 6, 16 ) } } );
	screen->draws.clear();
	EXPECT_EQ( Point( 6, 0 ), font->DrawLine( screen, "\xC3\xBC" "a", 0, 0 ) );
	EXPECT_EQ( 1u, screen->draws.size() );
	EXPECT_EQ( 6, font->GetTextWidth( "\xC3\xBC" "a" ) );
}

// The no-break space is a space where the font has no glyph of its own for
// it, and its own glyph where it has.
TEST_F(FontTest, TheNoBreakSpaceIsASpace)
{
	font = NewFont( { { 0xFFFD, CRect< int >( 16, 0, 9, 16 ) } } );
	// The mark is 9 wide, so an advance of 8 shows that the space width was used and not the mark.
	EXPECT_EQ( Point( 8, 0 ), font->DrawLine( screen, "\xC2\xA0", 0, 0 ) );
	EXPECT_EQ( 8, font->GetTextWidth( "\xC2\xA0" ) );
	EXPECT_TRUE( screen->draws.empty() );
	font->SetGlyphRect( 0xA0, CRect< int >( 48, 0, 4, 16 ) );
	EXPECT_EQ( 4, font->GetTextWidth( "\xC2\xA0" ) );
}

// Measuring a part of a text is measuring that part alone.
TEST_F(FontTest, ThePartOfATextMeasuresAsThePartAlone)
{
	font = NewFixedFont();
	font->SetGlyphRect( 0xFFFD, CRect< int >( 0, 0, 7, 16 ) );
	// A fractional scale together with letter spacing makes differences in rounding between the
	// two ways of measuring show up.
	font->SetScale( 1.5f );
	font->SetLetterSpacing( 1 );
	const std::string text = "a\xC3\xBC b\xE4\xB8\xAD\x80" "c";
	std::vector< std::size_t > starts;
	for( std::size_t pos = 0; pos < text.size(); utf8::Next( text, pos ) )
		starts.push_back( pos );
	// The end of the text is a boundary too; without it no range would include the last character.
	starts.push_back( text.size() );
	for( std::size_t from : starts )
	{
		for( std::size_t to : starts )
		{
			if( from > to )
				continue;
			EXPECT_EQ( font->GetTextWidth( text.substr( from, to - from ) ), font->GetTextWidth( text, from, to ) ) << from << " " << to;
		}
	}
	// A range whose end comes before its start measures 0, and an end beyond the text is cut to
	// its length.
	EXPECT_EQ( 0, font->GetTextWidth( text, 4, 2 ) );
	EXPECT_EQ( font->GetTextWidth( text ), font->GetTextWidth( text, 0, 99 ) );
}

TEST_F(FontTest, AdvanceFollowsLetterSpacingAndImageScale)
{
	font = NewFont( { { 'a', CRect< int >( 0, 0, 10, 16 ) } } );
	font->SetLetterSpacing( 3 );
	// Glyph width plus spacing, 10 + 3. No SetScale call has touched the image scale yet, which is
	// why the same glyph answers 7 further down, after SetScale( 1.0f ).
	EXPECT_EQ( 13, font->DrawChar( nullptr, 'a', 0, 0 ) );
	EXPECT_EQ( 13, font->GetTextWidth( "a" ) );
	// The image is drawn at half the font scale.
	font->SetScale( 2.0f );
	EXPECT_EQ( math::CVector2< float >( 1.0f, 1.0f ), font->GetImage()->GetScale() );
	EXPECT_EQ( 26, font->DrawChar( nullptr, 'a', 0, 0 ) );
	font->SetScale( 1.0f );
	// The image scale is now 0.5, so 13 becomes 6.5 and is answered as 7, while the line height of
	// 16 becomes 8.
	EXPECT_EQ( 7, font->DrawChar( nullptr, 'a', 0, 0 ) );
	EXPECT_EQ( 8, font->GetLineHeight() );
}

TEST_F(FontTest, TextWidthCountsTabsAsNothingWhileDrawingDoesNot)
{
	font = NewFixedFont();
	EXPECT_EQ( 20, font->GetTextWidth( "a\tb" ) );
	// Drawing gives the tab four spaces of 10, so 10 + 40 + 10 = 60, where measuring leaves it
	// out.
	EXPECT_EQ( Point( 60, 0 ), font->DrawLine( nullptr, "a\tb", 0, 0 ) );
	EXPECT_EQ( 30, font->GetTextWidth( "a b" ) );
	EXPECT_EQ( 20, font->GetTextWidth( "a\nb" ) );
}

TEST_F(FontTest, WithoutImageNothingIsDrawnButTextStillAdvances)
{
	font = new CFont;
	font->SetGlyphRect( 'x', CRect< int >( 0, 0, 9, 16 ) );
	// The advance comes from the glyph rectangle alone, but the line height is 0 without an image.
	EXPECT_EQ( 9, font->DrawChar( screen, 'x', 0, 0 ) );
	EXPECT_EQ( 0, font->GetLineHeight() );
	EXPECT_TRUE( screen->draws.empty() );
}

struct SHashCase
{
	int a, b, lo, hi, expected;
};

TEST(FontJitterHash, MatchesTheFormula)
{
	// The final step adds lo to the last remainder: -2 + 3 = 1 in the first case. A C++ remainder
	// takes the sign of the dividend, so the last case ends at -2 - 3 = -5.
	const SHashCase cases[] = {
		{ 1000, 98, -2, 2, 1 },     // 906 + 14 = 920 rem 294 = 38, rem 5 = 3
		{ 1000, 0, -2, 2, -1 },     // b 0 counts as 65: 937 + 9 = 946 rem 195 = 166, rem 5 = 1
		{ 5000, 10, -15, 15, 0 },   // 4994 + 1 = 4995 rem 30 = 15, rem 31 = 15
		{ 7, -14, -2, 2, -5 },      // negative b falls below lo: 7 xor -14 = -11; q = 2; -13 rem -42 = -13, rem 5 = -3
	};
	for( const SHashCase& c : cases )
		EXPECT_EQ( c.expected, CFont::JitterHash( c.a, c.b, c.lo, c.hi ) ) << c.a << ", " << c.b;
	// For positive operands the last remainder lies in 0 to 4, which keeps the result between -2
	// and 2.
	for( int b = 1; b < 2000; b += 7 )
	{
		const int h = CFont::JitterHash( 4321, b, -2, 2 );
		EXPECT_GE( h, -2 );
		EXPECT_LE( h, 2 );
	}
	// Large operands stay defined (checked by the sanitizers).
	EXPECT_LE( CFont::JitterHash( 100000, 2000000000, -15, 15 ), 15 );
	// Three times this b does not fit in 32 bits. With b negative the result may lie below lo,
	// hence a limit of -30 and not -15.
	EXPECT_GE( CFont::JitterHash( 100000, -2000000000, -15, 15 ), -30 );
}

// A clock that moves only when the test changes its value.
class FakeClock : public IGlobalTimerImpl
{
public:
	unsigned int GetTime() override { return now; }
	unsigned int now = 5000;
};

TEST_F(FontTest, JitterOffsetsHoldForTheSeedInterval)
{
	FakeClock& clock = *new FakeClock;
	SetGlobalTimerImpl( &clock );
	CGlobalAppTimer::GetSingleton()->SetTime( 0 );
	font = NewFixedFont();
	font->SetJitter( true );

	font->DrawChar( screen, 'a', 100, 100 );
	// Read after drawing, because a draw may pick a new seed first.
	const int seed = font->GetJitterSeed();
	const CRect< int > first = DrawnRects()[ 0 ];
	EXPECT_LE( std::abs( first.x - 100 ), 2 );
	EXPECT_LE( std::abs( first.y - 100 ), 2 );
	// The second operand is 97 + 100 = 197 for x and 254 for y, and y also uses seed + 33, so the
	// two offsets are not tied to each other.
	EXPECT_EQ( first.x, 100 + CFont::JitterHash( seed, 'a' + 100, -2, 2 ) );
	EXPECT_EQ( first.y, 100 + CFont::JitterHash( seed + 33, 'a' + 100 + 57, -2, 2 ) );

	clock.now += 100;
	font->DrawChar( screen, 'a', 100, 100 );
	EXPECT_EQ( seed, font->GetJitterSeed() );
	// DrawnRects empties the recorded draws, so index 0 is the second draw and not the first one
	// again.
	EXPECT_EQ( first, DrawnRects()[ 0 ] );

	clock.now += 100;
	font->DrawChar( screen, 'a', 100, 100 );
	const int later = font->GetJitterSeed();
	EXPECT_GE( later, 1000 );
	EXPECT_LE( later, 100000 );
	clock.now += 300;
	int changes = 0;
	for( int i = 0; i < 5; ++i )
	{
		const int before = font->GetJitterSeed();
		clock.now += 200;
		font->DrawChar( screen, 'a', 100, 100 );
		changes += font->GetJitterSeed() != before;
	}
	// Each step of 200 outlasts the seed interval, but a newly chosen seed may equal the old one,
	// so one repeat is allowed.
	EXPECT_GE( changes, 4 );
	// Later tests need a running clock again. Checks above should stay EXPECT, since a failing
	// ASSERT would return before this line.
	SetGlobalTimerImpl( new CGlobalTimerImplTimeH );
}

TEST_F(FontTest, AlignmentIsChosenByTypeAndKeepsCursorAndSingleLine)
{
	font = NewFixedFont();
	font->SetSingleLine( true );
	font->SetCursor( 3 );
	const struct
	{
		int type;
		bool made;
	} cases[] = { { FONT_ALIGN_LEFT, true }, { FONT_ALIGN_CENTER, true }, { FONT_ALIGN_RIGHT, true }, { FONT_ALIGN_JUSTIFY, true }, { 4, false }, { -1, false } };
	for( const auto& c : cases )
	{
		// A type outside the four known ones also removes the alignment set in the round before.
		font->SetAlignment( c.type );
		ASSERT_EQ( c.made, font->GetAlignment() != nullptr ) << c.type;
		if( c.made )
		{
			EXPECT_EQ( c.type, font->GetAlignment()->GetType() );
		}
	}
	font->SetAlignment( FONT_ALIGN_LEFT );
	// Single line: the cursor sits after three 10-pixel glyphs.
	EXPECT_EQ( Point( 30, 0 ), font->GetCursorPosition( 3, "abcdef", CRect< int >( 0, 0, 500, 20 ) ) );
	EXPECT_EQ( Point( 50, 0 ), font->GetCursorPosition( 5, "abcdef", CRect< int >( 0, 0, 500, 20 ) ) );
	// Asking for a cursor position moves the font's cursor there: it was set to 3 and the last
	// question was about 5.
	EXPECT_EQ( 5, font->GetCursor() );
}

TEST_F(FontTest, WithoutAlignmentDrawIsOneRunFromTheStart)
{
	font = NewFixedFont();
	// The rectangle is only 5 wide, yet the text runs on from the given start to 20 + 2 * 10 = 40.
	EXPECT_EQ( Point( 40, 5 ), font->Draw( screen, "ab", CRect< int >( 0, 0, 5, 5 ), Point( 20, 5 ) ) );
	EXPECT_EQ( Point( 0, 0 ), font->GetCursorPosition( 1, "ab", CRect< int >( 0, 0, 5, 5 ) ) );
	EXPECT_EQ( 0, font->GetCharacterAt( Point( 3, 3 ), "ab", CRect< int >( 0, 0, 5, 5 ) ) );
}

TEST_F(FontTest, CloneCopiesLayoutButNotTheSeed)
{
	font = NewFixedFont();
	font->SetGlyphRect( 0xFFFD, CRect< int >( 0, 0, 7, 16 ) );
	font->SetAlignment( FONT_ALIGN_RIGHT );
	font->SetLetterSpacing( 2 );
	font->SetSeedInterval( 300 );
	font->SetName( "data/fonts/x.ogf" );
	font->SetJitter( true );
	CFont* copy = font->Clone();
	EXPECT_EQ( font->GetGlyphRect( 'k' ), copy->GetGlyphRect( 'k' ) );
	EXPECT_EQ( font->GetGlyphRect( 0xFFFD ), copy->GetGlyphRect( 0xFFFD ) );
	ASSERT_NE( nullptr, copy->GetAlignment() );
	// The copy has its own alignment, and below its own image, so deleting it leaves the original
	// intact for TearDown.
	EXPECT_NE( font->GetAlignment(), copy->GetAlignment() );
	EXPECT_EQ( FONT_ALIGN_RIGHT, copy->GetAlignment()->GetType() );
	EXPECT_EQ( 2, copy->GetLetterSpacing() );
	EXPECT_EQ( 300u, copy->GetSeedInterval() );
	EXPECT_EQ( "data/fonts/x.ogf", copy->GetName() );
	EXPECT_TRUE( copy->GetJitter() );
	EXPECT_NE( font->GetImage(), copy->GetImage() );
	delete copy;
}

TEST_F(FontTest, WidthFileGivesSixteenPixelCells)
{
	// One byte per character code, covering codes 0 to 99.
	std::string widths( 100, '\0' );
	widths[ 'A' ] = 9;
	widths[ ' ' ] = 4;
	const std::string file = WriteFile( "font_widths.bin", widths );
	font = new CFont( file, "no_image.png" );
	// Code 65 is column 1 of row 4 in a grid of sixteen cells a row, so the cell begins at 16, 64.
	// The width is the stored byte plus one, 9 + 1 = 10, as for the space, 4 + 1 = 5.
	EXPECT_EQ( CRect< int >( 16, 64, 10, 16 ), font->GetGlyphRect( 'A' ) );
	EXPECT_EQ( 5, font->GetSpaceWidth() );
	EXPECT_EQ( 16, font->GetRawLineHeight() );
	// Past the end of the file every width reads as 256.
	EXPECT_EQ( 256, font->GetGlyphRect( 200 ).w );
	ASSERT_NE( nullptr, font->GetAlignment() );
	EXPECT_EQ( FONT_ALIGN_LEFT, font->GetAlignment()->GetType() );
	EXPECT_EQ( file, font->GetName() );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
