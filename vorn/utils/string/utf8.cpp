#include "vorn/utils/string/utf8.h"

namespace vorn {
namespace utf8 {

namespace {

bool IsContinuation( unsigned char byte )
{
	return ( byte & 0xC0 ) == 0x80;
}

} // end of anonymous namespace

int Next( const char* text, std::size_t size, std::size_t& pos )
{
	const unsigned char* bytes = reinterpret_cast< const unsigned char* >( text );
	const unsigned char lead = bytes[ pos ];
	if( lead < 0x80 )
	{
		++pos;
		return lead;
	}
	// The lead byte says how many bytes follow and what the second may be:
	// the bounds leave out overlong forms, surrogates and codes past
	// U+10FFFF.
	std::size_t follow = 0;
	unsigned char low = 0x80;
	unsigned char high = 0xBF;
	int code = 0;
	if( lead >= 0xC2 && lead <= 0xDF )
	{
		follow = 1;
		code = lead & 0x1F;
	}
	else if( lead >= 0xE0 && lead <= 0xEF )
	{
		follow = 2;
		code = lead & 0x0F;
		if( lead == 0xE0 )
			low = 0xA0;
		else if( lead == 0xED )
			high = 0x9F;
	}
	else if( lead >= 0xF0 && lead <= 0xF4 )
	{
		follow = 3;
		code = lead & 0x07;
		if( lead == 0xF0 )
			low = 0x90;
		else if( lead == 0xF4 )
			high = 0x8F;
	}
	else
	{
		++pos;
		return NO_CODE_POINT;
	}
	if( size - pos <= follow )
	{
		++pos;
		return NO_CODE_POINT;
	}
	for( std::size_t i = 1; i <= follow; ++i )
	{
		const unsigned char byte = bytes[ pos + i ];
		if( i == 1 ? ( byte < low || byte > high ) : !IsContinuation( byte ) )
		{
			++pos;
			return NO_CODE_POINT;
		}
		code = ( code << 6 ) | ( byte & 0x3F );
	}
	pos += follow + 1;
	return code;
}

std::size_t LengthAt( const std::string& text, std::size_t pos )
{
	if( pos >= text.size() )
		return 0;
	std::size_t end = pos;
	Next( text, end );
	return end - pos;
}

std::size_t StartOf( const std::string& text, std::size_t pos )
{
	if( pos >= text.size() )
		return pos;
	// Inside a well-formed character every byte but the first continues it,
	// and a character is at most four bytes: the nearest byte before that
	// continues nothing begins the character, when its bytes reach pos.
	std::size_t lead = pos;
	while( lead > 0 && pos - lead < 3 && IsContinuation( static_cast< unsigned char >( text[ lead ] ) ) )
		--lead;
	if( lead != pos && lead + LengthAt( text, lead ) > pos )
		return lead;
	return pos;
}

std::size_t Previous( const std::string& text, std::size_t pos )
{
	if( pos == 0 )
		return 0;
	if( pos > text.size() )
		return text.size();
	return StartOf( text, pos - 1 );
}

std::size_t CountCharacters( const std::string& text )
{
	std::size_t count = 0;
	for( std::size_t pos = 0; pos < text.size(); ++count )
		Next( text, pos );
	return count;
}

std::string Encode( int code )
{
	char bytes[ 4 ];
	return std::string( bytes, Encode( code, bytes ) );
}

} // end of namespace utf8
} // end of namespace vorn
