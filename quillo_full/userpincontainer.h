#ifndef QUILLO_USERPINCONTAINER_H
#define QUILLO_USERPINCONTAINER_H

#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/userpin.h"

namespace quillo {

// Whether a user pin may hold the body: any but the ball, which rolls free
// of pins unless the options allow pins on it.
bool CanUserPinHold(const b2PhysBody* body);
// The body a pin lying on the bodies is anchored on: the first that is no
// rope piece and that a pin may hold; null when none is.
b2PhysBody* ChooseUserPinAnchor(const std::vector< b2PhysBody* >& bodies);

// The user pins of one level, owned, in the order they were added, and the
// world their joints live in. The physics task keeps one and tells it of
// every body that leaves the level and every joint the world destroys, so
// that no pin keeps pointing at either.
class CUserPinContainer
{
public:
	explicit CUserPinContainer(b2PhysWorld* world);
	// Deletes every pin (and so their joints and rules).
	~CUserPinContainer();

	// The world of the pins added from now on; the pins held must be
	// cleared first when the world changes.
	void SetWorld(b2PhysWorld* world) { myWorld = world; }
	b2PhysWorld* GetWorld() const { return myWorld; }

	// The editor's pin: not anchored, not removeable, at the point.
	CUserPin* AddAt(const b2PhysVec2& world, const vorn::CSmartPtr< vorn::CSprite >& sprite);
	// A pin anchored on the body at the point.
	CUserPin* AddAttached(const b2PhysVec2& world, b2PhysBody* body, const vorn::CSmartPtr< vorn::CSprite >& sprite);
	// Takes ownership of a pin made elsewhere (read from a file).
	void Add(CUserPin* pin);

	// Anchors every pin that is not anchored yet on the first body at its
	// point (or the nearest within the options' pin buffer) that is no rope
	// piece (nor the ball, unless the options allow pins on it,
	// ChooseUserPinAnchor), or on the ground body when there is none; then
	// each of these pins holds every other body under it (JoinBodiesUnder).
	void AttachAll();
	// Joins to the anchored pin's anchor the bodies that lie on the pin as a
	// drawn body must to be held (AttachPinsTouching), the rope pieces that
	// cover its point and the end pieces of ropes whose end lies on it. Not
	// the ball (unless the options allow it), no static body to a static
	// anchor, and no body it holds already.
	void JoinBodiesUnder(CUserPin* pin);
	// Joins a new body to every anchored pin that lies on it.
	void AttachPinsTouching(b2PhysBody* body);

	// Removes the first pin over the point that is removeable (any pin when
	// any is set), with its joints; false when none is there.
	bool RemoveAt(const CFloatPoint& world, bool any);
	// Removes the pin, with its joints; false when it is not one of these.
	bool Remove(CUserPin* pin);
	// The body leaves the level: a pin anchored on it moves to another body
	// it holds, taking the other bodies it held along (or goes when it holds
	// none); every other pin lets go of the body.
	void OnBodyRemoved(b2PhysBody* body);
	// The world destroyed the joint: no pin keeps it.
	void ForgetJoint(const b2Joint* joint);
	void DestroyPinJoints(CUserPin* pin);
	// Deletes every pin.
	void Clear();

	// Once per step: every pin follows its anchor body.
	void UpdatePins();

	// The first pin, in container order, over the point (strictly inside
	// its radius plus the margin); null when none.
	CUserPin* PinAt(const CFloatPoint& world, float margin) const;
	// Whether the world position of some pin lies inside the outline (world
	// points; the last point is joined to the first).
	bool AnyPinInside(const std::vector< CFloatPoint >& outline) const;
	// The pins whose stored position lies within the squared radius of the
	// point, the edge included. The value is compared with squared
	// distances as it is given: callers hand in the pin radius itself, so a
	// pin counts as near out to about the square root of that radius. The
	// body is not used.
	int CountPinsNear(const CFloatPoint& world, b2PhysBody* body, float squaredRadius) const;

	// Reading appends a pin for every "UserPin" child, in order; writing
	// writes one "UserPin" child per pin.
	void Serialize(vorn::CXmlSerializer& xml);

	const std::vector< CUserPin* >& GetPins() const { return myPins; }

private:
	CUserPinContainer(const CUserPinContainer&) = delete;
	CUserPinContainer& operator=(const CUserPinContainer&) = delete;

	std::vector< CUserPin* > myPins;
	b2PhysWorld* myWorld;
};

} // end of namespace quillo

#endif
