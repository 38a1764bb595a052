#ifndef QUILLO_LEVELEDITORTASK_H
#define QUILLO_LEVELEDITORTASK_H

#include <string>

#include "vorn/tasks/task.h"

namespace vorn {
class CConsoleArgs;
}

namespace quillo {

// The level editor as a sub-task of the manager ("Editor"; task type
// "editor"): it owns the editor, a console of the editor's own and, while
// the player pauses, the editor menu. It turns the fourteen editor lines of
// the key bindings and buttons into editor operations, and leaves for the
// main menu or for the game on the level file; both are lines to the
// manager, which deletes this task while they run. The line of a key
// pressed before it was there comes after "KeyPressedAt( x, y )", the
// display point where the pointer rested then.
class CLevelEditorTask : public vorn::CTask
{
public:
	class CLevelEditorTaskImpl;

	CLevelEditorTask();
	~CLevelEditorTask() override;

	// The level file is the first argument when it is a text, else none.
	bool Init( const vorn::CConsoleArgs* args ) override;
	bool Init() override;
	void Update() override;
	void OnKill() override;
	void OnPause() override;
	void OnResume() override;
	bool HandleConsoleCommand( const std::string& line ) override;
	bool PauseOnFocusLoss() const override { return true; }

	CLevelEditorTaskImpl* GetImpl() const { return myImpl; }

	// "Game::StartSubTask( Game, <file quoted>, 1 )"; "" when the name
	// cannot be quoted (the editor then says so on screen and stays).
	static std::string MakePlayLine( const std::string& levelFile );

private:
	CLevelEditorTask( const CLevelEditorTask& ) = delete;
	CLevelEditorTask& operator=( const CLevelEditorTask& ) = delete;

	CLevelEditorTaskImpl* myImpl;
};

} // end of namespace quillo

#endif
