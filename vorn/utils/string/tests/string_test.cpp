// Built-in self-test of the string utilities, run by the "unittest" task.
#include "vorn/tester/tester.h"
#include "vorn/utils/string/stringutils.h"

#include <string>
#include <vector>

namespace vorn {
namespace {

typedef std::vector< std::string > Pieces;

int StringTest()
{
	int failures = 0;
	auto check = [ &failures ]( bool passed ) { failures += passed ? 0 : 1; };

	check( Trim( " \t \t" ).empty() );
	check( Trim( "\r x \r" ) == "\r x" );
	check( RemoveQuotes( "\"abc'" ) == "abc" );
	check( RemoveQuotes( "\"" ).empty() );
	check( FindOutsideQuotes( ",", "\"a,b\",c", 0 ) == 5 );
	check( FindOutsideQuotes( ",", "\"a,b", 0 ) == std::string::npos );
	check( SplitOutsideQuotes( ",", "f(\"a,b\",c)" ) == Pieces( { "f(\"a,b\"", "c)" } ) );
	check( Split( ",", ",,a,,b," ) == Pieces( { "a", "b" } ) );
	check( SplitLimited( ",", ",a,b", 2 ) == Pieces( { "a,b" } ) );
	check( !IsNumeric( "" ) && IsNumeric( "-12.5" ) && !IsNumeric( "1e5" ) );
	check( !StartsWith( "abc", "ab" ) && StartsWith( "", "x" ) );
	check( ReplaceString( "aa", "a", "aaaa", -1 ) == "a" );
	check( NumberToPrintable( 0 ) == " " && NumberToPrintable( 94 ) == "~ " && NumberToPrintable( 200 ) == "~~," );
	check( PrintableToNumbers( "~!" ) == std::vector< int >( { 95, 0 } ) );
	check( MakeAlphaNumeric( "a b" ) == "aWb" );
	check( FindSequence( "ab", "aab", 3 ) == 1 );
	check( ToUpper( "aBc" ) == "ABC" && ToLower( "aBc" ) == "abc" );

	return failures;
}

tester::CTester ourRegistration( &StringTest, "StringTest", "..\\..\\Source\\vorn\\utils\\string\\tests\\string_test" );

} // namespace
} // namespace vorn
