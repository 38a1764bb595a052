/*
 * Checks that quoted text passes through the console's parser as a single literal argument, and
 * that text which cannot be quoted is refused with an empty result and one warning. The first case
 * executes the quoted text on a real console, where one command catches the arguments and another
 * shows whether part of the text ran. The second case tests the refusal without a console.
 */
#include "vorn/consolequote.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/tasks/logcapture.h"
#include "vorn/console.h"

namespace vorn {
namespace {

// Keeps the arguments of its last call; any other command it would reach
// counts as an escape.
class CArgumentCatcher : public CConsoleCommand
{
public:
	std::string Execute( const CConsoleArgs* args ) override
	{
		arguments.clear();
		for( int i = 0; i < args->Count(); ++i )
			arguments.push_back( args->GetString( i ) );
		++calls;
		return std::string();
	}
	// Runs for a call without an argument list; it counts the call but leaves the caught arguments
	// as they were.
	std::string Execute() override { ++calls; return std::string(); }

	std::vector< std::string > arguments;
	int calls = 0;
};

TEST( ConsoleQuoteTest, QuotedTextReachesTheCommandAsOneLiteralArgument )
{
	const char* texts[] = {
		"data/sfx/hit_002.wav",
		"",
		"a; Escaped( 1 ); b",
		"two, arguments",
		"Game::Quit()",
		"comment // here",
		"x = 5",
		"(unbalanced",
		"single ' quote and tab-free text",
	};
	for( const char* text : texts )
	{
		// Console and catchers are new for each text, so the counts below start at 0.
		CConsole console;
		CArgumentCatcher play;
		CArgumentCatcher escaped;
		console.RegisterCommand( "Play", &play );
		console.RegisterCommand( "Escaped", &escaped );

		const std::string quoted = QuoteConsoleArgument( text, "ConsoleQuoteTest" );
		ASSERT_EQ( "\"" + std::string( text ) + "\"", quoted );
		// If the quotes did not hold, the semicolons in "a; Escaped( 1 ); b" would cut the line
		// into statements and the second catcher would be called.
		console.Execute( "Play( " + quoted + " )", false );
		EXPECT_EQ( 1, play.calls ) << text;
		EXPECT_EQ( 0, escaped.calls ) << text;
		ASSERT_EQ( 1u, play.arguments.size() ) << text;
		EXPECT_EQ( text, play.arguments[ 0 ] );
	}
}

TEST( ConsoleQuoteTest, TextThatCouldEndTheQuotesIsRefusedWithOneLine )
{
	// These are std::string and not char pointers because of the nul case: the explicit length 8
	// keeps the bytes behind the nul.
	const std::string texts[] = {
		"x\" ); Escaped( \"",
		"\"",
		"line\nbreak",
		"carriage\rreturn",
		"tab\there",
		std::string( "nul\0byte", 8 ),
		"delete\x7f",
	};
	for( const std::string& text : texts )
	{
		test::CLogCapture log;
		EXPECT_FALSE( IsQuotableConsoleText( text ) );
		EXPECT_EQ( "", QuoteConsoleArgument( text, "Caller" ) );
		ASSERT_EQ( 1u, log.Lines().size() );
		EXPECT_EQ( CLog::LINE_WARNING, log.Lines()[ 0 ].second );
		EXPECT_EQ( 0u, log.Lines()[ 0 ].first.find( "Caller - refused" ) ) << log.Lines()[ 0 ].first;
		// The line stays one line.
		EXPECT_EQ( std::string::npos, log.Lines()[ 0 ].first.find_first_of( "\r\n\t" ) );
	}
	// Bytes above 0x7F (text in other alphabets) are plain text.
	EXPECT_TRUE( IsQuotableConsoleText( "caf\xc3\xa9.wav" ) );
}

} // namespace
} // namespace vorn
