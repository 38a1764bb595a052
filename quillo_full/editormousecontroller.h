#ifndef QUILLO_EDITORMOUSECONTROLLER_H
#define QUILLO_EDITORMOUSECONTROLLER_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/mousecontroller.h"
#include "quillo_full/strokepainter.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/xml/xmlnode.h"

namespace quillo {

class CEditorSelection;
class CQuilloDrawingDataCollection;
class IDraggableInterface;

// The pointer while a level is edited: the game's controller (strokes
// become bodies, ropes in rope mode and pins) with the editor's hands on
// top. A left press on an object grabs and drags it (a drop below the
// screen deletes it); with the moving tool presses gather objects into a
// selection that moves and turns as one by its rotation handle; the right
// button deletes the object under the pointer. With drawing to the
// background, left strokes become decorations of the background or of the
// body they start on, and right strokes erase those decorations.
//
// Positions are virtual-screen pixels; world points come from the camera's
// world offset and scale only. Objects drawn here are level objects, never
// the player's removable strokes. A drag or a selection drag in which the
// pointer moved, every turn and every erase stroke hand the level to the
// undo history, which makes a step of it only when the level changed: a
// plain click, a drag back to where it began and a drop below the screen
// beside its delete add no step of their own. An object added from the
// toolbars and carried away is one step however it moved.
class CEditorMouseController : public CMouseController
{
public:
	CEditorMouseController();
	~CEditorMouseController() override;

	int GetType() const override { return 1; }
	void OnMouseButtonDown(int button) override;
	void OnMouseButtonUp(int button) override;
	void OnMouseMove(const CFloatPoint& point) override;
	// A stroke, or an object or the selection being dragged.
	bool IsDrawing() const override;
	// Also ends a drag, a turn or an erase without recording them, and lets
	// go of the selection.
	void DropGesture() override;
	// Shows the rope cursor while on.
	void SetRopeMode(bool ropeMode) override;
	// The physics task's editor mode.
	bool IsEditorMode() const override;
	// A pin-sized stroke on a body pins the body to the background with a
	// wall pin. The stroke is used up either way: in the editor a pin-sized
	// stroke on empty space makes nothing.
	bool AddGamePin(const CFloatPoint& world, const vorn::CSmartPtr< vorn::CSprite >& sprite) override;

	// Adds an object under the pointer and picks up whole what the add put
	// in or moved (the ball with the pins on it, a rocket's body, pin and
	// arrow), also in rope mode; with the moving tool it joins the
	// selection. The add and the whole drag, up to the release, are one step of
	// the history. Let go over the toolbars or below the screen, or never
	// picked up, the object is not added: the level stays as it was, and so
	// does the history.
	void AddAndPickUp(const std::function< void() >& add);
	bool IsAddingFromToolbars() const { return myLevelBeforeAdd.IsValid(); }
	// Whether a screen pixel lies on the toolbars, where a drop takes back
	// an object added from them.
	void SetToolbarArea(const std::function< bool( const CIntPoint& ) >& isOver) { myIsOverToolbars = isOver; }

	// Presses gather objects into the selection; the arrow cursor shows.
	void SetMovingTool(bool on);
	// With the moving tool, a press adds to the selection.
	void SetMovingShiftDown(bool on) { myMovingShiftDown = on; }
	// Strokes become decorations instead of bodies.
	void SetDrawToBackground(bool on) { myDrawToBackground = on; }
	// Lets go of the selection; the objects stay.
	void ClearSelection();
	// Writes the selection as an object file: a name under "data/", written
	// into the player's exports folder. False without a selection or for
	// another name.
	bool ExportSelection(const std::string& file);
	// Turns what is being dragged about the pointer (the mouse wheel).
	void RotateDragged(float angle);

	bool IsMovingTool() const { return myMovingTool; }
	bool IsMovingShiftDown() const { return myMovingShiftDown; }
	bool IsDrawToBackground() const { return myDrawToBackground; }
	bool IsDraggingObject() const { return myDraggingObject; }
	bool IsDraggingSelection() const { return myDraggingSelection; }
	bool IsRotatingSelection() const { return myRotatingSelection; }
	bool IsErasing() const { return myErasing; }
	CEditorSelection* GetSelection() const { return mySelection; }
	IDraggableInterface* GetDraggedObject() const { return myDraggedObject; }
	CStrokePainter& GetStrokePainter() { return myStrokePainter; }

private:
	// The pointer in whole pixels, as a float point.
	CFloatPoint IntegerMousePoint() const;
	static CFloatPoint ToWorld(const CFloatPoint& screen);
	void PressLeft();
	void PressRight();
	// The handle is dragged from now on, and owned.
	void Grab(IDraggableInterface* grabbed);
	// The selection takes the handles (or is let go when there are none,
	// unless Shift adds to it) and is dragged.
	void PressWithMovingTool(const std::vector< IDraggableInterface* >& grabbed);
	// What a toolbar add put in is dragged as one object, also in rope
	// mode; with the moving tool it joins the selection.
	void PickUp(const std::vector< IDraggableInterface* >& added);
	void StartSelectionDrag();
	void EndBackgroundStroke();
	// The erase targets: the background's sprites and drawings, and every
	// body's decorations.
	void PrepareBackgroundErase();
	// The erased stroke goes from the drawings; what was left alone on the
	// screen is drawn anew.
	void FinishErase();
	void ReleaseEraseDrawings();
	// A drag ended: a toolbar add ends as one step or as nothing, another
	// drag is a step when the pointer moved.
	void RecordDragEnd();
	// Whether an object added from the toolbars stays where the pointer is.
	bool KeepsAddAtPointer() const;
	void EndToolbarAdd(bool keep);
	void DeleteDraggable(IDraggableInterface* draggable);
	// A drag of the thing starts from here.
	void HoldFrom(IDraggableInterface* held);
	// Where the dragged thing goes for the pointer.
	CFloatPoint DragTarget(const CFloatPoint& pointer) const;

	bool myDrawToBackground;
	bool myBackgroundStroke;
	bool myErasing;
	// The drawn background was kept from the eraser's pixels while some of
	// its drawings may be erased: it is drawn anew when the stroke ends.
	bool myRedrawBackground;
	bool myMovingTool;
	bool myMovingShiftDown;
	bool myDraggingObject;
	bool myDraggingSelection;
	bool myRotatingSelection;
	IDraggableInterface* myDraggedObject;
	// Where the dragged thing was and where the pointer was when it was
	// taken (or last turned).
	CFloatPoint myDragStart;
	CFloatPoint myDragFrom;
	CStrokePainter myStrokePainter;
	CEditorSelection* mySelection;
	// The drawings an erase stroke works on; it refers to drawings that
	// others own, and is emptied before it goes.
	std::unique_ptr< CQuilloDrawingDataCollection > myEraseDrawings;
	// The level as it was before an object was added from the toolbars,
	// while that drag lasts; empty otherwise.
	vorn::CSmartPtr< vorn::CXmlNode > myLevelBeforeAdd;
	std::function< bool( const CIntPoint& ) > myIsOverToolbars;
};

// The object file written whenever an object is grabbed in a debug run, in
// the per-user folder.
extern const char* const DRAG_EXPORT_FILE;
// The player's copy of an object file of the data folder: the file under its
// name in the exports folder of the per-user folder, apart from every file
// that the game keeps data in. Exports write there and imports read from
// there first. Empty for a name outside the data folder, or without a
// per-user folder.
std::string ExportedObjectFile(const std::string& file);

} // end of namespace quillo

#endif
