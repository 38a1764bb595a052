/*
 * Checks UTF-8 decoding, stepping in both directions and encoding, with malformed text as the main
 * concern. A byte that does not begin a valid character counts as a character of its own, one byte
 * long and without a code point, so every text divides into characters without gaps. Decoding is
 * checked against tables, stepping back against the starts found by stepping forth, and encoding
 * by decoding its result again.
 */
#include "vorn/utils/string/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

const int NONE = utf8::NO_CODE_POINT;

// Every character of the text as (code point, bytes).
std::vector< std::pair< int, std::size_t > > Characters( const std::string& text )
{
	std::vector< std::pair< int, std::size_t > > characters;
	// Next() moves pos itself, and the loop relies on it advancing by at least one byte even on
	// malformed input. The distance moved is the character's length.
	for( std::size_t pos = 0; pos < text.size(); )
	{
		const std::size_t start = pos;
		const int code = utf8::Next( text, pos );
		characters.push_back( std::make_pair( code, pos - start ) );
	}
	return characters;
}

// The label is printed when a row fails, since the malformed bytes themselves would be hard to
// read in the output.
struct SDecodeCase
{
	const char* what;
	std::string text;
	std::vector< std::pair< int, std::size_t > > characters;
};

TEST( Utf8, EveryByteThatBeginsNoCharacterIsACharacterOfItsOwn )
{
	// A rejected lead consumes only itself, so its continuation bytes are then judged one by one:
	// "\xE4\xB8z" gives two single bytes and 'z'. Overlong forms are rejected although their bits
	// make a value; C0 AF would otherwise be read as 0x2F, a slash.
	const SDecodeCase cases[] = {
		{ "empty", "", {} },
		{ "ASCII", "a;", { { 'a', 1 }, { ';', 1 } } },
		{ "two bytes", "\xC3\xBC", { { 0xFC, 2 } } },
		{ "three bytes", "\xE4\xB8\xAD", { { 0x4E2D, 3 } } },
		{ "four bytes", "\xF0\x9F\x98\x80", { { 0x1F600, 4 } } },
		{ "highest", "\xF4\x8F\xBF\xBF", { { 0x10FFFF, 4 } } },
		{ "stray continuation bytes", "\x80\xBF", { { NONE, 1 }, { NONE, 1 } } },
		{ "cut at the end", "a\xE4\xB8", { { 'a', 1 }, { NONE, 1 }, { NONE, 1 } } },
		{ "cut by ASCII", "\xC3z", { { NONE, 1 }, { 'z', 1 } } },
		{ "cut by a new lead", "\xE4\xC3\xBC", { { NONE, 1 }, { 0xFC, 2 } } },
		{ "cut by ASCII after two bytes", "\xE4\xB8z", { { NONE, 1 }, { NONE, 1 }, { 'z', 1 } } },
		{ "cut by a new lead after three bytes", "\xF0\x9F\x98\xC3\xBC", { { NONE, 1 }, { NONE, 1 }, { NONE, 1 }, { 0xFC, 2 } } },
		{ "overlong slash", "\xC0\xAF", { { NONE, 1 }, { NONE, 1 } } },
		{ "overlong three", "\xE0\x80\xAF", { { NONE, 1 }, { NONE, 1 }, { NONE, 1 } } },
		{ "overlong four", "\xF0\x8F\xBF\xBF", { { NONE, 1 }, { NONE, 1 }, { NONE, 1 }, { NONE, 1 } } },
		{ "surrogate", "\xED\xA0\x80", { { NONE, 1 }, { NONE, 1 }, { NONE, 1 } } },
		{ "past U+10FFFF", "\xF4\x90\x80\x80", { { NONE, 1 }, { NONE, 1 }, { NONE, 1 }, { NONE, 1 } } },
		{ "no lead at all", "\xF8\xFF", { { NONE, 1 }, { NONE, 1 } } },
		{ "Latin-1 bytes", "J\xFCrgen", { { 'J', 1 }, { NONE, 1 }, { 'r', 1 }, { 'g', 1 }, { 'e', 1 }, { 'n', 1 } } },
	};
	for( const SDecodeCase& c : cases )
	{
		EXPECT_EQ( c.characters, Characters( c.text ) ) << c.what;
		EXPECT_EQ( c.characters.size(), utf8::CountCharacters( c.text ) ) << c.what;
	}
}

// Stepping back lands where stepping forth began each character, whatever
// the bytes; StartOf answers that start for every byte of the character.
TEST( Utf8, BackAndForthAgreeOnWhereCharactersBegin )
{
	// These texts are hard to read backwards. Five continuation bytes exceed the longest
	// character, and in C3 BC BC BC the lead owns just the first BC, so the starts are 0, 2 and 3.
	const std::string texts[] = {
		"J\xC3\xBCrgen M\xC3\xBCller/\xC3\x9F \xC3\xB6 \xC3\xA4",
		"\xE4\xB8\xAD\xF0\x9F\x98\x80x",
		"\x80\x80\x80\x80\x80",
		"\xC3\xBC\xBC\xBC",
		"a\xE4\xB8",
		"\xF0\x9F\x98\xC3\xBC",
		"\xED\xA0\x80\xED\x9F\xBF",
	};
	for( const std::string& text : texts )
	{
		std::vector< std::size_t > starts;
		for( std::size_t pos = 0; pos < text.size(); )
		{
			starts.push_back( pos );
			utf8::Next( text, pos );
		}
		std::vector< std::size_t > backwards;
		for( std::size_t pos = text.size(); pos > 0; )
		{
			pos = utf8::Previous( text, pos );
			// Inserting at the front puts the starts in ascending order, ready to compare with the
			// forward list.
			backwards.insert( backwards.begin(), pos );
		}
		EXPECT_EQ( starts, backwards ) << text;

		for( std::size_t i = 0; i < starts.size(); ++i )
		{
			const std::size_t end = i + 1 < starts.size() ? starts[ i + 1 ] : text.size();
			EXPECT_EQ( end - starts[ i ], utf8::LengthAt( text, starts[ i ] ) ) << text;
			for( std::size_t byte = starts[ i ]; byte < end; ++byte )
				EXPECT_EQ( starts[ i ], utf8::StartOf( text, byte ) ) << text << " at " << byte;
		}
	}
	EXPECT_EQ( 0u, utf8::Previous( "abc", 0 ) );
	// A position past the end is first brought to the end, so the answer is 3 and not 2, the start
	// of the last character. StartOf() hands such a position back unchanged.
	EXPECT_EQ( 3u, utf8::Previous( "abc", 9 ) );
	EXPECT_EQ( 9u, utf8::StartOf( "abc", 9 ) );
	EXPECT_EQ( 0u, utf8::LengthAt( "abc", 3 ) );
}

TEST( Utf8, EncodesEveryCodePointAndNothingElse )
{
	// Many rows sit on a border: 0x7F and 0x80, 0x7FF and 0x800, where the length changes, and the
	// values on both sides of the surrogates and of the upper limit.
	const struct
	{
		int code;
		// Empty means that the code cannot be encoded. Code 0 is therefore built with an explicit
		// length, because a plain literal would end at its NUL and look empty.
		std::string bytes;
	} cases[] = {
		{ 0, std::string( 1, '\0' ) },
		{ 'A', "A" },
		{ 0x7F, "\x7F" },
		{ 0x80, "\xC2\x80" },
		{ 0xDF, "\xC3\x9F" },
		{ 0x7FF, "\xDF\xBF" },
		{ 0x800, "\xE0\xA0\x80" },
		{ 0xD7FF, "\xED\x9F\xBF" },
		{ 0xFFFD, "\xEF\xBF\xBD" },
		{ 0x10000, "\xF0\x90\x80\x80" },
		{ 0x10FFFF, "\xF4\x8F\xBF\xBF" },
		{ 0xD800, "" },
		{ 0xDFFF, "" },
		{ 0x110000, "" },
		{ -1, "" },
	};
	for( const auto& c : cases )
	{
		EXPECT_EQ( c.bytes, utf8::Encode( c.code ) ) << c.code;
		if( c.bytes.empty() )
			continue;
		// Decoding the bytes must give the code back and use all of them.
		std::size_t pos = 0;
		EXPECT_EQ( c.code, utf8::Next( c.bytes, pos ) ) << c.code;
		EXPECT_EQ( c.bytes.size(), pos ) << c.code;
	}
}

} // end of anonymous namespace
} // end of namespace vorn
