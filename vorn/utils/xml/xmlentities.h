#ifndef VORN_UTILS_XML_XMLENTITIES_H
#define VORN_UTILS_XML_XMLENTITIES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vorn {

// Element text as the writer puts it into a file: "&", "<" and ">" become
// entities, every control character below the blank but NUL (line ends and
// tabs among them) a decimal character reference such as "&#10;", and a
// blank at the text's start or end "&#32;", as the reader trims the lines of
// a file. So a text holding any of them reads back unchanged. NUL and bytes
// above 0x7F stay as they are.
std::string EscapeXmlContent( const std::string& text );

// An attribute value between double quotes: as content, but blanks at the
// ends stay (the quotes keep them), and the double quote becomes "&quot;".
std::string EscapeXmlAttribute( const std::string& text );

// Appends the text escaped as content or, with quotes, as an attribute value.
void AppendEscapedXml( std::string& out, const char* text, size_t length, bool quotes );

namespace impl {

// The decimal character reference of a control character, "&#1;" to
// "&#31;", into room for five characters; returns its length.
size_t ControlReference( unsigned char c, char* room );

} // end of namespace impl

// Hands the escaped form of the text to write( pointer, length ) a piece at
// a time: the runs of characters that stay as they are, and the entities and
// references of the others (see EscapeXmlContent and EscapeXmlAttribute).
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
		char reference[ 5 ];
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
		case ' ':
			if( !quotes && ( at == text || at == end - 1 ) )
			{
				entity = "&#32;";
				entityLength = 5;
			}
			break;
		default:
			// A NUL stays: no reference of it reads (see DecodeXmlEntities).
			if( static_cast< unsigned char >( *at ) < ' ' && *at != '\0' )
			{
				entity = reference;
				entityLength = impl::ControlReference( static_cast< unsigned char >( *at ), reference );
			}
			break;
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
// characters, and character references, decimal ("&#233;") or hexadecimal
// ("&#xE9;"), by their character in UTF-8 (a character below 0x80 as its
// one byte), in one pass from left to right; a decoded character is never
// decoded again, so "&amp;lt;" gives "&lt;". Any other "&" stays as it is,
// which keeps files written without escaping readable: so does a reference
// of no character (0, a surrogate, past 0x10FFFF) or one not ended by ";".
std::string DecodeXmlEntities( const std::string& text );

// The same, in the text itself: decoding only ever shortens it.
void DecodeXmlEntitiesInPlace( std::string& text );

// The same, of length characters at text into out, which has room for
// length; returns the length of the decoded text. out may be text itself,
// but no other place within it: all length characters of out may be written.
size_t DecodeXmlEntities( const char* text, size_t length, char* out );

// Whether the text holds an "&", with which every entity starts.
namespace impl {

// Characters looked at several at a time, as the bytes of a word: the word
// XOR the character spread over all its bytes has a zero byte where the
// character is.
template< class T >
inline T SpreadByte( char c )
{
	return static_cast< T >( 0x0101010101010101ull ) * static_cast< unsigned char >( c );
}

template< class T >
inline T ZeroByteMarks( T word )
{
	const T ones = static_cast< T >( 0x0101010101010101ull );
	const T highs = static_cast< T >( 0x8080808080808080ull );
	// Above a zero byte a mark may be false; the lowest is always true.
	return ( word - ones ) & ~word & highs;
}

template< class T >
inline T LoadWord( const char* text )
{
	T word;
	std::memcpy( &word, text, sizeof( word ) );
	return word;
}

// Whether one of the words of four or eight characters at the start and
// at the end of the text, which may overlap, holds the character.
template< class T >
inline bool EndWordsHold( const char* text, size_t length, char c )
{
	const T spread = SpreadByte< T >( c );
	return ( ZeroByteMarks( LoadWord< T >( text ) ^ spread ) | ZeroByteMarks( LoadWord< T >( text + length - sizeof( T ) ) ^ spread ) ) != 0;
}

} // end of namespace impl

inline bool MayHoldXmlEntities( const char* text, size_t length )
{
	// Most texts are short; memchr would cost more than the look.
	if( length >= 16 )
		return std::memchr( text, '&', length ) != nullptr;
	if( length >= 8 )
		return impl::EndWordsHold< uint64_t >( text, length, '&' );
	if( length >= 4 )
		return impl::EndWordsHold< uint32_t >( text, length, '&' );
	for( size_t i = 0; i < length; ++i )
	{
		if( text[ i ] == '&' )
			return true;
	}
	return false;
}

} // end of namespace vorn

#endif
