#ifndef VORN_PHYSICS_B2CONTACT_H
#define VORN_PHYSICS_B2CONTACT_H

#include "vorn/physics/box2d/Source/Collision/b2Collision.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"

namespace vorn {
namespace physics {

class b2Contact;
class b2PhysBody;
class b2BlockPool;

typedef b2Contact* b2ContactCreateFcn(b2Shape* shape1, b2Shape* shape2, b2BlockPool* allocator);
typedef void b2ContactDestroyFcn(b2Contact* contact, b2BlockPool* allocator);

struct b2PhysContactNode
{
    b2PhysBody* other;
    b2Contact* contact;
    b2PhysContactNode* prev;
    b2PhysContactNode* next;
};

struct b2ContactRegister
{
    b2ContactCreateFcn* createFcn;
    b2ContactDestroyFcn* destroyFcn;
    bool primary;
};

// The persistent collision of one shape pair: its manifold, and through it
// the solver's impulses, survive from step to step.
class b2Contact
{
public:
    enum
    {
        e_islandFlag = 0x0001,
        e_destroyFlag = 0x0002,
    };

    virtual b2PhysManifold* GetManifolds() = 0;
    int32 GetManifoldCount() const { return m_manifoldCount; }
    b2Contact* GetNext() { return m_next; }
    b2Shape* GetShape1() { return m_shape1; }
    b2Shape* GetShape2() { return m_shape2; }

    b2Contact() : m_shape1(nullptr), m_shape2(nullptr) {}
    b2Contact(b2Shape* shape1, b2Shape* shape2);
    virtual ~b2Contact() {}

    virtual void Evaluate() = 0;

    static b2Contact* Create(b2Shape* shape1, b2Shape* shape2, b2BlockPool* allocator);
    static void Destroy(b2Contact* contact, b2BlockPool* allocator);

    uint32 m_flags;

    b2Contact* m_prev;
    b2Contact* m_next;

    b2PhysContactNode m_node1;
    b2PhysContactNode m_node2;

    b2Shape* m_shape1;
    b2Shape* m_shape2;

    int32 m_manifoldCount;

    float m_friction;
    float m_restitution;

    // The time-of-impact pre-pass's last result for this contact, and its
    // count of changes when that result was found.
    float m_toi;
    uint32 m_toiStamp;

private:
    static void InitializeRegisters();
    static void AddType(b2ContactCreateFcn* createFcn, b2ContactDestroyFcn* destroyFcn, int32 type1, int32 type2);

    static b2ContactRegister s_registers[e_shapeTypeCount][e_shapeTypeCount];
    static bool s_initialized;
};

} // namespace physics
} // namespace vorn

#endif
