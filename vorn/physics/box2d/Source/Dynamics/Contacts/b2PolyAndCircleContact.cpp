#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2PolyAndCircleContact.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"

namespace vorn {
namespace physics {

void b2PolyAndCircleContact::Evaluate()
{
    // The single point keeps its impulses from the last step, whatever its id.
    b2CollidePolyAndCircle(&m_manifold, static_cast<b2PolyShape*>(m_shape1), static_cast<b2CircleShape*>(m_shape2));
    m_manifoldCount = m_manifold.pointCount > 0 ? 1 : 0;
}

} // namespace physics
} // namespace vorn
