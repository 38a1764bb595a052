/*
 * Collides two circle shapes into a single manifold, with the contact object itself living in a
 * block pool.
 */
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2CircleContact.h"

#include <new>

#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Common/b2BlockPool.h"

namespace vorn {
namespace physics {

// The pool's size table ends at b2_maxBlockSize.
static_assert(sizeof(b2CircleContact) <= b2_maxBlockSize, "circle contacts must fit a pool block");

b2Contact* b2CircleContact::Create(b2Shape* shape1, b2Shape* shape2, b2BlockPool* allocator)
{
    // A null block means the heap had no room, and the caller gets null as well.
    void* mem = allocator->Allocate(sizeof(b2CircleContact));
    return mem ? new (mem) b2CircleContact(shape1, shape2) : nullptr;
}

void b2CircleContact::Destroy(b2Contact* contact, b2BlockPool* allocator)
{
    // The pool handles raw bytes only, so the destructor is called by hand before the block goes
    // back under the same size.
    static_cast<b2CircleContact*>(contact)->~b2CircleContact();
    allocator->Free(contact, sizeof(b2CircleContact));
}

b2CircleContact::b2CircleContact(b2Shape* shape1, b2Shape* shape2) : b2Contact(shape1, shape2)
{
    m_manifold = b2PhysManifold{};
    m_manifold.normal.SetZero();
    m_manifold.points[0].normalImpulse = 0.0f;
    m_manifold.points[0].tangentImpulse = 0.0f;
}

void b2CircleContact::Evaluate()
{
    // The single point keeps its impulses from the last step, whatever its id.
    b2CollideCircles(&m_manifold, static_cast<b2CircleShape*>(m_shape1), static_cast<b2CircleShape*>(m_shape2));
    // Circles yield one manifold or none.
    m_manifoldCount = m_manifold.pointCount > 0 ? 1 : 0;
}

} // namespace physics
} // namespace vorn
