#ifndef QUILLO_QUILLOMANAGERTASK_H
#define QUILLO_QUILLOMANAGERTASK_H

#include <string>
#include <vector>

#include "vorn/eventbridge.h"
#include "vorn/tasks/task.h"

namespace vorn {
namespace userfolderlock {
struct CHold;
}
}

namespace vorn {
class CConsoleArgs;
}

namespace quillo {

class CPopUpHandler;

// The sub-tasks the manager can own, by the names "Menu", "Game" and
// "Editor". Each registers its maker from its own unit.
typedef vorn::CTask* ( *SubTaskMaker )();

class CSubTaskRegistration
{
public:
	CSubTaskRegistration( const std::string& name, SubTaskMaker maker );
};

// What a dropped file is.
enum EDroppedFileKind
{
	// None the game opens (or larger than it reads).
	DROPPED_UNKNOWN = 0,
	DROPPED_LEVEL = 1,
	DROPPED_SOLUTION = 2,
	// A shared level's picture: it carries a "WebId".
	DROPPED_SHARED_PICTURE = 3,
	// It could not be opened or read through; the log says why.
	DROPPED_NOT_READ = -1
};
int GetDroppedFileKind( const std::string& path );

// The game's top-level task (type "quillo", instance "Game"). It owns one
// sub-task at a time (main menu, game or editor) and hands it its updates,
// its pause and resume and every line that its own console does not take.
// Over the sub-task it keeps the pop-up handler while pop-ups are shown. It
// loads the store of saved solutions at start and writes it at quit, and it
// opens files dropped on the window. While holding pop-ups cover the
// sub-task the player's keys are theirs: Escape and Return answer the box on
// top, and a key's own line for the sub-task (Space, F6, an editor's keys)
// goes nowhere, then or later; what the pop-ups run in answer reaches it.
// Started while another copy of the game runs for the player, it starts
// nothing: its one box says so, and the program ends when the box goes.
class CQuilloManagerTask : public vorn::CTask, public vorn::IWindowListener
{
public:
	CQuilloManagerTask();
	~CQuilloManagerTask() override;

	bool Init( const vorn::CConsoleArgs* args ) override;
	bool Init() override;
	void Update() override;
	void OnKill() override;
	void OnPause() override;
	void OnResume() override;
	bool HandleConsoleCommand( const std::string& line ) override;
	bool PauseOnFocusLoss() const override { return true; }

	void OnResize( int, int ) override { }
	void OnFocus( bool ) override { }
	void OnFileDropped( const std::string& path ) override;

	// Replaces the sub-task; an unknown name leaves none (logged).
	void StartSubTask( const std::string& name, const vorn::CConsoleArgs* args );
	// pauseSubTask: the sub-task is held while the box of this request
	// shows, and the boxes that answer it (CPopUpHandler::HoldsOwner).
	void OpenPopUp( int kind, const std::vector< std::string >& texts, bool pauseSubTask );
	// The box shown closes; at once, it goes without sliding out.
	void ClosePopUp( bool atOnce = false );
	void PopUpEscPressed();
	void PopUpEnterPressed();

	vorn::CTask* GetSubTask() const { return mySubTask; }
	CPopUpHandler* GetPopUpHandler() const { return myPopUpHandler; }
	// Whether the pop-ups hold the sub-task now.
	bool HoldsSubTask() const { return mySubTaskHeld; }

	class CConsoleImpl;

private:
	CQuilloManagerTask( const CQuilloManagerTask& ) = delete;
	CQuilloManagerTask& operator=( const CQuilloManagerTask& ) = delete;

	void DropPopUpHandler();
	// Hands the call to the pop-ups (none without a handler).
	template< class Call >
	void AskPopUps( Call call );
	// Pauses or resumes the sub-task as the box shown asks.
	void FollowPopUpHold();
	// Opens a message box for a failed save of the player's files that the
	// player has not been told of.
	void TellSaveFaults();
	// Once the player's progress has been read, and then whenever another
	// is found: keeps the player's files that could not be read beside
	// (vorn::damagedfiles::KeepNow) and opens one message box that says
	// what they held, what the game kept of them and the folder they lie in.
	void TellFilesKeptAside();
	// The same for the player's files that could not be opened: one box
	// says that the game leaves them as they are and saves nothing over
	// them in this run (vorn::unopenedfiles), and what to do.
	void TellFilesNotOpened();
	// Init of a copy that found another copy holding the player's folders:
	// it says so, and ends with its box.
	void StartBesideAnotherCopy( const vorn::userfolderlock::CHold& hold );
	// Init of a start whose per-user folders are another user's, lie where
	// another user may change them, or on a way that cannot be walked: it
	// uses nothing of them, says why and what to do, and ends with its box.
	void StartOnAnotherUsersFolders( const vorn::userfolderlock::CHold& hold );
	// One box at start when no lock keeps a second copy away or the log
	// cannot write its file.
	void TellUnguardedStart( const vorn::userfolderlock::CHold& hold );
	// One box at start when folders that a start as another user left were
	// kept aside and made anew (vorn::foreignfolders).
	void TellFoldersRenewed();
	// One box at start when the desktop settings that may name the documents
	// folder were not read (vorn::userfolders::GetSettingsNotice).
	void TellSettingsNotRead();

	vorn::CTask* mySubTask;
	CPopUpHandler* myPopUpHandler;
	bool mySubTaskHeld;
	// How deep the manager is in handing something to the pop-ups: the lines
	// they run meanwhile are their answers, also to a key.
	int myPopUpCalls;
	CConsoleImpl* myConsoleImpl;
	bool myListening;
	bool myKeptFilesTold;
	// The program ends when no pop-up is left.
	bool myEndsWithItsBox;
};

} // end of namespace quillo

#endif
