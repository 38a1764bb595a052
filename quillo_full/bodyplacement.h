#ifndef QUILLO_BODYPLACEMENT_H
#define QUILLO_BODYPLACEMENT_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;

// Puts a body at a pose (its centre of mass), moving as given, with no
// force or torque left over, awake.
//
// A body that the engine froze when it left the world box is brought back
// too: the engine keeps a frozen body out of the broad phase for good, so
// its shapes get new proxies here. False when that cannot be done (the pose
// lies outside the world box as well, or the broad phase is full); the body
// then stays frozen where it was.
bool PlaceBody(b2PhysBody* body, const b2PhysVec2& position, float angle, const b2PhysVec2& velocity, float angularVelocity);

} // end of namespace quillo

#endif
