#ifndef VORN_PHYSICS_B2TIMESTEP_H
#define VORN_PHYSICS_B2TIMESTEP_H

#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace vorn {
namespace physics {

struct b2PhysTimeStep
{
    float dt;     // seconds
    float inv_dt; // 1 / dt, or 0 when dt is not above 0
    int32 iterations;
};

} // namespace physics
} // namespace vorn

#endif
