// Built-in self-test of the string utilities, run by the "unittest" task:
// printable number coding, splitting, trimming, case and number texts.
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "vorn/tester/testtable.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {
namespace {

typedef std::vector< std::string > Pieces;

std::vector< unsigned int > Unsigned( const std::vector< int >& numbers )
{
	return std::vector< unsigned int >( numbers.begin(), numbers.end() );
}

// Decoding always ends with the number that a further character would
// start, 0; the numbers before it are the ones encoded.
bool CodesBack( const std::vector< unsigned int >& numbers )
{
	std::vector< unsigned int > decoded = Unsigned( PrintableToNumbers( NumbersToPrintable( numbers ) ) );
	if( decoded.empty() || decoded.back() != 0 )
		return false;
	decoded.pop_back();
	return decoded == numbers;
}

// The random numbers stay within 0 to 32767, the range of the C runtime's
// generator on the platform the test was written for: larger numbers are
// written as one "~" per 94, and a number near 2^31 would take 20 MB.
unsigned int SmallRandom()
{
	return static_cast< unsigned int >( std::rand() % 32768 );
}

int PrintableNumbersPart()
{
	std::string printable;
	for( char c = ' '; c <= '~'; ++c )
		printable += c;
	const std::vector< unsigned int > decoded = Unsigned( PrintableToNumbers( printable ) );
	VORN_TEST_ASSERT( CodesBack( decoded ) );

	std::srand( static_cast< unsigned int >( std::time( nullptr ) ) );

	VORN_TEST_ASSERT( CodesBack( std::vector< unsigned int >( 10, 94 ) ) );

	std::vector< unsigned int > randoms;
	for( int i = 0; i < 100; ++i )
		randoms.push_back( SmallRandom() );
	VORN_TEST_ASSERT( CodesBack( randoms ) );
	return 0;
}

Pieces NumberTexts( int count )
{
	Pieces texts;
	for( int i = 0; i < count; ++i )
		texts.push_back( std::to_string( i ) );
	return texts;
}

std::string Joined( const Pieces& pieces, const std::string& delimiter, int from )
{
	std::string text;
	for( int i = from; i < static_cast< int >( pieces.size() ); ++i )
		text += pieces[ i ] + delimiter;
	return text;
}

int SplittingPart()
{
	const Pieces numbers = NumberTexts( 100 );
	VORN_TEST_ASSERT( Split( "|", Joined( numbers, "|", 0 ) ) == numbers );
	VORN_TEST_ASSERT( Split( "foobar", Joined( numbers, "foobar", 0 ) ) == numbers );

	VORN_TEST_ASSERT( Split( "12", "10212102" ) == Pieces( { "102", "102" } ) );
	VORN_TEST_ASSERT( SplitLimited( "12", "10212102", 2 ) == Pieces( { "102", "102" } ) );

	for( const std::string delimiter : { "|", "foobar" } )
	{
		Pieces limited = NumberTexts( 49 );
		limited.push_back( Joined( numbers, delimiter, 49 ) );
		VORN_TEST_ASSERT( SplitLimited( delimiter, Joined( numbers, delimiter, 0 ), 50 ) == limited );
	}
	return 0;
}

void AppendRandomRun( std::string& text )
{
	for( int round = 0; round < 100; ++round )
	{
		const int length = std::rand() % 100;
		for( int i = 0; i < length; ++i )
			text += ( std::rand() % 2 == 1 ) ? ' ' : '\t';
	}
}

void AppendPairs( std::string& text )
{
	for( int i = 0; i < 100; ++i )
		text += "foo barfoo\tbar";
}

int TrimmingPart()
{
	const std::string words = "quills/brush/stroke/level/ball/island";
	VORN_TEST_ASSERT( Trim( words ) == words );

	std::srand( static_cast< unsigned int >( std::time( nullptr ) ) );

	std::string a;
	std::string b;
	AppendPairs( b );
	AppendRandomRun( a );
	AppendPairs( a );
	VORN_TEST_ASSERT( Trim( a ) == b );

	a.clear();
	b.clear();
	AppendPairs( a );
	AppendPairs( b );
	AppendRandomRun( a );
	VORN_TEST_ASSERT( Trim( a ) == b );

	a.clear();
	b.clear();
	AppendRandomRun( a );
	AppendPairs( a );
	AppendPairs( b );
	AppendRandomRun( a );
	VORN_TEST_ASSERT( Trim( a ) == b );
	return 0;
}

int StringTest()
{
	if( int failed = PrintableNumbersPart() )
		return failed;
	if( int failed = SplittingPart() )
		return failed;
	if( int failed = TrimmingPart() )
		return failed;

	// Only A to Z change case; the Latin-1 letters stay as they are.
	const std::string lower = "\"abcdefghiklmopqrstuvxyz\xe5\xe4\xf6\"";
	VORN_TEST_ASSERT( lower.size() == 28 );
	VORN_TEST_ASSERT( ToLower( lower ) == lower );
	VORN_TEST_ASSERT( ToUpper( lower ) == "\"ABCDEFGHIKLMOPQRSTUVXYZ\xe5\xe4\xf6\"" );

	const std::string number = "-123456789.0";
	VORN_TEST_ASSERT( IsNumeric( number ) );
	return 0;
}

VORN_REGISTER_TEST( "StringTest", &StringTest );

} // namespace
} // namespace vorn
