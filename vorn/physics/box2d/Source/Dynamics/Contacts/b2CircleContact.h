#ifndef VORN_PHYSICS_B2CIRCLECONTACT_H
#define VORN_PHYSICS_B2CIRCLECONTACT_H

#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"

namespace vorn {
namespace physics {

class b2CircleContact : public b2Contact
{
public:
    static b2Contact* Create(b2Shape* shape1, b2Shape* shape2, b2BlockPool* allocator);
    static void Destroy(b2Contact* contact, b2BlockPool* allocator);

    b2CircleContact(b2Shape* shape1, b2Shape* shape2);

    b2PhysManifold* GetManifolds() override { return &m_manifold; }
    void Evaluate() override;

    b2PhysManifold m_manifold;
};

} // namespace physics
} // namespace vorn

#endif
