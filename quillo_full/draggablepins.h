#ifndef QUILLO_DRAGGABLEPINS_H
#define QUILLO_DRAGGABLEPINS_H

#include <memory>
#include <vector>

#include "quillo_full/collectable.h"
#include "quillo_full/draggable.h"
#include "quillo_full/lifetoken.h"

namespace vorn {
namespace physics {
class b2PhysWorld;
}
}

namespace quillo {

class CForceObject;
class CUserPin;
class CWallPin;

using vorn::physics::b2PhysWorld;

// The handles of the small objects of a level: user pins, wall pins, stars
// and force arrows. Each forwards the drag to its object's own operations.
//
// The pin and arrow handles made empty (by kind code) create their object
// when they read a "Draggable" element; the handle keeps such an object
// until whoever adds it to the level takes it (TakeCreated), and deletes it
// if nobody does.
//
// A handle may outlive its object (erased, re-made on another body when its
// body went, or gone with the level). Such a stale handle logs one line the
// first time it is used and from then on does nothing: it moves, turns and
// writes nothing and stands at (0, 0).

// A user pin; the "UserPin" element.
class CDraggableUserPin : public IDraggableInterface
{
public:
	// The pin may be null for a handle that reads its pin; a pin it reads is
	// made in the world.
	explicit CDraggableUserPin(CUserPin* pin, b2PhysWorld* world = nullptr);
	~CDraggableUserPin() override;

	int GetType() const override { return DRAGGABLE_USER_PIN; }
	bool IsSame(const IDraggableInterface* other) const override;
	// The pin's stored position, also when it hangs on a body; (0, 0)
	// without a pin.
	CFloatPoint GetScreenPosition() override;
	void DragTo(const CFloatPoint& screen) override;
	void EndDrag() override {}
	void RotateAround(const CFloatPoint& centre, float angle) override;
	void Serialize(vorn::CXmlSerializer& xml) override;

	// The pin; null without one or once it is gone.
	CUserPin* GetPin() const;
	// The pin that reading created, for the level to own; null when the
	// handle made none (or it was taken).
	CUserPin* TakeCreated() { return myCreated.release(); }

private:
	// The pin, or null (one log line, the first time, naming the
	// operation) when it is gone.
	CUserPin* LivePin(const char* operation);

	CUserPin* myPin;
	CLifeWatch myLife;
	bool myStaleLogged;
	b2PhysWorld* myWorld;
	std::unique_ptr< CUserPin > myCreated;	CDraggablePlace myPlace;
};

// A wall pin; the "WallPin" element.
class CDraggableWallPin : public IDraggableInterface
{
public:
	// The pin may be null for a handle that reads its pin.
	explicit CDraggableWallPin(CWallPin* pin);
	~CDraggableWallPin() override;

	int GetType() const override { return DRAGGABLE_WALL_PIN; }
	bool IsSame(const IDraggableInterface* other) const override;
	// Where the handle was last dragged to: the pin itself sits on whole
	// pixels. (0, 0) once the pin is gone.
	CFloatPoint GetScreenPosition() override;
	// The pin receives the point truncated to whole pixels; the first call
	// of a drag lifts it.
	void DragTo(const CFloatPoint& screen) override;
	void EndDrag() override;
	void RotateAround(const CFloatPoint& centre, float angle) override;
	void Serialize(vorn::CXmlSerializer& xml) override;

	// The pin; null without one or once it is gone.
	CWallPin* GetPin() const;
	CWallPin* TakeCreated() { return myCreated.release(); }

private:
	CWallPin* LivePin(const char* operation);

	CWallPin* myPin;
	CLifeWatch myLife;
	bool myStaleLogged;
	CFloatPoint myDragPosition;
	std::unique_ptr< CWallPin > myCreated;
};

// A star, named by its index in the level's star list; the "Collectable"
// element. The handle remembers which star it was made for: once stars were
// removed and the list renumbered, a handle whose index no longer holds its
// star is stale. A stale handle logs that it "isn't legal anymore" where it
// would move the star and otherwise does nothing, so it can never move
// another star.
class CDraggableCollectable : public IDraggableInterface
{
public:
	CDraggableCollectable(std::vector< CCollectable >* stars, unsigned int index);

	int GetType() const override { return DRAGGABLE_STAR; }
	// The same index of the same list.
	bool IsSame(const IDraggableInterface* other) const override;
	CFloatPoint GetScreenPosition() override;
	// Moves the star; its sprite is drawn in front (depth -10) until the drag
	// ends.
	void DragTo(const CFloatPoint& screen) override;
	// The sprite goes back to the depth it had before the drag.
	void EndDrag() override;
	void RotateAround(const CFloatPoint& centre, float angle) override;
	// The sprite plays "highlight" or "default".
	void SetHighlight(bool on) override;
	// Reading reads the element into the handle's star.
	void Serialize(vorn::CXmlSerializer& xml) override;

	unsigned int GetIndex() const { return myIndex; }
	// Whether the handle's index still holds the star it was made for.
	bool IsValid() const;

private:
	CCollectable* GetStar() const;

	std::vector< CCollectable >* myStars;
	unsigned int myIndex;
	int mySavedDepth;
	// The star's serial when the handle was made; 0 (no star's) for an
	// index outside the list.
	unsigned int mySerial;	CDraggablePlace myPlace;
};

// A force arrow; the "ForceObject" element. It has a rotation handle on the
// arrow's tip and a scale handle that sets the arrow's length.
class CDraggableForceObject : public IDraggableInterface
{
public:
	// The arrow may be null for a handle that reads its arrow.
	explicit CDraggableForceObject(CForceObject* force);
	~CDraggableForceObject() override;

	int GetType() const override { return DRAGGABLE_FORCE_OBJECT; }
	bool IsSame(const IDraggableInterface* other) const override;
	// The arrow's tail; (0, 0) without an arrow.
	CFloatPoint GetScreenPosition() override;
	void DragTo(const CFloatPoint& screen) override;
	void EndDrag() override {}
	// The arrow turns its tail and its direction.
	void RotateAround(const CFloatPoint& centre, float angle) override;
	bool HasRotationHandle() const override { return true; }
	// The arrow's tip; (0, 0) without an arrow.
	CFloatPoint GetRotationHandlePosition() override;
	bool HasScaleHandle() const override { return true; }
	// The arrow's length becomes the handle's distance in pixels.
	void DragScaleHandle(const CFloatPoint& from, const CFloatPoint& to) override;
	void Serialize(vorn::CXmlSerializer& xml) override;

	// The arrow; null without one or once it is gone.
	CForceObject* GetForceObject() const;
	CForceObject* TakeCreated() { return myCreated.release(); }

private:
	CForceObject* LiveForce(const char* operation);

	CForceObject* myForce;
	CLifeWatch myLife;
	bool myStaleLogged;
	std::unique_ptr< CForceObject > myCreated;	CDraggablePlace myPlace;
};

} // end of namespace quillo

#endif
