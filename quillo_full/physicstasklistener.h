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
// fixed moments of the physics task's update: the scripted events with their
// particles and delayed scripts, draggable handles. The
// physics task tells its listeners, in the order they were added, so that
// nothing is left pointing at a body or joint that goes. The task's own user
// pins, rope links, ball tracker and background hear of the same moments
// before them (of a body that goes, after them).
class IPhysicsTaskListener
{
public:
	virtual ~IPhysicsTaskListener() {}

	// The body leaves the level (removed, reset or out of the world): let go
	// of every reference to it. Its bridge still exists during the call.
	virtual void OnBodyRemoved(b2PhysBody* body) {}
	// The world destroyed the joint (with one of its bodies).
	virtual void OnJointDestroyed(b2Joint* joint) {}
	// After a world step, once the sprites, wall pins and user pins followed
	// their bodies and the ball was tracked.
	virtual void OnStepped() {}
	// Level time went on by the milliseconds (delayed scripts, emitters,
	// particles); only while the simulation runs.
	virtual void OnLevelTime(int ms) {}
	// Every star is collected: the level's end scripts; at every update
	// while it holds, until a script decides the level's end.
	virtual void OnLevelEnd() {}
	// The world is about to be emptied: forget every body and joint.
	virtual void OnWorldReset() {}

	// The level's pins are being attached (the level is prepared): first the
	// wall pins that serve as rocket mounts are flagged (the rockets are made
	// from the force objects under them), then the wall pins and user pins
	// are attached.
	virtual void OnAttachingWallPins() {}

	// The player drew an object of the recognised kind (0 box, 1 circle, 2
	// polygon, 3 line) with its centre there; told outside the editor only,
	// before its body is built (the scripted events; the ball tracker hears
	// of it after the listeners).
	virtual void OnObjectDrawn(int kind, const CFloatPoint& position) {}
	// Whether a user pin lies inside the outline (world points) of a drawing:
	// then the drawing stays solid even around another body. The level's own
	// user pins are asked first.
	virtual bool IsUserPinInside(const std::vector< CFloatPoint >& outline) { return false; }
	// A body was made from a drawing and joined to the user pins on it.
	virtual void OnDrawnBodyAdded(b2PhysBody* body) {}

	// The player placed a pin (also where one was already), in the editor
	// too: the scripted events count it (the background hears of it first).
	virtual void OnDrawPin() {}
	// The player drew a rope, before it is built; outside the editor only.
	virtual void OnDrawRope() {}
	// The player's eraser removed a body or a rope; outside the editor only.
	virtual void OnEraseObject() {}
	// The player kicked the ball to the right (left button) or to the left
	// (right button); outside the editor only.
	virtual void OnBallClickLeft() {}
	virtual void OnBallClickRight() {}
	// The ball tracker found the ball carried up by drawings (whether or not
	// the options put the ball back for it).
	virtual void OnDrawingUnderTheBall() {}
};

} // end of namespace quillo

#endif
