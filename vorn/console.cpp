#include "vorn/console.h"

#include <fstream>

#include "vorn/log.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {

namespace {

const char* const blanks = " \t";
const char* const numberCharacters = "0123456789.+-";

// Spaces and tabs at both ends; unlike Trim, a trailing carriage return stays.
std::string TrimBlanks( const std::string& text )
{
	const std::string::size_type first = text.find_first_not_of( blanks );
	if( first == std::string::npos )
		return std::string();
	const std::string::size_type last = text.find_last_not_of( blanks );
	return text.substr( first, last - first + 1 );
}

bool IsQuoted( const std::string& text )
{
	return !text.empty() && text.front() == '"' && text.back() == '"';
}

// A lone double quote counts as quoted and gives the empty text.
std::string StripQuotes( const std::string& text )
{
	if( text.size() < 2 )
		return std::string();
	return text.substr( 1, text.size() - 2 );
}

bool IsNumberText( const std::string& text )
{
	return text.find_first_not_of( numberCharacters ) == std::string::npos;
}

// The text before the first "//" outside quotes.
std::string CutComment( const std::string& line )
{
	std::vector< std::string > pieces = SplitOutsideQuotes( "//", line );
	return pieces.empty() ? std::string() : pieces.front();
}

// Keeps a depth counter raised for the lifetime of one call.
class CDepthGuard
{
public:
	explicit CDepthGuard( int& depth ) : myDepth( depth ) { ++myDepth; }
	~CDepthGuard() { --myDepth; }

private:
	int& myDepth;
};

// Consoles run on the main thread only.
int nestingDepth = 0;
int scriptDepth = 0;
bool scriptsAborted = false;

// The evaluations of the line being run, and whether it has been stopped.
struct CLineBudget
{
	int evaluations = 0;
	bool stopped = false;
};
CLineBudget lineBudget;

} // end of anonymous namespace

//.............................................................................

CConsole::CConsole() :
	myCaseSensitive( false )
{
}

CConsole::~CConsole()
{
	for( auto& entry : myVariables )
		delete entry.second;
	myVariables.clear();
	myCommands.clear();
}

std::string CConsole::Fold( const std::string& name ) const
{
	return myCaseSensitive ? name : ToUpper( name );
}

//.............................................................................

std::string CConsole::Execute( const std::string& line, bool echo )
{
	if( nestingDepth == 0 )
		lineBudget = CLineBudget();
	if( lineBudget.stopped )
		return std::string();

	// Every argument and statement comes back here, so a line of thousands of
	// nested calls would otherwise end the program with a stack overflow.
	if( nestingDepth >= MaxNestingDepth )
	{
		CLog::GetSingleton()->Error() << "CConsole::Execute - calls nested deeper than " << MaxNestingDepth << " levels, line not run" << std::endl;
		lineBudget.stopped = true;
		return std::string();
	}
	if( ++lineBudget.evaluations > MaxLineEvaluations )
	{
		CLog::GetSingleton()->Error() << "CConsole::Execute - line takes more than " << MaxLineEvaluations << " evaluations, stopped" << std::endl;
		lineBudget.stopped = true;
		return std::string();
	}
	CDepthGuard guard( nestingDepth );

	if( IsCompound( line ) )
		return ExecuteCompound( line );

	const std::string commandName = GetCommandName( line );

	// The arguments are evaluated before the command is looked up, with all
	// their side effects, even when the line turns out to be an assignment.
	CConsoleArgs* args = ParseArguments( line );
	// An argument that tripped a limit stops the whole line: the command that
	// was waiting for it does not run with what is left.
	if( lineBudget.stopped )
	{
		delete args;
		return std::string();
	}

	std::string result;
	CConsoleCommand* command = FindCommand( TrimBlanks( commandName ) );
	if( command )
		result = args ? command->Execute( args ) : command->Execute();
	else
		result = EvaluateAssignment( line, commandName );

	delete args;
	return result;
}

bool CConsole::IsCompound( const std::string& line ) const
{
	return FindOutsideQuotes( "::", line ) != std::string::npos ||
		FindOutsideQuotes( ";", line ) != std::string::npos ||
		FindOutsideQuotes( "//", line ) != std::string::npos ||
		Trim( line ).empty();
}

// Each test looks at the whole line, so a ";" or "::" in a trailing comment
// still picks its branch.
std::string CConsole::ExecuteCompound( const std::string& line )
{
	if( Trim( line ).empty() )
		return std::string();

	if( line.compare( 0, 2, "//" ) == 0 )
		return std::string();

	if( FindOutsideQuotes( ";", line ) != std::string::npos )
	{
		std::string result;
		for( const std::string& statement : SplitOutsideQuotes( ";", CutComment( line ) ) )
		{
			result += Execute( statement, false );
			if( lineBudget.stopped )
				return std::string();
			result += "\n";
		}
		return result;
	}

	if( FindOutsideQuotes( "::", line ) != std::string::npos )
	{
		// The namespace is taken as written, blanks included; text after a
		// second "::" is dropped.
		std::vector< std::string > pieces = SplitOutsideQuotes( "::", CutComment( line ) );
		if( pieces.size() < 2 )
			return std::string();
		return ExecuteInNamespace( pieces[ 0 ], pieces[ 1 ] );
	}

	// A statement followed by a comment, outside a list or a namespace line.
	return std::string();
}

std::string CConsole::ExecuteInNamespace( const std::string& space, const std::string& rest )
{
	return Execute( rest, false );
}

std::string CConsole::GetCommandName( const std::string& line ) const
{
	return line.substr( 0, line.find( '(' ) );
}

//.............................................................................

CConsoleArgs* CConsole::ParseArguments( const std::string& line )
{
	const std::string::size_type open = line.find( '(' );
	const std::string::size_type close = line.rfind( ')' );
	if( open == std::string::npos || close == std::string::npos )
		return nullptr;

	const std::string inside = close > open ?
		line.substr( open + 1, close - open - 1 ) :
		line.substr( open + 1 );

	CConsoleArgs* args = new CConsoleArgs;
	for( const std::string& piece : SplitOutsideQuotes( ",", inside ) )
		AddArgument( args, piece );
	return args;
}

void CConsole::AddArgument( CConsoleArgs* args, const std::string& piece )
{
	// A quoted argument is literal text. Running it as a line first would
	// execute the pieces of any call shape inside it, such as the commands of
	// a delayed script line, at once.
	const std::string trimmedPiece = Trim( piece );
	if( IsQuoted( trimmedPiece ) )
	{
		args->AddString( StripQuotes( trimmedPiece ) );
		return;
	}

	const std::string value = TrimBlanks( Execute( piece, false ) );

	if( IsNumberText( value ) )
	{
		// Text without a readable number ("", "+", ".") counts as 0.
		double number = 0;
		ConsoleTextToNumber( value, number );
		args->AddNumber( number );
		return;
	}

	const std::string text = Trim( value );
	if( IsQuoted( text ) )
	{
		args->AddString( StripQuotes( text ) );
		return;
	}

	const std::string variable = GetVariable( text );
	args->AddString( variable.empty() ? text : variable );
}

//.............................................................................

std::string CConsole::EvaluateAssignment( const std::string& line, const std::string& commandName )
{
	if( FindOutsideQuotes( "=", line ) == std::string::npos )
	{
		const std::string text = Trim( line );
		return FindVariable( text ) ? GetVariable( text ) : text;
	}

	std::vector< std::string > pieces = SplitOutsideQuotesLimited( "=", line, 2 );
	const std::string name = pieces.empty() ? std::string() : Trim( pieces[ 0 ] );
	// Arguments read such a name as a number, never as the variable; bound,
	// it would only turn that number into the variable's value wherever a
	// value is read by name ('=5' would make every unquoted 5 read as 0).
	if( IsNumberText( name ) )
	{
		CLog::GetSingleton()->Error() << "CConsole::EvaluateAssignment - \"" << name << "\" reads as a number and cannot name a variable, nothing assigned" << std::endl;
		return std::string();
	}
	const std::string value = pieces.size() < 2 ? std::string() : Trim( Execute( pieces[ 1 ], false ) );
	if( lineBudget.stopped )
		return std::string();

	SetVariable( name, value );
	return GetVariable( name );
}

//.............................................................................

void CConsole::RegisterCommand( const std::string& name, CConsoleCommand* command )
{
	UnregisterCommand( name );
	myCommands[ Fold( name ) ] = command;
}

void CConsole::UnregisterCommand( const std::string& name )
{
	myCommands.erase( Fold( name ) );
}

CConsoleCommand* CConsole::FindCommand( const std::string& name ) const
{
	CommandMap::const_iterator i = myCommands.find( Fold( name ) );
	return i == myCommands.end() ? nullptr : i->second;
}

//.............................................................................

void CConsole::RegisterVariable( const std::string& name, CVarRefBase* reference )
{
	UnregisterVariable( name );
	myVariables[ Fold( name ) ] = reference;
}

void CConsole::UnregisterVariable( const std::string& name )
{
	VariableMap::iterator i = myVariables.find( Fold( name ) );
	if( i == myVariables.end() )
		return;
	delete i->second;
	myVariables.erase( i );
}

CVarRefBase* CConsole::FindVariable( const std::string& name ) const
{
	VariableMap::const_iterator i = myVariables.find( Fold( name ) );
	return i == myVariables.end() ? nullptr : i->second;
}

void CConsole::SetVariable( const std::string& name, const std::string& value )
{
	CVarRefBase* reference = FindVariable( name );
	if( reference == nullptr )
	{
		reference = new CVarRefEmpty< std::string >( name );
		RegisterVariable( name, reference );
	}
	reference->SetFromString( value );
}

std::string CConsole::GetVariable( const std::string& name ) const
{
	const CVarRefBase* reference = FindVariable( name );
	return reference ? reference->ToString() : std::string();
}

void CConsole::StopRunningLine()
{
	lineBudget.stopped = true;
}

bool CConsole::IsRunningLineStopped()
{
	return lineBudget.stopped;
}

//.............................................................................

std::string CConsole::ExecuteOwnLine( const std::string& line )
{
	const CLineBudget runningLine = lineBudget;
	lineBudget = CLineBudget();
	const std::string result = Execute( line, false );
	lineBudget = runningLine;
	return result;
}

std::string CConsole::ExecuteFile( const std::string& filename )
{
	// A script that loads itself, directly or through others, would recurse
	// until the stack runs out. Past the limit the whole chain of nested
	// scripts stops, so that a script with several such loads cannot grow
	// into an exponential number of runs either; the outermost script goes
	// on with its next line.
	if( scriptDepth >= MaxScriptDepth )
	{
		if( !scriptsAborted )
			CLog::GetSingleton()->Error() << "CConsole::ExecuteFile - scripts nested deeper than " << MaxScriptDepth << " levels, stopped at: " << filename << std::endl;
		scriptsAborted = true;
		return std::string();
	}

	// Only plain files: a script name may come from downloaded data, and a
	// device or a pipe would never end or never answer.
	readablefile::CInputFile file( filename );
	if( !file.is_open() )
		return std::string();

	{
		CDepthGuard guard( scriptDepth );
		std::string line;
		while( file.good() && !scriptsAborted )
		{
			std::getline( file, line );
			// Scripts written on Windows end their lines with a carriage return.
			if( !line.empty() && line.back() == '\r' )
				line.pop_back();
			// The line that loaded this script goes on with its own budget.
			const CLineBudget loadingLine = lineBudget;
			lineBudget = CLineBudget();
			Execute( line, false );
			lineBudget = loadingLine;
			// The chain that ran away below this line is over.
			if( scriptDepth == 1 )
				scriptsAborted = false;
		}
	}
	return std::string();
}

} // end of namespace vorn
