#include "quillo_full/texthelpers.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(TextHelpers, PlayTime)
{
	struct Case { unsigned int ms; const char* text; };
	const Case cases[] = {
		{ 0, "00:00:00" },
		{ 83456, "01:23:45" },
		{ 59999, "00:59:99" },
		{ 60000, "01:00:00" },
		{ 100 * 60000, "100:00:00" },
		{ 4294967295u, "71582:47:29" },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.text, FormatPlayTime( c.ms ) ) << c.ms;
}

TEST(TextHelpers, RandomStringsAreAlphanumeric)
{
	EXPECT_EQ( "", RandomString( 0 ) );
	EXPECT_EQ( "", RandomString( -3 ) );
	bool digit = false, upper = false, lower = false;
	for( int i = 0; i < 50; ++i )
	{
		const std::string text = RandomString( 16 );
		ASSERT_EQ( 16u, text.size() );
		for( char c : text )
		{
			ASSERT_TRUE( ( c >= '0' && c <= '9' ) || ( c >= 'A' && c <= 'Z' ) || ( c >= 'a' && c <= 'z' ) ) << c;
			digit |= c >= '0' && c <= '9';
			upper |= c >= 'A' && c <= 'Z';
			lower |= c >= 'a' && c <= 'z';
		}
	}
	EXPECT_TRUE( digit && upper && lower );
}

TEST(TextHelpers, UidPlaceholders)
{
	struct Case { const char* text; const char* result; };
	const Case cases[] = {
		{ "Game::Explode([UID]old[/UID])", "Game::Explode([UID]42[/UID])" },
		{ "a[UID][/UID]b[UID]x[/UID]", "a[UID]42[/UID]b[UID]42[/UID]" },
		{ "no tags", "no tags" },
		{ "[UID] without end", "[UID] without end" },
		{ "[/UID] before [UID]", "[/UID] before [UID]" },
		{ "[UID]a[UID]b[/UID]", "[UID]42[/UID]" },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.result, ReplaceUidText( c.text, "42" ) ) << c.text;
	// An id that holds the tags itself is not searched again.
	EXPECT_EQ( "[UID][UID][/UID][/UID]", ReplaceUidText( "[UID]x[/UID]", "[UID][/UID]" ) );
}

TEST(TextHelpers, NumbersFromTheStartOfAText)
{
	EXPECT_EQ( 12, CastFromString< int >( "12abc" ) );
	EXPECT_EQ( 0, CastFromString< int >( "abc" ) );
	EXPECT_EQ( 4000000000u, CastFromString< unsigned int >( " 4000000000" ) );
}

// Slider values as the audio lines carry them: six significant digits, no
// trailing zeros, no exponent within the slider's range.
TEST(TextHelpers, SliderValueTexts)
{
	struct Case { float value; const char* text; };
	const Case cases[] = {
		{ 1.0f, "1" },
		{ 0.5f, "0.5" },
		{ 1.0f / 3.0f, "0.333333" },
		{ 0.0f, "0" },
		{ 0.75f, "0.75" },
		{ 2.0f / 3.0f, "0.666667" },
		{ 0.1f, "0.1" },
	};
	for( const Case& c : cases )
		EXPECT_EQ( c.text, FormatSliderValue( c.value ) ) << c.value;
}

// A box's text with a path too long for it keeps the path's start and
// end, shortened in the middle, longest path first, until the text fits;
// no word is dropped and other words stay as they are.
TEST(TextHelpers, PathsAreShortenedInTheirMiddleUntilTheTextFits)
{
	const std::string path = "/var/tmp/a-folder-of-forty-three-chars-long/Quillomat/data/dev";
	const std::string text = "Your settings could not be read. The file is kept in " + path + ".";
	struct Case
	{
		const char* name;
		std::string text;
		std::size_t limit;
		std::string expected;
	};
	const Case cases[] = {
		{ "a text that fits", text, text.size(), text },
		{ "a path cut by ten", text, text.size() - 10,
			"Your settings could not be read. The file is kept in /var/tmp/a-folde...ree-chars-long/Quillomat/data/dev." },
		{ "as short as it gets", text, 10, "Your settings could not be read. The file is kept in /var/t...at/data/dev." },
		{ "the longer of two paths first", "From /a/b/c/d/e/f/g/h/i/j/k/l/m/n to /the/one/folder/that/is/much/longer/than/it",
			74, "From /a/b/c/d/e/f/g/h/i/j/k/l/m/n to /the/one/fo.../is/much/longer/than/it" },
		{ "no path to shorten", "A long sentence without any path at all in it", 20, "A long sentence without any path at all in it" },
	};
	for( const Case& c : cases )
	{
		const std::size_t limit = c.limit;
		const std::string fitted = ShortenPathsToFit( c.text, [ limit ]( const std::string& t ) { return t.size() <= limit; } );
		EXPECT_EQ( c.expected, fitted ) << c.name;
	}
}

} // namespace
} // namespace quillo
