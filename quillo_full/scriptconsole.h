#ifndef QUILLO_SCRIPTCONSOLE_H
#define QUILLO_SCRIPTCONSOLE_H

#include <string>

#include "vorn/basiccommands.h"
#include "vorn/console.h"

namespace quillo {

// The console on which every script from a level runs: its events, its
// collision rules, its body emitters and the timed lines these queue.
// Levels are shared between players, so their scripts may only use the
// level's own vocabulary:
//   - "Game::" followed by a script command that acts on the running level
//     (the camera, background, cursor, physics, particle, tutorial, menu and
//     movie-bar commands and "Not"; not the debug and recording commands,
//     and none of the game task's own commands);
//   - "SetTimeout", "SetTimeAt" and "ClearTimed", which the gameplay's
//     command set registers here, and "Not";
//   - "Audio::PlayEffect" with one sound file of the data folder.
// Everything else, assignments included, is refused with one log line and
// does nothing, at any depth. So is a whole line with a statement that holds
// "::" twice: the console would drop what follows the second one and run
// the first command without its arguments. A call inside an argument runs
// only when it is one of this console's own commands (a bare word there is
// a value). The
// arguments of a "Game::" line are evaluated here and go on to the task
// named "Game" through the main console as plain values (quoted texts and
// numbers), so that the gameplay's console, which holds every command,
// evaluates nothing of the level's. The game's own scripts (start script,
// buttons, key bindings) keep the main console.
class CScriptConsole : public vorn::CConsole
{
public:
	CScriptConsole();
	~CScriptConsole() override;

	std::string Execute(const std::string& line, bool echo = false) override;
	std::string ExecuteInNamespace(const std::string& space, const std::string& rest) override;
	// Assignments are refused; a plain value evaluates to its text.
	std::string EvaluateAssignment(const std::string& line, const std::string& commandName) override;
	// Script files are the game's own; a level never loads one.
	std::string ExecuteFile(const std::string& filename) override;

	// Runs each line of the script (lines end at line breaks) as a line of
	// its own, with its own evaluation limit; answers are dropped.
	void RunScript(const std::string& script);

	// Whether the command (without the namespace, any case) belongs to the
	// level's "Game::" vocabulary.
	static bool IsLevelCommand(const std::string& name);

private:
	void Refuse(const std::string& line);
	std::string ForwardLevelCommand(const std::string& command, const std::string& rest);
	std::string PlayEffect(const std::string& rest);

	vorn::CConsoleCmdNot myNot;
	// Above 0 while the arguments of one of this console's own commands are
	// evaluated: a bare word there is a value, not a statement.
	int myArgumentDepth;
};

// The one script console, made on first use and kept until the process ends.
CScriptConsole* GetScriptConsole();

// Runs each line of the script on the console as a line of its own (see
// CScriptConsole::RunScript); for the game's own scripts on the main console.
void RunScriptLines(vorn::CConsole* console, const std::string& script);

} // end of namespace quillo

#endif
