/*
 * Decides by group first, then by category and mask bits, whether two shapes may collide.
 */
#include "vorn/physics/box2d/Source/Dynamics/b2WorldCallbacks.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"

namespace vorn {
namespace physics {

b2CollisionFilter b2_defaultFilter;

bool b2CollisionFilter::ShouldCollide(b2Shape* shape1, b2Shape* shape2)
{
    // Two shapes of group 3 collide and two of group -3 do not, whatever their bits; group 0
    // leaves it to the bits.
    if (shape1->m_groupIndex == shape2->m_groupIndex && shape1->m_groupIndex != 0)
        return shape1->m_groupIndex > 0;

    return (shape1->m_maskBits & shape2->m_categoryBits) != 0 && (shape1->m_categoryBits & shape2->m_maskBits) != 0;
}

} // namespace physics
} // namespace vorn
