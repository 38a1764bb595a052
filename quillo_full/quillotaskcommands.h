#ifndef QUILLO_QUILLOTASKCOMMANDS_H
#define QUILLO_QUILLOTASKCOMMANDS_H

#include <string>

#include "quillo_full/quillotask.h"

namespace quillo {

// The game task's own console lines. A line is a command only when it is
// the command's text exactly: no spaces, no arguments, letter case as
// written ("Reset()", "LoadNextLevel()", "SaveLevel()", "LoadLevel()",
// "EscPressed()", "CheatAllStars()", "TogglePhysicsCollisions()",
// "AddAGamePin()", "DebugExplosion()", "SwapToBetweenEditorAndGame()",
// "ClearUserDrawnMaps()"); the level editor's own key lines ("Undo()",
// "ToggleSimulation()", ...) and "EnterPressed()" are taken and do nothing.
// Every other line goes on to the level's console.
class CQuilloTaskCommands
{
public:
	explicit CQuilloTaskCommands( CQuilloTask::CQuilloTaskImpl* owner ) : myOwner( owner ) {}

	// True when the line was one of the commands (it is consumed).
	bool Handle( const std::string& line );

	// Where "SaveLevel()" writes the level and "LoadLevel()" reads it.
	static const char* const SCRATCH_LEVEL_FILE;

private:
	CQuilloTask::CQuilloTaskImpl* myOwner;
};

} // end of namespace quillo

#endif
