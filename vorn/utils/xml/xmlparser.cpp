#include "vorn/utils/xml/xmlparser.h"

#include <cstring>
#include <fstream>

#include "vorn/log.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlentities.h"

namespace vorn {

namespace {

// Longer file lines are fed in pieces.
const std::string::size_type LONGEST_WHOLE_LINE = 256;

bool IsBlank( char c )
{
	return c == ' ' || c == '\t';
}

// Drops line feeds from the end while at least two characters remain, then
// trims; a lone line feed survives both.
std::string CleanBuffer( std::string text )
{
	while( text.size() >= 2 && text.back() == '\n' )
		text.pop_back();
	return Trim( text );
}

} // end of anonymous namespace

CXmlParser::CXmlParser() :
	myState( STATE_TEXT ),
	myHandler( nullptr )
{
}

void CXmlParser::ParseFile( const std::string& fileName )
{
	if( myHandler )
		myHandler->StartDocument();

	std::ifstream file( fileName.c_str() );
	if( !file.is_open() )
	{
		CLog::GetSingleton()->Error() << "Unable to open xml-file: " << fileName << std::endl;
	}
	else
	{
		std::string line;
		while( std::getline( file, line ) )
		{
			if( line.size() <= LONGEST_WHOLE_LINE )
				Feed( line.data(), line.data() + line.size() );
			else
				FeedInPieces( line.data(), line.data() + line.size() );
		}
	}

	if( myHandler )
		myHandler->EndDocument();
}

void CXmlParser::ParseString( const std::string& text )
{
	if( myHandler )
		myHandler->StartDocument();
	FeedInPieces( text.data(), text.data() + text.size() );
	if( myHandler )
		myHandler->EndDocument();
}

void CXmlParser::FeedInPieces( const char* begin, const char* end )
{
	while( begin < end )
	{
		const char* close = static_cast< const char* >( std::memchr( begin, '>', end - begin ) );
		const char* pieceEnd = close ? close + 1 : end;
		Feed( begin, pieceEnd );
		begin = pieceEnd;
	}
}

void CXmlParser::Feed( const std::string& piece )
{
	Feed( piece.data(), piece.data() + piece.size() );
}

void CXmlParser::Feed( const char* begin, const char* end )
{
	for( ;; )
	{
		// The same trim as Trim(), without making a string of every piece.
		while( begin < end && IsBlank( *begin ) )
			++begin;
		while( end > begin && ( IsBlank( end[ -1 ] ) || end[ -1 ] == '\r' ) )
			--end;

		if( myState == STATE_TEXT )
		{
			const char* open = static_cast< const char* >( std::memchr( begin, '<', end - begin ) );
			if( !open )
			{
				myTextBuffer.append( begin, end );
				return;
			}
			myTextBuffer.append( begin, open );
			myState = STATE_TAG;
			FlushText();
			begin = open + 1;
		}
		else
		{
			const char* close = static_cast< const char* >( std::memchr( begin, '>', end - begin ) );
			if( !close )
			{
				myTagBuffer.append( begin, end );
				return;
			}
			myTagBuffer.append( begin, close );
			myState = STATE_TEXT;
			HandleTag();
			begin = close + 1;
		}
	}
}

void CXmlParser::FlushText()
{
	if( myTextBuffer.empty() )
		return;

	std::string text = CleanBuffer( myTextBuffer );
	myTextBuffer.clear();
	if( myHandler )
		myHandler->Characters( text );
}

void CXmlParser::HandleTag()
{
	std::string tag = CleanBuffer( myTagBuffer );
	myTagBuffer.clear();
	if( tag.empty() )
		return;

	if( tag[ 0 ] == '/' )
	{
		if( myHandler )
			myHandler->EndElement( tag.substr( 1 ) );
		return;
	}

	if( tag[ 0 ] == '!' )
		return;

	std::string name = tag.find( '=' ) == std::string::npos ? tag : TakeOffAttributes( tag );
	if( !name.empty() && myHandler )
	{
		if( name.back() == '/' )
		{
			name = Trim( name.substr( 0, name.size() - 1 ) );
			myHandler->StartElement( name, myAttributes );
			myHandler->EndElement( name );
		}
		else
		{
			myHandler->StartElement( name, myAttributes );
		}
	}
	myAttributes.clear();
}

std::string CXmlParser::TakeOffAttributes( std::string tag )
{
	// One attribute per round; every round consumes one "=", so it ends.
	for( ;; )
	{
		const std::string::size_type equals = tag.find( '=' );
		if( equals == std::string::npos )
			return tag;

		const std::string left = Trim( tag.substr( 0, equals ) );
		const std::string right = Trim( tag.substr( equals + 1 ) );

		std::string name;
		std::string rest;
		const std::string::size_type blank = left.find_last_of( " \t" );
		if( blank == std::string::npos )
		{
			// No blank in front of the attribute name, as in "<a=1>" or a
			// name glued to the element by a line break: the text is the
			// element's name and the attribute is dropped.
			rest = left;
		}
		else
		{
			name = left.substr( blank + 1 );
			rest = left.substr( 0, blank );
		}

		std::string value;
		const std::string::size_type valueEnd = FindFirstOfOutsideQuotes( " \t/", right, 0 );
		if( valueEnd == std::string::npos )
		{
			value = right;
		}
		else
		{
			value = right.substr( 0, valueEnd );
			rest += right.substr( valueEnd );
		}

		if( !name.empty() && !myAttributes.count( name ) )
			myAttributes.emplace( name, CAnyContainer( DecodeXmlEntities( RemoveQuotes( Trim( value ) ) ) ) );

		tag = rest;
	}
}

} // end of namespace vorn
