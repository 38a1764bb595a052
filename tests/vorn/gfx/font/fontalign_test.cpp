#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/vorn/gfx/font/fonttestfixture.h"
#include "vorn/gfx/font/fontalign.h"
#include "vorn/utils/string/utf8.h"

namespace vorn {
namespace test {
namespace {

typedef math::CVector2< int > Point;

// Glyphs 10 pixels wide, spaces 10 wide, lines 16 high.
class FontAlignTest : public CFontTest
{
protected:
	void SetUp() override
	{
		CFontTest::SetUp();
		font = NewFixedFont();
	}

	void TearDown() override
	{
		delete font;
		CFontTest::TearDown();
	}

	CFont* font = nullptr;
};

struct SLineCase
{
	int type;
	CRect< int > rect;
	int expectedX;
};

TEST_F(FontAlignTest, LinesArePlacedByTheStrategy)
{
	// "ab cd" is one line 50 wide.
	const SLineCase cases[] = {
		{ FONT_ALIGN_LEFT, CRect< int >( 7, 0, 100, 16 ), 7 },
		{ FONT_ALIGN_CENTER, CRect< int >( 0, 0, 101, 16 ), 25 },
		{ FONT_ALIGN_CENTER, CRect< int >( 0, 0, 100, 16 ), 24 },  // 49 / 2 truncates
		{ FONT_ALIGN_RIGHT, CRect< int >( 10, 0, 100, 16 ), 60 },
		{ FONT_ALIGN_JUSTIFY, CRect< int >( 3, 0, 100, 16 ), 3 },  // the paragraph's last line is left aligned
	};
	for( const SLineCase& c : cases )
	{
		font->SetAlignment( c.type );
		font->Draw( screen, "ab cd", c.rect );
		const std::vector< int > xs = DrawnX();
		ASSERT_EQ( 4u, xs.size() ) << c.type;
		EXPECT_EQ( c.expectedX, xs[ 0 ] ) << "type " << c.type << " width " << c.rect.w;
	}
}

TEST_F(FontAlignTest, BreakLineCountsTheSeparatorAndFlagsParagraphEnds)
{
	IFontAlign* align = CreateFontAlign( FONT_ALIGN_LEFT );
	const CRect< int > rect( 0, 0, 75, 100 );
	// "aa bb" fits (50, plus a space = 60 before "cc" breaks it).
	EXPECT_EQ( 6, align->BreakLine( *font, "aa bb cc", rect, 0 ) );
	EXPECT_EQ( 60, align->GetLineWidth() );
	EXPECT_FALSE( align->GetParagraphEnd() );
	EXPECT_EQ( 2, align->BreakLine( *font, "aa bb cc", rect, 6 ) );
	EXPECT_TRUE( align->GetParagraphEnd() );
	EXPECT_EQ( 3, align->BreakLine( *font, "aa\nbb", rect, 0 ) );
	EXPECT_TRUE( align->GetParagraphEnd() );
	// A word wider than the line is broken after the last character that
	// fits, and one narrower than a character keeps one character a line.
	EXPECT_EQ( 7, align->BreakLine( *font, "abcdefghij", rect, 0 ) );
	EXPECT_EQ( 70, align->GetLineWidth() );
	EXPECT_FALSE( align->GetParagraphEnd() );
	EXPECT_EQ( 3, align->BreakLine( *font, "abcdefghij", rect, 7 ) );
	EXPECT_TRUE( align->GetParagraphEnd() );
	EXPECT_EQ( 1, align->BreakLine( *font, "abcdefghij", CRect< int >( 0, 0, 4, 100 ), 0 ) );
	EXPECT_EQ( 10, align->GetLineWidth() );
	// A letter of several bytes is never cut.
	EXPECT_EQ( 6, align->BreakLine( *font, "\u00e9\u00e9\u00e9\u00e9\u00e9", CRect< int >( 0, 0, 35, 100 ), 0 ) );
	delete align;
}

// A word wider than the rectangle goes on the next lines, broken between
// its characters, and what follows it is laid out after it: nothing of the
// text is lost, in any placement and however tall the rectangle.
TEST_F(FontAlignTest, AWordWiderThanTheRectangleIsBrokenAndTheRestFollows)
{
	const int tall = 1 << 30;
	for( int type : { FONT_ALIGN_LEFT, FONT_ALIGN_CENTER, FONT_ALIGN_RIGHT, FONT_ALIGN_JUSTIFY } )
	{
		font->SetAlignment( type );
		for( int height : { 64, tall } )
		{
			// "ab ", "abcde", "fghij" and "kl x": every letter drawn, one
			// line below the other.
			const Point end = font->Draw( screen, "ab abcdefghijkl x", CRect< int >( 5, 10, 50, height ) );
			const std::vector< CRect< int > > drawn = DrawnRects();
			ASSERT_EQ( 15u, drawn.size() ) << type << " " << height;
			const int firstOfLine[] = { 0, 2, 7, 12 };
			for( int line = 0; line < 4; ++line )
				EXPECT_EQ( drawn[ 0 ].y + 16 * line, drawn[ static_cast< std::size_t >( firstOfLine[ line ] ) ].y ) << type << " line " << line;
			EXPECT_EQ( 10 + 4 * 16, end.y ) << type << " " << height;
			// The rectangle measures and shows the text whole.
			EXPECT_EQ( 4 * 16, font->GetAlignment()->MeasureText( *font, "ab abcdefghijkl x", CRect< int >( 5, 10, 50, height ) ).h ) << type;
			EXPECT_TRUE( font->GetAlignment()->ShowsWhole( *font, "ab abcdefghijkl x", CRect< int >( 5, 10, 50, height ) ) ) << type;
		}
		EXPECT_FALSE( font->GetAlignment()->ShowsWhole( *font, "ab abcdefghijkl x", CRect< int >( 5, 10, 50, 63 ) ) ) << type;
	}
}

TEST_F(FontAlignTest, ZeroLineHeightEndsInsteadOfLooping)
{
	font->SetLineHeight( 0 );
	for( int type : { FONT_ALIGN_LEFT, FONT_ALIGN_CENTER, FONT_ALIGN_RIGHT, FONT_ALIGN_JUSTIFY } )
	{
		font->SetAlignment( type );
		font->Draw( screen, "abcdefghijkl x", CRect< int >( 0, 0, 50, 48 ) );
		font->Draw( screen, "ab cd ef gh", CRect< int >( 0, 0, 50, 48 ) );
		EXPECT_EQ( 13u + 8u, screen->draws.size() ) << type;
		screen->draws.clear();
	}
}

TEST_F(FontAlignTest, EmptyTextOrFlatRectangleDrawsNothing)
{
	for( int type : { FONT_ALIGN_LEFT, FONT_ALIGN_CENTER, FONT_ALIGN_RIGHT, FONT_ALIGN_JUSTIFY } )
	{
		font->SetAlignment( type );
		EXPECT_EQ( Point( 4, 6 ), font->Draw( screen, "", CRect< int >( 4, 6, 100, 100 ) ) );
		font->Draw( screen, "ab cd", CRect< int >( 4, 6, 100, 0 ) );
		EXPECT_TRUE( screen->draws.empty() ) << type;
	}
}

TEST_F(FontAlignTest, JustifySpreadsTheSpareWidthOverTheGaps)
{
	font->SetAlignment( FONT_ALIGN_JUSTIFY );
	// Line one "ab cd ef " is 90 wide, 80 without its trailing space, in a
	// rect of 100: 20 spare pixels over two gaps.
	const Point end = font->Draw( screen, "ab cd ef gh", CRect< int >( 0, 0, 100, 100 ) );
	const std::vector< int > xs = DrawnX();
	const std::vector< int > expected = { 0, 10, 40, 50, 80, 90, 0, 10 };
	EXPECT_EQ( expected, xs );
	EXPECT_EQ( 32, end.y );
}

TEST_F(FontAlignTest, TabsAreDrawnAsFourSpacesInEveryStrategy)
{
	for( int type : { FONT_ALIGN_LEFT, FONT_ALIGN_CENTER, FONT_ALIGN_RIGHT, FONT_ALIGN_JUSTIFY } )
	{
		font->SetAlignment( type );
		font->Draw( screen, "a\tb", CRect< int >( 0, 0, 200, 20 ) );
		const std::vector< int > xs = DrawnX();
		ASSERT_EQ( 2u, xs.size() );
		// Four spaces of 10 between a and b, whatever the placement.
		EXPECT_EQ( 50, xs[ 1 ] - xs[ 0 ] ) << type;
	}
}

TEST_F(FontAlignTest, SingleLineScrollsFourCharactersAtATime)
{
	font->SetAlignment( FONT_ALIGN_LEFT );
	CFontAlignLeft* left = static_cast< CFontAlignLeft* >( font->GetAlignment() );
	font->SetCursor( 10 );
	const std::string text = "abcdefghij";
	// 100 wide in 45: positions 0, 4, 8; the text from 8 to the cursor fits.
	font->Draw( screen, text, CRect< int >( 0, 0, 45, 16 ) );
	EXPECT_EQ( 8, left->GetFirstVisible() );
	EXPECT_EQ( std::vector< int >( { 0, 10 } ), DrawnX() );

	// Moving the cursor inside the view keeps it.
	font->SetCursor( 9 );
	font->Draw( screen, text, CRect< int >( 0, 0, 45, 16 ) );
	EXPECT_EQ( 8, left->GetFirstVisible() );
	DrawnX();

	// Moving it before the view scrolls back.
	font->SetCursor( 2 );
	font->Draw( screen, text, CRect< int >( 0, 0, 45, 16 ) );
	EXPECT_EQ( 0, left->GetFirstVisible() );
	EXPECT_EQ( 4u, DrawnX().size() );
	EXPECT_EQ( Point( 20, 0 ), font->GetCursorPosition( 2, text, CRect< int >( 0, 0, 45, 16 ) ) );

	// A cursor far behind the view of a long text: the steps of four from
	// 0 stop at the first place from which the text up to the cursor (at
	// most the last character) is narrower than 45, so at most 4 before it.
	const std::string longText( 1 << 18, 'a' );
	const struct { int cursor; int firstVisible; } cases[] = {
		{ 1 << 17, ( 1 << 17 ) - 4 },
		{ ( 1 << 18 ) - 2, ( 1 << 18 ) - 4 },
		{ 1 << 18, ( 1 << 18 ) - 4 },
	};
	for( const auto& c : cases )
	{
		font->SetCursor( 0 );
		font->Draw( screen, longText, CRect< int >( 0, 0, 45, 16 ) );
		ASSERT_EQ( 0, left->GetFirstVisible() );
		font->SetCursor( c.cursor );
		font->Draw( screen, longText, CRect< int >( 0, 0, 45, 16 ) );
		EXPECT_EQ( c.firstVisible, left->GetFirstVisible() ) << c.cursor;
		DrawnX();
	}
}

// Letters of two and three bytes: the layout moves by characters, and every
// index it answers is the start of one, so that nothing it draws begins
// inside a character (which would show as marks).
class FontAlignUtf8Test : public FontAlignTest
{
protected:
	void SetUp() override
	{
		FontAlignTest::SetUp();
		font->SetGlyphRect( 0xFC, U_UMLAUT );
		font->SetGlyphRect( 0x4E2D, CJK );
		font->SetGlyphRect( 0xFFFD, MARK );
		font->SetAlignment( FONT_ALIGN_LEFT );
		font->SetSingleLine( true );
	}

	static std::string Repeated(const std::string& piece, int times)
	{
		std::string text;
		for( int i = 0; i < times; ++i )
			text += piece;
		return text;
	}

	const CRect< int > U_UMLAUT = CRect< int >( 0, 200, 10, 16 );
	const CRect< int > CJK = CRect< int >( 16, 200, 10, 16 );
	const CRect< int > MARK = CRect< int >( 32, 200, 10, 16 );
};

TEST_F(FontAlignUtf8Test, SingleLineScrollsByCharacters)
{
	CFontAlignLeft* left = static_cast< CFontAlignLeft* >( font->GetAlignment() );
	const CRect< int > rect( 0, 0, 45, 16 );
	const struct
	{
		const char* what;
		std::string text;
		int cursor;
		int firstVisible;
		std::vector< CRect< int > > drawn;
	} cases[] = {
		// Ten letters of two bytes: from the start in steps of four letters
		// to the eighth, whence the rest up to the cursor fits.
		{ "at the end", Repeated( "\xC3\xBC", 10 ), 20, 16, { U_UMLAUT, U_UMLAUT } },
		// The view of the last text, at byte 16, lies inside a letter now:
		// it begins with that letter.
		{ "text moved by a byte", "a" + Repeated( "\xC3\xBC", 10 ), 21, 15, { U_UMLAUT, U_UMLAUT, U_UMLAUT } },
		{ "back near the start", Repeated( "\xC3\xBC", 10 ), 4, 0, { U_UMLAUT, U_UMLAUT, U_UMLAUT, U_UMLAUT } },
		{ "three bytes each", Repeated( "\xE4\xB8\xAD", 10 ), 30, 24, { CJK, CJK } },
	};
	font->SetCursor( 0 );
	for( const auto& c : cases )
	{
		font->SetCursor( c.cursor );
		font->Draw( screen, c.text, rect );
		EXPECT_EQ( c.firstVisible, left->GetFirstVisible() ) << c.what;
		EXPECT_EQ( c.drawn, DrawnGlyphs() ) << c.what;
		EXPECT_EQ( Point( 10 * static_cast< int >( utf8::CountCharacters( c.text.substr( static_cast< std::size_t >( c.firstVisible ), static_cast< std::size_t >( c.cursor - c.firstVisible ) ) ) ), 0 ),
				   font->GetCursorPosition( c.cursor, c.text, rect ) ) << c.what;
	}

	// Without a cursor the tail of whole letters that fits.
	font->SetCursor( -1 );
	font->Draw( screen, Repeated( "\xC3\xBC", 10 ), rect );
	EXPECT_EQ( std::vector< CRect< int > >( 4, U_UMLAUT ), DrawnGlyphs() );
}

TEST_F(FontAlignUtf8Test, CharacterAtAnswersTheStartOfACharacter)
{
	// "aüb中c": characters begin at bytes 0, 1, 3, 4 and 7, of 8.
	const std::string text = "a\xC3\xBC" "b\xE4\xB8\xAD" "c";
	const CRect< int > rect( 100, 50, 200, 16 );
	const struct
	{
		int x;
		int expected;
	} cases[] = {
		{ 112, 1 },  // left half of "ü"
		{ 118, 3 },  // right half of "ü"
		{ 133, 4 },  // left half of "中"
		{ 138, 7 },  // right half of "中"
		{ 299, 8 },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.expected, font->GetCharacterAt( Point( c.x, 55 ), text, rect ) ) << c.x;
	EXPECT_EQ( Point( 140, 50 ), font->GetCursorPosition( 7, text, rect ) );

	// Over lines: "ü中 ab" breaks after the space in a rectangle 35 wide.
	font->SetSingleLine( false );
	const std::string lines = "\xC3\xBC\xE4\xB8\xAD ab";
	const CRect< int > block( 0, 0, 35, 100 );
	EXPECT_EQ( 2, font->GetCharacterAt( Point( 12, 5 ), lines, block ) );
	EXPECT_EQ( 5, font->GetCharacterAt( Point( 18, 5 ), lines, block ) );
	EXPECT_EQ( 7, font->GetCharacterAt( Point( 8, 20 ), lines, block ) );
	EXPECT_EQ( Point( 20, 0 ), font->GetCursorPosition( 5, lines, block ) );
	font->Draw( screen, lines, block );
	EXPECT_EQ( ( std::vector< CRect< int > >{ U_UMLAUT, CJK, font->GetGlyphRect( 'a' ), font->GetGlyphRect( 'b' ) } ), DrawnGlyphs() );
}

TEST_F(FontAlignTest, SingleLineWithoutCursorShowsTheEnd)
{
	font->SetAlignment( FONT_ALIGN_LEFT );
	font->Draw( screen, "abcdefghij", CRect< int >( 0, 0, 45, 16 ) );
	// The longest tail narrower than 45: "ghij".
	ASSERT_EQ( 4u, screen->draws.size() );
	EXPECT_EQ( font->GetGlyphRect( 'g' ), screen->draws[ 0 ].src );
	EXPECT_EQ( font->GetGlyphRect( 'j' ), screen->draws[ 3 ].src );
	EXPECT_EQ( 0, screen->draws[ 0 ].dst.x );
}

TEST_F(FontAlignTest, SingleLineWithoutCursorShowsTheLongestTailThatFits)
{
	// Glyphs of different widths, so that the tail depends on every one.
	delete font;
	font = NewFont( { { 'a', CRect< int >( 0, 0, 3, 16 ) }, { 'b', CRect< int >( 16, 0, 11, 16 ) }, { 'c', CRect< int >( 32, 0, 7, 16 ) } } );
	font->SetAlignment( FONT_ALIGN_LEFT );
	font->SetSingleLine( true );
	const std::string text = "abcab cbaacbbca bcb";
	const struct { float scale; int spacing; int width; } cases[] = {
		{ 1.0f, 0, 45 }, { 1.0f, 2, 45 }, { 1.0f, -1, 30 }, { 2.0f, 0, 45 }, { 3.0f, 1, 101 }, { 1.0f, 0, 1000 },
	};
	for( const auto& c : cases )
	{
		font->SetScale( c.scale );
		font->SetLetterSpacing( c.spacing );
		std::size_t expected = text.size();
		for( std::size_t k = 0; k < text.size(); ++k )
		{
			if( font->GetTextWidth( text.substr( k ) ) < c.width )
			{
				expected = k;
				break;
			}
		}
		ASSERT_LT( expected, text.size() ) << c.scale << " " << c.spacing;
		font->Draw( screen, text, CRect< int >( 0, 0, c.width, 16 ) );
		const std::string tail = text.substr( expected );
		EXPECT_EQ( static_cast< std::size_t >( std::count_if( tail.begin(), tail.end(), []( char ch ) { return ch != ' '; } ) ), screen->draws.size() ) << c.scale << " " << c.spacing;
		ASSERT_FALSE( screen->draws.empty() );
		EXPECT_EQ( font->GetGlyphRect( static_cast< unsigned char >( tail[ 0 ] ) ), screen->draws[ 0 ].src ) << c.scale << " " << c.spacing;
		screen->draws.clear();
	}

	// A very long text is measured once, not once per character.
	font->SetScale( 1.0f );
	font->GetImage()->SetScale( 1.0f, 1.0f );
	font->SetLetterSpacing( 0 );
	const std::string longText = std::string( 1 << 18, 'b' ) + "ca";
	font->Draw( screen, longText, CRect< int >( 0, 0, 30, 16 ) );
	ASSERT_EQ( 3u, screen->draws.size() );
	EXPECT_EQ( font->GetGlyphRect( 'b' ), screen->draws[ 0 ].src );
	EXPECT_EQ( font->GetGlyphRect( 'a' ), screen->draws[ 2 ].src );
}

TEST_F(FontAlignTest, CharacterAtPicksTheNearerSideOfTheCharacter)
{
	font->SetAlignment( FONT_ALIGN_LEFT );
	const CRect< int > rect( 100, 50, 200, 16 );
	const struct
	{
		int x;
		int expected;
	} cases[] = {
		{ 102, 0 },  // left half of 'a'
		{ 108, 1 },  // right half of 'a'
		{ 113, 1 },
		{ 118, 2 },
		{ 99, 0 },   // left of the rectangle
		{ 299, 4 },  // beyond the last tested character: the length
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.expected, font->GetCharacterAt( Point( c.x, 55 ), "abcd", rect ) ) << c.x;
	EXPECT_EQ( 0, font->GetCharacterAt( Point( 150, 20 ), "abcd", rect ) );
}

TEST_F(FontAlignTest, MultiLineCursorAndCharacterFollowTheLineBreaks)
{
	font->SetAlignment( FONT_ALIGN_LEFT );
	const CRect< int > rect( 0, 0, 55, 100 );
	const std::string text = "ab cd ef";  // lines "ab cd " and "ef"
	EXPECT_EQ( Point( 20, 0 ), font->GetCursorPosition( 2, text, rect ) );
	EXPECT_EQ( Point( 10, 16 ), font->GetCursorPosition( 7, text, rect ) );
	EXPECT_EQ( Point( 20, 16 ), font->GetCursorPosition( 8, text, rect ) );

	EXPECT_EQ( 7, font->GetCharacterAt( Point( 9, 20 ), text, rect ) );
	EXPECT_EQ( 6, font->GetCharacterAt( Point( 2, 20 ), text, rect ) );
	EXPECT_EQ( 4, font->GetCharacterAt( Point( 38, 5 ), text, rect ) );
	EXPECT_EQ( 8, font->GetCharacterAt( Point( 10, 90 ), text, rect ) );
}

TEST_F(FontAlignTest, MultiLineLookupsFollowAWordBrokenOverLines)
{
	font->SetAlignment( FONT_ALIGN_LEFT );
	const CRect< int > rect( 0, 0, 35, 100 );
	// "ab ", "abc", "def", "gh " and "cd".
	const std::string text = "ab abcdefgh cd";
	EXPECT_EQ( Point( 10, 64 ), font->GetCursorPosition( 13, text, rect ) );
	EXPECT_EQ( Point( 20, 32 ), font->GetCursorPosition( 8, text, rect ) );
	EXPECT_EQ( 4, font->GetCharacterAt( Point( 12, 20 ), text, rect ) );
	EXPECT_EQ( 10, font->GetCharacterAt( Point( 12, 60 ), text, rect ) );
	EXPECT_EQ( 14, font->GetCharacterAt( Point( 30, 70 ), text, rect ) );
}

struct SMeasureCase
{
	int type;
	std::string text;
	CRect< int > rect;
};

TEST_F(FontAlignTest, MeasuredTextCoversExactlyTheDrawnGlyphs)
{
	const SMeasureCase cases[] = {
		{ FONT_ALIGN_LEFT, "Tablet controls", CRect< int >( 34, 2, 250, 90 ) },
		{ FONT_ALIGN_LEFT, "ab cd ef", CRect< int >( 5, 3, 55, 90 ) },  // "ab cd " breaks with its trailing space
		{ FONT_ALIGN_LEFT, "abcdefgh", CRect< int >( 0, 0, 200, 16 ) },  // a single line
		{ FONT_ALIGN_CENTER, "ab cd\nabcdef", CRect< int >( 0, 0, 101, 90 ) },
		{ FONT_ALIGN_RIGHT, "ab cd ef", CRect< int >( 10, 0, 55, 90 ) },
		{ FONT_ALIGN_JUSTIFY, "ab c def gh", CRect< int >( 3, 0, 70, 90 ) },
		{ FONT_ALIGN_LEFT, "ab cd ef gh", CRect< int >( 0, 0, 55, 20 ) },  // the rectangle's height holds two lines
	};
	for( const SMeasureCase& c : cases )
	{
		font->SetAlignment( c.type );
		font->Draw( screen, c.text, c.rect );
		const std::vector< CRect< int > > glyphs = DrawnRects();
		ASSERT_FALSE( glyphs.empty() ) << c.text;
		int left = glyphs[ 0 ].x, top = glyphs[ 0 ].y, right = left, bottom = top;
		for( const CRect< int >& g : glyphs )
		{
			left = std::min( left, g.x );
			top = std::min( top, g.y );
			right = std::max( right, g.x + g.w );
			bottom = std::max( bottom, g.y + g.h );
		}
		EXPECT_EQ( CRect< int >( left, top, right - left, bottom - top ), font->GetAlignment()->MeasureText( *font, c.text, c.rect ) )
			<< "type " << c.type << " text " << c.text;
	}
}

TEST_F(FontAlignTest, EmptyTextMeasuresNothing)
{
	for( int type : { FONT_ALIGN_LEFT, FONT_ALIGN_CENTER, FONT_ALIGN_RIGHT, FONT_ALIGN_JUSTIFY } )
	{
		font->SetAlignment( type );
		EXPECT_EQ( CRect< int >( 4, 6, 0, 0 ), font->GetAlignment()->MeasureText( *font, "", CRect< int >( 4, 6, 100, 50 ) ) ) << type;
	}
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
