#ifndef VORN_GFX_BRUSH_BRUSHDRAWING_H
#define VORN_GFX_BRUSH_BRUSHDRAWING_H

#include <vector>

#include "vorn/utils/math/vector2.h"

namespace vorn {

class CBrush;
class CSprite;

// Stroke stamping. A brush walks along each segment and stamps its current
// picture every step, each stamp shifted by a random scatter, optionally
// turned at random or toward the direction of travel, and optionally broken
// into dashes. The walk keeps its state in the brush, so a polyline drawn
// segment by segment looks the same as one drawn at once.

// One stamp at a point in screen coordinates, then the picture is turned
// and chosen at random for the next stamp.
void BrushDrawPoint(const math::CVector2< int >& point, CBrush* brush, CSprite* sprite);

// Stamps along the segment, starting one step after the previous stamp.
void BrushDrawLine(const math::CVector2< int >& from, const math::CVector2< int >& to, CBrush* brush, CSprite* sprite);

// The same walk without drawing, drawing the same random numbers for the
// scatter: appends the stamp centres to points.
void BrushLinePoints(const math::CVector2< int >& from, const math::CVector2< int >& to, CBrush* brush, std::vector< math::CVector2< float > >& points);

} // end of namespace vorn

#endif
