#include "quillo_full/scriptconsole.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "vorn/applicationfactory.h"
#include "vorn/consolequote.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

// The "Game::" commands a level may use. The debug and recording commands
// are the developer's; the game task's own commands (Reset, LoadNextLevel,
// pop-ups, sub-tasks) are the game's.
const char* const levelCommands[] = {
	"TutorialStart",
	"CameraLoadAnimation",
	"MenuOpen",
	"OptionsReload",
	"BackgroundAddElement",
	"BackgroundHideElement",
	"BackgroundShowElement",
	"MousePushCursor",
	"MousePopCursor",
	"GameSetLevelEnd",
	"MovieBarsOpen",
	"MovieBarsClose",
	"PhysicsSetProperty",
	"PhysicsSetCollisionBetween",
	"PhysicsRemoveAllJoints",
	"PhysicsRemoveAJoint",
	"PhysicsRenameObject",
	"PhysicsAddExplosion",
	"PhysicsExplodeObject",
	"PhysicsRemoveAllBodies",
	"PhysicsAddConstantForce",
	"PhysicsSetUseConstantForces",
	"PhysicsGfxPlayAnimation",
	"ClearEvent",
	"PlayParticleEffect",
	"PlayParticleEffectOnElement",
	"AddParticlesToBody",
	"Not",
};

// A refused line is shown at most this long in the log.
const std::string::size_type shownLength = 160;

std::string TrimBlanks(const std::string& text)
{
	const std::string::size_type first = text.find_first_not_of( " \t" );
	if( first == std::string::npos )
		return std::string();
	return text.substr( first, text.find_last_not_of( " \t" ) - first + 1 );
}

// A number argument as console text that reads back as the same number: the
// shortest form in plain digits (the console reads no exponent).
bool NumberArgumentText(double number, std::string& text)
{
	if( !std::isfinite( number ) )
		return false;
	char buffer[ 400 ];
	const std::to_chars_result result = std::to_chars( buffer, buffer + sizeof( buffer ), number, std::chars_format::fixed );
	if( result.ec != std::errc() )
		return false;
	text.assign( buffer, result.ptr );
	return true;
}

// Whether a statement of the line (before its comment) holds "::" twice:
// the console reads the first two pieces of such a statement and drops the
// rest.
bool HasStatementInTwoNamespaces(const std::string& line)
{
	const std::string code = line.substr( 0, vorn::FindOutsideQuotes( "//", line ) );
	for( const std::string& statement : vorn::SplitOutsideQuotes( ";", code ) )
	{
		const std::string::size_type first = vorn::FindOutsideQuotes( "::", statement );
		if( first != std::string::npos && vorn::FindOutsideQuotes( "::", statement, first + 2 ) != std::string::npos )
			return true;
	}
	return false;
}

vorn::CConsole* MainConsole()
{
	return vorn::CApplicationFactory::GetSingleton()->GetConsole();
}

} // end of anonymous namespace

CScriptConsole::CScriptConsole() :
	myArgumentDepth( 0 )
{
	RegisterCommand( "Not", &myNot );
}

CScriptConsole::~CScriptConsole()
{
	UnregisterCommand( "Not" );
}

bool CScriptConsole::IsLevelCommand(const std::string& name)
{
	const std::string wanted = vorn::ToUpper( name );
	for( const char* command : levelCommands )
		if( vorn::ToUpper( command ) == wanted )
			return true;
	return false;
}

void CScriptConsole::Refuse(const std::string& line)
{
	std::string shown = vorn::ReplaceControlCharacters( vorn::Trim( line ), '?' );
	if( shown.size() > shownLength )
		shown = shown.substr( 0, shownLength ) + "...";
	vorn::CLog::GetSingleton()->Warning() << "CScriptConsole - a level script may not run: " << shown << std::endl;
}

std::string CScriptConsole::Execute(const std::string& line, bool echo)
{
	// A statement: a whole line, or one statement of a list. Lists,
	// namespaces and comments are taken apart by the console itself, and
	// their statements come back here.
	if( myArgumentDepth == 0 && HasStatementInTwoNamespaces( line ) )
	{
		Refuse( line );
		return std::string();
	}
	if( myArgumentDepth == 0 && !IsCompound( line ) )
	{
		if( FindCommand( TrimBlanks( GetCommandName( line ) ) ) == nullptr )
		{
			// Not evaluated at all: its arguments might do something.
			Refuse( line );
			return std::string();
		}
		++myArgumentDepth;
		const std::string result = vorn::CConsole::Execute( line, false );
		--myArgumentDepth;
		return result;
	}
	// A call inside an argument runs only when it is one of this console's
	// own commands; a bare word is a value.
	if( myArgumentDepth > 0 && !IsCompound( line ) && vorn::FindOutsideQuotes( "(", line ) != std::string::npos &&
		FindCommand( TrimBlanks( GetCommandName( line ) ) ) == nullptr )
	{
		Refuse( line );
		StopRunningLine();
		return std::string();
	}
	return vorn::CConsole::Execute( line, false );
}

std::string CScriptConsole::ExecuteInNamespace(const std::string& space, const std::string& rest)
{
	// The namespace is taken as written, as the main console takes it.
	const std::string command = TrimBlanks( GetCommandName( rest ) );
	if( space == "Game" && IsLevelCommand( command ) )
		return ForwardLevelCommand( command, rest );
	if( space == "Audio" && vorn::ToUpper( command ) == "PLAYEFFECT" )
		return PlayEffect( rest );
	Refuse( space + "::" + rest );
	return std::string();
}

std::string CScriptConsole::ForwardLevelCommand(const std::string& command, const std::string& rest)
{
	// The arguments are evaluated here, under this console's rules, and go on
	// as plain values: the gameplay's console evaluates every unquoted
	// argument as a command of its own, and has all of them.
	// Without both brackets the command runs without arguments, as the
	// console reads it.
	std::string line = command;
	const std::string::size_type open = rest.find( '(' );
	const std::string::size_type close = rest.rfind( ')' );
	if( open != std::string::npos && close != std::string::npos )
	{
		const std::string inside = close > open ? rest.substr( open + 1, close - open - 1 ) : rest.substr( open + 1 );
		std::string forwarded;
		if( !vorn::Trim( inside ).empty() )
		{
			++myArgumentDepth;
			std::unique_ptr< vorn::CConsoleArgs > args( ParseArguments( rest ) );
			--myArgumentDepth;
			// A refused call inside, or a tripped limit, has said why.
			if( IsRunningLineStopped() || !args )
				return std::string();
			for( int i = 0; i < args->Count(); ++i )
			{
				std::string value;
				if( args->IsType( i, vorn::CVariable::TYPE_NUMBER ) )
				{
					if( !NumberArgumentText( args->GetNumber( i ), value ) )
					{
						Refuse( "Game::" + rest );
						return std::string();
					}
				}
				else
				{
					value = args->GetString( i );
					if( !vorn::IsQuotableConsoleText( value ) )
					{
						Refuse( "Game::" + rest );
						return std::string();
					}
					value = "\"" + value + "\"";
				}
				forwarded += ( i == 0 ? "" : ", " ) + value;
			}
		}
		line += "(" + forwarded + ")";
	}
	return MainConsole()->ExecuteInNamespace( "Game", line );
}

std::string CScriptConsole::PlayEffect(const std::string& rest)
{
	++myArgumentDepth;
	std::unique_ptr< vorn::CConsoleArgs > args( ParseArguments( rest ) );
	--myArgumentDepth;
	if( IsRunningLineStopped() )
		return std::string();
	if( !args || args->Count() != 1 || !args->IsType( 0, vorn::CVariable::TYPE_STRING ) )
	{
		Refuse( "Audio::" + rest );
		return std::string();
	}
	// The sound is one of the game's own; the checks log what they refuse.
	const std::string file = vorn::CheckDataFileName( args->GetString( 0 ), std::string(), "CScriptConsole" );
	if( file.empty() )
		return std::string();
	const std::string quoted = vorn::QuoteConsoleArgument( file, "CScriptConsole" );
	if( quoted.empty() )
		return std::string();
	return MainConsole()->ExecuteInNamespace( "Audio", "PlayEffect( " + quoted + " )" );
}

std::string CScriptConsole::EvaluateAssignment(const std::string& line, const std::string& commandName)
{
	if( vorn::FindOutsideQuotes( "=", line ) != std::string::npos )
	{
		Refuse( line );
		return std::string();
	}
	return vorn::CConsole::EvaluateAssignment( line, commandName );
}

std::string CScriptConsole::ExecuteFile(const std::string& filename)
{
	Refuse( "load(" + filename + ")" );
	return std::string();
}

void CScriptConsole::RunScript(const std::string& script)
{
	RunScriptLines( this, script );
}

CScriptConsole* GetScriptConsole()
{
	// Never destroyed: command sets unregister from it whenever they go,
	// also while the process ends.
	static CScriptConsole* console = new CScriptConsole;
	return console;
}

void RunScriptLines(vorn::CConsole* console, const std::string& script)
{
	if( console == nullptr )
		return;
	std::string::size_type start = 0;
	while( start <= script.size() )
	{
		std::string::size_type end = script.find( '\n', start );
		if( end == std::string::npos )
			end = script.size();
		std::string line = script.substr( start, end - start );
		if( !line.empty() && line.back() == '\r' )
			line.pop_back();
		if( !vorn::Trim( line ).empty() )
			console->ExecuteOwnLine( line );
		start = end + 1;
	}
}

} // end of namespace quillo
