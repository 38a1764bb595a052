#include <gtest/gtest.h>

#include "tests/vorn/gfx/font/fonttestfixture.h"
#include "vorn/gfx/font/fontalign.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace test {
namespace {

typedef math::CVector2< int > Point;

class FontTest : public CFontTest
{
protected:
	void TearDown() override
	{
		delete font;
		CFontTest::TearDown();
	}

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
	EXPECT_EQ( 112, rects[ 0 ].y );
	EXPECT_EQ( 100, rects[ 1 ].y );
	EXPECT_EQ( 12, rects[ 0 ].w );
	EXPECT_EQ( 20, rects[ 0 ].h );
}

TEST_F(FontTest, CharactersAreIndexedAsUnsignedBytes)
{
	font = NewFont( { { 0xE9, CRect< int >( 0, 0, 7, 16 ) } } );
	EXPECT_EQ( 7, font->DrawChar( screen, static_cast< char >( 0xE9 ), 0, 0 ) );
	EXPECT_EQ( 1u, screen->draws.size() );
	EXPECT_EQ( CRect< int >( 0, 0, 7, 16 ), font->GetGlyphRect( 0xE9 + 256 ) );
	EXPECT_EQ( 0, font->DrawChar( screen, 'q', 0, 0 ) );
}

TEST_F(FontTest, AdvanceFollowsLetterSpacingAndImageScale)
{
	font = NewFont( { { 'a', CRect< int >( 0, 0, 10, 16 ) } } );
	font->SetLetterSpacing( 3 );
	EXPECT_EQ( 13, font->DrawChar( nullptr, 'a', 0, 0 ) );
	EXPECT_EQ( 13, font->GetTextWidth( "a" ) );
	// The image is drawn at half the font scale.
	font->SetScale( 2.0f );
	EXPECT_EQ( math::CVector2< float >( 1.0f, 1.0f ), font->GetImage()->GetScale() );
	EXPECT_EQ( 26, font->DrawChar( nullptr, 'a', 0, 0 ) );
	font->SetScale( 1.0f );
	EXPECT_EQ( 7, font->DrawChar( nullptr, 'a', 0, 0 ) );
	EXPECT_EQ( 8, font->GetLineHeight() );
}

TEST_F(FontTest, TextWidthCountsTabsAsNothingWhileDrawingDoesNot)
{
	font = NewFixedFont();
	EXPECT_EQ( 20, font->GetTextWidth( "a\tb" ) );
	EXPECT_EQ( Point( 60, 0 ), font->DrawLine( nullptr, "a\tb", 0, 0 ) );
	EXPECT_EQ( 30, font->GetTextWidth( "a b" ) );
	EXPECT_EQ( 20, font->GetTextWidth( "a\nb" ) );
}

TEST_F(FontTest, WithoutImageNothingIsDrawnButTextStillAdvances)
{
	font = new CFont;
	font->SetGlyphRect( 'x', CRect< int >( 0, 0, 9, 16 ) );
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
	const SHashCase cases[] = {
		{ 1000, 98, -2, 2, 1 },     // 906 + 14 = 920 rem 294 = 38, rem 5 = 3
		{ 1000, 0, -2, 2, -1 },     // b 0 counts as 65: 937 + 9 = 946 rem 195 = 166, rem 5 = 1
		{ 5000, 10, -15, 15, 0 },   // 4994 + 1 = 4995 rem 30 = 15, rem 31 = 15
		{ 7, -14, -2, 2, -5 },      // negative b falls below lo: 7 xor -14 = -11; q = 2; -13 rem -42 = -13, rem 5 = -3
	};
	for( const SHashCase& c : cases )
		EXPECT_EQ( c.expected, CFont::JitterHash( c.a, c.b, c.lo, c.hi ) ) << c.a << ", " << c.b;
	for( int b = 1; b < 2000; b += 7 )
	{
		const int h = CFont::JitterHash( 4321, b, -2, 2 );
		EXPECT_GE( h, -2 );
		EXPECT_LE( h, 2 );
	}
	// Large operands stay defined (checked by the sanitizers).
	EXPECT_LE( CFont::JitterHash( 100000, 2000000000, -15, 15 ), 15 );
	EXPECT_GE( CFont::JitterHash( 100000, -2000000000, -15, 15 ), -30 );
}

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
	const int seed = font->GetJitterSeed();
	const CRect< int > first = DrawnRects()[ 0 ];
	EXPECT_LE( std::abs( first.x - 100 ), 2 );
	EXPECT_LE( std::abs( first.y - 100 ), 2 );
	EXPECT_EQ( first.x, 100 + CFont::JitterHash( seed, 'a' + 100, -2, 2 ) );
	EXPECT_EQ( first.y, 100 + CFont::JitterHash( seed + 33, 'a' + 100 + 57, -2, 2 ) );

	clock.now += 100;
	font->DrawChar( screen, 'a', 100, 100 );
	EXPECT_EQ( seed, font->GetJitterSeed() );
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
	EXPECT_GE( changes, 4 );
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
	EXPECT_EQ( 5, font->GetCursor() );
}

TEST_F(FontTest, WithoutAlignmentDrawIsOneRunFromTheStart)
{
	font = NewFixedFont();
	EXPECT_EQ( Point( 40, 5 ), font->Draw( screen, "ab", CRect< int >( 0, 0, 5, 5 ), Point( 20, 5 ) ) );
	EXPECT_EQ( Point( 0, 0 ), font->GetCursorPosition( 1, "ab", CRect< int >( 0, 0, 5, 5 ) ) );
	EXPECT_EQ( 0, font->GetCharacterAt( Point( 3, 3 ), "ab", CRect< int >( 0, 0, 5, 5 ) ) );
}

TEST_F(FontTest, CloneCopiesLayoutButNotTheSeed)
{
	font = NewFixedFont();
	font->SetAlignment( FONT_ALIGN_RIGHT );
	font->SetLetterSpacing( 2 );
	font->SetSeedInterval( 300 );
	font->SetName( "data/fonts/x.ogf" );
	font->SetJitter( true );
	CFont* copy = font->Clone();
	EXPECT_EQ( font->GetGlyphRect( 'k' ), copy->GetGlyphRect( 'k' ) );
	ASSERT_NE( nullptr, copy->GetAlignment() );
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
	std::string widths( 100, '\0' );
	widths[ 'A' ] = 9;
	widths[ ' ' ] = 4;
	const std::string file = WriteFile( "font_widths.bin", widths );
	font = new CFont( file, "no_image.png" );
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
