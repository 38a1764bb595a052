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

} // namespace
} // namespace quillo
