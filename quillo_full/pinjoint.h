#ifndef QUILLO_PINJOINT_H
#define QUILLO_PINJOINT_H

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {
class b2Joint;
class b2PhysBody;
class b2PhysWorld;
}
}

namespace quillo {

using vorn::physics::b2Joint;
using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;
using vorn::physics::b2PhysWorld;

// A pin between two bodies at a world point: a revolute joint without limit,
// motor or break, whose bodies do not collide with each other. Null without
// a world or a body.
b2Joint* CreatePinJoint(b2PhysWorld* world, b2PhysBody* body1, b2PhysBody* body2, const b2PhysVec2& anchor, void* userData = nullptr);

} // end of namespace quillo

#endif
