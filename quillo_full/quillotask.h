#ifndef QUILLO_QUILLOTASK_H
#define QUILLO_QUILLOTASK_H

#include <string>

#include "vorn/tasks/task.h"

namespace quillo {

// The manager's sub-task "Game" (task type "game"): plays a level, shows the
// island map, or replays a saved solution. Everything it keeps lives in its
// implementation (quillotaskimpl.h), made at Init and deleted when the task
// is killed or when the player leaves for the main menu or the editor.
//
// Init takes the level file as argument 0 and a mode as argument 1: mode
// "playback" replays argument 0 as a saved solution. The names "?open_map?"
// (the map at the level last played) and "" (the level after the current
// one of the level list) are special.
class CQuilloTask : public vorn::CTask
{
public:
	class CQuilloTaskImpl;

	CQuilloTask();
	~CQuilloTask() override;

	bool Init( const vorn::CConsoleArgs* args ) override;
	bool Init() override;
	// One frame of the implementation. When it asked for the main menu or
	// the editor, the implementation is deleted and the switch line runs
	// last: the manager deletes this task while it runs.
	void Update() override;
	void OnKill() override;
	void OnPause() override;
	void OnResume() override;
	// The task's own commands, then the level's script commands; "Reset()"
	// is dropped during a playback. Every line counts as handled.
	bool HandleConsoleCommand( const std::string& line ) override;
	bool PauseOnFocusLoss() const override { return true; }

	CQuilloTaskImpl* GetImpl() const { return myImpl; }

	// The line that switches to the editor with the level, or "" (logged)
	// when the level's name cannot go into a console line.
	static std::string MakeEditorLine( const std::string& levelFile );

private:
	CQuilloTask( const CQuilloTask& ) = delete;
	CQuilloTask& operator=( const CQuilloTask& ) = delete;

	CQuilloTaskImpl* myImpl;
};

} // end of namespace quillo

#endif
