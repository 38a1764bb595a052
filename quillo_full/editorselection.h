#ifndef QUILLO_EDITORSELECTION_H
#define QUILLO_EDITORSELECTION_H

#include <vector>

#include "quillo_full/draggable.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CPhysicsTask;

// The level editor's selection of several objects, itself a draggable
// (kind 6): it owns a handle on each member, drags and turns them together
// about its centre point, and shows a centre handle and, while some member
// can be turned, a rotation handle. Written as a "Draggable" element it
// holds "CenterPoint", "RotateSpritePoint" and one "Draggable" child per
// member, so a group of objects goes to an object file and comes back.
//
// Members join through AddDraggable or reading and leave all together
// through ReleaseDraggable; a member whose object left the level (an erased
// body, a removed star) is dropped at the next operation.
//
// A selection made unseen lights up no member and has no handles: several
// objects carried as one, as what one icon of the toolbars puts in.
class CEditorSelection : public IDraggableInterface
{
public:
	explicit CEditorSelection(bool seen = true);
	// ReleaseDraggable without unhighlighting.
	~CEditorSelection() override;

	int GetType() const override { return DRAGGABLE_EDITOR_SELECTION; }
	// Always false: a selection is never the same as another handle, not
	// even as itself.
	bool IsSame(const IDraggableInterface* other) const override;
	// The centre point.
	CFloatPoint GetScreenPosition() override { return myCentrePoint; }
	// Every member moves by the centre's way since the drag began; the
	// centre ends at the point.
	void DragTo(const CFloatPoint& screen) override;
	void EndDrag() override;
	// Every member, the centre and the rotate point turn about the centre.
	void RotateAround(const CFloatPoint& centre, float angle) override;
	// Reading needs the factory (SetFactory) to make the members.
	void Serialize(vorn::CXmlSerializer& xml) override;

	// Whether a member is the same object as the handle.
	bool Contains(const IDraggableInterface* draggable);
	// The selection owns the handle from now on. The first member puts the
	// centre at its position; a handle on an object already selected is
	// deleted.
	void AddDraggable(IDraggableInterface* draggable);
	// Deletes every member handle (the objects stay) and the handle sprites;
	// the centre and rotate points keep their values. Without a physics
	// task it logs an error and keeps the members.
	void ReleaseDraggable(bool unhighlight);
	// The rotate point from the first member that can be turned, the handle
	// sprites, and whether the members are scaled with the rotation handle.
	void UpdateHandles();
	// Whether the point lies within 10 pixels of the rotate point, whether
	// or not a rotation handle shows; the point is remembered.
	bool IsOnRotationHandle(const CFloatPoint& point);
	// The rotation handle lights up under the pointer.
	void UpdateRotationHandleHover(const CFloatPoint& point);
	// A move while the rotation handle is held: the selection turns about
	// its centre by the angle the pointer swept since the last turn, once
	// that exceeds 0.05 radians; arrows take the pointer's distance from the
	// centre as their length.
	void DragRotationHandle(const CFloatPoint& point);

	void SetPhysicsTask(CPhysicsTask* task) { myPhysicsTask = task; }
	CPhysicsTask* GetPhysicsTask() const { return myPhysicsTask; }
	// Not owned; makes the members when the selection is read.
	void SetFactory(IDraggableInterfaceFactory* factory) { myFactory = factory; }

	const std::vector< IDraggableInterface* >& GetMembers() const { return myMembers; }
	const CFloatPoint& GetCentrePoint() const { return myCentrePoint; }
	const CFloatPoint& GetRotatePoint() const { return myRotatePoint; }
	const vorn::CSmartPtr< vorn::CSprite >& GetCentreSprite() const { return myCentreSprite; }
	const vorn::CSmartPtr< vorn::CSprite >& GetRotationSprite() const { return myRotationSprite; }
	bool HasScaleHandles() const { return myScaleHandles; }
	bool IsEmpty() const { return myMembers.empty(); }

private:
	CEditorSelection(const CEditorSelection&) = delete;
	CEditorSelection& operator=(const CEditorSelection&) = delete;

	// Deletes the handles whose objects have left the level; the handles
	// follow when any went.
	void DropGoneMembers();
	void DeleteMember(IDraggableInterface* member);
	void PlaceSprites();

	std::vector< IDraggableInterface* > myMembers;
	CFloatPoint myCentrePoint;
	CFloatPoint myRotatePoint;
	CPhysicsTask* myPhysicsTask;
	vorn::CSmartPtr< vorn::CSprite > myCentreSprite;
	vorn::CSmartPtr< vorn::CSprite > myRotationSprite;
	bool myScaleHandles;
	CFloatPoint myLastMousePoint;
	IDraggableInterfaceFactory* myFactory;
	bool mySeen;
	// Where the members, the centre and the rotate point were as the drag
	// began; empty between drags and after any other change.
	std::vector< CFloatPoint > myMemberStarts;
	CFloatPoint myDragStart;
	CFloatPoint myRotateStart;
};

// Whether the handle's object has left the level: its body erased, its pin
// or arrow deleted, its star removed. A selection is never gone.
bool IsDraggableObjectGone(const IDraggableInterface* draggable);

// Makes the physics task's selections (kind 6, as object files hold them)
// editor selections.
void InstallEditorSelectionMaker(CPhysicsTask* task);

} // end of namespace quillo

#endif
