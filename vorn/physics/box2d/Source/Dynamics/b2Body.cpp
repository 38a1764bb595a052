/*
 * Builds a body from its definition and keeps its pose, its shapes and the broad phase consistent.
 * The constructor takes mass, centre and inertia from ComputeMass, moves m_position from the
 * origin to the centre of mass, and then creates the shapes about that centre. Later pose changes
 * reach the shapes through SetCenterPosition, SynchronizeShapes or QuickSyncShapes, which read
 * m_position and m_R, so m_R has to match m_rotation by then.
 */
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

static_assert(sizeof(b2PhysBody) <= b2_maxBlockSize, "bodies must fit a pool block");

b2PhysBody::b2PhysBody(const b2PhysBodyDef* bd, b2PhysWorld* world)
{
    m_flags = bd->continuousCollision ? e_continuousFlag : 0;
    m_position = bd->position;
    m_rotation = bd->rotation;
    m_R.Set(m_rotation);
    m_position0 = m_position;
    m_rotation0 = m_rotation;
    m_toiFraction = 1.0f;
    m_toiStamp = 0;
    m_world = world;

    // Damping is stored as a velocity factor: 0.1 gives 0.9, 1.5 is clamped to 0 and a negative
    // value to 1. The given numbers are kept too, since the clamp can't be undone.
    m_linearDamping = b2Clamp(1.0f - bd->linearDamping, 0.0f, 1.0f);
    m_angularDamping = b2Clamp(1.0f - bd->angularDamping, 0.0f, 1.0f);
    m_givenLinearDamping = bd->linearDamping;
    m_givenAngularDamping = bd->angularDamping;

    m_force.Set(0.0f, 0.0f);
    m_torque = 0.0f;

    b2PhysMassData massData;
    ComputeMass(bd, &massData);
    m_mass = massData.mass;
    m_center = massData.center;
    m_I = massData.I;

    // Until here m_position holds the origin, and m_R must already be set to turn the body-frame
    // centre into world axes. A body without mass becomes static.
    if (m_mass > 0.0f)
        m_position += b2Mul(m_R, m_center);
    else
        m_flags |= e_staticFlag;

    m_invMass = m_mass > 0.0f ? 1.0f / m_mass : 0.0f;

    // Without inertia, or with rotation prevented, both values are zeroed together, so the body
    // can still have mass while no angular impulse turns it.
    if (m_I > 0.0f && !bd->preventRotation)
    {
        m_invI = 1.0f / m_I;
    }
    else
    {
        m_I = 0.0f;
        m_invI = 0.0f;
    }

    m_givenOrigin = bd->position;
    m_givenCenter = m_position;
    m_givenRotation = m_rotation;

    m_linearVelocity = bd->linearVelocity + b2Cross(bd->angularVelocity, m_center);
    m_angularVelocity = bd->angularVelocity;

    m_jointList = nullptr;
    m_contactList = nullptr;
    m_prev = nullptr;
    m_next = nullptr;

    m_shapeList = nullptr;
    m_shapeCount = 0;
    // The first null slot ends the list, and the validity test is the one ComputeMass uses. Shapes
    // are pushed at the head, so m_shapeList runs in reverse order of the definition.
    for (int32 i = 0; i < b2MaxShapesPerBody && bd->shapes[i]; ++i)
    {
        // The world logs refused definitions; the body just leaves them out.
        if (!b2IsShapeDefValid(bd->shapes[i], nullptr))
            continue;
        b2Shape* shape = b2Shape::Create(bd->shapes[i], this, m_center);
        if (shape == nullptr)
            continue;
        shape->m_next = m_shapeList;
        m_shapeList = shape;
        ++m_shapeCount;
    }

    m_sleepTime = 0.0f;
    m_jointBroken = 0;
    if (bd->allowSleep)
        m_flags |= e_allowSleepFlag;
    if (bd->isSleeping)
        m_flags |= e_sleepFlag;

    // A body that starts asleep or has no mass begins at rest, whatever velocities its definition
    // gave.
    if ((m_flags & e_sleepFlag) || m_invMass == 0.0f)
    {
        m_linearVelocity.Set(0.0f, 0.0f);
        m_angularVelocity = 0.0f;
    }

    m_userData = bd->userData;
}

void b2PhysBody::ComputeMass(const b2PhysBodyDef* bd, b2PhysMassData* massData)
{
    // Both arrays are packed by usableCount, so index i means the same shape in each even when a
    // refused definition lies between two usable ones.
    b2PhysMassData shapeMasses[b2MaxShapesPerBody];
    const b2ShapeDef* usable[b2MaxShapesPerBody];
    int32 usableCount = 0;

    float mass = 0.0f;
    b2PhysVec2 center(0.0f, 0.0f);
    for (int32 i = 0; i < b2MaxShapesPerBody && bd->shapes[i]; ++i)
    {
        const b2ShapeDef* sd = bd->shapes[i];
        if (!b2IsShapeDefValid(sd, nullptr))
            continue;
        b2PhysMassData* shapeMass = shapeMasses + usableCount;
        sd->ComputeMass(shapeMass);
        mass += shapeMass->mass;
        // Sums centres weighted by mass: masses 1 at x = 0 and 3 at x = 4 sum to 12, and dividing
        // by the total of 4 puts the centre at x = 3.
        center += shapeMass->mass * (sd->localPosition + shapeMass->center);
        usable[usableCount++] = sd;
    }
    if (mass > 0.0f)
        center *= 1.0f / mass;

    float I = 0.0f;
    for (int32 i = 0; i < usableCount; ++i)
    {
        const b2PhysMassData* shapeMass = shapeMasses + i;
        I += shapeMass->I;
        // The parallel axis term needs the final centre, hence a second loop. In the example above
        // it adds 1 * 9 + 3 * 1 = 12 to the shapes' own inertias.
        b2PhysVec2 r = usable[i]->localPosition + shapeMass->center - center;
        I += shapeMass->mass * b2Dot(r, r);
    }

    massData->mass = mass;
    massData->center = center;
    massData->I = I;
}

b2PhysBody::~b2PhysBody()
{
    b2Shape* s = m_shapeList;
    while (s)
    {
        b2Shape* s0 = s;
        // The next pointer is read before Destroy ends the shape that holds it.
        s = s->m_next;
        b2Shape::Destroy(s0);
    }
    m_shapeList = nullptr;
}

void b2PhysBody::SetCenterPosition(const b2PhysVec2& position, float rotation)
{
    if (IsFrozen())
        return;

    m_rotation = rotation;
    m_R.Set(m_rotation);
    m_position = position;

    // The start pose jumps along with the current one, so a later SynchronizeShapes doesn't sweep
    // the shapes across the gap.
    m_position0 = m_position;
    m_rotation0 = m_rotation;

    for (b2Shape* s = m_shapeList; s; s = s->m_next)
        s->Synchronize(m_position, m_R, m_position, m_R);

    m_world->m_broadPhase->Commit();
}

void b2PhysBody::SetOriginPosition(const b2PhysVec2& position, float rotation)
{
    // Tested here as well as in SetCenterPosition: otherwise a refused move would still overwrite
    // the given origin.
    if (IsFrozen())
        return;

    // m_R still holds the old rotation, so the centre's offset is turned by a matrix of the new
    // one.
    b2PhysMat22 R(rotation);
    SetCenterPosition(position + b2Mul(R, m_center), rotation);
    m_givenOrigin = position;
    m_givenCenter = m_position;
    m_givenRotation = m_rotation;
}

b2PhysVec2 b2PhysBody::GetGivenOriginPosition() const
{
    // The comparison is exact on purpose: the smallest change of pose makes the remembered origin
    // stale.
    if (m_position.x == m_givenCenter.x && m_position.y == m_givenCenter.y && m_rotation == m_givenRotation)
        return m_givenOrigin;
    return GetOriginPosition();
}

float b2PhysBody::GetGivenLinearDamping() const
{
    // Repeats the constructor's clamp to see whether the factor is still the one it made. A given
    // 1.5 comes back as 1.5, where working back from the factor 0 would answer 1.
    if (b2Clamp(1.0f - m_givenLinearDamping, 0.0f, 1.0f) == m_linearDamping)
        return m_givenLinearDamping;
    return 1.0f - m_linearDamping;
}

float b2PhysBody::GetGivenAngularDamping() const
{
    if (b2Clamp(1.0f - m_givenAngularDamping, 0.0f, 1.0f) == m_angularDamping)
        return m_givenAngularDamping;
    return 1.0f - m_angularDamping;
}

void b2PhysBody::SynchronizeShapes()
{
    // Only the angle of the start pose is stored, so its matrix is rebuilt here; the shapes get
    // both ends of the step's motion.
    b2PhysMat22 R0(m_rotation0);
    for (b2Shape* s = m_shapeList; s; s = s->m_next)
        s->Synchronize(m_position0, R0, m_position, m_R);
}

void b2PhysBody::QuickSyncShapes()
{
    for (b2Shape* s = m_shapeList; s; s = s->m_next)
        s->QuickSync(m_position, m_R);
}

bool b2PhysBody::IsConnected(const b2PhysBody* other) const
{
    for (b2PhysJointNode* jn = m_jointList; jn; jn = jn->next)
    {
        if (jn->other == other)
            return jn->joint->m_collideConnected == false;
    }
    return false;
}

// Stops the body and takes its shapes out of the broad phase. The pose setters ignore the body
// while the flag is set.
void b2PhysBody::Freeze()
{
    m_flags |= e_frozenFlag;
    m_linearVelocity.SetZero();
    m_angularVelocity = 0.0f;

    for (b2Shape* s = m_shapeList; s; s = s->m_next)
    {
        if (s->m_proxyId != b2_nullProxy)
        {
            uint16 proxyId = s->m_proxyId;
            // The id is cleared before the proxy is destroyed, so the shape never refers to a dead
            // proxy, and freezing again skips it.
            s->m_proxyId = b2_nullProxy;
            m_world->m_broadPhase->DestroyProxy(proxyId);
        }
    }
}

} // namespace physics
} // namespace vorn
