#ifndef QUILLO_QUILLOMAINMENUTASK_H
#define QUILLO_QUILLOMAINMENUTASK_H

#include "vorn/tasks/task.h"

namespace quillo {

// The manager's sub-task "Menu" (task type "menu"): the title screen. At the
// very first start it offers the account sign-up beside a welcome picture,
// at every start of the program it shows the logo, and then the main menu
// over a drifting animated scene with its music. Each choice is stored as one
// console line; the screen fades to black, the music fades out, and more than
// 1100 ms later the line runs on the main console (usually a StartSubTask
// line, with which the manager replaces this task).
//
// Init's first argument, a number other than 0, marks the first menu of the
// program ("Menu, 1" in the start script): welcome offer and logo.
// "Game::StartSubTask( Menu )" gives the menu at once.
class CQuilloMainMenuTask : public vorn::CTask
{
public:
	class CQuilloMainMenuTaskImpl;

	CQuilloMainMenuTask();
	~CQuilloMainMenuTask() override;

	bool Init( const vorn::CConsoleArgs* args ) override;
	bool Init() override;
	// One frame of the implementation; once a choice has been made and more
	// than 1100 ms have passed, the implementation goes and the stored line
	// runs last: the manager may delete this task while it runs.
	void Update() override;
	void OnKill() override;
	// Held (a box over the title screen, the window without the focus), the
	// welcome page and the logo stand still.
	void OnPause() override;
	void OnResume() override;
	// "EscPressed()", "SkipRegisteration()", "RefreshLogin()",
	// "StartNewGame()" and "KeepProgress()" (the answers to New Game's
	// question; the first, with no question asked, is New Game itself) and
	// "NewGameQuestionShown()" (the question's box has come in); every line
	// counts as handled. While the menu leaves for the level editor, the
	// lines of keys (Escape's too) wait, and run after the editor's
	// StartSubTask line, in order; so do those of keys heard in the frame of
	// the Level Editor click, before it.
	bool HandleConsoleCommand( const std::string& line ) override;
	bool PauseOnFocusLoss() const override { return true; }

	CQuilloMainMenuTaskImpl* GetImpl() const { return myImpl; }
	bool IsActive() const { return myActive; }

private:
	CQuilloMainMenuTask( const CQuilloMainMenuTask& ) = delete;
	CQuilloMainMenuTask& operator=( const CQuilloMainMenuTask& ) = delete;

	CQuilloMainMenuTaskImpl* myImpl;
	bool myActive;
};

} // end of namespace quillo

#endif
