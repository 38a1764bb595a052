/*
 * Checks the string helpers mostly through tables: each row holds the input and the expected
 * result, and one loop runs them all. Quote-aware searching and replacing are also compared with
 * plain reference versions on every short text over a small alphabet, which reaches combinations
 * the tables leave out. A few tests feed in very long texts, where work that grows with the square
 * of the length would show as a stalled run. The splitting tests share one row type, whose count
 * also selects the limited or unlimited function.
 */
#include "vorn/utils/string/stringutils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vorn {
namespace {

typedef std::vector< std::string > Pieces;

const std::string::size_type npos = std::string::npos;

// One search: start is the index where looking begins, and expected is an index into the whole
// text, not relative to start, or npos when no match lies outside quotes.
struct FindCase
{
	std::string what;
	std::string text;
	std::string::size_type start;
	std::string::size_type expected;
};

TEST( StringUtils, FindOutsideQuotesSkipsQuotedStretches )
{
	const FindCase cases[] = {
		{ ",", "\"a,b\",c", 0, 5 },
		{ ",", "a,b", 0, 1 },
		{ ",", "a,b", 2, npos },
		{ ",", "\"a,b", 0, npos },          // never closed: hides everything after it
		{ ",", "x,\"a,b", 0, 1 },           // before the unclosed quote
		{ ",", "\"a\"\"b,\",c", 0, 7 },     // two pairs in a row
		{ ",", "\"a,\"b\",\"c", 0, npos },  // both commas inside a pair
		{ "ab", "\"ab\"ab", 0, 4 },
		{ "\"b", "\"a\"b", 0, 2 },          // occurrence starting on a closing quote
		{ "x", "", 0, npos },
	};
	for( const FindCase& c : cases )
		EXPECT_EQ( c.expected, FindOutsideQuotes( c.what, c.text, c.start ) ) << "'" << c.what << "' in '" << c.text << "'";
}

// The quote walk done the plain way, searching every quote from the start of
// the rest, as a reference.
std::string::size_type FindOutsideQuotesPlainly( const std::string& what, const std::string& text, std::string::size_type start )
{
	// Candidates are taken in order of position. For ',' in "\"a,b\",c" the first is at 2, between
	// the quotes at 0 and 4, so the walk moves on to 5, passes the pair and returns 5.
	std::string::size_type pos = text.find( what, start );
	if( pos == npos )
		return npos;
	// Quotes before start are not seen, so the first one at or after start counts as an opening
	// quote, even if it closes a pair in the full text.
	std::string::size_type q1 = text.find( '"', start );
	if( q1 == npos || pos < q1 )
		return pos;
	std::string::size_type q2 = text.find( '"', q1 + 1 );
	// q1 and q2 are the opening and closing quote of the current pair. The loop ends once the pair
	// opens at or after the candidate, which makes a match that begins on an opening quote count
	// as outside.
	while( q1 < pos )
	{
		// An unclosed quote leaves q2 at npos, which is greater than any position, so every later
		// candidate is skipped until none is left.
		if( pos < q2 )
		{
			pos = text.find( what, pos + 1 );
			if( pos == npos )
				return npos;
		}
		// Not an else: the candidate just found may already lie behind this pair. Equality belongs
		// here too, since a match that begins on the closing quote is accepted as outside.
		if( q2 <= pos )
		{
			// With no further quote q1 becomes npos, which ends the loop and lets the candidate
			// stand.
			q1 = ( q2 == npos ) ? npos : text.find( '"', q2 + 1 );
			q2 = ( q1 == npos ) ? npos : text.find( '"', q1 + 1 );
		}
	}
	return pos;
}

TEST( StringUtils, FindOutsideQuotesMatchesThePlainWalkOnEveryShortText )
{
	const char letters[] = { '"', ',', ':', 'a' };
	const std::string searched[] = { ",", "::", "\"", "a,", ",\"" };
	for( int length = 0; length <= 7; ++length )
	{
		// There are 4 to the power of length texts, up to 16384 for length 7, and code numbers
		// them.
		int combinations = 1;
		for( int i = 0; i < length; ++i )
			combinations *= 4;
		for( int code = 0; code < combinations; ++code )
		{
			std::string text;
			// The base-4 digits of code pick the letters, lowest digit first: code 6 at length 2
			// gives digits 2 and 1, so the text is ":,".
			for( int i = 0, rest = code; i < length; ++i, rest /= 4 )
				text += letters[ rest % 4 ];
			for( const std::string& what : searched )
			{
				// Includes start equal to the size, where nothing is left to search but the call
				// is still valid.
				for( std::string::size_type start = 0; start <= text.size(); ++start )
				{
					ASSERT_EQ( FindOutsideQuotesPlainly( what, text, start ), FindOutsideQuotes( what, text, start ) )
						<< "'" << what << "' in '" << text << "' from " << start;
				}
			}
		}
	}
}

TEST( StringUtils, FindFirstOfOutsideQuotes )
{
	// The first argument is a set of characters, not a sequence. The ';' at 2 and the ',' at 4 are
	// quoted, so the ';' at 6 is the first hit.
	EXPECT_EQ( 6u, FindFirstOfOutsideQuotes( ",;", "\"a;b,\";c" ) );
	EXPECT_EQ( 1u, FindFirstOfOutsideQuotes( ",;", "a;\"b\"" ) );
	EXPECT_EQ( npos, FindFirstOfOutsideQuotes( ",;", "\"a;b" ) );
}

TEST( StringUtils, ContainsAndStartsWith )
{
	// The searched text comes first and the text to look in second. An empty one is contained in
	// everything, even in an empty text.
	EXPECT_TRUE( ContainsString( "", "" ) );
	EXPECT_FALSE( ContainsString( "a", "" ) );
	EXPECT_TRUE( ContainsString( "", "x" ) );
	EXPECT_TRUE( ContainsString( "lo w", "hello world" ) );
	EXPECT_FALSE( ContainsString( "Hello", "hello" ) );

	EXPECT_FALSE( StartsWith( "abc", "ab" ) );
	EXPECT_TRUE( StartsWith( "", "x" ) );
	EXPECT_TRUE( StartsWith( "ab", "ab" ) );
	EXPECT_TRUE( StartsWith( "ab", "abc" ) );
	EXPECT_FALSE( StartsWith( "ab", "aXc" ) );

	// Only the length of the first argument matters: "Game" removes four characters. A prefix
	// longer than the text leaves an empty string.
	EXPECT_EQ( "::Run", CutPrefix( "Game", "Game::Run" ) );
	EXPECT_EQ( "c", CutPrefix( "xy", "abc" ) );  // the prefix is not compared
	EXPECT_EQ( "", CutPrefix( "abcd", "ab" ) );
}

TEST( StringUtils, IsNumeric )
{
	// The expectations judge characters, not the form of a number: digits, signs and points pass
	// in any order, so "1-2" and ".." count as numeric, while a letter, a space or an empty text
	// does not.
	const std::pair< std::string, bool > cases[] = {
		{ "", false }, { "-12.5", true }, { "1e5", false }, { "1-2", true }, { "..", true },
		{ "+3", true }, { " 3", false }, { "12a", false },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.second, IsNumeric( c.first ) ) << "'" << c.first << "'";
}

TEST( StringUtils, ByteSequences )
{
	// The array has no terminating NUL and holds one in the middle, so the length passed in is the
	// only bound on the search.
	const char bytes[] = { 'a', 'a', 'b', '\0', 'x', 'y' };
	EXPECT_EQ( 1, FindSequence( "ab", bytes, 3 ) );
	EXPECT_EQ( 4, FindSequence( "xy", bytes, 6 ) );  // past an embedded NUL
	// With length 5 the 'x' at index 4 is still in range but the 'y' at 5 is not, so a partial
	// match at the end must not count.
	EXPECT_EQ( -1, FindSequence( "xy", bytes, 5 ) );  // pattern cut off at the end
	EXPECT_EQ( -1, FindSequence( "", bytes, 6 ) );
	EXPECT_EQ( -1, FindSequence( "a", nullptr, 6 ) );

	EXPECT_TRUE( ContainsSequence( "b", bytes, 6 ) );
	EXPECT_FALSE( ContainsSequence( "ba", bytes, 6 ) );
	EXPECT_FALSE( ContainsSequence( "", bytes, 6 ) );
	// An empty pattern is contained only in an empty range, whereas FindSequence above answers -1
	// for it.
	EXPECT_TRUE( ContainsSequence( "", bytes, 0 ) );
}

// A count of -1 means no limit and 0 means that nothing is replaced.
struct ReplaceCase
{
	std::string what, with, text;
	int count;
	std::string expected;
};

TEST( StringUtils, ReplaceStringResumesAtTheReplacement )
{
	// After a replacement the search goes on at its first character, so the result can take part
	// in the next match: "aaaa" becomes "aaa", then "aa", then "a". With count 1 it stops at
	// "aaa".
	const ReplaceCase cases[] = {
		{ "aa", "a", "aaaa", -1, "a" },
		{ "aa", "a", "aaaa", 1, "aaa" },
		{ "a", "b", "banana", 2, "bbnbna" },
		{ "x", "y", "abc", -1, "abc" },
		{ "", "y", "abc", -1, "abc" },
		{ "ab", "", "aabb", -1, "ab" }, // the search does not look back before the replacement
		{ "a", "ba", "aa", -1, "baba" }, // replacement holding the searched text ends
		{ "a", "b", "aaa", 0, "aaa" },
	};
	for( const ReplaceCase& c : cases )
		EXPECT_EQ( c.expected, ReplaceString( c.what, c.with, c.text, c.count ) ) << c.what << " -> " << c.with << " in " << c.text;
}

// The replacement done by editing one string in place, as a reference.
std::string ReplaceInPlace( const std::string& what, const std::string& with, std::string text, int count )
{
	// If the replacement contains the searched text, resuming at its start would find it again
	// forever. With "a" to "ba", "aa" becomes "baa", the search resumes at 2, and the result is
	// "baba". The searched text must not be empty, because it would match at every position and an
	// unlimited count would never end.
	const bool resumeBehind = with.find( what ) != std::string::npos;
	int replaced = 0;
	std::string::size_type pos = text.find( what );
	while( pos != std::string::npos && ( count == -1 || replaced < count ) )
	{
		text.replace( pos, what.size(), with );
		++replaced;
		pos = text.find( what, resumeBehind ? pos + with.size() : pos );
	}
	return text;
}

TEST( StringUtils, ReplaceStringMatchesInPlaceEditingOnEveryShortText )
{
	// Every text of up to seven letters a and b, against searched texts and
	// replacements that overlap, shrink, grow and rebuild matches.
	const std::pair< std::string, std::string > swaps[] = {
		{ "aa", "a" }, { "ab", "b" }, { "ab", "ba" }, { "ba", "ab" }, { "a", "" }, { "ab", "" }, { "b", "aa" },
		{ "aab", "a" }, { "abb", "ba" }, { "a", "ab" }, { "ab", "abab" }, { "bb", "bab" },
	};
	for( int length = 0; length <= 7; ++length )
	{
		for( int bits = 0; bits < ( 1 << length ); ++bits )
		{
			std::string text;
			// Bit i chooses letter i, so bits 5 at length 3 gives "bab".
			for( int i = 0; i < length; ++i )
				text += ( bits >> i & 1 ) ? 'b' : 'a';
			for( const auto& swap : swaps )
			{
				for( int count : { -1, 1, 2 } )
				{
					ASSERT_EQ( ReplaceInPlace( swap.first, swap.second, text, count ), ReplaceString( swap.first, swap.second, text, count ) )
						<< swap.first << " -> " << swap.second << " in " << text << " count " << count;
				}
			}
		}
	}
}

TEST( StringUtils, ReplaceStringDecodesLongTexts )
{
	// The text is 1.2 million characters long. Moving the whole tail for each of the 300000
	// replacements would make the work grow with the square of the length.
	std::string encoded;
	for( int i = 0; i < 300000; ++i )
		encoded += "&lt;";
	const std::string decoded = ReplaceString( "&lt;", "<", encoded, -1 );
	EXPECT_EQ( std::string( 300000, '<' ), decoded );
}

TEST( StringUtils, TrimKeepsLeadingCarriageReturnAndLineFeeds )
{
	// A carriage return is trimmed at the end but not at the front, where it also shields the
	// blank behind it: "\r x \r" keeps "\r x". A line feed at the end stays as well.
	const std::pair< std::string, std::string > cases[] = {
		{ " \t \t", "" },
		{ "\r x \r", "\r x" },
		{ "  a b\t\r\r", "a b" },
		{ "a\n", "a\n" },
		{ "", "" },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.second, Trim( c.first ) );
}

TEST( StringUtils, RemoveQuotes )
{
	// At most one quote goes from each end, and the two need not be of the same kind. A lone quote
	// leaves an empty text, and of two leading quotes the second stays.
	const std::pair< std::string, std::string > cases[] = {
		{ "\"abc'", "abc" }, { "\"", "" }, { "", "" }, { "'a'", "a" }, { "abc", "abc" }, { "\"\"x\"", "\"x" },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.second, RemoveQuotes( c.first ) );
}

TEST( StringUtils, CaseConversionHandlesHighBytes )
{
	EXPECT_EQ( "ABC1_", ToUpper( "aBc1_" ) );
	EXPECT_EQ( "abc1_", ToLower( "aBc1_" ) );
	// Where char is signed these bytes are negative, and the standard toupper and tolower accept
	// only values of unsigned char or EOF. The bytes have to come back unchanged.
	const std::string high = "\xE4\xFF";
	EXPECT_EQ( high, ToUpper( high ) );
	EXPECT_EQ( high, ToLower( high ) );
}

TEST( StringUtils, HexDigitValueOfEitherCaseAndMinusOneForTheRest )
{
	// The rejected characters include the direct neighbours of the valid ranges: '/' and ':'
	// around the digits, '@' before 'A', '`' before 'a', and 'G' and 'g' after the last hex
	// letters.
	const struct { char c; int value; } cases[] = {
		{ '0', 0 }, { '9', 9 }, { 'a', 10 }, { 'f', 15 }, { 'A', 10 }, { 'F', 15 },
		{ 'g', -1 }, { 'G', -1 }, { '/', -1 }, { ':', -1 }, { '@', -1 }, { '`', -1 }, { '\0', -1 }, { '\xE9', -1 },
	};
	for( const auto& test : cases )
		EXPECT_EQ( test.value, HexDigitValue( test.c ) ) << "character code " << static_cast< int >( test.c );
}

TEST( StringUtils, ControlCharactersAreReplaced )
{
	// The length of 10 is given because the text would otherwise end at its NUL. The literal is
	// split after \x7f since the 'd' that follows would be read as another hex digit. The byte
	// above 0x7F is not replaced.
	EXPECT_EQ( "a?b?c?d e\xE9", ReplaceControlCharacters( std::string( "a\nb\0c\x7f" "d e\xE9", 10 ), '?' ) );
	EXPECT_EQ( "", ReplaceControlCharacters( "", '?' ) );
}

TEST( StringUtils, ExcerptsForTheLogAreEscapedAndCut )
{
	EXPECT_EQ( "Level", ExcerptForLog( "Level", 40 ) );
	// Here the high byte is escaped too, and the backslash is doubled so that a real one can be
	// told from the start of an escape.
	EXPECT_EQ( "a\\x0Ab\\x00c\\x7F\\xE9\\\\", ExcerptForLog( std::string( "a\nb\0c\x7f\xE9\\", 8 ), 40 ) );
	// The three dots come on top of the limit, and a text of exactly the limit is not cut.
	EXPECT_EQ( "abc...", ExcerptForLog( "abcdef", 3 ) );
	EXPECT_EQ( "abc", ExcerptForLog( "abc", 3 ) );
	EXPECT_EQ( "", ExcerptForLog( "", 3 ) );
}

TEST( StringUtils, AlphaNumericFilters )
{
	EXPECT_TRUE( IsAlphaNumeric( 'z' ) );
	EXPECT_TRUE( IsAlphaNumeric( '0' ) );
	EXPECT_FALSE( IsAlphaNumeric( '_' ) );
	EXPECT_FALSE( IsAlphaNumeric( '\xE9' ) );

	EXPECT_EQ( "ab1", KeepAlphaNumeric( "a b-1!" ) );
	// The replacement is chosen from the digits, then the capitals, then the small letters, by
	// character code modulo 61. A space has code 32, and 32 less the ten digits is 22, which is
	// 'W'.
	EXPECT_EQ( "aWb", MakeAlphaNumeric( "a b" ) );
	// 33 mod 61 = 33 -> 'X'; 125 mod 61 = 3 -> '3'; 60 -> 'y'.
	EXPECT_EQ( "X3y", MakeAlphaNumeric( "!}<" ) );

	std::string every;
	for( int c = 0; c < 256; ++c )
		every += static_cast< char >( c );
	// Each byte must yield one character, so positions in both strings correspond and can be
	// compared index by index.
	const std::string made = MakeAlphaNumeric( every );
	ASSERT_EQ( every.size(), made.size() );
	for( size_t i = 0; i < made.size(); ++i )
	{
		EXPECT_TRUE( IsAlphaNumeric( made[ i ] ) ) << i;
		if( !IsAlphaNumeric( every[ i ] ) )
			EXPECT_NE( 'z', made[ i ] ) << i;  // the modulus 61 never reaches 'z'
		else
			EXPECT_EQ( every[ i ], made[ i ] ) << i;
	}
}

struct SplitCase
{
	std::string delimiter;
	std::string text;
	int count;  // 0 for the unlimited form
	Pieces expected;
};

TEST( StringUtils, SplitNeverYieldsEmptyPieces )
{
	// The count limits the pieces by allowing one cut fewer, and an empty piece is dropped after
	// its cut was spent. For ",a,b" with 2, the only cut falls at position 0, so "a,b" stays
	// whole. A count of 1 or less allows no cut, and an empty delimiter never cuts.
	const SplitCase cases[] = {
		{ ",", ",,a,,b,", 0, { "a", "b" } },
		{ ",", "", 0, {} },
		{ ",", "abc", 0, { "abc" } },
		{ "::", "Game::Popup::x", 0, { "Game", "Popup", "x" } },
		{ ",", "a,b,c", 2, { "a", "b,c" } },
		{ ",", ",a,b", 2, { "a,b" } },      // a cut at position 0 counts
		{ ",", "a,b", 1, { "a,b" } },
		{ ",", "a,b", -5, { "a,b" } },
		{ ",", "", 1, {} },
		{ ",", "a,b,", 3, { "a", "b" } },
		{ "", "abc", 0, { "abc" } },
	};
	for( const SplitCase& c : cases )
	{
		const Pieces pieces = c.count == 0 ? Split( c.delimiter, c.text ) : SplitLimited( c.delimiter, c.text, c.count );
		EXPECT_EQ( c.expected, pieces ) << "'" << c.text << "' count " << c.count;
	}
}

TEST( StringUtils, SplitOutsideQuotesKeepsQuotedDelimiters )
{
	// Only quotes protect a delimiter; parentheses do not, so the comma before c splits the call
	// in the first row. The quotes stay in the pieces.
	const SplitCase cases[] = {
		{ ",", "f(\"a,b\",c)", 0, { "f(\"a,b\"", "c)" } },
		{ ",", "\"a,b", 0, { "\"a,b" } },
		{ " ", "say \"hello world\" now", 0, { "say", "\"hello world\"", "now" } },
		{ ",", "a,\"b,c\",d", 2, { "a", "\"b,c\",d" } },
		{ ",", ",\"x,y\",z", 2, { "\"x,y\",z" } },
		{ ",", "a,\"b,c\",d,e", 3, { "a", "\"b,c\"", "d,e" } },
	};
	for( const SplitCase& c : cases )
	{
		const Pieces pieces = c.count == 0 ? SplitOutsideQuotes( c.delimiter, c.text )
			: SplitOutsideQuotesLimited( c.delimiter, c.text, c.count );
		EXPECT_EQ( c.expected, pieces ) << "'" << c.text << "' count " << c.count;
	}
}

TEST( StringUtils, PrintableNumbers )
{
	// Characters from ' ' to '}' stand for 0 to 93, and each '~' adds 94 and continues the number.
	// So 200 is 94 + 94 + 12, written as "~~" and the character 32 + 12 = 44, a comma. 94 itself
	// needs a closing space for the remainder 0.
	EXPECT_EQ( " ", NumberToPrintable( 0 ) );
	EXPECT_EQ( "~ ", NumberToPrintable( 94 ) );
	EXPECT_EQ( "~~,", NumberToPrintable( 200 ) );
	EXPECT_EQ( "}", NumberToPrintable( 93 ) );

	// The end of the text closes one more number, which is 0 if nothing was pending. A text ending
	// in '~' therefore gives its unfinished sum, 94, without an extra 0.
	EXPECT_EQ( std::vector< int >( { 1, 0 } ), PrintableToNumbers( "!" ) );
	EXPECT_EQ( std::vector< int >( { 95, 0 } ), PrintableToNumbers( "~!" ) );
	EXPECT_EQ( std::vector< int >( { 94 } ), PrintableToNumbers( "~" ) );
	EXPECT_EQ( std::vector< int >( { 0 } ), PrintableToNumbers( "" ) );

	const std::vector< unsigned int > numbers = { 0, 5, 93, 94, 200, 1000, 7 };
	std::vector< int > expected( numbers.begin(), numbers.end() );
	// Complete numbers leave nothing pending at the end, so decoding returns the list plus that
	// final 0.
	expected.push_back( 0 );
	EXPECT_EQ( expected, PrintableToNumbers( NumbersToPrintable( numbers ) ) );
}

TEST( StringUtils, DamagedPrintableTextSaturates )
{
	// 23000000 times 94 is 2162000000, just above the largest 32-bit int, so the sum has to stop
	// at INT_MAX instead of wrapping. The second number is the 0 from the end of the text.
	const std::vector< int > numbers = PrintableToNumbers( std::string( 23000000, '~' ) + "!" );
	ASSERT_EQ( 2u, numbers.size() );
	EXPECT_EQ( INT_MAX, numbers[ 0 ] );
}

TEST( StringUtils, LongTextsSplitIntoEveryPiece )
{
	std::string text;
	for( int i = 0; i < 200000; ++i )
		text += "\"a,b\",";
	const Pieces pieces = SplitOutsideQuotes( ",", text );
	ASSERT_EQ( 200000u, pieces.size() );
	EXPECT_EQ( "\"a,b\"", pieces.back() );
	// The plain split also cuts at the quoted commas, which gives two pieces for each repetition.
	EXPECT_EQ( 400000u, Split( ",", text ).size() );

	// Without any quote; searching the rest for one at every cut would take
	// minutes here.
	const std::string names( 4000000, ':' );
	// The text is nothing but delimiters, so every piece is empty and dropped.
	EXPECT_EQ( 0u, SplitOutsideQuotes( "::", names ).size() );
	std::string statements;
	for( int i = 0; i < 1000000; ++i )
		statements += "a;";
	EXPECT_EQ( 1000000u, SplitOutsideQuotes( ";", statements ).size() );
}

TEST( StringUtils, StreamKeepsItsSourceText )
{
	// Reading moves the position in the stream, yet GetString() must still return the whole text,
	// including the number already extracted.
	stl::stringstream stream( "12 apples" );
	int number = 0;
	stream >> number;
	EXPECT_EQ( 12, number );
	EXPECT_EQ( "12 apples", stream.GetString() );
}

} // namespace
} // namespace vorn
