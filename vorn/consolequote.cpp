/*
 * Tests whether a text can stand between double quotes on a console line, then wraps it or refuses
 * it with a warning.
 */
#include "vorn/consolequote.h"

#include "vorn/log.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {

namespace {

bool IsControl(char c)
{
	// Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20
	// without this cast.
	const unsigned char byte = static_cast< unsigned char >( c );
	return byte < 0x20 || byte == 0x7F;
}

} // end of anonymous namespace

bool IsQuotableConsoleText(const std::string& text)
{
	for( char c : text )
		if( c == '"' || IsControl( c ) )
			return false;
	return true;
}

std::string QuoteConsoleArgument(const std::string& text, const std::string& who)
{
	if( IsQuotableConsoleText( text ) )
		return "\"" + text + "\"";
	CLog::GetSingleton()->Warning() << who << " - refused \"" << ReplaceControlCharacters( text, '?' ) << "\" for a console line: it holds a double quote or a control character" << std::endl;
	return std::string();
}

} // end of namespace vorn
