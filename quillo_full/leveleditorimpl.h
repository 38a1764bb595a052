#ifndef QUILLO_LEVELEDITORIMPL_H
#define QUILLO_LEVELEDITORIMPL_H

#include <functional>
#include <string>

#include "quillo_full/cameraanimator.h"
#include "quillo_full/leveleditor.h"
#include "quillo_full/leveleditorcommandset.h"
#include "quillo_full/utils/colorcollection.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {

class CEditorGui;
class CEditorMouseController;
class CMouseController;
class CPhysicsTask;
class CQuilloGameplay;
class CUndoQueue;

// The editor's backdrop: the paper behind the level, and the black hole,
// which is loaded but never shown.
struct CEditorBackground
{
	vorn::CSmartPtr< vorn::CSprite > background;
	vorn::CSmartPtr< vorn::CSprite > blackHole;
};

// What the level editor holds: the level's physics task, the editor's mouse
// controller, the toolbars, the camera moves between the editing and the
// playing view, the drawing colours, the level as last loaded, the snapshot
// that test play started from and the undo history.
class CLevelEditor::CLevelEditorImpl : public ILevelEditorCommandSet
{
public:
	explicit CLevelEditorImpl(const std::string& levelFile);
	~CLevelEditorImpl() override;

	// The toolbars' commands.
	void AddBallOnDrag(int x, int y) override;
	void AddCollectableOnDrag(int x, int y) override;
	void AddWallPinOnDrag(int x, int y, int pinIndex) override;
	void AddUserPinOnDrag(int x, int y, int pinIndex) override;
	void AddObjectOnDrag(const std::string& objectFile, int x, int y) override;
	// The drawing tool is the state in which neither other tool is on.
	void SetDrawingTool(bool on) override {}
	void SetMovingTool(bool on) override;
	void SetRopeMode(bool on) override;
	bool IsDrawingTool() override;
	bool IsMovingTool() override;
	bool IsRopeMode() override;
	void StartTestPlay() override { SetEditing( false ); }
	void StopTestPlay() override { SetEditing( true ); }

	void Update();
	void OnMouseMove(const CFloatPoint& point);
	CFloatPoint DisplayToScreenInView(const CIntPoint& display) const;
	void OnMouseButtonDown(int button);
	void OnMouseButtonUp(int button);
	void HandleCommand(const std::string& line);
	void SetEditing(bool editing);
	bool IsEditing() const { return myEditing; }
	// The editor's own moving-tool flag (the controller's switch may also be
	// set by the editor task's settings).
	bool GetMovingToolFlag() const { return myMovingTool; }

	bool LoadLevel(const std::string& file);
	bool SaveLevel(const std::string& file);
	bool UploadLevel();
	void UpdateMetaData();
	void Undo();
	void Redo();
	// Whether a key's action is refused in the editor's state now (a set of
	// CLevelEditor's REFUSED_ flags): while an object carried from the
	// toolbars is not let go (the level is in its hands), during a test run
	// (which records no history and draws as the game does). Says so on
	// screen and in the log; what tells what was not done ("no ball is
	// added").
	bool RefusesKey(const std::string& what, int states);
	void TellRefusal(const std::string& what, const std::string& reasonKey);

	void AddWallPinAtMouse();
	void AddGamePinAtMouse();
	void AddCollectableAtMouse();
	void AddBallAtMouse();
	void ImportObjectAtMouse(const std::string& objectFile);
	bool ExportSelection(const std::string& file);
	void SetDrawColor(const Color& color);
	void LoadBrush(const std::string& brushFile);
	void SetDrawingToBackground(bool on);
	void SetDrawingStatic(bool on);
	void ClearSelection();
	void ApplyToolbarTool();

	// The pointer in the world: the controller's screen point truncated to
	// whole pixels, through the camera's world offset and scale.
	CFloatPoint GetMouseWorldPosition() const;

	const std::string& GetFileName() const { return myLevelFile; }
	CEditorMouseController* GetEditorMouseController() const;
	CPhysicsTask* GetPhysicsTask() const { return myPhysicsTask; }
	CQuilloGameplay* GetTestPlay() const { return myTestPlay; }
	CEditorGui* GetControls() const { return myControls; }
	CUndoQueue* GetUndoQueue() const { return myUndoQueue; }
	CColorCollection& GetColors() { return myColors; }
	const CEditorBackground& GetBackground() const { return myBackground; }
	const vorn::CSmartPtr< vorn::CXmlNode >& GetLoadedLevel() const { return myLoadedLevel; }
	const vorn::CSmartPtr< vorn::CXmlNode >& GetTestPlaySnapshot() const { return myTestPlaySnapshot; }
	const CCameraTarget& GetEditorCameraTarget() const { return myEditorCamera; }
	const CCameraTarget& GetPlayableCameraTarget() const { return myPlayableCamera; }
	CCameraAnimator& GetCameraAnimator() { return myCameraAnimator; }

private:
	CLevelEditorImpl(const CLevelEditorImpl&) = delete;
	CLevelEditorImpl& operator=(const CLevelEditorImpl&) = delete;

	void ResetToLoadedLevel();
	void SetMovingToolFlag(bool on);
	// The colour list's current colour, applied again.
	void ReapplyDrawColor();
	// Whether the mouse controller is busy with a stroke or a drag; a
	// drag-add then does nothing.
	bool IsControllerBusy() const;
	// A drag-add: the object added at the pointer is picked up by the mouse
	// controller, the add and the drag one step of the history. The
	// toolbars' hover state goes away, so that the next press reaches the
	// controller.
	void AddAndPickUp(const std::function< void() >& add);
	// Where the pointer is on the screen for the mode: the editor mouse
	// controller's place while editing, the test run's during one.
	const CFloatPoint& GetPointerOnScreen() const;
	// A level plays one ball: where there is one, it moves to the pointer
	// instead of a second one being added. One step of the history.
	void PutBallAtMouse();
	// Restarts test play from its snapshot.
	void RestartTestPlay();

	CQuilloGameplay* myTestPlay;
	CEditorMouseController* myMouseController;
	CEditorGui* myControls;
	CPhysicsTask* myPhysicsTask;
	CCameraAnimator myCameraAnimator;
	CEditorBackground myBackground;
	CCameraTarget myEditorCamera;
	CCameraTarget myPlayableCamera;
	std::string myLevelFile;
	vorn::CSmartPtr< vorn::CXmlNode > myLoadedLevel;
	bool myEditing;
	bool myMovingTool;
	CColorCollection myColors;
	vorn::CSmartPtr< vorn::CXmlNode > myTestPlaySnapshot;
	CUndoQueue* myUndoQueue;
	// The left button came up after its last press.
	bool myLeftReleased;
};

} // end of namespace quillo

#endif
