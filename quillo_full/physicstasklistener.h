#ifndef QUILLO_PHYSICSTASKLISTENER_H
#define QUILLO_PHYSICSTASKLISTENER_H

#include "quillo_full/camera.h"

namespace vorn {
namespace physics {
class b2Joint;
class b2PhysBody;
}
}

namespace quillo {

using vorn::physics::b2Joint;
using vorn::physics::b2PhysBody;

// A keeper of level objects that refer to bodies or joints, or that works at
// fixed moments of the physics task's update: user pins, the ball tracker,
// the scripted events with their particles and delayed scripts, draggable
// handles. The physics task tells its listeners, in the order they were
// added, so that nothing is left pointing at a body or joint that goes.
class IPhysicsTaskListener
{
public:
	virtual ~IPhysicsTaskListener() {}

	// The body leaves the level (removed, reset or out of the world): let go
	// of every reference to it. Its bridge still exists during the call.
	virtual void OnBodyRemoved(b2PhysBody* body) {}
	// The world destroyed the joint (with one of its bodies).
	virtual void OnJointDestroyed(b2Joint* joint) {}
	// After a world step, once the sprites and wall pins followed their
	// bodies (the ball tracker, then the user pins).
	virtual void OnStepped() {}
	// Level time went on by the milliseconds (delayed scripts, emitters,
	// particles); only while the simulation runs.
	virtual void OnLevelTime(int ms) {}
	// Every star is collected: the level's end scripts; at every update
	// while it holds, until a script decides the level's end.
	virtual void OnLevelEnd() {}
	// The world is about to be emptied: forget every body and joint.
	virtual void OnWorldReset() {}

	// The level's pins are being attached (the level is prepared). First the
	// wall pins that serve as rocket mounts are flagged (the rockets are made
	// from the force objects under them) ...
	virtual void OnAttachingWallPins() {}
	// ... then a single-point wall pin wants a user pin (not removeable) on the
	// body under it; answer whether one was placed ...
	virtual bool OnSinglePointWallPin(const CFloatPoint& position) { return false; }
	// ... and last the user pins that are not anchored yet get anchored.
	virtual void OnAttachUserPins() {}
};

} // end of namespace quillo

#endif
