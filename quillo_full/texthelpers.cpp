#include "quillo_full/texthelpers.h"

#include <cstdio>
#include <sstream>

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

} // end of namespace quillo
