#include "vorn/utils/xml/xmlentities.h"

#include <cstring>

namespace vorn {

namespace {

// The entity that stands at text (which starts with "&"), as its length and
// character; 0 when there is none.
size_t MatchEntity( const char* text, size_t length, char& character )
{
	struct CXmlEntity
	{
		const char* myText;
		size_t myLength;
		char myCharacter;
	};
	static const CXmlEntity entities[] =
	{
		{ "&lt;", 4, '<' },
		{ "&gt;", 4, '>' },
		{ "&amp;", 5, '&' },
		{ "&apos;", 6, '\'' },
		{ "&quot;", 6, '"' },
	};
	if( length < 4 )
		return 0;
	for( const CXmlEntity& entity : entities )
	{
		if( entity.myText[ 1 ] == text[ 1 ] && entity.myLength <= length && std::memcmp( entity.myText, text, entity.myLength ) == 0 )
		{
			character = entity.myCharacter;
			return entity.myLength;
		}
	}
	return 0;
}

// The decoding from the first "&" on.
void DecodeFrom( std::string& text, size_t first )
{
	// Written behind where it is read, never ahead: each entity is at least
	// as long as its character.
	char* data = &text[ 0 ];
	const size_t size = text.size();
	size_t read = first;
	size_t write = read;
	while( read < size )
	{
		// Here data[ read ] is an "&".
		char character = '&';
		const size_t length = MatchEntity( data + read, size - read, character );
		data[ write++ ] = character;
		read += length ? length : 1;

		const char* next = read < size ? static_cast< const char* >( std::memchr( data + read, '&', size - read ) ) : nullptr;
		const size_t runEnd = next ? static_cast< size_t >( next - data ) : size;
		std::memmove( data + write, data + read, runEnd - read );
		write += runEnd - read;
		read = runEnd;
	}
	text.resize( write );
}

std::string Escape( const std::string& text, bool quotes )
{
	std::string result;
	result.reserve( text.size() );
	AppendEscapedXml( result, text.data(), text.size(), quotes );
	return result;
}

} // end of anonymous namespace

std::string EscapeXmlContent( const std::string& text )
{
	return Escape( text, false );
}

std::string EscapeXmlAttribute( const std::string& text )
{
	return Escape( text, true );
}

void AppendEscapedXml( std::string& out, const char* text, size_t length, bool quotes )
{
	EscapeXml( text, length, quotes, [ &out ]( const char* piece, size_t pieceLength ) { out.append( piece, pieceLength ); } );
}

std::string DecodeXmlEntities( const std::string& text )
{
	std::string result = text;
	DecodeXmlEntitiesInPlace( result );
	return result;
}

void DecodeXmlEntitiesInPlace( std::string& text )
{
	if( !MayHoldXmlEntities( text.data(), text.size() ) )
		return;
	DecodeFrom( text, static_cast< const char* >( std::memchr( text.data(), '&', text.size() ) ) - text.data() );
}

} // end of namespace vorn
