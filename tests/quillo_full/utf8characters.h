#ifndef TESTS_QUILLO_FULL_UTF8CHARACTERS_H
#define TESTS_QUILLO_FULL_UTF8CHARACTERS_H

#include <cstddef>
#include <string>
#include <vector>

namespace quillo {
namespace test {

// Where each character of a UTF-8 text begins: at every byte but the
// continuation bytes (10xxxxxx).
inline std::vector< std::size_t > CharacterStarts( const std::string& text )
{
	std::vector< std::size_t > starts;
	for( std::size_t i = 0; i < text.size(); ++i )
	{
		if( ( static_cast< unsigned char >( text[ i ] ) & 0xC0 ) != 0x80 )
			starts.push_back( i );
	}
	return starts;
}

// The first count characters of a UTF-8 text, or with fromEnd its last.
inline std::string Characters( const std::string& text, std::size_t count, bool fromEnd )
{
	const std::vector< std::size_t > starts = CharacterStarts( text );
	if( count >= starts.size() )
		return text;
	return fromEnd ? text.substr( starts[ starts.size() - count ] ) : text.substr( 0, starts[ count ] );
}

} // namespace test
} // namespace quillo

#endif
