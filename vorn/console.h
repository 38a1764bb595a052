#ifndef VORN_CONSOLE_H
#define VORN_CONSOLE_H

#include <map>
#include <string>

#include "vorn/consoleargs.h"
#include "vorn/varref.h"

namespace vorn {

// The interface of every console command. A command's name is the key it is
// registered under.
class CConsoleCommand
{
public:
	virtual ~CConsoleCommand() { }

	// The list belongs to the console and dies when the command returns.
	virtual std::string Execute( const CConsoleArgs* args ) { return Execute(); }
	virtual std::string Execute() = 0;
};

//.............................................................................

// The command interpreter: a table of commands and a table of variables, and
// the language that evaluates lines against them. Every line gives back a
// text; an unknown line comes back trimmed.
class CConsole
{
public:
	typedef std::map< std::string, CConsoleCommand* > CommandMap;
	typedef std::map< std::string, CVarRefBase* > VariableMap;

	// How deep script files may load each other, and how deep lines may nest
	// their calls, before the consoles refuse to go on. The depths are
	// counted across all consoles, since lines travel between them.
	static constexpr int MaxScriptDepth = 16;
	static constexpr int MaxNestingDepth = 256;
	// How many evaluations one line may take, its arguments, statements and
	// right-hand sides included. Arguments of an assignment are evaluated
	// again with its right-hand side, so nested assignments cost twice as
	// much per level; without a limit a short line would never end. Each
	// line of a script file has a limit of its own.
	static constexpr int MaxLineEvaluations = 10000;

	CConsole();
	virtual ~CConsole();

	CConsole( const CConsole& ) = delete;
	CConsole& operator=( const CConsole& ) = delete;

	virtual std::string Execute( const std::string& line, bool echo = false );
	virtual std::string ExecuteFile( const std::string& filename );
	// Runs the line with an evaluation limit of its own, as each line of a
	// script file has, also when another line is running: code that runs
	// many lines one after another (a level's timed lines, its events) must
	// not let them share the limit of the line that set them off.
	std::string ExecuteOwnLine( const std::string& line );
	virtual std::string EvaluateAssignment( const std::string& line, const std::string& commandName );

	// The console does not own its commands.
	virtual void RegisterCommand( const std::string& name, CConsoleCommand* command );
	virtual void UnregisterCommand( const std::string& name );
	virtual CConsoleCommand* FindCommand( const std::string& name ) const;

	virtual void SetCaseSensitive( bool caseSensitive ) { myCaseSensitive = caseSensitive; }
	virtual bool GetCaseSensitive() const { return myCaseSensitive; }
	virtual CommandMap GetCommands() const { return myCommands; }

	virtual std::string GetCommandName( const std::string& line ) const;
	virtual bool IsCompound( const std::string& line ) const;
	virtual std::string ExecuteCompound( const std::string& line );

	// The hook for lines of the form "Space::rest". A plain console runs the
	// rest itself; a console that talks to tasks sends it to the task named
	// by the namespace.
	virtual std::string ExecuteInNamespace( const std::string& space, const std::string& rest );

	// Returns null when the line has no argument list; the caller deletes
	// the list.
	CConsoleArgs* ParseArguments( const std::string& line );

	// The console owns the reference from now on.
	void RegisterVariable( const std::string& name, CVarRefBase* reference );
	void UnregisterVariable( const std::string& name );
	CVarRefBase* FindVariable( const std::string& name ) const;
	void SetVariable( const std::string& name, const std::string& value );
	std::string GetVariable( const std::string& name ) const;

	template< class T >
	void BindVariable( const std::string& name, T* variable )
	{
		RegisterVariable( name, new CVarRef< T >( name, variable ) );
	}

protected:
	// Stops the line being run, as a tripped limit does: nothing more of it
	// is evaluated and the command waiting for the argument being evaluated
	// does not run. For consoles that refuse a statement inside arguments.
	static void StopRunningLine();
	static bool IsRunningLineStopped();

private:
	std::string Fold( const std::string& name ) const;
	void AddArgument( CConsoleArgs* args, const std::string& piece );

	CommandMap myCommands;
	VariableMap myVariables;
	bool myCaseSensitive;
};

} // end of namespace vorn

#endif
