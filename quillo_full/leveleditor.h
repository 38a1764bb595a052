#ifndef QUILLO_LEVELEDITOR_H
#define QUILLO_LEVELEDITOR_H

#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/utils/colorelement.h"

namespace quillo {

class CEditorMouseController;
class CPhysicsTask;

// The level editor: a level under construction on the game's own physics
// world, edited with the editor's mouse controller and the toolbars below
// the level, tried out in test play (a fresh gameplay object runs the same
// world; stopping puts the level back exactly as it was when test play
// began), with an undo history and saving as level XML or as a level PNG.
//
// The editor task owns one and feeds it the pointer (screen points, after
// the camera's inverse), its console lines and one update per frame; the
// level update task uses one without a task to rewrite level files.
class CLevelEditor
{
public:
	class CLevelEditorImpl;

	// Opens the level file for editing ("data/editor/empty_level.xml" for a
	// new level).
	explicit CLevelEditor(const std::string& levelFile);
	virtual ~CLevelEditor();

	// The file that saving without a dialog writes and that test play in
	// the game opens.
	std::string GetFileName() const;
	// False during test play.
	bool IsEditing() const;
	void Update();

	// A screen point.
	virtual void OnMouseMove(const CFloatPoint& point);
	// The screen point under a display point once the camera has come to
	// the view it is heading for: the editing view, or a test run's, when
	// the editor zooms between them; else the camera as it stands.
	CFloatPoint DisplayToScreenInView(const CIntPoint& display) const;
	// Button bits: 1 left, 2 middle, 4 right, 8 wheel up, 16 wheel down.
	void OnMouseButtonDown(int button);
	void OnMouseButtonUp(int button);
	// "Reset()" during test play starts the run over from the level as test
	// play found it (while editing it says on screen that there is no run);
	// "NextDrawingColor()" and "PrevDrawingColor()" pick the drawing colour;
	// other lines go to the test play's script console.
	void HandleCommand(const std::string& line);
	void ToggleSimulation();

	// A name ending "xml" in any case is written as level XML, any other as
	// a level PNG; the metadata are brought up to date first. False (one
	// log line) when the file could not be written; an old file of the name
	// stays whole then.
	bool SaveLevel(const std::string& file);
	// A level XML or a level PNG; any other name loads nothing. Returns to
	// editing with a fresh undo history whose first state is what the world
	// then holds. False when no level was read (the world keeps what it had
	// for a PNG that cannot be read).
	bool LoadLevel(const std::string& file);
	// Saves the level as a PNG in the per-user temporary folder and opens
	// the upload pop-up on it (the login first when nobody is logged in).
	bool UploadLevel();

	// Nothing, said on screen, while an object taken from the toolbars is
	// carried, during a test run and when there is nothing to undo or redo.
	void Undo();
	void Redo();

	// The states of the editor in which it refuses a key's action.
	enum
	{
		REFUSED_WHILE_CARRYING = 1,	// an object taken from the toolbars
		REFUSED_DURING_TEST_RUN = 2
	};
	// Whether the editor is in one of the states (a set of the flags above)
	// now; if so it says on screen, and in the log, what was not done and
	// why.
	bool RefusesKey(const std::string& what, int states);
	// Says on screen, and in the log, what a key did not do and why (the
	// locale key of the reason).
	void TellRefusal(const std::string& what, const std::string& reasonKey);

	// At the pointer, without a drag; nothing (said on screen) while an
	// object taken from the toolbars is carried.
	void AddWallPinAtMouse();
	void AddGamePinAtMouse();
	void AddCollectableAtMouse();
	void AddBallAtMouse();
	// An object file of the game's data folder.
	void ImportObjectAtMouse(const std::string& objectFile);
	// Only while editing: the selection as an object file.
	bool ExportSelection(const std::string& file);

	void SetDrawColor(const Color& color);
	void LoadBrush(const std::string& brushFile);
	// Only while editing: strokes become decorations.
	void SetDrawingToBackground(bool on);
	void SetDrawingStatic(bool on);
	void SetRopeMode(bool on);
	void SetMovingTool(bool on);
	bool IsMovingTool() const;
	// Only while editing: lets go of the selection.
	void ClearSelection();
	// The drawing toolbar applies its tool again.
	void ApplyToolbarTool();

	// Null if the controller is not the editor's.
	CEditorMouseController* GetEditorMouseController() const;
	CPhysicsTask* GetPhysicsTask() const;
	CLevelEditorImpl* GetImpl() const { return myImpl; }

private:
	CLevelEditor(const CLevelEditor&) = delete;
	CLevelEditor& operator=(const CLevelEditor&) = delete;

	CLevelEditorImpl* myImpl;
};

// Where a new level starts.
extern const char* const EMPTY_LEVEL_FILE;

} // end of namespace quillo

#endif
