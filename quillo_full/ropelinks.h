#ifndef QUILLO_ROPELINKS_H
#define QUILLO_ROPELINKS_H

#include <vector>

#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {
class b2Joint;
class b2PhysBody;
class b2PhysWorld;
class b2RevoluteJoint;
}
}

namespace quillo {

using vorn::physics::b2Joint;
using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysVec2;
using vorn::physics::b2PhysWorld;
using vorn::physics::b2RevoluteJoint;

// The links between the pieces of the level's ropes. A link is two identical
// breakable revolute joints at the same point. The engine checks each joint
// right after its own correction, so the second joint of a link sees the
// gap its twin has just closed and would hold on alone; the link would look
// torn while it still held. After every step a link that lost one joint
// therefore loses the other too.
class CRopeLinks
{
public:
	struct CLink
	{
		b2RevoluteJoint* first;
		b2RevoluteJoint* second;
	};

	// Links the two pieces at the world point (bodies not colliding); false,
	// and nothing made, without a world or a body.
	bool Link(b2PhysWorld* world, b2PhysBody* previous, b2PhysBody* current, const b2PhysVec2& anchor);

	// After a world step: the twin of every joint that broke breaks too.
	// Torn links are watched no longer.
	void BreakTwins();

	// The world destroyed the joint: its link is watched no longer (its twin
	// stays in the world until its owner removes it).
	void ForgetJoint(const b2Joint* joint);
	// Before the world goes.
	void Clear() { myLinks.clear(); }

	// The links still whole.
	const std::vector< CLink >& GetLinks() const { return myLinks; }

private:
	std::vector< CLink > myLinks;
};

} // end of namespace quillo

#endif
