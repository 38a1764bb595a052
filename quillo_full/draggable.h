#ifndef QUILLO_DRAGGABLE_H
#define QUILLO_DRAGGABLE_H

#include <string>

#include "quillo_full/camera.h"

namespace vorn {
class CXmlNode;
class CXmlSerializer;
}

namespace quillo {

// The kind codes of draggable handles; also the "type" attribute of a
// "Draggable" element.
enum EDraggableKind
{
	DRAGGABLE_WALL_PIN = 1,
	DRAGGABLE_STAR = 2,
	DRAGGABLE_BODY = 3,
	DRAGGABLE_FORCE_OBJECT = 4,
	DRAGGABLE_USER_PIN = 5,
	DRAGGABLE_EDITOR_SELECTION = 6,
	// Several bodies moved as one: every piece of a rope.
	DRAGGABLE_BODIES = 7
};

// A handle on one object of a level (or the editor's selection of several)
// through which the level editor and the player move, turn and scale it,
// whatever it is. A handle never owns its object: deleting it leaves the
// object in the level, and the object must outlive it.
//
// Positions are points of the 1024 x 768 screen. The handles of world
// objects convert with the camera's world offset and scale only, never its
// view angle (DraggableScreenToWorld).
//
// A drag runs: GetScreenPosition (to remember the start), any number of
// DragTo, DragBy or RotateAround, then EndDrag.
class IDraggableInterface
{
public:
	virtual ~IDraggableInterface() {}

	virtual int GetType() const = 0;
	// The same kind and the same object (each kind says what that is).
	virtual bool IsSame(const IDraggableInterface* other) const = 0;
	// The point by which the object is dragged.
	virtual CFloatPoint GetScreenPosition() = 0;
	// Moves the object so that its drag point lies there.
	virtual void DragTo(const CFloatPoint& screen) = 0;
	// DragTo( GetScreenPosition() + delta ).
	virtual void DragBy(const CFloatPoint& delta);
	virtual void EndDrag() = 0;
	// Turns the drag point about the centre by the angle (radians) and drags
	// the object there; objects with an orientation turn too.
	virtual void RotateAround(const CFloatPoint& centre, float angle) = 0;
	// The editor's selection look; nothing by default.
	virtual void SetHighlight(bool on) {}
	virtual bool HasRotationHandle() const { return false; }
	// Where the editor draws the rotation handle.
	virtual CFloatPoint GetRotationHandlePosition() { return CFloatPoint( 0, 0 ); }
	virtual bool HasScaleHandle() const { return false; }
	// The scale handle was dragged from one point to another.
	virtual void DragScaleHandle(const CFloatPoint& from, const CFloatPoint& to) {}
	// The content of a "Draggable" element: the "type" attribute and the
	// object's element. Reading also creates the object.
	virtual void Serialize(vorn::CXmlSerializer& xml) = 0;
};

// Makes a handle and its object from a "Draggable" element.
class IDraggableInterfaceFactory
{
public:
	virtual ~IDraggableInterfaceFactory() {}
	// A new handle (the caller owns it) whose object is now in the level, or
	// null.
	virtual IDraggableInterface* CreateFromXml(vorn::CXmlNode* node) = 0;
};

// The camera's world mapping without its view: screen = world * scale +
// offset, per axis.
CFloatPoint DraggableWorldToScreen(const CFloatPoint& world);
CFloatPoint DraggableScreenToWorld(const CFloatPoint& screen);

// The place a handle last reported for its object, with the world point it
// was taken from. Screen and world points convert into each other only up
// to rounding: a drag brought back to where it started would otherwise
// leave the object off its place by that rounding, a change of the level
// that nobody sees and that an undo would seem to do nothing for. A drag to
// the reported point puts the object back at that world point.
class CDraggablePlace
{
public:
	CDraggablePlace() : myWorld( 0, 0 ), myScreen( 0, 0 ), myReported( false ) {}
	// The screen point of the world point, noted.
	CFloatPoint Report(const CFloatPoint& world);
	// The world point for a drag to the screen point.
	CFloatPoint WorldFor(const CFloatPoint& screen) const;

private:
	CFloatPoint myWorld;
	CFloatPoint myScreen;
	bool myReported;
};
// The point turned about the centre by the angle.
CFloatPoint RotateScreenPoint(const CFloatPoint& point, const CFloatPoint& centre, float angle);

// The other handle as a handle of the class when it is of the same kind as
// the first, else null.
template< class T >
const T* SameKindAs(const IDraggableInterface* self, const IDraggableInterface* other)
{
	if( other == nullptr || other->GetType() != self->GetType() )
		return nullptr;
	return dynamic_cast< const T* >( other );
}

// Writes the "type" attribute in writing; the factory has chosen the handle
// by it before reading, so reading passes it by.
void SerializeDraggableType(vorn::CXmlSerializer& xml, int type);

// A new element of the name holding the handle's object; the caller owns it.
vorn::CXmlNode* DraggableToXmlNode(IDraggableInterface& draggable, const std::string& name);

} // end of namespace quillo

#endif
