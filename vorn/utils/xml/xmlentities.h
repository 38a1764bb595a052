#ifndef VORN_UTILS_XML_XMLENTITIES_H
#define VORN_UTILS_XML_XMLENTITIES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vorn {

// Element text as the writer puts it into a file: "&", "<" and ">" become
// entities, so that a text holding them reads back unchanged.
std::string EscapeXmlContent( const std::string& text );

// An attribute value between double quotes: as content, and the double quote
// becomes "&quot;" as well.
std::string EscapeXmlAttribute( const std::string& text );

// Appends the text escaped as content or, with quotes, as an attribute value.
void AppendEscapedXml( std::string& out, const char* text, size_t length, bool quotes );

// Hands the escaped form of the text to write( pointer, length ) a piece at
// a time: the runs of characters that stay as they are, and the entities of
// the others ("&", "<", ">", and with quotes the double quote).
template< class F >
void EscapeXml( const char* text, size_t length, bool quotes, F&& write )
{
	const char* run = text;
	const char* const end = text + length;
	for( const char* at = text; at < end; ++at )
	{
		// Every character that needs an entity lies at or below ">".
		if( static_cast< unsigned char >( *at ) > '>' )
			continue;
		const char* entity = nullptr;
		size_t entityLength = 0;
		switch( *at )
		{
		case '&': entity = "&amp;"; entityLength = 5; break;
		case '<': entity = "&lt;"; entityLength = 4; break;
		case '>': entity = "&gt;"; entityLength = 4; break;
		case '"':
			if( quotes )
			{
				entity = "&quot;";
				entityLength = 6;
			}
			break;
		default: break;
		}
		if( !entity )
			continue;
		write( run, static_cast< size_t >( at - run ) );
		write( entity, entityLength );
		run = at + 1;
	}
	write( run, static_cast< size_t >( end - run ) );
}

// Replaces "&lt;", "&gt;", "&amp;", "&apos;" and "&quot;" by their
// characters in one pass from left to right; a decoded character is never
// decoded again, so "&amp;lt;" gives "&lt;". Any other "&" stays as it is,
// which keeps files written without escaping readable.
std::string DecodeXmlEntities( const std::string& text );

// The same, in the text itself: decoding only ever shortens it.
void DecodeXmlEntitiesInPlace( std::string& text );

// Whether the text holds an "&", with which every entity starts.
inline bool MayHoldXmlEntities( const char* text, size_t length )
{
	// Most texts are short; memchr would cost more than the look.
	if( length >= 16 )
		return std::memchr( text, '&', length ) != nullptr;
	if( length >= 8 )
	{
		// Eight characters at a time, the two words overlapping: a word
		// holds an "&" when its bytes less the "&" give a zero byte.
		const uint64_t ampersands = 0x2626262626262626ull;
		const uint64_t ones = 0x0101010101010101ull;
		const uint64_t highs = 0x8080808080808080ull;
		uint64_t first;
		uint64_t last;
		std::memcpy( &first, text, sizeof( first ) );
		std::memcpy( &last, text + length - 8, sizeof( last ) );
		first ^= ampersands;
		last ^= ampersands;
		return ( ( ( first - ones ) & ~first ) | ( ( last - ones ) & ~last ) ) & highs;
	}
	if( length >= 4 )
	{
		// The same with two words of four.
		uint32_t first;
		uint32_t last;
		std::memcpy( &first, text, sizeof( first ) );
		std::memcpy( &last, text + length - 4, sizeof( last ) );
		first ^= 0x26262626u;
		last ^= 0x26262626u;
		return ( ( ( first - 0x01010101u ) & ~first ) | ( ( last - 0x01010101u ) & ~last ) ) & 0x80808080u;
	}
	for( size_t i = 0; i < length; ++i )
	{
		if( text[ i ] == '&' )
			return true;
	}
	return false;
}

} // end of namespace vorn

#endif
