#ifndef VORN_UTILS_STRING_UTF8_H
#define VORN_UTILS_STRING_UTF8_H

#include <cstddef>
#include <string>

namespace vorn {
namespace utf8 {

// Texts are UTF-8, but what comes from outside (a folder name, a damaged
// file, a paste) may hold any bytes. Everything that steps through a text by
// characters (drawing, measuring, shortening, a text input's cursor) goes
// through these, so that all of them agree where a character begins: a byte
// that begins no well-formed character (a stray continuation byte, a cut or
// overlong sequence, a surrogate, a code past U+10FFFF) is a character of
// its own, one byte long, that stands for no code point.
const int NO_CODE_POINT = -1;

// The code point of the character at pos, or NO_CODE_POINT; pos moves past
// the character. pos must lie before size.
int Next( const char* text, std::size_t size, std::size_t& pos );

inline int Next( const std::string& text, std::size_t& pos )
{
	return Next( text.data(), text.size(), pos );
}

// The length in bytes of the character at pos (0 at or past the end).
std::size_t LengthAt( const std::string& text, std::size_t pos );

// Where the character before pos begins (0 at the start).
std::size_t Previous( const std::string& text, std::size_t pos );

// Where the character that holds the byte at pos begins: pos itself when a
// character begins there. A position at or past the end stays.
std::size_t StartOf( const std::string& text, std::size_t pos );

// The number of characters of the text.
std::size_t CountCharacters( const std::string& text );

// Whether the code point can stand in a text: up to U+10FFFF and no
// surrogate.
inline bool IsCodePoint( int code )
{
	return code >= 0 && code <= 0x10FFFF && ( code < 0xD800 || code > 0xDFFF );
}

// Writes the code point's bytes to out (room for four) and answers how many;
// 0 for a number that is no code point.
inline std::size_t Encode( int code, char* out )
{
	if( !IsCodePoint( code ) )
		return 0;
	if( code < 0x80 )
	{
		out[ 0 ] = static_cast< char >( code );
		return 1;
	}
	if( code < 0x800 )
	{
		out[ 0 ] = static_cast< char >( 0xC0 | ( code >> 6 ) );
		out[ 1 ] = static_cast< char >( 0x80 | ( code & 0x3F ) );
		return 2;
	}
	if( code < 0x10000 )
	{
		out[ 0 ] = static_cast< char >( 0xE0 | ( code >> 12 ) );
		out[ 1 ] = static_cast< char >( 0x80 | ( ( code >> 6 ) & 0x3F ) );
		out[ 2 ] = static_cast< char >( 0x80 | ( code & 0x3F ) );
		return 3;
	}
	out[ 0 ] = static_cast< char >( 0xF0 | ( code >> 18 ) );
	out[ 1 ] = static_cast< char >( 0x80 | ( ( code >> 12 ) & 0x3F ) );
	out[ 2 ] = static_cast< char >( 0x80 | ( ( code >> 6 ) & 0x3F ) );
	out[ 3 ] = static_cast< char >( 0x80 | ( code & 0x3F ) );
	return 4;
}

// The code point as text; empty for a number that is no code point.
std::string Encode( int code );

} // end of namespace utf8
} // end of namespace vorn

#endif
