#ifndef QUILLO_FORCEOBJECT_H
#define QUILLO_FORCEOBJECT_H

#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/lifetoken.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// A force arrow placed in a level: a world position (the arrow's tail) and a
// direction whose length is the strength. When a level is prepared, a wall
// pin on the arrow over a body makes a rocket on that body pushing along the
// direction times 40 (CPhysicsTaskImpl::CreateRocketsFromForceObjects). The
// arrow shows only in the editor: made or updated while the process-wide
// editor-mode flag is on, it carries an arrow sprite chosen by its length.
class CForceObject
{
public:
	// Direction (0, -5) (strength 5, pointing up on the screen), position
	// (0, 0); in the editor the sprite "data/gfx/forcearrow.xml".
	CForceObject();

	// "ForcePosition" and "ForceDirection" (points); a missing one keeps its
	// value. Reading chooses the arrow afresh.
	void Serialize(vorn::CXmlSerializer& xml);

	// Whether the world point lies on the arrow: along it from the tail
	// (included) to the tip (excluded), and within 0.5 units to either side
	// (the near side included).
	bool HitTest(const CFloatPoint& world);

	// The vector in arrow pixels: 40 per world unit, whatever the camera.
	static CFloatPoint ScaleToPixels(const CFloatPoint& v) { return CFloatPoint( v.x * 40.0f, v.y * 40.0f ); }
	// The tail on the screen (camera scale and offset, no rounding), and the
	// tip 40 pixels per unit of the direction beyond it.
	CFloatPoint GetScreenPosition() const;
	CFloatPoint GetArrowTipScreenPosition() const;

	void SetPosition(const CFloatPoint& world);
	// Turns the tail and the tip about the world centre.
	void RotateAround(float angle, const CFloatPoint& centre);
	// The editor's scale handle: the strength becomes pixels / 40, the
	// direction stays. Nothing without an arrow sprite.
	void SetLength(float pixels);

	// The arrow picture for a strength (world units): ten lengths.
	static std::string GetArrowSpriteFile(float length);
	// Loads the arrow in the editor and puts it on the tail, turned along
	// the direction.
	void UpdateSprite();

	const CFloatPoint& GetPosition() const { return myPosition; }
	const CFloatPoint& GetDirection() const { return myDirection; }
	void SetDirection(const CFloatPoint& direction) { myDirection = direction; }
	const vorn::CSmartPtr< vorn::CSprite >& GetSprite() const { return myArrowSprite; }
	// For handles that may outlive the arrow.
	CLifeWatch WatchLife() const { return myLife.Watch(); }

private:
	CForceObject(const CForceObject&) = delete;
	CForceObject& operator=(const CForceObject&) = delete;

	float GetAngle() const;

	CFloatPoint myDirection;
	CFloatPoint myPosition;
	vorn::CSmartPtr< vorn::CSprite > myArrowSprite;
	std::string myArrowFile;
	CLifeToken myLife;
};

} // end of namespace quillo

#endif
