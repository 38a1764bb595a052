#ifndef VORN_PHYSICS_B2NULLCONTACT_H
#define VORN_PHYSICS_B2NULLCONTACT_H

#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"

namespace vorn {
namespace physics {

// Stands for every shape pair that must not collide; never evaluated.
class b2NullContact : public b2Contact
{
public:
    b2NullContact()
    {
        m_flags = 0;
        m_prev = m_next = nullptr;
        m_node1 = m_node2 = b2PhysContactNode{nullptr, nullptr, nullptr, nullptr};
        m_manifoldCount = 0;
        m_friction = m_restitution = 0.0f;
        m_toi = 1.0f;
        m_toiStamp = 0;
    }
    b2PhysManifold* GetManifolds() override { return nullptr; }
    void Evaluate() override {}
};

} // namespace physics
} // namespace vorn

#endif
