#ifndef QUILLO_DRAGGABLETARGET_H
#define QUILLO_DRAGGABLETARGET_H

#include <vector>

namespace vorn {
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

class CForceObject;
class CUserPin;
class CWallPin;

using vorn::physics::b2PhysBody;

// What the editor or the player would take hold of at a point: the level
// object found there, by the kind codes of the draggable handles.
struct CDraggableTarget
{
	enum
	{
		NOTHING = 0,
		WALL_PIN = 1,
		STAR = 2,
		BODY = 3,
		FORCE_OBJECT = 4,
		USER_PIN = 5,
		BODIES = 7
	};

	int kind = NOTHING;
	CWallPin* wallPin = nullptr;
	CUserPin* userPin = nullptr;
	CForceObject* forceObject = nullptr;
	// The star's index in the level's list.
	int star = -1;
	// One body, or every piece of a rope.
	std::vector< b2PhysBody* > bodies;
};

} // end of namespace quillo

#endif
