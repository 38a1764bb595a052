#ifndef QUILLO_WALLPIN_H
#define QUILLO_WALLPIN_H

#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/lifetoken.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
namespace physics {
class b2Joint;
}
}

namespace quillo {

using vorn::physics::b2Joint;

// A pin that belongs to the level: when the level is prepared the physics
// task joins the bodies under it to the background or to each other at its
// point, and from then on the pin moves with its joint. The editor drags it.
class CWallPin
{
public:
	// A pin of the level file: one of the pin sprites "data/gfx/pin_02.xml"
	// to "data/gfx/pin_05.xml" at random; reading places it.
	CWallPin();
	// The editor's pin with the sprite "data/gfx/pin_0<index>.xml", placed at
	// the screen point.
	CWallPin(const CIntPoint& screen, int index);
	~CWallPin();

	// Strictly inside radius + margin.
	bool IsPointOver(const CFloatPoint& world, float margin) const;

	// Moves the pin with the editor's pointer; the first call of a drag
	// lifts the pin (its sprite on top, with the drag look).
	void StartDrag(const CIntPoint& screen);
	void EndDrag();
	bool IsDragging() const { return myDragging; }

	// Keeps the pin on its joint; the physics task calls it at every step.
	void SetWorldPosition(const CFloatPoint& world);
	const CFloatPoint& GetWorldPosition() const { return myWorldPosition; }
	const CIntPoint& GetScreenPosition() const { return myScreenPosition; }

	// 1 shows the single-axis pin, 0 no sprite at all; the physics task
	// chooses when it attaches the pin.
	void SetSingleAxis(int kind);
	bool IsSingleAxis() const { return mySingleAxis; }
	// Shows the cross pin, where a user pin marks a single-point pin.
	void SetCrossSprite();

	// The pin's "WallPin" element of a level file.
	void Serialize(vorn::CXmlSerializer& xml);

	float GetRadius() const { return myRadius; }
	void SetRadius(float radius) { myRadius = radius; }
	// Set for pins that serve as rocket mounts: the pin attachment skips them.
	bool IsSkipped() const { return mySkip; }
	void SetSkipped(bool skip) { mySkip = skip; }

	const vorn::CSmartPtr< vorn::CSprite >& GetSprite() const { return mySprite; }
	void ReleaseSprite() { mySprite = vorn::CSmartPtr< vorn::CSprite >(); }

	// The joints the physics task made for the pin; the world owns them.
	std::vector< b2Joint* >& GetJoints() { return myJoints; }
	// Forgets a joint that the world destroyed. The pin's mark shows where
	// a body hangs: when its last joint goes, nothing hangs there any more
	// and the mark fades away instead of staying in the air.
	void ForgetJoint(const b2Joint* joint);
	// For handles that may outlive the pin.
	CLifeWatch WatchLife() const { return myLife.Watch(); }

private:
	CWallPin(const CWallPin&) = delete;
	CWallPin& operator=(const CWallPin&) = delete;

	void LoadSprite(const std::string& file);
	void PlaceSprite();
	void FadeSpriteAway();

	bool mySkip;
	CFloatPoint myWorldPosition;
	CIntPoint myScreenPosition;
	vorn::CSmartPtr< vorn::CSprite > mySprite;
	bool mySingleAxis;
	std::vector< b2Joint* > myJoints;
	bool myDragging;
	float myRadius;
	int mySavedZ;
	CLifeToken myLife;
};

} // end of namespace quillo

#endif
