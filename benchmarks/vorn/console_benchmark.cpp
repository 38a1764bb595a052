// Costs of the console language and the any-container on the paths that run
// often: key bindings and script lines, XML attributes and signal arguments.
// Not a test: run it by hand.

#include <string>

#include <benchmark/benchmark.h>

#include "vorn/console.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"

using namespace vorn;

namespace {

// Hands its first argument back as the result, so what Execute returns depends on the arguments
// the console parsed. A call with no arguments gives an empty string instead of reading argument
// 0.
class CFirstArgumentCommand : public CConsoleCommand
{
public:
	std::string Execute( const CConsoleArgs* args ) override { return args->Count() ? args->GetString( 0 ) : std::string(); }
	std::string Execute() override { return std::string(); }
};

void BM_ConsoleCall( benchmark::State& state )
{
	CConsole console;
	CFirstArgumentCommand command;
	// Registered before the loop, so only the Execute call is timed.
	console.RegisterCommand( "starttask", &command );
	for( auto _ : state )
		benchmark::DoNotOptimize( console.Execute( "starttask(keyboard, Keyboard, 50)" ) );
}
BENCHMARK( BM_ConsoleCall );

// One line holding two calls, a quoted argument with a space in it and a trailing comment. Both
// names lead to the same command object.
void BM_ConsoleCompoundLine( benchmark::State& state )
{
	CConsole console;
	CFirstArgumentCommand command;
	console.RegisterCommand( "a", &command );
	console.RegisterCommand( "b", &command );
	for( auto _ : state )
		benchmark::DoNotOptimize( console.Execute( "a(1); b(\"two words\") // comment" ) );
}
BENCHMARK( BM_ConsoleCompoundLine );

void BM_ConsoleVariableRead( benchmark::State& state )
{
	CConsole console;
	int volume = 5;
	// The console gets the variable's address, and the line is the bare name with no parentheses
	// or arguments.
	console.BindVariable( "volume", &volume );
	for( auto _ : state )
		benchmark::DoNotOptimize( console.Execute( "volume" ) );
}
BENCHMARK( BM_ConsoleVariableRead );

void BM_AnyContainerTextAttribute( benchmark::State& state )
{
	// Built once outside the loop, so each pass pays for boxing the string and converting it to
	// int, not for making it from the literal.
	const std::string text = "1234";
	for( auto _ : state )
	{
		CAnyContainer box( text );
		benchmark::DoNotOptimize( CAnyContainerToInt( box ) );
	}
}
BENCHMARK( BM_AnyContainerTextAttribute );

void BM_AnyContainerSignalArgument( benchmark::State& state )
{
	int i = 0;
	for( auto _ : state )
	{
		// The increment gives every pass a new value to box.
		CAnyContainer box( ++i );
		benchmark::DoNotOptimize( CAnyContainerCast< int >( box ) );
	}
}
BENCHMARK( BM_AnyContainerSignalArgument );

void BM_AnyContainerCopy( benchmark::State& state )
{
	const CAnyContainer box( std::string( "level" ) );
	for( auto _ : state )
	{
		CAnyContainer copy( box );
		benchmark::DoNotOptimize( copy );
	}
}
BENCHMARK( BM_AnyContainerCopy );

} // end of anonymous namespace

BENCHMARK_MAIN();
