#ifndef QUILLO_DEBUGDRAW_H
#define QUILLO_DEBUGDRAW_H

#include <vector>

#include "quillo_full/camera.h"
#include "vorn/utils/color/color.h"

namespace vorn {
namespace physics {
class b2PhysBody;
class b2Shape;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2Shape;

// Debug outlines of the physics, queued in screen coordinates on the debug
// outline list (vorn/gfx/polygonoutlinelist.h), which the running graphics
// back end, OpenGL or Direct3D, draws over its next frames.

// A circle as 16 points on its rim, a polygon as its corners; other shapes
// queue nothing.
void DebugDrawShape(const b2Shape* shape, const vorn::CColor< unsigned char >& color);
void DebugDrawBodyShapes(b2PhysBody* body, const vorn::CColor< unsigned char >& color);
// A world rectangle given as lower x, lower y, upper x, upper y.
void DebugDrawRect(const float rect[4], const vorn::CColor< unsigned char >& color);
// World points, as one closed polygon.
void DebugDrawPolygon(const std::vector< CFloatPoint >& points, const vorn::CColor< unsigned char >& color);

} // end of namespace quillo

#endif
