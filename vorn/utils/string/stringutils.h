#ifndef VORN_UTILS_STRING_STRINGUTILS_H
#define VORN_UTILS_STRING_STRINGUTILS_H

#include <sstream>
#include <string>
#include <vector>

namespace vorn {

//-----------------------------------------------------------------------------
// Searching. Only the double quote opens and closes a quoted stretch.

std::string::size_type FindOutsideQuotes( const std::string& what, const std::string& text, std::string::size_type start = 0 );
std::string::size_type FindFirstOfOutsideQuotes( const std::string& characters, const std::string& text, std::string::size_type start = 0 );

bool ContainsString( const std::string& what, const std::string& text );
bool StartsWith( const std::string& prefix, const std::string& text );

// Cuts as many characters as the prefix has; callers test StartsWith first.
std::string CutPrefix( const std::string& prefix, const std::string& text );

// Not empty and only characters of "0123456789.+-" (so "1-2" counts).
bool IsNumeric( const std::string& text );

// Byte-pattern search in binary data, for markers inside files.
bool ContainsSequence( const std::string& pattern, const char* buffer, int byteCount );
int FindSequence( const std::string& pattern, const char* buffer, int byteCount );

//-----------------------------------------------------------------------------
// Transforming

// count -1 means no limit. The search resumes at the replacement, so text
// produced by a replacement can match again.
std::string ReplaceString( const std::string& what, const std::string& with, const std::string& text, int count = -1 );

// Leading spaces and tabs; trailing spaces, tabs and carriage returns.
std::string Trim( const std::string& text );
std::string RemoveQuotes( const std::string& text );
std::string ToUpper( const std::string& text );
std::string ToLower( const std::string& text );

bool IsAlphaNumeric( char c );
// The value of a hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue( char c );
std::string KeepAlphaNumeric( const std::string& text );
// Control characters (below 0x20, and 0x7F) become the replacement, so that
// outside text shown in a log line stays on one line.
std::string ReplaceControlCharacters( const std::string& text, char replacement );
// Outside text of any bytes (a name read from a damaged file) for a log
// line: printable ASCII stays, every other byte becomes "\xNN" (and "\"
// itself "\\"); past maxLength bytes of the text it is cut and ends "...".
std::string ExcerptForLog( const std::string& text, std::string::size_type maxLength );
std::string MakeAlphaNumeric( const std::string& text );

//-----------------------------------------------------------------------------
// Splitting; empty pieces are never produced.

std::vector< std::string > Split( const std::string& delimiter, std::string text );
std::vector< std::string > SplitLimited( const std::string& delimiter, std::string text, int count );
std::vector< std::string > SplitOutsideQuotes( const std::string& delimiter, std::string text );
std::vector< std::string > SplitOutsideQuotesLimited( const std::string& delimiter, std::string text, int count );

//-----------------------------------------------------------------------------
// Lists of numbers as printable text (codes 32 to 126).

std::string NumberToPrintable( unsigned int number );
std::string NumbersToPrintable( const std::vector< unsigned int >& numbers );
std::vector< int > PrintableToNumbers( const std::string& text );

namespace stl {

// An input string stream that keeps its own copy of the source text, for
// readers that want the whole text rather than what the stream extracts.
class stringstream : public std::istringstream
{
public:
	explicit stringstream( const std::string& text, std::ios_base::openmode mode = std::ios_base::in ) :
		std::istringstream( text, mode ),
		myString( text )
	{
	}

	const std::string& GetString() const { return myString; }

private:
	std::string myString;
};

} // end of namespace stl

} // end of namespace vorn

#endif
