/*
 * Picks the concrete contact for a pair of shapes from a table indexed by their two type numbers,
 * and sets up the state that contacts share. Create fills the table on first use, so it has to run
 * before Destroy, which looks up the matching destroyer there. Kinds are registered in one shape
 * order, and the mirrored cell tells Create to swap the shapes.
 */
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"

#include <cmath>

#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2CircleContact.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2PolyAndCircleContact.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2PolyContact.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace vorn {
namespace physics {

b2ContactRegister b2Contact::s_registers[e_shapeTypeCount][e_shapeTypeCount];
bool b2Contact::s_initialized = false;

void b2Contact::InitializeRegisters()
{
    AddType(b2CircleContact::Create, b2CircleContact::Destroy, e_circleShape, e_circleShape);
    AddType(b2PolyAndCircleContact::Create, b2PolyAndCircleContact::Destroy, e_polyShape, e_circleShape);
    AddType(b2PolyContact::Create, b2PolyContact::Destroy, e_polyShape, e_polyShape);
}

// Registering (poly, circle) as primary also fills (circle, poly) with the same functions and
// primary false. A same-type pair has a single cell, which must stay primary.
void b2Contact::AddType(b2ContactCreateFcn* createFcn, b2ContactDestroyFcn* destroyFcn, int32 type1, int32 type2)
{
    s_registers[type1][type2].createFcn = createFcn;
    s_registers[type1][type2].destroyFcn = destroyFcn;
    s_registers[type1][type2].primary = true;

    if (type1 != type2)
    {
        s_registers[type2][type1].createFcn = createFcn;
        s_registers[type2][type1].destroyFcn = destroyFcn;
        s_registers[type2][type1].primary = false;
    }
}

b2Contact* b2Contact::Create(b2Shape* shape1, b2Shape* shape2, b2BlockPool* allocator)
{
    if (!s_initialized)
    {
        InitializeRegisters();
        s_initialized = true;
    }

    int32 type1 = shape1->m_type;
    int32 type2 = shape2->m_type;
    if (type1 < 0 || type1 >= e_shapeTypeCount || type2 < 0 || type2 >= e_shapeTypeCount)
        return nullptr;

    const b2ContactRegister& reg = s_registers[type1][type2];
    // Static storage starts zeroed, so a pair that AddType never filled has a null createFcn and
    // gets no contact.
    if (reg.createFcn == nullptr)
        return nullptr;

    if (reg.primary)
        return reg.createFcn(shape1, shape2, allocator);

    // The kind expects its shapes the other way round; its manifolds (none
    // yet) would point the other way too.
    b2Contact* c = reg.createFcn(shape2, shape1, allocator);
    if (c)
    {
        b2PhysManifold* m = c->GetManifolds();
        for (int32 i = 0; i < c->GetManifoldCount(); ++i)
            m[i].normal = -m[i].normal;
    }
    return c;
}

void b2Contact::Destroy(b2Contact* contact, b2BlockPool* allocator)
{
    // Both bodies are woken to react to losing the contact, which must happen before destroyFcn
    // frees it.
    if (contact->GetManifoldCount() > 0)
    {
        contact->m_shape1->m_body->WakeUp();
        contact->m_shape2->m_body->WakeUp();
    }

    // Create may have swapped the shapes, but both cells of a mixed pair hold the same destroyer.
    int32 type1 = contact->m_shape1->m_type;
    int32 type2 = contact->m_shape2->m_type;
    s_registers[type1][type2].destroyFcn(contact, allocator);
}

b2Contact::b2Contact(b2Shape* shape1, b2Shape* shape2)
{
    m_flags = 0;
    m_shape1 = shape1;
    m_shape2 = shape2;
    m_manifoldCount = 0;
    // The geometric mean lets a frictionless shape win: 0.2 and 0.8 give 0.4, but 0 and 0.8 give
    // 0. For restitution the bouncier shape decides.
    m_friction = std::sqrt(shape1->m_friction * shape2->m_friction);
    m_restitution = b2Max(shape1->m_restitution, shape2->m_restitution);
    m_prev = nullptr;
    m_next = nullptr;
    m_node1 = b2PhysContactNode{nullptr, nullptr, nullptr, nullptr};
    m_node2 = b2PhysContactNode{nullptr, nullptr, nullptr, nullptr};
    m_toi = 1.0f;
    m_toiStamp = 0;
}

} // namespace physics
} // namespace vorn
