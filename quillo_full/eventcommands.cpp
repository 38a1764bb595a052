/*
 * Lets level scripts clear an event's script and run, queue or forget timed ones. The commands
 * that take arguments check them before reading them, then pass them to the scripted events, or
 * straight to the script console for a time of 0 or less. Without scripted events, a call that
 * needs them does nothing and still answers with an empty string. Usage errors come from the
 * overload without arguments.
 */
#include "quillo_full/eventcommands.h"

#include "quillo_full/scriptconsole.h"
#include "quillo_full/scriptedevents.h"

namespace quillo {

std::string CClearEventCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 1 || !IsText( args, 0 ) )
		return Execute();
	if( CScriptedEvents* events = GetScriptedEvents() )
		events->ClearEvent( Text( args, 0 ) );
	return std::string();
}

std::string CClearEventCommand::Execute()
{
	return "Error: ClearEvent( script, time ) requires at least one parameter.";
}

std::string CSetTimeoutCommand::Execute(const vorn::CConsoleArgs* args)
{
	if( Count( args ) < 2 || !IsText( args, 0 ) || !IsNumber( args, 1 ) )
		return Execute();
	const std::string script = Text( args, 0 );
	const double time = args->GetNumber( 1 );
	// The script is the level's: it runs where the level's scripts run,
	// and its answer is dropped.
	if( time <= 0 )
		GetScriptConsole()->RunScript( script );
	else if( CScriptedEvents* events = GetScriptedEvents() )
		events->AddDelayedScript( script, Milliseconds( time ) );
	return std::string();
}

std::string CSetTimeoutCommand::Execute()
{
	return "Error: SetTimeout( script, time ) requires atleast two parameter.";
}

std::string CSetTimeAtCommand::Execute(const vorn::CConsoleArgs* args)
{
	// Too few arguments get the usage error, while arguments of the wrong type end below with an
	// empty answer; SetTimeout gives its error for both.
	if( Count( args ) < 2 )
		return Execute();
	if( !IsText( args, 0 ) || !IsNumber( args, 1 ) )
		return std::string();
	const std::string script = Text( args, 0 );
	const double time = args->GetNumber( 1 );
	if( time <= 0 )
		GetScriptConsole()->RunScript( script );
	else if( CScriptedEvents* events = GetScriptedEvents() )
		events->SetTimeAt( script, Milliseconds( time ) );
	return std::string();
}

std::string CSetTimeAtCommand::Execute()
{
	return "Error: SetTimeAt( script, time ) requires atleast two parameter.";
}

std::string CClearTimedCommand::Execute()
{
	if( CScriptedEvents* events = GetScriptedEvents() )
		events->ClearDelayed();
	return std::string();
}

} // end of namespace quillo
