#ifndef QUILLO_UTILS_ROTATEDRECTBOUNDS_H
#define QUILLO_UTILS_ROTATEDRECTBOUNDS_H

#include "vorn/gfx/rect.h"

namespace quillo {

// The axis-aligned bounds of the rectangle turned about its own centre by the
// angle (radians). The corners are turned in floats; the left and top edges
// and the width and height (taken from the float edges) are each truncated
// toward zero, so a side may come out one smaller than the exact figure.
vorn::CRect< int > RotatedRectBounds(const vorn::CRect< int >& rect, float angle);

} // end of namespace quillo

#endif
