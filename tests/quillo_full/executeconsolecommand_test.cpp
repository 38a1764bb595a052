// Console lines of buttons and pop-ups run on the main console at once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/executeconsolecommand.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"

namespace quillo {
namespace {

// Notes the number it is given.
class CNoteCommand : public vorn::CConsoleCommand
{
public:
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		notes.push_back( args && args->Count() > 0 ? args->GetString( 0 ) : std::string( "-" ) );
		return "answer";
	}
	std::string Execute() override { return Execute( nullptr ); }

	std::vector< std::string > notes;
};

class ExecuteConsoleCommandTest : public ::testing::Test
{
protected:
	void SetUp() override { Console()->RegisterCommand( "TestNote", &note ); }
	void TearDown() override { Console()->UnregisterCommand( "TestNote" ); }

	static vorn::CConsole* Console() { return vorn::CApplicationFactory::GetSingleton()->GetConsole(); }

	CNoteCommand note;
};

TEST_F(ExecuteConsoleCommandTest, RunsEveryCommandOfTheLineBeforeItReturns)
{
	ExecuteConsoleCommand( "TestNote( \"a\" );TestNote( \"b\" )" );
	EXPECT_EQ( ( std::vector< std::string >{ "a", "b" } ), note.notes );

	// Unknown commands and broken lines are the console's business: the
	// call neither fails nor stops the commands that can run.
	ExecuteConsoleCommand( "NoSuchCommandHere( 1 );TestNote( \"c\" )" );
	ExecuteConsoleCommand( "TestNote( \"" );
	ExecuteConsoleCommand( "" );
	ASSERT_GE( note.notes.size(), 3u );
	EXPECT_EQ( "c", note.notes[ 2 ] );
}

} // namespace
} // namespace quillo
