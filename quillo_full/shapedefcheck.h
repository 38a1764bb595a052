#ifndef QUILLO_SHAPEDEFCHECK_H
#define QUILLO_SHAPEDEFCHECK_H

#include <string>

namespace vorn {
namespace physics {
struct b2PhysBodyDef;
struct b2ShapeDef;
}
}

namespace quillo {

using vorn::physics::b2PhysBodyDef;
using vorn::physics::b2ShapeDef;

// Levels come from other players, so every body and shape read from a file
// is checked before the physics engine sees it: the engine trusts its
// definitions, and one bad number would spread to every body it touches.

// The largest coordinate, length or size a level may give, in world units
// (the playing area is about 70 units wide). Beyond it sums and products of
// the engine overflow.
const float MAX_LEVEL_COORDINATE = 1.0e5f;

// A shape whose area (world units squared) is below this has no mass worth
// the name and no inertia the engine can invert.
const float MIN_SHAPE_AREA = 1.0e-5f;

// Makes the definition fit for the engine where that keeps what the level
// meant, and answers whether it is usable:
// - friction below 0 becomes 0, restitution is clamped to [0, 1];
// - a clockwise polygon is reversed, so that it turns counter-clockwise;
// - refused (false, with the reason): a number that is not finite or beyond
//   MAX_LEVEL_COORDINATE, a negative density, a radius or box side of 0 or
//   less, a polygon of fewer than 3 or more than 8 corners, an area near 0,
//   a polygon that is not convex, or a shape whose mass is not finite.
// A repair is reported in note (empty when nothing was changed).
bool CheckShapeDef(b2ShapeDef& def, std::string& reason, std::string& note);

// Whether the body's pose, velocities and damping are finite and within
// MAX_LEVEL_COORDINATE; reason names the first fault. Its shapes are not
// looked at.
bool CheckBodyDef(const b2PhysBodyDef& def, std::string& reason);

} // end of namespace quillo

#endif
