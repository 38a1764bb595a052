/*
 * Reads the anchor points from the bodies on each call, so they follow the bodies without any
 * stored state.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RemoveCollisionJoint.h"

#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace vorn {
namespace physics {

b2PhysVec2 b2RemoveCollisionJoint::GetAnchor1() const
{
    return m_body1->m_position;
}

b2PhysVec2 b2RemoveCollisionJoint::GetAnchor2() const
{
    return m_body2->m_position;
}

} // namespace physics
} // namespace vorn
