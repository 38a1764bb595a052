#ifndef QUILLO_USERPIN_H
#define QUILLO_USERPIN_H

#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/lifetoken.h"
#include "vorn/gfx/sprite.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
namespace physics {
class b2Joint;
class b2PhysBody;
class b2PhysWorld;
}
}

namespace quillo {

struct CCollisionPairRule;

using vorn::physics::b2Joint;
using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;
using vorn::physics::b2PhysWorld;

// A nail point that the player or the level sticks into the scene. Once
// anchored on a body (or on the ground body, the background) it joins every
// body fastened to it to its anchor body with a revolute joint at its point,
// keeps the bodies it holds from colliding with one another, and shows a pin
// sprite that follows its anchor body.
//
// The world owns the joints; the pin keeps pointers to them and to the rules
// it added to the collision pair table, which it removes again. Whoever
// removes a body or destroys a joint tells the pin (OnBodyRemoved,
// ForgetJoint) before the world frees it.
class CUserPin
{
public:
	// Not anchored, removeable, with the options' in-game pin radius.
	explicit CUserPin(b2PhysWorld* world);
	// Clear.
	~CUserPin();

	// Strictly inside: the squared distance from the pin's position to the
	// point is below (radius + margin) squared.
	bool IsPointOver(const CFloatPoint& world, float margin) const;

	// Dragging: stores the position and moves the sprite there. The pin
	// stays anchored (or not) as it was.
	void SetPosition(const b2PhysVec2& world);
	// The editor's pin: not anchored, not removeable, at the point, showing
	// the sprite ("data/gfx/game_pin_01.xml" when the handle is empty).
	void SetPosition(const b2PhysVec2& world, const vorn::CSmartPtr< vorn::CSprite >& sprite);
	// Anchors the pin on the body (null: anchored on nothing) at the point,
	// showing the sprite as SetPosition does. Bodies, joints and rules it
	// already holds stay.
	void AttachToBody(b2PhysBody* body, const b2PhysVec2& world, const vorn::CSmartPtr< vorn::CSprite >& sprite);

	// The anchor carried by the anchor body's current pose, or the stored
	// position without an anchor body.
	b2PhysVec2 GetWorldPosition() const;

	// A pin joint (not breakable, bodies not colliding) between the bodies at
	// the point, kept in the pin's joints; null without a world.
	b2Joint* CreateJoint(b2PhysBody* body1, b2PhysBody* body2, const b2PhysVec2& point);
	// The no-collide rules for a body being fastened to the pin, then the
	// body joins the attached bodies: it never collides with the bodies
	// already on the pin, and the rope pieces around it or around them that
	// touch the other side do not either.
	void AttachBody(b2PhysBody* body);
	// Fastens the body to the anchor body at the pin's world position (joint
	// and rules); nothing for a null body or a pin without an anchor body.
	void JoinToBody(b2PhysBody* body);

	// Lets go of a body that leaves: out of the attached bodies, its joints
	// destroyed, its rules removed. The anchor body and the sprite stay.
	void OnBodyRemoved(b2PhysBody* body);
	// Forgets a joint the world destroyed by itself.
	void ForgetJoint(const b2Joint* joint);
	// Destroys the pin's joints and empties the list.
	void DestroyJoints();
	// Destroys the joints, removes every rule and releases the sprite.
	void Clear();

	// The "UserPin" element of a level file. Reading loads the sprite, drops
	// the anchor and the attached bodies and leaves the pin not anchored; the
	// radius written is the options' and is never read back.
	void Serialize(vorn::CXmlSerializer& xml);

	bool IsAnchored() const { return myAnchored; }
	bool IsRemoveable() const { return myRemoveable; }
	void SetRemoveable(bool removeable) { myRemoveable = removeable; }
	float GetRadius() const { return myRadius; }
	void SetRadius(float radius) { myRadius = radius; }
	// The position last computed or set.
	const b2PhysVec2& GetPosition() const { return myPosition; }
	const b2PhysVec2& GetLocalAnchor() const { return myAnchor; }
	b2PhysBody* GetAnchorBody() const { return myAnchorBody; }
	const std::vector< b2PhysBody* >& GetAttachedBodies() const { return myAttachedBodies; }
	const std::vector< b2Joint* >& GetJoints() const { return myJoints; }
	const std::vector< CCollisionPairRule* >& GetRules() const { return myRules; }
	const vorn::CSmartPtr< vorn::CSprite >& GetSprite() const { return mySprite; }
	b2PhysWorld* GetWorld() const { return myWorld; }
	// For handles that may outlive the pin.
	CLifeWatch WatchLife() const { return myLife.Watch(); }

private:
	CUserPin(const CUserPin&) = delete;
	CUserPin& operator=(const CUserPin&) = delete;

	// Takes the sprite (the default pin for an empty handle) and places it.
	void TakeSprite(const vorn::CSmartPtr< vorn::CSprite >& sprite);
	void PlaceSprite();
	void AddRuleIfTouching(b2PhysBody* a, b2PhysBody* b);
	// The rope pieces before and after the piece that touch the other body
	// may not collide with it.
	void AddRopeRules(b2PhysBody* piece, b2PhysBody* other);

	b2PhysVec2 myAnchor;
	b2PhysBody* myAnchorBody;
	b2PhysVec2 myPosition;
	float myRadius;
	std::vector< b2PhysBody* > myAttachedBodies;
	std::vector< b2Joint* > myJoints;
	std::vector< CCollisionPairRule* > myRules;
	vorn::CSmartPtr< vorn::CSprite > mySprite;
	b2PhysWorld* myWorld;
	bool myAnchored;
	bool myRemoveable;
	CLifeToken myLife;
};

// The sprite of every pin that names none.
extern const char* const DEFAULT_USER_PIN_SPRITE;

} // end of namespace quillo

#endif
