#ifndef VORN_PHYSICS_B2TIMEOFIMPACT_H
#define VORN_PHYSICS_B2TIMEOFIMPACT_H

namespace vorn {
namespace physics {

class b2Shape;

// The fraction of the current step at which the two shapes' cores first come
// within b2LinearSlop, 1 when they do not or when the pair needs no such care
// (two ordinary dynamic bodies). Lowers both bodies' time-of-impact fractions
// to the result. Leaves the shapes at poses along their sweeps.
float b2TimeOfImpact(b2Shape* shape1, b2Shape* shape2);

} // namespace physics
} // namespace vorn

#endif
