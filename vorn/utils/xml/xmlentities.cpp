#include "vorn/utils/xml/xmlentities.h"

namespace vorn {

namespace {

struct CXmlEntity
{
	const char* myText;
	std::string::size_type myLength;
	char myCharacter;
};

const CXmlEntity XML_ENTITIES[] =
{
	{ "&lt;", 4, '<' },
	{ "&gt;", 4, '>' },
	{ "&amp;", 5, '&' },
	{ "&apos;", 6, '\'' },
	{ "&quot;", 6, '"' },
};

std::string Escape( const std::string& text, bool quotes )
{
	const char* special = quotes ? "&<>\"" : "&<>";
	if( text.find_first_of( special ) == std::string::npos )
		return text;

	std::string result;
	result.reserve( text.size() + 16 );
	for( char c : text )
	{
		switch( c )
		{
		case '&': result += "&amp;"; break;
		case '<': result += "&lt;"; break;
		case '>': result += "&gt;"; break;
		case '"':
			if( quotes )
				result += "&quot;";
			else
				result += c;
			break;
		default: result += c; break;
		}
	}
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

std::string DecodeXmlEntities( const std::string& text )
{
	std::string::size_type amp = text.find( '&' );
	if( amp == std::string::npos )
		return text;

	std::string result;
	result.reserve( text.size() );
	std::string::size_type from = 0;
	while( amp != std::string::npos )
	{
		result.append( text, from, amp - from );
		const CXmlEntity* found = nullptr;
		for( const CXmlEntity& entity : XML_ENTITIES )
		{
			if( text.compare( amp, entity.myLength, entity.myText ) == 0 )
			{
				found = &entity;
				break;
			}
		}
		if( found )
		{
			result += found->myCharacter;
			from = amp + found->myLength;
		}
		else
		{
			result += '&';
			from = amp + 1;
		}
		amp = text.find( '&', from );
	}
	result.append( text, from, std::string::npos );
	return result;
}

} // end of namespace vorn
