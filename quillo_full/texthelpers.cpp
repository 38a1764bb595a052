#include "quillo_full/texthelpers.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "vorn/utils/random/random.h"

namespace quillo {

char RandomAlnumChar()
{
	const int value = vorn::RandomInt( 0, 61 );
	if( value < 10 )
		return static_cast< char >( '0' + value );
	if( value < 36 )
		return static_cast< char >( 'A' + value - 10 );
	return static_cast< char >( 'a' + value - 36 );
}

std::string RandomString(int n)
{
	std::string text;
	for( int i = 0; i < n; ++i )
		text += RandomAlnumChar();
	return text;
}

std::string ReplaceUidText(const std::string& text, const std::string& id)
{
	static const std::string open = "[UID]";
	static const std::string close = "[/UID]";

	std::string result = text;
	std::string::size_type start = 0;
	while( true )
	{
		const std::string::size_type begin = result.find( open, start );
		if( begin == std::string::npos )
			break;
		const std::string::size_type content = begin + open.size();
		const std::string::size_type end = result.find( close, content );
		if( end == std::string::npos )
			break;
		result.replace( content, end - content, id );
		start = content + id.size() + close.size();
	}
	return result;
}

std::string FormatPlayTime(unsigned int ms)
{
	char text[ 32 ];
	std::snprintf( text, sizeof( text ), "%02u:%02u:%02u", ms / 60000, ( ms % 60000 ) / 1000, ( ms % 1000 ) / 10 );
	return text;
}

std::string FormatSliderValue(float value)
{
	std::ostringstream text;
	text << value;
	return text.str();
}

namespace {

const char* const PATH_GAP = "...";
// What is left of a path at most: its first and its last characters.
const std::size_t PATH_HEAD = 6;
const std::size_t PATH_TAIL = 12;

struct CPathWord
{
	std::size_t start;
	std::size_t length;
	// Characters taken out of its middle so far.
	std::size_t cut;
};

} // end of anonymous namespace

std::string ShortenPathsToFit(const std::string& text, const std::function< bool( const std::string& ) >& fits)
{
	if( fits( text ) )
		return text;
	std::vector< CPathWord > paths;
	for( std::size_t start = 0; start < text.size(); )
	{
		std::size_t end = text.find( ' ', start );
		if( end == std::string::npos )
			end = text.size();
		if( text.find( '/', start ) < end && end - start > PATH_HEAD + PATH_TAIL + 3 )
			paths.push_back( CPathWord{ start, end - start, 0 } );
		start = end + 1;
	}
	std::string shortened = text;
	for( ;; )
	{
		// The path that is longest as it stands now loses one more character.
		CPathWord* longest = nullptr;
		for( CPathWord& path : paths )
		{
			const std::size_t shown = path.length - path.cut;
			if( shown > PATH_HEAD + PATH_TAIL + 3 && ( !longest || shown > longest->length - longest->cut ) )
				longest = &path;
		}
		if( !longest )
			return shortened;
		++longest->cut;
		shortened.clear();
		std::size_t from = 0;
		for( const CPathWord& path : paths )
		{
			shortened += text.substr( from, path.start - from );
			if( path.cut == 0 )
			{
				shortened += text.substr( path.start, path.length );
			}
			else
			{
				// A third of what stays at its start, the rest at its end,
				// which names the file or the folder.
				const std::size_t kept = path.length - path.cut - 3;
				const std::size_t head = std::max( PATH_HEAD, kept / 3 );
				shortened += text.substr( path.start, head ) + PATH_GAP + text.substr( path.start + path.length - ( kept - head ), kept - head );
			}
			from = path.start + path.length;
		}
		shortened += text.substr( from );
		if( fits( shortened ) )
			return shortened;
	}
}

} // end of namespace quillo
