#ifndef VORN_PHYSICS_B2CONTACTMANAGER_H
#define VORN_PHYSICS_B2CONTACTMANAGER_H

#include "vorn/physics/box2d/Source/Collision/b2PairManager.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2NullContact.h"

namespace vorn {
namespace physics {

class b2PhysWorld;
class b2Contact;
struct b2PhysTimeStep;

// The world's pair callback: makes a contact for every new shape pair that
// may collide and runs the collide pass over all contacts.
class b2ContactManager : public b2PairCallback
{
public:
    b2ContactManager() : m_world(nullptr), m_destroyImmediate(false) {}

    void* PairAdded(void* proxyUserData1, void* proxyUserData2) override;
    void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) override;

    void DestroyContact(b2Contact* contact);
    void CleanContactList();
    void Collide(const b2PhysTimeStep& step);

    b2PhysWorld* m_world;
    // The null contact answers pairs that must not collide, so the pair
    // manager can still tell them from pairs it never reported.
    b2NullContact m_nullContact;
    bool m_destroyImmediate;
};

} // namespace physics
} // namespace vorn

#endif
