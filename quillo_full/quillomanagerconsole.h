#ifndef QUILLO_QUILLOMANAGERCONSOLE_H
#define QUILLO_QUILLOMANAGERCONSOLE_H

#include <memory>
#include <string>
#include <vector>

#include "quillo_full/quillomanagertask.h"
#include "vorn/console.h"

namespace quillo {

// The manager's own console: switching sub-tasks, pop-ups, dropped files,
// shared-level downloads, applying the game options to the window and the
// audio, two developer tools, and variables bound to option fields. Every
// line for "Game::" is offered here first; a line that does not answer
// with an empty text goes on to the sub-task.
class CQuilloManagerTask::CConsoleImpl
{
public:
	explicit CConsoleImpl( CQuilloManagerTask* owner );
	~CConsoleImpl();

	// True when the line was handled here.
	bool HandleCommand( const std::string& line );

	// The lines ApplyGameOptions runs, in order.
	static std::vector< std::string > GameOptionLines();

private:
	CConsoleImpl( const CConsoleImpl& ) = delete;
	CConsoleImpl& operator=( const CConsoleImpl& ) = delete;

	CQuilloManagerTask* myOwner;
	std::vector< std::unique_ptr< vorn::CConsoleCommand > > myCommands;
	vorn::CConsole myConsole;
};

} // end of namespace quillo

#endif
