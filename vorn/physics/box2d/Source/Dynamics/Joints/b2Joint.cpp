/*
 * Creates and destroys joints of every concrete kind in memory from a block pool, and sets up the
 * state they share. Create picks the class from the definition's type tag, and Destroy uses the
 * same tag, kept in m_type, to find how many bytes to hand back. A new joint kind therefore needs
 * a case in both Create and SizeOf.
 */
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

#include <new>

#include "vorn/physics/box2d/Source/Common/b2BlockPool.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2DistanceJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2GearJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2MouseJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PrismaticJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2PulleyJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RemoveCollisionJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"

namespace vorn {
namespace physics {

namespace {

// The cast to DefType is unchecked, so the definition's type tag must match its real class. A
// failed allocation gives null before any constructor runs.
template <class JointType, class DefType>
b2Joint* Construct(const b2PhysJointDef* def, b2BlockPool* allocator)
{
    static_assert(sizeof(JointType) <= b2_maxBlockSize, "joints must fit a pool block");
    void* mem = allocator->Allocate(sizeof(JointType));
    if (mem == nullptr)
        return nullptr;
    return new (mem) JointType(static_cast<const DefType*>(def));
}

// Each size must equal the one Construct asked the pool for, because Free is told the size by its
// caller.
int32 SizeOf(int32 type)
{
    switch (type)
    {
    case e_revoluteJoint:
        return sizeof(b2RevoluteJoint);
    case e_prismaticJoint:
        return sizeof(b2PrismaticJoint);
    case e_distanceJoint:
        return sizeof(b2DistanceJoint);
    case e_pulleyJoint:
        return sizeof(b2PulleyJoint);
    case e_mouseJoint:
        return sizeof(b2MouseJoint);
    case e_gearJoint:
        return sizeof(b2GearJoint);
    case e_removeCollisionJoint:
        return sizeof(b2RemoveCollisionJoint);
    default:
        return 0;
    }
}

} // namespace

b2Joint::b2Joint(const b2PhysJointDef* def)
{
    m_type = def->type;
    m_prev = nullptr;
    m_next = nullptr;
    // The list links start out null; the constructor does not enter the joint in any list.
    m_node1 = b2PhysJointNode{nullptr, nullptr, nullptr, nullptr};
    m_node2 = b2PhysJointNode{nullptr, nullptr, nullptr, nullptr};
    m_body1 = def->body1;
    m_body2 = def->body2;
    m_collideConnected = def->collideConnected;
    m_islandFlag = false;
    m_userData = def->userData;
}

b2Joint* b2Joint::Create(const b2PhysJointDef* def, b2BlockPool* allocator)
{
    switch (def->type)
    {
    case e_revoluteJoint:
        return Construct<b2RevoluteJoint, b2PhysRevoluteJointDef>(def, allocator);
    case e_prismaticJoint:
        return Construct<b2PrismaticJoint, b2PhysPrismaticJointDef>(def, allocator);
    case e_distanceJoint:
        return Construct<b2DistanceJoint, b2PhysDistanceJointDef>(def, allocator);
    case e_pulleyJoint:
        return Construct<b2PulleyJoint, b2PhysPulleyJointDef>(def, allocator);
    case e_mouseJoint:
        return Construct<b2MouseJoint, b2PhysMouseJointDef>(def, allocator);
    case e_gearJoint:
        return Construct<b2GearJoint, b2PhysGearJointDef>(def, allocator);
    // This kind has no definition struct of its own and is built from the plain base definition.
    case e_removeCollisionJoint:
        return Construct<b2RemoveCollisionJoint, b2PhysJointDef>(def, allocator);
    default:
        return nullptr;
    }
}

void b2Joint::Destroy(b2Joint* joint, b2BlockPool* allocator)
{
    // The size is read first because m_type may not be used once the destructor has run. The
    // destructor is called by hand since the memory came from the pool and not from new.
    int32 size = SizeOf(joint->m_type);
    joint->~b2Joint();
    allocator->Free(joint, size);
}

} // namespace physics
} // namespace vorn
