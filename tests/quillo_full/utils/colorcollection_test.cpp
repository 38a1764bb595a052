/*
 * Checks a colour list that keeps one colour current: reading it from XML text, stepping through
 * it both ways, picking at random and writing it back. The tests look at the colours, the current
 * index and the colour each step returns, since a step both moves the index and answers with the
 * colour there. What a collection held before a read matters, so some tests set an index or read
 * another scheme first. The last test reads a colour element on its own, where bad channels fare
 * differently than inside a scheme.
 */
#include <gtest/gtest.h>

#include "quillo_full/utils/colorcollection.h"
#include "tests/quillo_full/drawingxml.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/utils/xml/xmltestutils.h"

namespace quillo {
namespace {

const Color RED( 200, 0, 0, 255 );
const Color GREEN( 0, 200, 0, 255 );
const Color BLUE( 0, 0, 200, 255 );
const Color BLACK( 0, 0, 0, 255 );

// A printf format rather than finished XML: its %d takes the index, so it has to go through Scheme
// before it is read. The colours stand in the order RED, GREEN, BLUE.
const char* const THREE_COLOURS =
	"<ColorScheme><CurrentColor>%d</CurrentColor>"
	"<Color r=\"200\" g=\"0\" b=\"0\" a=\"255\"/>"
	"<Color r=\"0\" g=\"200\" b=\"0\" a=\"255\"/>"
	"<Color r=\"0\" g=\"0\" b=\"200\" a=\"255\"/></ColorScheme>";

std::string Scheme( int current )
{
	char text[ 512 ];
	std::snprintf( text, sizeof( text ), THREE_COLOURS, current );
	return text;
}

TEST(ColorCollection, NextAndPreviousWrapAround)
{
	CColorCollection colors;
	// Starting on the last colour makes the first step wrap: 2 goes to 0, back to 2, then plainly
	// down to 1.
	test::ReadObjectText( Scheme( 2 ), colors );
	ASSERT_EQ( ( std::vector< Color >{ RED, GREEN, BLUE } ), colors.GetColors() );
	EXPECT_EQ( 2, colors.GetCurrent() );
	EXPECT_EQ( RED, colors.NextColor() );
	EXPECT_EQ( 0, colors.GetCurrent() );
	EXPECT_EQ( BLUE, colors.PrevColor() );
	EXPECT_EQ( 2, colors.GetCurrent() );
	EXPECT_EQ( GREEN, colors.PrevColor() );
}

// The game writes the index of one of its colours and channels of 0 to
// 255: another value is refused with a log line and keeps what it held,
// the values around it are read.
TEST(ColorCollection, AnIndexOutsideTheListOrAChannelOutsideAByteIsRefused)
{
	struct Case
	{
		std::string text;
		// The key and text refused.
		const char* logged;
		int current;
		Color second;
	};
	// With three colours the valid indexes are 0 to 2, so 3 is the first one past the end. In the
	// channel cases a refused value leaves the channel at its opaque black start: g and b stay 0,
	// and "2x" is not read as 2 but leaves alpha at 255.
	const Case cases[] = {
		{ Scheme( 3 ), "CurrentColor \"3\"", 1, GREEN },
		{ Scheme( 99 ), "CurrentColor \"99\"", 1, GREEN },
		{ Scheme( -4 ), "CurrentColor \"-4\"", 1, GREEN },
		{ "<ColorScheme><CurrentColor>1</CurrentColor><Color r=\"200\"/><Color r=\"1\" g=\"300\" b=\"-1\"/></ColorScheme>",
			"g \"300\"", 1, Color( 1, 0, 0, 255 ) },
		{ "<ColorScheme><CurrentColor>1</CurrentColor><Color r=\"200\"/><Color r=\"1\" a=\"2x\"/></ColorScheme>",
			"a \"2x\"", 1, Color( 1, 0, 0, 255 ) },
	};
	for( const Case& c : cases )
	{
		SCOPED_TRACE( c.text );
		CColorCollection colors;
		// An index of 1 tells refusing from limiting: limited to the list, 99 would give 2 and -4
		// would give 0.
		colors.SetCurrent( 1 );
		vorn::test::CLogCapture log;
		test::ReadObjectText( c.text, colors );
		EXPECT_TRUE( log.Contains( std::string( "An xml-text holds " ) + c.logged + ", which is not a value it takes, the default stands in" ) )
			<< log.Joined();
		EXPECT_EQ( c.current, colors.GetCurrent() );
		// Fatal on failure, because the next line reads element 1.
		ASSERT_LE( 2u, colors.GetColors().size() );
		EXPECT_EQ( c.second, colors.GetColors()[ 1 ] );
	}
}

// The index held before a read of fewer colours is limited to the last of
// them, never one past it.
TEST(ColorCollection, ASchemeWithoutCurrentKeepsTheIndexWithinTheNewList)
{
	CColorCollection colors;
	test::ReadObjectText( Scheme( 2 ), colors );
	test::ReadObjectText( "<ColorScheme><Color r=\"9\" g=\"8\" b=\"7\"/></ColorScheme>", colors );
	// The colour starts as opaque black, so the absent alpha stays 255.
	ASSERT_EQ( ( std::vector< Color >{ Color( 9, 8, 7, 255 ) } ), colors.GetColors() );
	// The second read replaces the list and names no index, so the 2 held from the first read
	// comes down to 0. With one colour, NextColor then wraps onto the same one.
	EXPECT_EQ( 0, colors.GetCurrent() );
	EXPECT_EQ( Color( 9, 8, 7, 255 ), colors.GetCurrentColor() );
	EXPECT_EQ( Color( 9, 8, 7, 255 ), colors.NextColor() );
	EXPECT_EQ( 0, colors.GetCurrent() );
}

TEST(ColorCollection, AnEmptyListAnswersOpaqueBlackAndKeepsItsIndex)
{
	CColorCollection colors;
	colors.SetCurrent( 5 );
	EXPECT_EQ( BLACK, colors.NextColor() );
	EXPECT_EQ( BLACK, colors.PrevColor() );
	EXPECT_EQ( BLACK, colors.RandomColor() );
	EXPECT_EQ( 5, colors.GetCurrent() );
}

TEST(ColorCollection, AnIndexSetOutsideTheListNeverStepsOffIt)
{
	CColorCollection colors;
	test::ReadObjectText( Scheme( 0 ), colors );
	// The two ends differ. From -20 the next colour is GREEN, as if stepping from 0; from 1000 the
	// previous one is BLUE, the last colour itself and not the one before it.
	colors.SetCurrent( -20 );
	EXPECT_EQ( GREEN, colors.NextColor() );
	colors.SetCurrent( 1000 );
	EXPECT_EQ( BLUE, colors.PrevColor() );
}

TEST(ColorCollection, RandomColourIsOneOfTheListAndBecomesCurrent)
{
	CColorCollection colors;
	test::ReadObjectText( Scheme( 0 ), colors );
	for( int i = 0; i < 50; ++i )
	{
		const Color color = colors.RandomColor();
		// These checks hold for whatever colour is drawn, so the test needs no fixed seed. They
		// are fatal because the index is used as a subscript below.
		ASSERT_GE( colors.GetCurrent(), 0 );
		ASSERT_LT( colors.GetCurrent(), 3 );
		EXPECT_EQ( colors.GetColors()[ static_cast< std::size_t >( colors.GetCurrent() ) ], color );
	}
}

TEST(ColorCollection, WritesTheCurrentIndexAndEveryColour)
{
	CColorCollection colors;
	// Four different channel values show the byte order: _hex holds blue, green, red, alpha, so
	// 0x12, 0x34, 0x56, 0xFF becomes 563412FF, while r, g and b are written in decimal (0x12 is
	// 18).
	colors.AddColor( Color( 0x12, 0x34, 0x56, 0xFF ) );
	colors.AddColor( BLUE );
	colors.SetCurrent( 1 );
	const std::string text = test::WriteObjectText( colors, "ColorScheme" );
	vorn::CXmlNode* tree = vorn::test::ParseXmlString( text );
	EXPECT_EQ( "ColorScheme{CurrentColor'1',Color[_hex=563412FF a=255 b=86 g=52 r=18],Color[_hex=C80000FF a=255 b=200 g=0 r=0]}",
		vorn::test::DescribeXmlTree( tree ) );
	vorn::ReleaseXmlNode( tree );

	CColorCollection read;
	test::ReadObjectText( text, read );
	EXPECT_EQ( colors.GetColors(), read.GetColors() );
	EXPECT_EQ( 1, read.GetCurrent() );
}

TEST(ColorElement, ChannelsAreLimitedAndAbsentOnesKept)
{
	struct Case { const char* text; Color expected; };
	// Read alone, a channel out of range is limited (300 to 255, -5 to 0) and text that is no
	// number gives 0, where a scheme would refuse them. A lone _hex changes nothing. The distinct
	// starting values 1 to 4 show which channels were kept.
	const Case cases[] = {
		{ "<Color _hex=\"FFFFFFFF\"/>", Color( 1, 2, 3, 4 ) },
		{ "<Color r=\"300\" g=\"-5\"/>", Color( 255, 0, 3, 4 ) },
		{ "<Color b=\"x\" a=\"128\"/>", Color( 1, 2, 0, 128 ) },
	};
	for( const Case& c : cases )
	{
		Color color( 1, 2, 3, 4 );
		test::ReadObjectText( c.text, color );
		EXPECT_EQ( c.expected, color ) << c.text;
	}
}

} // end of anonymous namespace
} // end of namespace quillo
