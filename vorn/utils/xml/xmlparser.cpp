#include "vorn/utils/xml/xmlparser.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "vorn/log.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlentities.h"

namespace vorn {

namespace {

// Longer file lines are fed in pieces.
const std::string::size_type LONGEST_WHOLE_LINE = 256;

// Bytes read from a file at a time.
const size_t READ_BLOCK = 64 * 1024;

bool IsBlank( char c )
{
	return c == ' ' || c == '\t';
}

// Drops line feeds from the end while at least two characters remain, then
// trims (as Trim does); a lone line feed survives both. Gives the range of
// what is left.
void CleanRange( const std::string& text, std::string::size_type& begin, std::string::size_type& end )
{
	end = text.size();
	while( end >= 2 && text[ end - 1 ] == '\n' )
		--end;
	begin = 0;
	while( begin < end && IsBlank( text[ begin ] ) )
		++begin;
	while( end > begin && ( IsBlank( text[ end - 1 ] ) || text[ end - 1 ] == '\r' ) )
		--end;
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

	// Only plain files: a file name may come from downloaded data, and a
	// device or a pipe would never end or never answer.
	std::ifstream file;
	if( userfolders::IsRegularFile( fileName ) )
		file.open( fileName.c_str(), std::ios::in | std::ios::binary );
	if( !file.is_open() )
	{
		CLog::GetSingleton()->Error() << "Unable to open xml-file: " << fileName << std::endl;
	}
	else
	{
		// Read in large blocks and cut into lines here: a line at a time
		// through the stream costs more than the parsing. Only an unfinished
		// line is carried over to the next block, so memory stays bounded by
		// the block and the longest line, as with reading line by line.
		std::vector< char > block( READ_BLOCK );
		std::string carried;
		for( ;; )
		{
			file.read( block.data(), static_cast< std::streamsize >( block.size() ) );
			const std::streamsize got = file.gcount();
			if( got <= 0 )
				break;
			const char* at = block.data();
			const char* const end = at + got;
			while( at < end )
			{
				const char* newline = static_cast< const char* >( std::memchr( at, '\n', end - at ) );
				if( !newline )
				{
					carried.append( at, end );
					break;
				}
				if( carried.empty() )
				{
					FeedLine( at, newline );
				}
				else
				{
					carried.append( at, newline );
					FeedLine( carried.data(), carried.data() + carried.size() );
					carried.clear();
				}
				at = newline + 1;
			}
		}
		// The last line, when the file does not end with a line break.
		if( !carried.empty() )
			FeedLine( carried.data(), carried.data() + carried.size() );
		// A read error part way, as of a failing disk.
		if( file.bad() )
			CLog::GetSingleton()->Error() << "Unable to open xml-file: " << fileName << std::endl;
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

void CXmlParser::FeedLine( const char* begin, const char* end )
{
	if( static_cast< std::string::size_type >( end - begin ) <= LONGEST_WHOLE_LINE )
		Feed( begin, end );
	else
		FeedInPieces( begin, end );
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

	if( myHandler )
	{
		std::string::size_type begin = 0, end = 0;
		CleanRange( myTextBuffer, begin, end );
		myText.assign( myTextBuffer, begin, end - begin );
		myHandler->Characters( myText );
	}
	myTextBuffer.clear();
}

void CXmlParser::HandleTag()
{
	std::string::size_type begin = 0, end = 0;
	CleanRange( myTagBuffer, begin, end );
	if( begin == end )
	{
		myTagBuffer.clear();
		return;
	}

	const char first = myTagBuffer[ begin ];
	if( first == '/' || first == '!' )
	{
		// The end tag's name goes into a string kept for the purpose, so
		// that closing an element allocates nothing.
		if( first == '/' && myHandler )
		{
			myText.assign( myTagBuffer, begin + 1, end - begin - 1 );
			myHandler->EndElement( myText );
		}
		myTagBuffer.clear();
		return;
	}

	std::string name;
	if( std::memchr( myTagBuffer.data() + begin, '=', end - begin ) == nullptr )
		name.assign( myTagBuffer, begin, end - begin );
	else
		name = TakeOffAttributes( myTagBuffer.substr( begin, end - begin ) );
	myTagBuffer.clear();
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

std::string CXmlParser::TakeOffAttributes( const std::string& tag )
{
	// One attribute per round: the text before the first "=" ends with the
	// attribute's name (after its last blank or tab); the value runs from
	// after the "=" to the first blank, tab or "/" outside double quotes, and
	// whatever follows the value joins the text that is left.
	//
	// The text left is kept as head + tag[from...]: head holds no "=", so
	// the next "=" always lies in the tag itself, and head only grows and
	// shrinks at its end. That keeps a hostile tag of a million attributes
	// linear; taking the text apart anew in every round would not.
	std::string head;
	std::vector< std::string::size_type > headBlanks;
	std::string::size_type from = 0;
	for( ;; )
	{
		const std::string::size_type equals = tag.find( '=', from );
		if( equals == std::string::npos )
			return head + tag.substr( from );

		// The text before the "=", trimmed, is head followed by this piece.
		std::string::size_type pieceBegin = from;
		if( head.empty() )
		{
			while( pieceBegin < equals && IsBlank( tag[ pieceBegin ] ) )
				++pieceBegin;
		}
		for( std::string::size_type i = pieceBegin; i < equals; ++i )
		{
			if( IsBlank( tag[ i ] ) )
				headBlanks.push_back( head.size() );
			head += tag[ i ];
		}
		while( !head.empty() && ( IsBlank( head.back() ) || head.back() == '\r' ) )
		{
			if( IsBlank( head.back() ) )
				headBlanks.pop_back();
			head.pop_back();
		}

		std::string name;
		if( !headBlanks.empty() )
		{
			const std::string::size_type blank = headBlanks.back();
			headBlanks.pop_back();
			name = head.substr( blank + 1 );
			head.resize( blank );
		}
		// Without a blank in front of the attribute name, as in "<a=1>" or a
		// name glued to the element by a line break, the text stays the
		// element's name and the attribute is dropped.

		std::string::size_type valueBegin = equals + 1;
		while( valueBegin < tag.size() && IsBlank( tag[ valueBegin ] ) )
			++valueBegin;
		std::string::size_type valueEnd = valueBegin;
		bool quoted = false;
		for( ; valueEnd < tag.size(); ++valueEnd )
		{
			const char c = tag[ valueEnd ];
			if( c == '"' )
				quoted = !quoted;
			else if( !quoted && ( IsBlank( c ) || c == '/' ) )
				break;
		}

		if( !name.empty() && !myAttributes.count( name ) )
		{
			const std::string value = RemoveQuotes( Trim( tag.substr( valueBegin, valueEnd - valueBegin ) ) );
			myAttributes.emplace( name, CAnyContainer( DecodeXmlEntities( value ) ) );
		}
		from = valueEnd;
	}
}

} // end of namespace vorn
