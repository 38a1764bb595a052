#ifndef QUILLO_LEVELEDITORTASKIMPL_H
#define QUILLO_LEVELEDITORTASKIMPL_H

#include <memory>
#include <string>

#include "quillo_full/editorcommands.h"
#include "quillo_full/leveleditor.h"
#include "quillo_full/leveleditortask.h"
#include "vorn/gfx/mouseable.h"

namespace vorn {
class CConsole;
class CConsoleCommand;
}

namespace quillo {

class CEditorMenu;

// What the editor task holds: the editor, its console and commands, and the
// pause menu while it lives. It hears every pointer event of the engine's
// mouse (without a hit test) and hands them to the editor unless the menu
// is up or the task is paused (a box over it, the window in the
// background); the pause ends the stroke or drag under way. The editor
// works at the pointer's place in the level, which the camera shows: while
// the camera moves (the editor's opening zoom, a test run's) a resting
// pointer comes over another place each frame, and once the menu has gone
// the editor hears where the pointer went meanwhile.
class CLevelEditorTask::CLevelEditorTaskImpl : public vorn::CMouseableImpl
{
public:
	// The time the menu takes to go once it starts closing, and the time
	// into closing when a quit leaves (the screen is black by then).
	enum { MENU_CLOSING_MS = 1500, QUIT_AFTER_MS = 1400 };

	explicit CLevelEditorTaskImpl( const std::string& levelFile );
	~CLevelEditorTaskImpl() override;

	void Update();
	void ExecuteLine( const std::string& line );

	void OnMouseMove( int x, int y ) override;
	void OnMouseButtonDown( int button ) override;
	void OnMouseButtonUp( int button ) override;
	// The display point where the pointer rested when the keys whose lines
	// follow were pressed, before the editor was there: they act at the
	// level's place under it in the view the camera is heading for, as
	// they would once the editor is there. The next frame follows the
	// resting pointer again.
	void OnKeyPressedAt( const CIntPoint& display );

	void OpenMenu();
	void OnEscPressed();
	// The task's pause and resume; the count never goes below 0.
	void Pause();
	void Resume();
	// Writes the level in place when it is one of the player's levels;
	// otherwise the pause menu asks for its name first.
	void QuickSave();

	bool IsQuitRequested() const { return myQuitRequested; }
	bool IsPlayRequested() const { return myPlayRequested; }
	void ClearPlayRequest() { myPlayRequested = false; }
	bool IsMenuOpen() const { return myMenuOpen; }
	CEditorMenu* GetMenu() const { return myMenu; }
	CLevelEditor& GetEditor() { return myEditor; }
	CEditorCommands& GetCommands() { return myCommands; }
	vorn::CConsole* GetConsole() const { return myConsole.get(); }

private:
	CLevelEditorTaskImpl( const CLevelEditorTaskImpl& ) = delete;
	CLevelEditorTaskImpl& operator=( const CLevelEditorTaskImpl& ) = delete;

	// Carries out a save or an upload that the open menu was asked for.
	void ApplyOpenMenuResult();
	// Carries out what the closing menu was asked for.
	void ApplyMenuResult();
	void DeleteMenu();
	// The fourteen editor lines, the Return key's line, which answers a
	// question of the menu's file dialogs, and the declined account offer,
	// which does nothing here; false for any other line.
	bool RunEditorLine( const std::string& line );
	// The line of a key acts where the pointer was when the key went down:
	// on a slow frame the moves after the press have reached the editor
	// before the keyboard hands the key on. Not while a button is held,
	// which would add a jump to the stroke or drag under way. The next
	// frame follows the pointer where it is now.
	void PointAtPress();
	// Hands the editor the level's place under the pointer when it is not
	// the place it heard last.
	void FollowPointer();
	void HearPointerAt( const CFloatPoint& inLevel );
	// Neither the menu nor a pause takes the pointer from the editor.
	bool EditorHearsPointer() const { return !myMenuOpen && myPauseCount == 0; }

	CLevelEditor myEditor;
	std::unique_ptr< vorn::CConsole > myConsole;
	CEditorCommands myCommands;
	std::unique_ptr< vorn::CConsoleCommand > myKeyPressedAt;
	bool myMenuOpen;
	int myPauseCount;
	CEditorMenu* myMenu;
	bool myQuitRequested;
	bool myPlayRequested;
	// The pointer on the display, since the mouse first reported it, and
	// its place in the level as the editor heard it last.
	bool myPointerKnown;
	CIntPoint myPointer;
	bool myPointerHeard;
	CFloatPoint myPointerInLevel;
};

} // end of namespace quillo

#endif
