#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/utils/xml/xmltextarena.h"

namespace vorn {
namespace {

// Holds one user of a fresh arena for the test.
struct CArenaGuard
{
	CArenaGuard() : myArena( CXmlTextArena::Make() ) { myArena->AddUser(); }
	~CArenaGuard() { CXmlTextArena::RemoveUser( myArena ); }
	CXmlTextArena* myArena;
};

// A text of the length whose characters tell where in it they stand and
// which text they belong to.
std::string Pattern( size_t length, size_t seed )
{
	std::string text( length, ' ' );
	for( size_t i = 0; i < length; ++i )
		text[ i ] = static_cast< char >( 'a' + ( i * 7 + seed ) % 26 );
	return text;
}

TEST( XmlTextArena, CopiesStayIntactThroughBlocksOfEverySize )
{
	// Lengths around the first block's size, around the size from which a
	// text gets a block of its own, and far beyond; in this order every
	// copy after the first finds the block before it too full or too small.
	const size_t lengths[] = { 1, 0, 255, 256, 257, 3, 16 * 1024, 16 * 1024 + 1, 64 * 1024, 1, 200 * 1024, 511, 512, 2 };
	CArenaGuard guard;
	std::vector< std::string > texts;
	std::vector< std::string_view > copies;
	// Enough rounds to reach the largest small blocks.
	for( size_t round = 0; round < 12; ++round )
	{
		for( const size_t length : lengths )
		{
			texts.push_back( Pattern( length, texts.size() ) );
			copies.push_back( guard.myArena->Copy( texts.back().data(), length ) );
		}
	}
	size_t held = 0;
	for( size_t i = 0; i < texts.size(); ++i )
	{
		EXPECT_EQ( texts[ i ], copies[ i ] ) << i;
		EXPECT_NE( texts[ i ].data(), copies[ i ].data() ) << i;
		held += texts[ i ].size();
	}
	// Small blocks double, so no more than about half of what the arena
	// holds goes unused, with a margin for the blocks' heads.
	EXPECT_GE( guard.myArena->GetHeapBytes(), held );
	EXPECT_LE( guard.myArena->GetHeapBytes(), 2 * held + 64 * 1024 );
}

// Short texts are copied by words: every length up to past the longest so
// copied, from every alignment, lands whole and leaves the copies before it
// whole. Each source ends its block, and starts it at the first alignment,
// so that a copy that read past either end would be caught by the sanitizer
// build.
TEST( XmlTextArena, ShortCopiesOfEveryLengthAndAlignmentStayIntact )
{
	CArenaGuard guard;
	std::vector< std::string > texts;
	std::vector< std::string_view > copies;
	for( size_t length = 0; length <= 40; ++length )
	{
		for( size_t offset = 0; offset < 8; ++offset )
		{
			texts.push_back( Pattern( length, texts.size() ) );
			// The text ends its block; at offset 0 it starts it too.
			std::vector< char > source( offset + length );
			std::copy( texts.back().begin(), texts.back().end(), source.begin() + offset );
			copies.push_back( guard.myArena->Copy( source.data() + offset, length ) );
			ASSERT_EQ( texts.back(), copies.back() ) << length << " / " << offset;
		}
	}
	for( size_t i = 0; i < texts.size(); ++i )
		EXPECT_EQ( texts[ i ], copies[ i ] ) << i;
}

struct CDecodeCase
{
	const char* myText;
	const char* myDecoded;
};

TEST( XmlTextArena, SharedNamesDifferAtEveryPlace )
{
	// A name is shared only with the very same name: a name of any length
	// from 1 to 40 that differs from one asked for before in one character,
	// at any place, gets a name of its own; the same name again, from
	// another buffer, gets the one asked for before.
	for( size_t length = 1; length <= 40; ++length )
	{
		const std::string name = Pattern( length, length );
		for( size_t at = 0; at < length; ++at )
		{
			CArenaGuard guard;
			CXmlTextArena& arena = *guard.myArena;
			const std::string& shared = arena.ShareName( name.data(), length );
			EXPECT_EQ( name, shared );
			std::string other = name;
			other[ at ] = '_';
			const std::string& otherShared = arena.ShareName( other.data(), length );
			EXPECT_EQ( other, otherShared ) << length << " " << at;
			EXPECT_NE( &shared, &otherShared ) << length << " " << at;
			const std::string same( name );
			EXPECT_EQ( &shared, &arena.ShareName( same.data(), length ) ) << length << " " << at;
		}
	}
}

TEST( XmlTextArena, NamesAskedForInRunsAndTurnsKeepTheirShares )
{
	// Long names as a level has them: runs of one name, and a few in
	// turns, among them names that start another or differ from it only
	// at the end. Each ask gives the name asked for, the one given for it
	// at its first ask.
	const std::string names[] = { "UncompressedPoints", "UncompressedPoint", "UncompressedPointz", "UncompressedPointsUncompressedPoints" };
	const size_t asks[] = { 0, 0, 0, 1, 1, 0, 2, 2, 1, 3, 3, 0, 3, 1, 2, 0, 0 };
	CArenaGuard guard;
	const std::string* first[ std::size( names ) ] = {};
	for( size_t i = 0; i < std::size( asks ); ++i )
	{
		const std::string asked = names[ asks[ i ] ];
		const std::string& shared = guard.myArena->ShareName( asked.data(), asked.size() );
		EXPECT_EQ( asked, shared ) << i;
		if( !first[ asks[ i ] ] )
			first[ asks[ i ] ] = &shared;
		EXPECT_EQ( first[ asks[ i ] ], &shared ) << i;
	}
}

TEST( XmlTextArena, DecodedCopiesGiveBackTheRoomDecodingSaves )
{
	const CDecodeCase cases[] = {
		{ "&lt;a&gt; &amp; &apos;b&apos; &quot;c&quot;", "<a> & 'b' \"c\"" },
		{ "x &amp;amp; y", "x &amp; y" },
		{ "R&D &unknown; &#60; &lt", "R&D &unknown; < &lt" },
		{ "&#x20AC;&#0;&#xD800;", "\xe2\x82\xac&#0;&#xD800;" },
		{ "no entity at all", "no entity at all" },
		{ "&amp;", "&" },
	};
	CArenaGuard guard;
	std::vector< std::string_view > copies;
	for( const CDecodeCase& decode : cases )
	{
		const std::string text = decode.myText;
		copies.push_back( guard.myArena->CopyDecoded( text.data(), text.size() ) );
		// A copy right after takes the room the decoding freed, and must not
		// overlap the decoded text.
		copies.push_back( guard.myArena->Copy( "|after|", 7 ) );
	}
	for( size_t i = 0; i < std::size( cases ); ++i )
	{
		EXPECT_EQ( cases[ i ].myDecoded, copies[ 2 * i ] ) << cases[ i ].myText;
		EXPECT_EQ( "|after|", copies[ 2 * i + 1 ] ) << cases[ i ].myText;
		EXPECT_EQ( copies[ 2 * i ].data() + copies[ 2 * i ].size(), copies[ 2 * i + 1 ].data() ) << cases[ i ].myText;
	}
	EXPECT_TRUE( guard.myArena->CopyDecoded( "", 0 ).empty() );

	// A long text full of entities takes only the room of its decoded form.
	std::string text;
	std::string decoded;
	while( text.size() < 100 * 1024 )
	{
		text += "a &lt; b &amp;&amp; &quot;c&quot; ";
		decoded += "a < b && \"c\" ";
	}
	const size_t heapBefore = guard.myArena->GetHeapBytes();
	EXPECT_EQ( decoded, guard.myArena->CopyDecoded( text.data(), text.size() ) );
	EXPECT_GE( guard.myArena->GetHeapBytes() - heapBefore, decoded.size() );
	EXPECT_LE( guard.myArena->GetHeapBytes() - heapBefore, decoded.size() + 64 );
	EXPECT_TRUE( guard.myArena->Copy( "", 0 ).empty() );
}

TEST( XmlTextArena, ReservedRoomKeepsWhatIsFilledAndGivesTheRestBack )
{
	// Room in the current block, in a new small block, and in a block of
	// its own, kept from none of it to all.
	struct CReserveCase
	{
		size_t myReserved;
		size_t myKept;
	};
	const CReserveCase cases[] = { { 10, 0 }, { 10, 4 }, { 10, 10 }, { 300, 0 }, { 300, 299 }, { 20 * 1024, 0 }, { 20 * 1024, 100 } };
	for( const CReserveCase& reserve : cases )
	{
		CArenaGuard guard;
		CXmlTextArena& arena = *guard.myArena;
		const std::string_view before = arena.Copy( "before", 6 );
		const std::string text = Pattern( reserve.myReserved, 1 );
		char* const room = arena.Reserve( reserve.myReserved );
		CXmlTextArena::Fill( room, text.data(), reserve.myKept );
		arena.GiveBack( room + reserve.myKept, reserve.myReserved - reserve.myKept );
		const std::string_view after = arena.Copy( "after", 5 );
		EXPECT_EQ( "before", before ) << reserve.myReserved << " " << reserve.myKept;
		EXPECT_EQ( "after", after ) << reserve.myReserved << " " << reserve.myKept;
		EXPECT_EQ( text.substr( 0, reserve.myKept ), std::string_view( room, reserve.myKept ) ) << reserve.myReserved << " " << reserve.myKept;
		// What is given back of a small block's room is what the next copy
		// takes; a block of its own stays as it is.
		if( reserve.myReserved < 16 * 1024 )
			EXPECT_EQ( room + reserve.myKept, after.data() ) << reserve.myReserved << " " << reserve.myKept;
		else
			EXPECT_TRUE( after.data() + after.size() <= room || after.data() >= room + reserve.myReserved ) << reserve.myKept;
	}
}

} // end of anonymous namespace
} // end of namespace vorn
