#include "vorn/console.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/vorn/utils/filesystem/testpipe.h"
#include "vorn/log.h"

namespace vorn {
namespace {

// Every command of the fixture writes its name into one shared trace, so a
// case can check what ran and in which order.
typedef std::vector< std::string > Trace;

std::string Describe( const CConsoleArgs* args )
{
	std::string text;
	for( int i = 0; i < args->Count(); ++i )
	{
		if( i > 0 )
			text += ",";
		if( args->IsType( i, CVariable::TYPE_NUMBER ) )
			text += "n:" + args->GetString( i );
		else if( args->IsType( i, CVariable::TYPE_STRING ) )
			text += "s:" + args->GetString( i );
		else
			text += "none";
	}
	return text;
}

// Answers "name(arguments)" with a list and "name-" without one.
class CRecordingCommand : public CConsoleCommand
{
public:
	CRecordingCommand( const std::string& name, Trace& trace ) : myName( name ), myTrace( trace ) { }

	std::string Execute( const CConsoleArgs* args ) override
	{
		myTrace.push_back( myName );
		return myName + "(" + Describe( args ) + ")";
	}

	std::string Execute() override
	{
		myTrace.push_back( myName );
		return myName + "-";
	}

private:
	std::string myName;
	Trace& myTrace;
};

// Keeps the base Execute(args), which calls Execute().
class CQuitCommand : public CConsoleCommand
{
public:
	explicit CQuitCommand( Trace& trace ) : myTrace( trace ) { }

	std::string Execute() override
	{
		myTrace.push_back( "quit" );
		return "bye bye";
	}

private:
	Trace& myTrace;
};

class CLoadCommand : public CConsoleCommand
{
public:
	CLoadCommand( CConsole& console, Trace& trace ) : myConsole( console ), myTrace( trace ) { }

	std::string Execute( const CConsoleArgs* args ) override
	{
		if( args->Count() == 0 || !args->IsType( 0, CVariable::TYPE_STRING ) )
			return Execute();
		myTrace.push_back( "load" );
		return myConsole.ExecuteFile( args->GetString( 0 ) );
	}

	std::string Execute() override { return "Error: Load() You need to give a filename as a parameter."; }

private:
	CConsole& myConsole;
	Trace& myTrace;
};

// Records namespace lines instead of sending them to a task.
class CNamespaceConsole : public CConsole
{
public:
	std::string ExecuteInNamespace( const std::string& space, const std::string& rest ) override
	{
		return "NS[" + space + "|" + rest + "]";
	}
};

class CErrorCounter : public ILogListener
{
public:
	CErrorCounter() { CLog::GetSingleton()->AddListener( this ); }
	~CErrorCounter() override { CLog::GetSingleton()->RemoveListener( this ); }

	void OnLine( const std::string& line, int type ) override
	{
		if( type == CLog::LINE_ERROR )
			myErrors.push_back( line );
	}

	std::vector< std::string > myErrors;
};

class ConsoleTest : public ::testing::Test
{
protected:
	ConsoleTest() :
		myF( "f", myTrace ),
		myG( "g", myTrace ),
		myA( "a", myTrace ),
		myB( "b", myTrace ),
		myFoo( "foo", myTrace ),
		myStartTask( "starttask", myTrace ),
		myQuit( myTrace ),
		myLoad( myConsole, myTrace )
	{
		myConsole.RegisterCommand( "f", &myF );
		myConsole.RegisterCommand( "g", &myG );
		myConsole.RegisterCommand( "a", &myA );
		myConsole.RegisterCommand( "b", &myB );
		myConsole.RegisterCommand( "foo", &myFoo );
		myConsole.RegisterCommand( "starttask", &myStartTask );
		myConsole.RegisterCommand( "quit", &myQuit );
		myConsole.RegisterCommand( "load", &myLoad );
	}

	std::string WriteScript( const std::string& name, const std::string& content )
	{
		const std::string path = ::testing::TempDir() + "console_test_" + name;
		std::ofstream file( path.c_str(), std::ios::binary );
		file << content;
		return path;
	}

	Trace myTrace;
	CNamespaceConsole myConsole;
	CRecordingCommand myF, myG, myA, myB, myFoo, myStartTask;
	CQuitCommand myQuit;
	CLoadCommand myLoad;
};

//.............................................................................

struct LineCase
{
	const char* line;
	const char* answer;
	Trace ran;
};

void PrintTo( const LineCase& c, std::ostream* os ) { *os << "'" << c.line << "'"; }

class ConsoleLineTest : public ConsoleTest, public ::testing::WithParamInterface< LineCase > { };

TEST_P( ConsoleLineTest, AnswersAndRunsExactlyTheseCommands )
{
	const LineCase& c = GetParam();
	EXPECT_EQ( c.answer, myConsole.Execute( c.line ) );
	EXPECT_EQ( c.ran, myTrace );
}

const LineCase lineCases[] = {
	// Command names fold to upper case; a call without parentheses has no list.
	{ "QUIT", "bye bye", { "quit" } },
	{ "quit", "bye bye", { "quit" } },
	{ "Quit()", "bye bye", { "quit" } },
	{ "quit(1)", "bye bye", { "quit" } },
	{ "  f (1)", "f(n:1)", { "f" } },
	{ "f", "f-", { "f" } },
	{ "f(1", "f-", { "f" } },
	{ "f(p)q", "f(s:p)", { "f" } },

	// Argument values: numbers, strings, empty pieces.
	{ "starttask(keyboard, Keyboard, 50)", "starttask(s:keyboard,s:Keyboard,n:50)", { "starttask" } },
	{ "STARTTASK(\"keyboard\", 'x')", "starttask(s:keyboard,s:'x')", { "starttask" } },
	{ "f()", "f()", { "f" } },
	{ "f(,,)", "f()", { "f" } },
	{ "f(p,,q)", "f(s:p,s:q)", { "f" } },
	{ "f(1, -2.5, +3, .5)", "f(n:1,n:-2.5,n:3,n:0.5)", { "f" } },
	{ "f(1e5)", "f(s:1e5)", { "f" } },
	{ "f(1.2.3)", "f(n:1.2)", { "f" } },
	{ "f(5-)", "f(n:5)", { "f" } },
	{ "f( )", "f(n:0)", { "f" } },
	{ "f(+)", "f(n:0)", { "f" } },
	{ "f( \"a, b\" )", "f(s:a, b)", { "f" } },
	{ "f(\"a\", \"b\"c\")", "f(s:a,s:b\"c)", { "f" } },
	{ "f(\")", "f(s:)", { "f" } },
	{ "f(Hello World)", "f(s:Hello World)", { "f" } },

	// Nested calls; commas inside them cut too.
	{ "f(g(1))", "f(s:g(n:1))", { "g", "f" } },
	{ "f(g(1, 2))", "f(s:g-,s:2))", { "g", "f" } },
	{ "f(quit)", "f(s:bye bye)", { "quit", "f" } },

	// Quoted arguments are literal text and never run.
	{ "f(\"g(1)\")", "f(s:g(1))", { "f" } },
	{ "f(\"Game::A();Game::B()\", 2000)", "f(s:Game::A();Game::B(),n:2000)", { "f" } },
	{ "f(\"5\")", "f(s:5)", { "f" } },

	// Compound lines.
	{ "a(); b()", "a()\nb()\n", { "a", "b" } },
	{ "a();;b()", "a()\nb()\n", { "a", "b" } },
	{ "a(); ", "a()\n\n", { "a" } },
	{ "// note", "", { } },
	{ "   // note", "", { } },
	{ "a() // note", "", { } },
	{ "a(); b() // c; d()", "a()\nb()\n", { "a", "b" } },
	{ "foo() // see x; y", "foo()\n", { "foo" } },
	{ "foo() // see A::B", "", { } },
	{ "", "", { } },
	{ " \t \r", "", { } },
	{ "f(a;b)", "f-\nb)\n", { "f" } },
	{ "load(data//x.txt)", "", { } },

	// Namespaces are taken exactly as written.
	{ "Game::Foo(1)", "NS[Game|Foo(1)]", { } },
	{ "game::Foo(1)", "NS[game|Foo(1)]", { } },
	{ "a(); Game::Foo()", "a()\nNS[ Game|Foo()]\n", { "a" } },
	{ "A::B::C()", "NS[A|B]", { } },
	{ "Game::Foo(\"a::b\")", "NS[Game|Foo(\"a::b\")]", { } },
	{ "::Foo()", "", { } },
	{ "f(Game::x)", "NS[f(Game|x)]", { } },
	{ "\"Game::Foo()\"", "\"Game::Foo()\"", { } },

	// Lines that name nothing come back trimmed.
	{ "hello world", "hello world", { } },
	{ "  hello  ", "hello", { } },
	{ "hello\t\r", "hello", { } },

	// The text before the first "(" decides: a command is called even when
	// an "=" follows its parentheses.
	{ "f() = 3", "f()", { "f" } },

	// Arguments are evaluated before the line is known to be an assignment.
	{ "x = f(g())", "f(s:g())", { "g", "g", "f" } },
	{ "x = 5", "5", { } },
	{ "x = ", "", { } },
	{ "x = \"quoted\"", "\"quoted\"", { } },
};

INSTANTIATE_TEST_SUITE_P( Lines, ConsoleLineTest, ::testing::ValuesIn( lineCases ) );

//.............................................................................

// Registration objects may run lines while the program's static objects are
// still being made, before the console module's own.
struct CEarlyLine
{
	CEarlyLine()
	{
		Trace trace;
		CRecordingCommand f( "f", trace );
		CConsole console;
		console.RegisterCommand( "f", &f );
		answer = console.Execute( "\t f ( 1 ) " );
	}

	std::string answer;
};
const CEarlyLine earlyLine;

TEST( ConsoleBeforeMainTest, LineRunBeforeMainIsParsedAsAnyOther )
{
	EXPECT_EQ( "f(n:1)", earlyLine.answer );
}

TEST_F( ConsoleTest, AssignmentBindsAFoldedNameThatEveryCaseReads )
{
	EXPECT_EQ( "5", myConsole.Execute( "x = 5" ) );
	EXPECT_EQ( "5", myConsole.Execute( "X" ) );
	EXPECT_EQ( "5", myConsole.Execute( "x" ) );
	EXPECT_EQ( "5", myConsole.GetVariable( "X" ) );

	// 'y = 3' runs first and its answer is stored in x.
	EXPECT_EQ( "3", myConsole.Execute( "x = y = 3" ) );
	EXPECT_EQ( "3", myConsole.GetVariable( "x" ) );
	EXPECT_EQ( "3", myConsole.GetVariable( "y" ) );

	// An unbound right-hand side is stored as its own text.
	EXPECT_EQ( "z", myConsole.Execute( "x = z" ) );
}

// A variable named like a number would turn every unquoted argument of that
// number into its value: after '=5' every 5 would read as 0.
TEST_F( ConsoleTest, NameThatReadsAsANumberIsNotBound )
{
	struct Case { const char* line; const char* refusedName; const char* boundName; };
	const Case cases[] = {
		{ "=5", "5", nullptr },
		{ "5 = 3", "5", nullptr },
		{ " -1.5 = x", "-1.5", nullptr },
		{ "x == 5", "5", "x" }, // a typo of a comparison; x gets the empty answer
		{ "+ = 2", "+", nullptr },
	};
	for( const Case& c : cases )
	{
		CErrorCounter errors;
		myConsole.Execute( c.line );
		EXPECT_EQ( nullptr, myConsole.FindVariable( c.refusedName ) ) << c.line;
		ASSERT_EQ( 1u, errors.myErrors.size() ) << c.line;
		EXPECT_NE( std::string::npos, errors.myErrors[ 0 ].find( std::string( "\"" ) + c.refusedName + "\"" ) ) << errors.myErrors[ 0 ];
		if( c.boundName )
		{
			EXPECT_NE( nullptr, myConsole.FindVariable( c.boundName ) ) << c.line;
		}
		EXPECT_EQ( "f(n:5)", myConsole.Execute( "f(5)" ) ) << c.line;
		myConsole.UnregisterVariable( "x" );
	}

	// Names with a letter are names.
	EXPECT_EQ( "3", myConsole.Execute( "x5 = 3" ) );
	EXPECT_EQ( "3", myConsole.Execute( "1e5 = 3" ) );
}

TEST_F( ConsoleTest, SetVariableOnAnUnknownNameKeepsAFreeTextVariable )
{
	myConsole.SetVariable( "Speed", "very fast" );
	CVarRefBase* reference = myConsole.FindVariable( "SPEED" );
	ASSERT_NE( nullptr, reference );
	EXPECT_EQ( "Speed", reference->GetName() );
	EXPECT_FALSE( reference->IsReadOnly() );
	EXPECT_EQ( "very fast", myConsole.Execute( "speed" ) );
	EXPECT_EQ( "", myConsole.GetVariable( "unknown" ) );
	EXPECT_EQ( nullptr, myConsole.FindVariable( "unknown" ) );
}

TEST_F( ConsoleTest, BoundProgramVariablesAreReadAndWrittenByLines )
{
	int volume = 7;
	myConsole.BindVariable( "volume", &volume );

	EXPECT_EQ( "f(n:7)", myConsole.Execute( "f(VOLUME)" ) );
	EXPECT_EQ( "f(s:volume)", myConsole.Execute( "f(\"volume\")" ) );
	EXPECT_EQ( "9", myConsole.Execute( "Volume = 9" ) );
	EXPECT_EQ( 9, volume );

	// Text that holds no int leaves the variable alone; the answer says so.
	EXPECT_EQ( "9", myConsole.Execute( "volume = loud" ) );
	EXPECT_EQ( 9, volume );

	myConsole.UnregisterVariable( "VOLUME" );
	EXPECT_EQ( "volume", myConsole.Execute( "volume" ) );
}

TEST_F( ConsoleTest, ReadOnlyVariableKeepsItsValue )
{
	const int limit = 4;
	myConsole.RegisterVariable( "limit", new CVarRefConst< int >( "limit", &limit ) );
	EXPECT_EQ( "4", myConsole.Execute( "limit = 12" ) );
	EXPECT_EQ( "4", myConsole.GetVariable( "LIMIT" ) );
}

TEST_F( ConsoleTest, ArgumentVariablesAreSubstitutedTwice )
{
	// A bare word reads its variable; when that value names another
	// variable, the argument is that variable's value.
	myConsole.SetVariable( "x", "y" );
	myConsole.SetVariable( "y", "hello" );
	EXPECT_EQ( "f(s:hello)", myConsole.Execute( "f(x)" ) );
}

TEST_F( ConsoleTest, RegisteringANameAgainReplacesTheCommand )
{
	Trace other;
	CRecordingCommand replacement( "replacement", other );
	myConsole.RegisterCommand( "F", &replacement );
	EXPECT_EQ( &replacement, myConsole.FindCommand( "f" ) );
	EXPECT_EQ( "replacement-", myConsole.Execute( "f" ) );

	myConsole.UnregisterCommand( "f" );
	EXPECT_EQ( nullptr, myConsole.FindCommand( "F" ) );
	EXPECT_EQ( "f", myConsole.Execute( "f" ) );
	EXPECT_EQ( 0u, myConsole.GetCommands().count( "F" ) );
	EXPECT_EQ( 1u, myConsole.GetCommands().count( "QUIT" ) );
}

TEST_F( ConsoleTest, PlainConsoleRunsNamespaceLinesItself )
{
	CConsole plain;
	plain.RegisterCommand( "a", &myA );
	EXPECT_EQ( "a(n:1)", plain.Execute( "Game::a(1)" ) );
	EXPECT_EQ( Trace{ "a" }, myTrace );
}

TEST_F( ConsoleTest, DeeplyNestedCallsStopWithAnErrorInsteadOfOverflowingTheStack )
{
	CErrorCounter errors;
	std::string line;
	for( int i = 0; i < 20000; ++i )
		line += "f(";
	line += "1";
	line += std::string( 20000, ')' );

	myConsole.Execute( line );
	EXPECT_EQ( 1u, errors.myErrors.size() );
	// Every call was still waiting for its argument when the line stopped.
	EXPECT_TRUE( myTrace.empty() );
}

// Counts the calls that come before and after the first error line.
class CWitnessCommand : public CConsoleCommand
{
public:
	explicit CWitnessCommand( const CErrorCounter& errors ) : myErrors( errors ) { }

	std::string Execute() override
	{
		++( myErrors.myErrors.empty() ? myBefore : myAfter );
		return "7";
	}

	int myBefore = 0;
	int myAfter = 0;

private:
	const CErrorCounter& myErrors;
};

TEST_F( ConsoleTest, LineStoppedByALimitRunsNothingFurther )
{
	auto repeat = []( const std::string& text, int times ) {
		std::string result;
		for( int i = 0; i < times; ++i )
			result += text;
		return result;
	};
	struct Case
	{
		const char* name;
		std::string line;
		bool nothingBefore; // whether no call can have run before the stop
	};
	const int deep = CConsole::MaxNestingDepth + 44;
	const Case cases[] = {
		{ "nested calls", repeat( "w(", deep ) + "1" + std::string( deep, ')' ), true },
		{ "nested call with more arguments", "w(" + repeat( "w(", deep ) + "1" + std::string( deep, ')' ) + ", w(), w())", true },
		{ "nested call in a right-hand side", "x = " + repeat( "w(", deep ) + "1" + std::string( deep, ')' ), true },
		{ "nested assignments", repeat( "x=w(", 40 ) + "1" + std::string( 40, ')' ) + "; w()", false },
		{ "long statement list", repeat( "w();", CConsole::MaxLineEvaluations + 10 ), false },
		{ "statements behind a nested call", repeat( "w(", deep ) + std::string( deep, ')' ) + "; x = w(); w()", true },
	};
	for( const Case& c : cases )
	{
		CErrorCounter errors;
		CWitnessCommand witness( errors );
		myConsole.RegisterCommand( "w", &witness );
		myConsole.UnregisterVariable( "x" );

		myConsole.Execute( c.line );
		EXPECT_EQ( 1u, errors.myErrors.size() ) << c.name;
		EXPECT_EQ( 0, witness.myAfter ) << c.name;
		if( c.nothingBefore )
		{
			EXPECT_EQ( 0, witness.myBefore ) << c.name;
			EXPECT_EQ( nullptr, myConsole.FindVariable( "x" ) ) << c.name << ": an assignment of a stopped line";
		}
		myConsole.UnregisterCommand( "w" );
	}
}

TEST_F( ConsoleTest, NestedAssignmentsStopAtTheEvaluationLimitInsteadOfRunningForever )
{
	// Each level evaluates its argument once for the line and once more for
	// the right-hand side, so forty levels would mean 2^40 evaluations.
	std::string line;
	for( int i = 0; i < 40; ++i )
		line += "x=f(";
	line += "1" + std::string( 40, ')' ) + "; g()";

	CErrorCounter errors;
	myConsole.Execute( line );
	EXPECT_EQ( 1u, errors.myErrors.size() );
	EXPECT_LE( myTrace.size(), static_cast< size_t >( CConsole::MaxLineEvaluations ) );
	// The rest of the stopped line does not run.
	EXPECT_EQ( 0, std::count( myTrace.begin(), myTrace.end(), "g" ) );

	// The next line starts afresh.
	myTrace.clear();
	EXPECT_EQ( "f(s:f(n:1))", myConsole.Execute( "x=f(f(1))" ) );
	EXPECT_EQ( 1u, errors.myErrors.size() );
}

// Runs a line on another console, as a task's command that talks to the main
// console does.
class CRelayCommand : public CConsoleCommand
{
public:
	CRelayCommand( CConsole& target, const std::string& line, int& runs ) : myTarget( target ), myLine( line ), myRuns( runs ) { }

	std::string Execute() override
	{
		++myRuns;
		return myTarget.Execute( myLine );
	}

private:
	CConsole& myTarget;
	std::string myLine;
	int& myRuns;
};

TEST( ConsoleLoopTest, LinesThatCallEachOtherAcrossConsolesStop )
{
	CErrorCounter errors;
	CConsole main;
	CConsole task;
	int runs = 0;
	CRelayCommand ping( task, "pong", runs );
	CRelayCommand pong( main, "ping", runs );
	main.RegisterCommand( "ping", &ping );
	task.RegisterCommand( "pong", &pong );

	EXPECT_EQ( "", main.Execute( "ping" ) );
	EXPECT_EQ( CConsole::MaxNestingDepth, runs );
	EXPECT_EQ( 1u, errors.myErrors.size() );

	// Nothing is left over for the next line.
	runs = 0;
	task.UnregisterCommand( "pong" );
	EXPECT_EQ( "pong", main.Execute( "ping" ) );
	EXPECT_EQ( 1, runs );
}

//.............................................................................

TEST_F( ConsoleTest, ScriptRunsEveryLineIncludingALastLineWithoutLineEnd )
{
	const std::string path = WriteScript( "plain.txt", "a()\r\nx = 5\r\n\r\n// comment\nb(\"last\")" );
	EXPECT_EQ( "", myConsole.ExecuteFile( path ) );
	EXPECT_EQ( ( Trace{ "a", "b" } ), myTrace );
	// The carriage return of the Windows line end is not part of the value.
	EXPECT_EQ( "5", myConsole.GetVariable( "x" ) );
	std::remove( path.c_str() );
}

TEST_F( ConsoleTest, MissingScriptRunsNothing )
{
	CErrorCounter errors;
	EXPECT_EQ( "", myConsole.ExecuteFile( ::testing::TempDir() + "console_test_missing.txt" ) );
	EXPECT_TRUE( myTrace.empty() );
	EXPECT_TRUE( errors.myErrors.empty() );
}

TEST_F( ConsoleTest, ScriptThatIsNoPlainFileRunsNothing )
{
	// A pipe (or a device) named by downloaded data would never end.
	test::CTestPipe pipe( ::testing::TempDir() + "console_test_pipe", "a()\n" );
	EXPECT_EQ( "", myConsole.Execute( "load(\"" + pipe.GetPath() + "\")" ) );
	EXPECT_EQ( Trace{ "load" }, myTrace );
}

TEST_F( ConsoleTest, EveryScriptLineHasAnEvaluationLimitOfItsOwn )
{
	std::string content;
	for( int i = 0; i <= CConsole::MaxLineEvaluations; ++i )
		content += "a()\n";
	const std::string path = WriteScript( "long.txt", content );

	CErrorCounter errors;
	myConsole.Execute( "load(\"" + path + "\"); b()" );
	EXPECT_TRUE( errors.myErrors.empty() );
	EXPECT_EQ( CConsole::MaxLineEvaluations + 1, std::count( myTrace.begin(), myTrace.end(), "a" ) );
	EXPECT_EQ( "b", myTrace.back() );
	std::remove( path.c_str() );
}

// Runs every line it was given as a line of its own, from inside the line
// that called it, as a level's timed lines run.
class CRunLinesCommand : public CConsoleCommand
{
public:
	CRunLinesCommand( CConsole& console, const std::vector< std::string >& lines ) : myConsole( console ), myLines( lines ) { }

	std::string Execute() override
	{
		for( const std::string& line : myLines )
			myConsole.ExecuteOwnLine( line );
		return std::string();
	}

private:
	CConsole& myConsole;
	std::vector< std::string > myLines;
};

TEST_F( ConsoleTest, ALineRunAsItsOwnHasAnEvaluationLimitOfItsOwn )
{
	// Each line takes two thirds of the limit: two of them in one line
	// would be stopped.
	const int calls = CConsole::MaxLineEvaluations * 2 / 3;
	std::string longLine;
	for( int i = 0; i < calls; ++i )
		longLine += i == 0 ? "a()" : "; a()";
	CRunLinesCommand runLines( myConsole, { longLine, longLine } );
	myConsole.RegisterCommand( "runlines", &runLines );

	CErrorCounter errors;
	myConsole.Execute( "runlines(); b()" );
	EXPECT_TRUE( errors.myErrors.empty() );
	EXPECT_EQ( 2 * calls, std::count( myTrace.begin(), myTrace.end(), "a" ) );
	// The calling line goes on with what it had left.
	EXPECT_EQ( "b", myTrace.back() );

	myTrace.clear();
	myConsole.Execute( longLine + "; " + longLine );
	EXPECT_EQ( 1u, errors.myErrors.size() );
	myConsole.UnregisterCommand( "runlines" );
}

// A runaway chain of loads stops at the depth limit, with one error; the
// outermost script (the start script) goes on with its next line.
TEST_F( ConsoleTest, ScriptThatLoadsItselfStopsItsChainAndTheOutermostScriptGoesOn )
{
	const std::string self = ::testing::TempDir() + "console_test_self.txt";
	// Two loads per level would mean 2^16 runs if every level went on.
	WriteScript( "self.txt", "a()\nload(\"" + self + "\")\nload(\"" + self + "\")\n" );
	const std::string start = WriteScript( "start.txt", "load(\"" + self + "\")\nb()\nload(\"" + self + "\")\nb()\n" );
	const int chain = CConsole::MaxScriptDepth - 1; // the start script takes one level

	CErrorCounter errors;
	EXPECT_EQ( "", myConsole.ExecuteFile( start ) );
	ASSERT_EQ( 2u, errors.myErrors.size() ) << "one error per runaway chain";
	EXPECT_NE( std::string::npos, errors.myErrors[ 0 ].find( "console_test_self.txt" ) );
	EXPECT_EQ( 2 * chain, std::count( myTrace.begin(), myTrace.end(), "a" ) );
	EXPECT_EQ( 2, std::count( myTrace.begin(), myTrace.end(), "b" ) );
	EXPECT_EQ( "b", myTrace.back() );

	// Loaded from a line, the self-loading script is the outermost one: each
	// of its two loads starts a chain of its own, and each stops.
	myTrace.clear();
	errors.myErrors.clear();
	EXPECT_EQ( "\nb()\n", myConsole.Execute( "load(\"" + self + "\"); b()" ) );
	EXPECT_EQ( 2u, errors.myErrors.size() );
	EXPECT_EQ( 1 + 2 * ( CConsole::MaxScriptDepth - 1 ), std::count( myTrace.begin(), myTrace.end(), "a" ) );
	EXPECT_EQ( "b", myTrace.back() );

	// The limit is per run: the next script runs normally again.
	myTrace.clear();
	const std::string plain = WriteScript( "afterwards.txt", "a()\n" );
	myConsole.ExecuteFile( plain );
	EXPECT_EQ( Trace{ "a" }, myTrace );
	std::remove( self.c_str() );
	std::remove( start.c_str() );
	std::remove( plain.c_str() );
}

} // end of anonymous namespace
} // end of namespace vorn
