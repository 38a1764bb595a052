#ifndef QUILLO_IMPACTDISPATCH_H
#define QUILLO_IMPACTDISPATCH_H

#include <vector>

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {
class b2PhysBody;
class b2PhysWorld;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;
using vorn::physics::b2PhysWorld;

// Reports every touching contact point of the world as an impact: to the
// collision listener of each body, to the impact sounds, and as a white debug
// square that grows with the impact speed. The speed is that at which the
// two surfaces move against each other at the point.
class CImpactDispatcher
{
public:
	// The impacts are gathered first and handed out afterwards, so that a
	// listener whose script removes bodies does not pull the contact list
	// from under the walk; a body removed meanwhile has lost its bridge and
	// hears nothing more. Listeners must not destroy pending bodies at once
	// (b2PhysWorld::DestroyPendingBodies) while the impacts are handed out.
	// The walk stops when worldGeneration changes under it: a listener
	// reset the level, and with it every body.
	void Dispatch(b2PhysWorld* world, bool showCollisions, bool playSounds, const unsigned int& worldGeneration);

	// The debug square's half size at an impact speed.
	static float DebugSquareHalfSize(float speed);

private:
	struct CImpact
	{
		b2PhysBody* body1;
		b2PhysBody* body2;
		float speed;
		b2PhysVec2 point;
	};

	std::vector< CImpact > myImpacts;
};

} // end of namespace quillo

#endif
