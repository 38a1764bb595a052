#ifndef VORN_PHYSICS_B2MANIFOLDCONTACT_H
#define VORN_PHYSICS_B2MANIFOLDCONTACT_H

#include <new>

#include "vorn/physics/box2d/Source/Common/b2BlockPool.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"

namespace vorn {
namespace physics {

// A contact of one shape-type pair with a single manifold. T is the concrete
// contact; it lives in a pool block of its own size and adds only Evaluate.
template <typename T>
class b2ManifoldContact : public b2Contact
{
public:
    static b2Contact* Create(b2Shape* shape1, b2Shape* shape2, b2BlockPool* allocator)
    {
        static_assert(sizeof(T) <= b2_maxBlockSize, "contacts must fit a pool block");
        void* mem = allocator->Allocate(sizeof(T));
        return mem ? new (mem) T(shape1, shape2) : nullptr;
    }

    static void Destroy(b2Contact* contact, b2BlockPool* allocator)
    {
        static_cast<T*>(contact)->~T();
        allocator->Free(contact, sizeof(T));
    }

    b2PhysManifold* GetManifolds() override { return &m_manifold; }

    b2PhysManifold m_manifold;

protected:
    b2ManifoldContact(b2Shape* shape1, b2Shape* shape2) : b2Contact(shape1, shape2)
    {
        m_manifold = b2PhysManifold{};
        m_manifold.normal.SetZero();
    }
};

} // namespace physics
} // namespace vorn

#endif
