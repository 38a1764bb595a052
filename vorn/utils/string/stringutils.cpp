#include "vorn/utils/string/stringutils.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace vorn {

namespace {

// The first double quote in [from, end), or npos. Only quotes in front of
// the candidate matter, so no search runs past it: a split of a long text
// without quotes would otherwise scan the whole rest for every piece.
std::string::size_type FindQuoteBefore( const std::string& text, std::string::size_type from, std::string::size_type end )
{
	if( from >= end )
		return std::string::npos;
	const void* quote = std::memchr( text.data() + from, '"', end - from );
	return quote ? static_cast< std::string::size_type >( static_cast< const char* >( quote ) - text.data() ) : std::string::npos;
}

// The quote walk shared by both outside-quote searches; find(from) gives the
// next candidate at or after from.
template <class Finder>
std::string::size_type FindSkippingQuotes( const std::string& text, std::string::size_type start, Finder find )
{
	const std::string::size_type npos = std::string::npos;

	std::string::size_type pos = find( start );
	if( pos == npos )
		return npos;

	std::string::size_type q1 = FindQuoteBefore( text, start, pos );
	if( q1 == npos )
		return pos;

	std::string::size_type q2 = text.find( '"', q1 + 1 );

	while( q1 != npos && q1 < pos )
	{
		if( pos < q2 )
		{
			pos = find( pos + 1 );
			if( pos == npos )
				return npos;
		}

		// An occurrence that starts on the closing quote itself lies outside
		// the pair; "<=" keeps such a search from standing still forever.
		if( q2 <= pos )
		{
			q1 = ( q2 == npos ) ? npos : FindQuoteBefore( text, q2 + 1, pos );
			q2 = ( q1 == npos ) ? npos : text.find( '"', q1 + 1 );
		}
	}

	return pos;
}

// find(text, from) gives the next delimiter at or after from. The pieces
// are taken from a moving start rather than by erasing the text's front, so
// that long texts split in linear time.
template <class Finder>
std::vector< std::string > SplitWith( const std::string& delimiter, const std::string& text, int maxCuts, Finder find )
{
	std::vector< std::string > result;

	// An empty delimiter would be found at position 0 forever.
	if( delimiter.empty() )
	{
		if( !text.empty() )
			result.push_back( text );
		return result;
	}

	std::string::size_type rest = 0;
	int cuts = 0;
	while( maxCuts < 0 || cuts < maxCuts )
	{
		const std::string::size_type pos = find( text, rest );
		if( pos == std::string::npos )
			break;
		if( pos != rest )
			result.push_back( text.substr( rest, pos - rest ) );
		rest = pos + delimiter.size();
		++cuts;
	}

	if( rest < text.size() )
		result.push_back( text.substr( rest ) );

	return result;
}

int LimitToCuts( int count )
{
	return count <= 1 ? 0 : count - 1;
}

} // end of anonymous namespace

std::string::size_type FindOutsideQuotes( const std::string& what, const std::string& text, std::string::size_type start )
{
	return FindSkippingQuotes( text, start, [&]( std::string::size_type from ) { return text.find( what, from ); } );
}

std::string::size_type FindFirstOfOutsideQuotes( const std::string& characters, const std::string& text, std::string::size_type start )
{
	return FindSkippingQuotes( text, start, [&]( std::string::size_type from ) { return text.find_first_of( characters, from ); } );
}

bool ContainsString( const std::string& what, const std::string& text )
{
	if( text.empty() )
		return what.empty();
	return text.find( what ) != std::string::npos;
}

bool StartsWith( const std::string& prefix, const std::string& text )
{
	if( prefix.size() >= text.size() )
		return prefix == text;
	return text.compare( 0, prefix.size(), prefix ) == 0;
}

std::string CutPrefix( const std::string& prefix, const std::string& text )
{
	if( prefix.size() >= text.size() )
		return std::string();
	return text.substr( prefix.size() );
}

bool IsNumeric( const std::string& text )
{
	if( text.empty() )
		return false;
	return text.find_first_not_of( "0123456789.+-" ) == std::string::npos;
}

int FindSequence( const std::string& pattern, const char* buffer, int byteCount )
{
	if( pattern.empty() || buffer == nullptr || byteCount <= 0 )
		return -1;

	const int length = static_cast< int >( pattern.size() );
	for( int i = 0; i + length <= byteCount; ++i )
	{
		if( std::memcmp( buffer + i, pattern.data(), pattern.size() ) == 0 )
			return i;
	}
	return -1;
}

bool ContainsSequence( const std::string& pattern, const char* buffer, int byteCount )
{
	if( pattern.empty() )
		return byteCount <= 0;
	return FindSequence( pattern, buffer, byteCount ) >= 0;
}

std::string ReplaceString( const std::string& what, const std::string& with, const std::string& text, int count )
{
	if( what.empty() || count == 0 )
		return text;

	// When the replacement holds the searched text, resuming at the
	// replacement would never end; such a search resumes behind it instead.
	const bool resumeBehind = ( with.find( what ) != std::string::npos );

	// The text being searched is carry followed by the unread rest of text
	// from position next; everything before it is final. Keeping only the
	// changed stretch in carry, instead of editing one string in place,
	// keeps long texts with many replacements linear.
	std::string result;
	std::string carry;
	std::string::size_type next = 0;
	const std::string::size_type length = what.size();

	// The character at position i of carry followed by the rest.
	auto at = [ & ]( std::string::size_type i ) -> char
	{
		return i < carry.size() ? carry[ i ] : text[ next + ( i - carry.size() ) ];
	};
	const auto available = [ & ]() { return carry.size() + ( text.size() - next ); };

	int replaced = 0;
	while( count == -1 || replaced < count )
	{
		// First an occurrence that starts inside carry, then one in the rest.
		std::string::size_type found = std::string::npos;
		for( std::string::size_type k = 0; k < carry.size() && k + length <= available(); ++k )
		{
			std::string::size_type j = 0;
			while( j < length && at( k + j ) == what[ j ] )
				++j;
			if( j == length )
			{
				found = k;
				break;
			}
		}
		if( found == std::string::npos )
		{
			const std::string::size_type inRest = text.find( what, next );
			if( inRest == std::string::npos )
				break;
			found = carry.size() + ( inRest - next );
		}

		// Everything before the occurrence becomes final.
		const std::string::size_type end = found + length;
		if( found < carry.size() )
		{
			result.append( carry, 0, found );
		}
		else
		{
			result += carry;
			result.append( text, next, found - carry.size() );
		}

		std::string remainder;
		if( end < carry.size() )
			remainder = carry.substr( end );
		else
			next += end - carry.size();

		if( resumeBehind )
		{
			result += with;
			carry = remainder;
		}
		else
		{
			carry = with + remainder;
		}
		++replaced;
	}

	result += carry;
	result.append( text, next, std::string::npos );
	return result;
}

std::string Trim( const std::string& text )
{
	const std::string::size_type first = text.find_first_not_of( " \t" );
	if( first == std::string::npos )
		return std::string();

	const std::string::size_type last = text.find_last_not_of( " \t\r" );
	if( last == std::string::npos || last < first )
		return std::string();

	return text.substr( first, last - first + 1 );
}

std::string RemoveQuotes( const std::string& text )
{
	std::string result = text;
	if( !result.empty() && ( result.front() == '"' || result.front() == '\'' ) )
		result.erase( 0, 1 );
	if( !result.empty() && ( result.back() == '"' || result.back() == '\'' ) )
		result.erase( result.size() - 1 );
	return result;
}

std::string ToUpper( const std::string& text )
{
	std::string result = text;
	for( char& c : result )
		c = static_cast< char >( std::toupper( static_cast< unsigned char >( c ) ) );
	return result;
}

std::string ToLower( const std::string& text )
{
	std::string result = text;
	for( char& c : result )
		c = static_cast< char >( std::tolower( static_cast< unsigned char >( c ) ) );
	return result;
}

bool IsAlphaNumeric( char c )
{
	return ( c >= '0' && c <= '9' ) || ( c >= 'a' && c <= 'z' ) || ( c >= 'A' && c <= 'Z' );
}

int HexDigitValue( char c )
{
	if( c >= '0' && c <= '9' )
		return c - '0';
	if( c >= 'a' && c <= 'f' )
		return c - 'a' + 10;
	if( c >= 'A' && c <= 'F' )
		return c - 'A' + 10;
	return -1;
}

std::string KeepAlphaNumeric( const std::string& text )
{
	std::string result;
	result.reserve( text.size() );
	for( char c : text )
	{
		if( IsAlphaNumeric( c ) )
			result += c;
	}
	return result;
}

std::string ReplaceControlCharacters( const std::string& text, char replacement )
{
	std::string result = text;
	for( char& c : result )
	{
		const unsigned char byte = static_cast< unsigned char >( c );
		if( byte < 0x20 || byte == 0x7F )
			c = replacement;
	}
	return result;
}

std::string ExcerptForLog( const std::string& text, std::string::size_type maxLength )
{
	static const char* const digits = "0123456789ABCDEF";
	const std::string::size_type length = std::min( text.size(), maxLength );
	std::string result;
	result.reserve( length + 3 );
	for( std::string::size_type i = 0; i < length; ++i )
	{
		const unsigned char byte = static_cast< unsigned char >( text[ i ] );
		if( byte == '\\' )
			result += "\\\\";
		else if( byte >= 0x20 && byte < 0x7F )
			result += static_cast< char >( byte );
		else
		{
			result += "\\x";
			result += digits[ byte >> 4 ];
			result += digits[ byte & 15 ];
		}
	}
	if( text.size() > maxLength )
		result += "...";
	return result;
}

std::string MakeAlphaNumeric( const std::string& text )
{
	std::string result = text;
	for( char& c : result )
	{
		if( IsAlphaNumeric( c ) )
			continue;

		// Bytes above 127 go through the same modulus, so they too land on
		// one of the 61 characters below.
		const int r = static_cast< unsigned char >( c ) % 61;
		if( r < 10 )
			c = static_cast< char >( '0' + r );
		else if( r < 36 )
			c = static_cast< char >( 'A' + ( r - 10 ) );
		else
			c = static_cast< char >( 'a' + ( r - 36 ) );
	}
	return result;
}

namespace {

std::string::size_type FindPlain( const std::string& delimiter, const std::string& text, std::string::size_type from )
{
	return text.find( delimiter, from );
}

} // end of anonymous namespace

std::vector< std::string > Split( const std::string& delimiter, std::string text )
{
	return SplitWith( delimiter, text, -1, [&]( const std::string& t, std::string::size_type from ) { return FindPlain( delimiter, t, from ); } );
}

std::vector< std::string > SplitLimited( const std::string& delimiter, std::string text, int count )
{
	return SplitWith( delimiter, text, LimitToCuts( count ), [&]( const std::string& t, std::string::size_type from ) { return FindPlain( delimiter, t, from ); } );
}

// Searching the rest from its own start sees the same quotes as searching
// the whole text from there, because quotes before the start are not looked at.
std::vector< std::string > SplitOutsideQuotes( const std::string& delimiter, std::string text )
{
	return SplitWith( delimiter, text, -1, [&]( const std::string& t, std::string::size_type from ) { return FindOutsideQuotes( delimiter, t, from ); } );
}

std::vector< std::string > SplitOutsideQuotesLimited( const std::string& delimiter, std::string text, int count )
{
	return SplitWith( delimiter, text, LimitToCuts( count ), [&]( const std::string& t, std::string::size_type from ) { return FindOutsideQuotes( delimiter, t, from ); } );
}

std::string NumberToPrintable( unsigned int number )
{
	std::string result( number / 94, '~' );
	result += static_cast< char >( number % 94 + 32 );
	return result;
}

std::string NumbersToPrintable( const std::vector< unsigned int >& numbers )
{
	std::string result;
	for( unsigned int number : numbers )
		result += NumberToPrintable( number );
	return result;
}

std::vector< int > PrintableToNumbers( const std::string& text )
{
	std::vector< int > result( 1, 0 );
	for( char c : text )
	{
		// A long run of '~' in a damaged text saturates instead of overflowing.
		const long long sum = static_cast< long long >( result.back() ) + ( static_cast< unsigned char >( c ) - 32 );
		result.back() = static_cast< int >( std::min< long long >( std::max< long long >( sum, INT_MIN ), INT_MAX ) );
		if( c != '~' )
			result.push_back( 0 );
	}
	return result;
}

} // end of namespace vorn
