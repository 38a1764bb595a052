#ifndef QUILLO_PHYSICSTASKLISTENER_H
#define QUILLO_PHYSICSTASKLISTENER_H

#include <vector>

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

	// The player drew an object of the recognised kind (0 box, 1 circle, 2
	// polygon, 3 line) with its centre there; told outside the editor only,
	// before its body is built (the scripted events, the ball tracker).
	virtual void OnObjectDrawn(int kind, const CFloatPoint& position) {}
	// Whether a user pin lies inside the outline (world points) of a drawing:
	// then the drawing stays solid even around another body.
	virtual bool IsUserPinInside(const std::vector< CFloatPoint >& outline) { return false; }
	// A body was made from a drawing: join it to the attached user pins that
	// lie on it.
	virtual void OnDrawnBodyAdded(b2PhysBody* body) {}

	// A script takes the pins off the body (before its pin joints go): the
	// user pins let go of it.
	virtual void OnUnpinningBody(b2PhysBody* body) {}
};

} // end of namespace quillo

#endif
