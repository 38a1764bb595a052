#include "quillo_full/texthelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/quillo_full/utf8characters.h"

namespace quillo {
namespace {

using test::CharacterStarts;
using test::Characters;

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
// no word is dropped, other words stay as they are, and the marks go. A
// text too long even so gives way to its shorter wording.
TEST(TextHelpers, PathsAreShortenedInTheirMiddleUntilTheTextFits)
{
	const std::string path = "/var/tmp/a-folder-of-forty-three-chars-long/Quillomat/data/dev";
	const std::string text = "Your settings could not be read. The file is kept in " + MarkedPath( path ) + ".";
	const std::string plain = "Your settings could not be read. The file is kept in " + path + ".";
	struct Case
	{
		const char* name;
		std::string text;
		std::size_t limit;
		std::string expected;
	};
	const Case cases[] = {
		{ "a text that fits", text, plain.size(), plain },
		{ "a path cut by ten", text, plain.size() - 10,
			"Your settings could not be read. The file is kept in /var/tmp/a-folde...ree-chars-long/Quillomat/data/dev." },
		{ "as short as it gets", text, 10, "Your settings could not be read. The file is kept in /var/t...mat/data/dev." },
		{ "the longer of two paths first", "From " + MarkedPath( "/a/b/c/d/e/f/g/h/i/j/k/l/m/n" ) + " to " +
			MarkedPath( "/the/one/folder/that/is/much/longer/than/it" ), 74,
			"From /a/b/c/d/e/f/g/h/i/j/k/l/m/n to /the/one/fo.../is/much/longer/than/it" },
		{ "no path to shorten", "A long sentence without any path at all in it", 20, "A long sentence without any path at all in it" },
		{ "a path that is not marked stays", "Kept in " + path + ".", 20, "Kept in " + path + "." },
		{ "a mark that opens nothing goes", "a\x03 b " + MarkedPath( "/c" ) + "\x03", 100, "a b /c" },
		{ "a control character in a path is no mark", "in " + MarkedPath( "/x\x03y\x02z\x1f" ) + ".", 100, "in /x?y?z?." },
		{ "the first wording that fits", OrShorter( OrShorter( "Your progress and settings are lost.", "Files are lost." ), "Lost." ),
			20, "Files are lost." },
		{ "the first wording, as it fits", OrShorter( "Your progress and settings are lost.", "Files are lost." ), 40,
			"Your progress and settings are lost." },
		{ "a wording that fits with its path shortened", OrShorter( text, "Kept aside." ), plain.size() - 10,
			"Your settings could not be read. The file is kept in /var/tmp/a-folde...ree-chars-long/Quillomat/data/dev." },
		{ "the last wording as short as it gets", OrShorter( text, "Kept in " + MarkedPath( path ) + "." ), 10,
			"Kept in /var/t...mat/data/dev." },
	};
	for( const Case& c : cases )
	{
		const std::size_t limit = c.limit;
		const std::string fitted = FitText( c.text, [ limit ]( const std::string& t ) { return t.size() <= limit; } );
		EXPECT_EQ( c.expected, fitted ) << c.name;
	}
}

// Whether the text is whole UTF-8: each lead byte is followed by as many
// continuation bytes as it announces, and no continuation byte stands alone.
bool IsUtf8( const std::string& text )
{
	for( std::size_t i = 0; i < text.size(); )
	{
		const unsigned char lead = static_cast< unsigned char >( text[ i ] );
		const std::size_t length = lead < 0x80 ? 1 : ( lead >> 5 ) == 0x6 ? 2 : ( lead >> 4 ) == 0xE ? 3 : ( lead >> 3 ) == 0x1E ? 4 : 0;
		if( length == 0 || i + length > text.size() )
			return false;
		for( std::size_t k = 1; k < length; ++k )
		{
			if( ( static_cast< unsigned char >( text[ i + k ] ) & 0xC0 ) != 0x80 )
				return false;
		}
		i += length;
	}
	return true;
}

// A path with blanks is shortened as one path, and one with letters past
// ASCII between its characters, for every room from less than its shortest
// form needs to more than the whole text takes: the text is whole UTF-8,
// fits when it can and is then no shorter than it has to be, and keeps the
// path's first and last characters and the words around it.
TEST(TextHelpers, APathIsShortenedAsAWholeBetweenItsCharacters)
{
	const std::string before = "The file is kept in ";
	const std::string after = ", with a copy in its place.";
	const struct
	{
		const char* name;
		std::string path;
	} paths[] = {
		{ "blanks", "~/a folder with spaces/and another quite long folder name here/x y z" },
		{ "two-byte letters", "/home/J\u00fcrgen M\u00fcller/Spielst\u00e4nde f\u00fcr sp\u00e4ter/\u00c4rger \u00fcber \u00d6l/d\u00e2t\u00e0" },
		{ "three-byte letters", "/home/\u6771\u4eac\u90fd/\u30b2\u30fc\u30e0\u306e\u30c7\u30fc\u30bf/\u30af\u30a4\u30ed\u30de\u30c3\u30c8/\u4fdd\u5b58\u3055\u308c\u305f\u30d5\u30a1\u30a4\u30eb" },
		{ "four-byte letters", "/media/\U0001d49c\U0001d4c3\U0001d4c3\U0001d4b6/\U0001f3ae games/\U0001f989\U0001f989 owls/\U00010348\U00010330\U00010339\U0001033d/data" },
		{ "every width", "~/\u00e9t\u00e9 \u6771\u4eac \U0001f989/long folder \u00e0 \u4eac\U0001f3ae/\U00010348x\u00fc\u30c7/dev" },
	};
	for( const auto& p : paths )
	{
		SCOPED_TRACE( p.name );
		ASSERT_TRUE( IsUtf8( p.path ) );
		const std::string marked = before + MarkedPath( p.path ) + after;
		const std::string whole = before + p.path + after;
		const std::string head = before + Characters( p.path, 6, false );
		const std::string tail = Characters( p.path, 12, true ) + after;
		const std::string shortest = head + "..." + tail;
		for( std::size_t limit = shortest.size() - 8; limit <= whole.size() + 2; ++limit )
		{
			SCOPED_TRACE( limit );
			const std::string fitted = FitText( marked, [ limit ]( const std::string& t ) { return t.size() <= limit; } );
			EXPECT_TRUE( IsUtf8( fitted ) ) << fitted;
			if( whole.size() <= limit )
			{
				EXPECT_EQ( whole, fitted );
				continue;
			}
			if( shortest.size() > limit )
			{
				EXPECT_EQ( shortest, fitted ) << "as short as it gets";
				continue;
			}
			EXPECT_LE( fitted.size(), limit ) << fitted;
			// One more character of the path, of at most four bytes, would
			// not have fitted. (Past the form one character short of the
			// path comes the whole path, which does not fit.)
			const std::size_t shown = CharacterStarts( fitted ).size() - CharacterStarts( before + after ).size();
			if( shown + 1 < CharacterStarts( p.path ).size() )
			{
				EXPECT_GT( fitted.size() + 4, limit ) << fitted;
			}
			EXPECT_EQ( 0u, fitted.find( head ) ) << fitted;
			ASSERT_GE( fitted.size(), tail.size() );
			EXPECT_EQ( tail, fitted.substr( fitted.size() - tail.size() ) ) << fitted;
			EXPECT_NE( std::string::npos, fitted.find( "...", head.size() ) ) << fitted;
		}
	}
}

// A path of bytes that begin no character of UTF-8 (a folder named in
// Latin-1, a cut name) is cut as the fonts draw it: each such byte is one
// character and shows as one mark, so the ends keep six and twelve of them.
TEST(TextHelpers, BytesThatBeginNoCharacterAreCharactersOfTheirOwn)
{
	const std::string strays( 30, '\x80' );
	const struct
	{
		const char* name;
		std::string path;
		std::string shortest;
	} cases[] = {
		{ "stray continuation bytes", "/x" + strays + "/y" + strays,
			"/x\x80\x80\x80\x80...\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80" },
		{ "Latin-1 letters", "/home/J\xFCrgen M\xFCller/Spielst\xE4nde f\xFCr sp\xE4ter/\xC4rger",
			"/home/...sp\xE4ter/\xC4rger" },
		{ "cut letters", "/\xE4\xB8\xE4\xB8\xE4\xB8/long folder name/\xE4\xB8\xAD\xE4\xB8",
			"/\xE4\xB8\xE4\xB8\xE4...der name/\xE4\xB8\xAD\xE4\xB8" },
	};
	for( const auto& c : cases )
		EXPECT_EQ( "in " + c.shortest + ".", FitText( "in " + MarkedPath( c.path ) + ".", []( const std::string& ) { return false; } ) ) << c.name;
}

} // namespace
} // namespace quillo
