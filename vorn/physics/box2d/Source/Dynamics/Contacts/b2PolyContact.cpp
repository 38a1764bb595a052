/*
 * Collides two polygons afresh on each evaluation, while points whose id key persists keep the
 * solver impulses of the previous manifold.
 */
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2PolyContact.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"

namespace vorn {
namespace physics {

void b2PolyContact::Evaluate()
{
    // Copied by value, as the old impulses would otherwise be lost once m_manifold is rewritten
    // below.
    b2PhysManifold m0 = m_manifold;

    b2CollidePolys(&m_manifold, static_cast<b2PolyShape*>(m_shape1), static_cast<b2PolyShape*>(m_shape2));

    if (m_manifold.pointCount == 0)
    {
        m_manifoldCount = 0;
        return;
    }

    // Carry the impulses of points that keep their features over to the new
    // manifold, so the solver starts warm.
    bool match[b2MaxManifoldPoints] = {false, false};
    for (int32 i = 0; i < m_manifold.pointCount; ++i)
    {
        b2PhysContactPoint* cp = m_manifold.points + i;
        cp->normalImpulse = 0.0f;
        cp->tangentImpulse = 0.0f;
        uint32 key = cp->id.key;
        // Each old point hands its impulses on at most once, so duplicate keys cannot double them.
        // With old keys 5, 7 and new keys 7, 9, the first new point inherits from the second old
        // one and the other starts at zero.
        for (int32 j = 0; j < m0.pointCount; ++j)
        {
            if (match[j])
                continue;
            const b2PhysContactPoint* cp0 = m0.points + j;
            if (cp0->id.key == key)
            {
                match[j] = true;
                cp->normalImpulse = cp0->normalImpulse;
                cp->tangentImpulse = cp0->tangentImpulse;
                break;
            }
        }
    }
    m_manifoldCount = 1;
}

} // namespace physics
} // namespace vorn
