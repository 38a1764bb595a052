#ifndef QUILLO_WALLPINATTACHMENT_H
#define QUILLO_WALLPINATTACHMENT_H

#include <functional>
#include <vector>

#include "quillo_full/camera.h"

namespace vorn {
namespace physics {
class b2PhysWorld;
}
}

namespace quillo {

class CWallPin;

using vorn::physics::b2PhysWorld;

// Places a user pin on the body under a single-point wall pin; answers
// whether one was placed (the user pins do that).
typedef std::function< bool( const CFloatPoint& ) > CSinglePointPinMaker;

// Joins the bodies under every wall pin that is not a rocket mount, at the
// pin's point: a pin over one moving body pins it to the background (or to
// the static body under it), a pin over several joins the first to each of
// the others, which then do not collide with each other. A body under a
// second single-body pin is frozen instead, and the first pin's joint goes.
// Attaching again rebuilds the pins' joints; a frozen body stays frozen.
void AttachWallPins(b2PhysWorld* world, std::vector< CWallPin* >& pins, const CSinglePointPinMaker& makeUserPin);

} // end of namespace quillo

#endif
