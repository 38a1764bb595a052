#ifndef QUILLO_PINCARRIERS_H
#define QUILLO_PINCARRIERS_H

#include <vector>

#include "quillo_full/lifetoken.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

class CUserPin;
class CWallPin;

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;

// A pin of either kind; one of the two is set.
struct CCarriedPin
{
	CWallPin* wallPin = nullptr;
	CUserPin* userPin = nullptr;
};

// While a level is edited its pins hold nothing: each is a point of the
// level that the test run and the game join to the bodies under it. So that
// the editor shows what those will have, a pin rides on the body it would
// hold there, its carrier, and keeps its place on it however the body is
// moved or turned: the pin's place is worked out from the carrier's pose,
// whatever moved the body. A pin moved by anything else (its own drag, the
// selection it belongs to) leaves its carrier; the physics task finds it the
// body under its new place once the edit is over.
//
// Carriers and pins belong to the physics task, which tells the carriers of
// every body that leaves (Release) and clears them with its level. A pin
// deleted meanwhile is forgotten at the next Follow.
class CPinCarriers
{
public:
	// The pin rides on the body from where both are now; a carrier it had
	// is forgotten.
	void Carry(CWallPin* pin, b2PhysBody* body);
	void Carry(CUserPin* pin, b2PhysBody* body);
	bool IsCarried(const CWallPin* pin) const { return CarrierOf( pin ) != nullptr; }
	bool IsCarried(const CUserPin* pin) const { return CarrierOf( pin ) != nullptr; }
	// The body the pin rides on; null when none carries it.
	const b2PhysBody* CarrierOf(const CWallPin* pin) const;
	const b2PhysBody* CarrierOf(const CUserPin* pin) const;

	// Every pin takes the place its carrier's pose gives it: the very place
	// it was carried from while the carrier is back in the pose it had then.
	// A pin that is no longer where it was last put, or is gone, is carried
	// no more. Nothing is touched for a pin already in its place.
	void Follow();
	// The body leaves: the pins it carried are carried no more; they are
	// answered, so that another body takes them or they go with it.
	std::vector< CCarriedPin > Release(const b2PhysBody* body);
	void Clear() { myCarried.clear(); }
	size_t GetCount() const { return myCarried.size(); }

private:
	struct CCarried
	{
		CCarriedPin pin;
		CLifeWatch life;
		b2PhysBody* body = nullptr;
		// The carrier's pose and the pin's place when it was taken on, and
		// that place in the carrier's own frame.
		b2PhysVec2 bodyPosition;
		float bodyRotation = 0;
		b2PhysVec2 start;
		b2PhysVec2 local;
		// Where the pin was put last.
		b2PhysVec2 placed;
	};

	void Carry(const CCarriedPin& pin, const CLifeWatch& life, b2PhysBody* body);
	// The carrier of the pin, which lives; one of the two is set.
	const b2PhysBody* CarrierOf(const CWallPin* wallPin, const CUserPin* userPin, const CLifeWatch& life) const;

	std::vector< CCarried > myCarried;
};

} // end of namespace quillo

#endif
