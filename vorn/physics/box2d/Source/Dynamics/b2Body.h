#ifndef VORN_PHYSICS_B2BODY_H
#define VORN_PHYSICS_B2BODY_H

#include <cstring>

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {

class b2PhysWorld;
class b2Joint;
class b2Contact;
struct b2PhysJointNode;
struct b2PhysContactNode;

struct b2PhysBodyDef
{
    b2PhysBodyDef()
        : userData(nullptr), rotation(0.0f), angularVelocity(0.0f), linearDamping(0.0f), angularDamping(0.0f),
          allowSleep(true), isSleeping(false), preventRotation(false), continuousCollision(false)
    {
        for (int32 i = 0; i < b2MaxShapesPerBody; ++i)
            shapes[i] = nullptr;
    }

    // Adds a definition in the first free slot; false when all are taken.
    bool AddShape(b2ShapeDef* shape)
    {
        for (int32 i = 0; i < b2MaxShapesPerBody; ++i)
        {
            if (shapes[i] == nullptr)
            {
                shapes[i] = shape;
                return true;
            }
        }
        return false;
    }

    void* userData;
    b2ShapeDef* shapes[b2MaxShapesPerBody];
    b2PhysVec2 position; // of the body's origin
    float rotation;
    b2PhysVec2 linearVelocity;
    float angularVelocity;
    float linearDamping;
    float angularDamping;
    bool allowSleep;
    bool isSleeping;
    bool preventRotation;
    bool continuousCollision;
};

class b2PhysBody
{
public:
    enum
    {
        e_staticFlag = 0x0001,
        e_frozenFlag = 0x0002,
        e_islandFlag = 0x0004,
        e_sleepFlag = 0x0008,
        e_allowSleepFlag = 0x0010,
        e_destroyFlag = 0x0020,
        e_continuousFlag = 0x0040,
        e_toiResolvedFlag = 0x0080,
    };

    b2PhysBody(const b2PhysBodyDef* bd, b2PhysWorld* world);
    ~b2PhysBody();

    // The mass, the centre of mass (body frame, relative to the origin) and
    // the rotational inertia about it that a body of the definition gets from
    // its usable shapes.
    static void ComputeMass(const b2PhysBodyDef* bd, b2PhysMassData* massData);

    // Places the centre of mass; the broad phase reports the pairs the jump
    // gains or loses at once.
    void SetCenterPosition(const b2PhysVec2& position, float rotation);
    // Places the body's origin.
    void SetOriginPosition(const b2PhysVec2& position, float rotation);

    b2PhysVec2 GetOriginPosition() const { return m_position - b2Mul(m_R, m_center); }
    // The origin and damping as they were given (at creation, or the origin
    // by SetOriginPosition) while the body keeps them: what the origin is
    // worked back to from the centre of mass, or the damping from its factor,
    // is rounded, so a world written from these numbers and read again makes
    // the same bodies every time. A body that has moved or been given other
    // damping since answers its current values.
    b2PhysVec2 GetGivenOriginPosition() const;
    float GetGivenLinearDamping() const;
    float GetGivenAngularDamping() const;
    const b2PhysVec2& GetCenterPosition() const { return m_position; }
    float GetRotation() const { return m_rotation; }
    const b2PhysMat22& GetRotationMatrix() const { return m_R; }

    void SetLinearVelocity(const b2PhysVec2& v) { m_linearVelocity = v; }
    const b2PhysVec2& GetLinearVelocity() const { return m_linearVelocity; }
    void SetAngularVelocity(float w) { m_angularVelocity = w; }
    float GetAngularVelocity() const { return m_angularVelocity; }

    void ApplyForce(const b2PhysVec2& force, const b2PhysVec2& point)
    {
        if (IsSleeping())
            return;
        m_force += force;
        m_torque += b2Cross(point - m_position, force);
    }

    void ApplyTorque(float torque)
    {
        if (IsSleeping())
            return;
        m_torque += torque;
    }

    float GetMass() const { return m_mass; }
    float GetInertia() const { return m_I; }

    b2PhysVec2 GetWorldPoint(const b2PhysVec2& localPoint) const { return m_position + b2Mul(m_R, localPoint); }
    b2PhysVec2 GetWorldVector(const b2PhysVec2& localVector) const { return b2Mul(m_R, localVector); }
    b2PhysVec2 GetLocalPoint(const b2PhysVec2& worldPoint) const { return b2MulT(m_R, worldPoint - m_position); }
    b2PhysVec2 GetLocalVector(const b2PhysVec2& worldVector) const { return b2MulT(m_R, worldVector); }

    bool IsStatic() const { return (m_flags & e_staticFlag) != 0; }
    // Whether impulses and corrections can move the body at all. Joints and
    // the contact solver write nothing to a body that cannot: adding 0 * P
    // would keep it in place for every finite P, but a NaN P would poison it,
    // and through it every body joined to it (the ground above all).
    bool CanMove() const
    {
        // m_invMass != 0 || m_invI != 0, read from the bits: either is +-0
        // exactly when its bits other than the sign are all 0.
        uint32 invMassBits, invIBits;
        std::memcpy(&invMassBits, &m_invMass, sizeof invMassBits);
        std::memcpy(&invIBits, &m_invI, sizeof invIBits);
        return ((invMassBits | invIBits) & 0x7FFFFFFFu) != 0;
    }
    bool IsFrozen() const { return (m_flags & e_frozenFlag) != 0; }
    bool IsSleeping() const { return (m_flags & e_sleepFlag) != 0; }

    void AllowSleeping(bool flag)
    {
        if (flag)
        {
            m_flags |= e_allowSleepFlag;
        }
        else
        {
            m_flags &= ~e_allowSleepFlag;
            WakeUp();
        }
    }

    void WakeUp()
    {
        m_flags &= ~e_sleepFlag;
        m_sleepTime = 0.0f;
    }

    b2Shape* GetShapeList() { return m_shapeList; }
    b2PhysContactNode* GetContactList() { return m_contactList; }
    b2PhysJointNode* GetJointList() { return m_jointList; }
    b2PhysBody* GetNext() { return m_next; }
    void* GetUserData() { return m_userData; }
    bool IsJointBroken() const { return m_jointBroken != 0; }

    void SynchronizeShapes();
    void QuickSyncShapes();

    // Whether a joint between this body and other forbids their collision.
    bool IsConnected(const b2PhysBody* other) const;

    void Freeze();

    uint32 m_flags;

    b2PhysVec2 m_position; // centre of mass in world coordinates
    float m_rotation;
    b2PhysMat22 m_R;
    // The contact position pass turns m_R by each small correction instead of
    // taking the sine and cosine anew. It keeps the cosine and sine in double,
    // so that m_R stays the rounded matrix of m_rotation; they are valid while
    // m_rotation still equals m_solverRotation.
    double m_solverCos = 1.0;
    double m_solverSin = 0.0;
    float m_solverRotation = 0.0f;

    float m_toiFraction;
    // The time-of-impact pre-pass's count of changes when this body's held
    // pose last changed (it was flagged, or its fraction lowered while flagged).
    uint32 m_toiStamp;
    // The first of the pre-pass's contacts of this body, by their number in
    // the pass; -1 when it has none.
    int32 m_toiContacts = -1;

    b2PhysVec2 m_position0;
    float m_rotation0;

    b2PhysVec2 m_linearVelocity;
    float m_angularVelocity;

    b2PhysVec2 m_force;
    float m_torque;

    b2PhysVec2 m_center; // centre of mass relative to the origin, body frame

    b2PhysWorld* m_world;
    b2PhysBody* m_prev;
    b2PhysBody* m_next;

    b2Shape* m_shapeList;
    int32 m_shapeCount;

    b2PhysJointNode* m_jointList;
    b2PhysContactNode* m_contactList;

    float m_mass, m_invMass;
    float m_I, m_invI;

    float m_linearDamping;  // per-step velocity factors
    float m_angularDamping;

    // What GetGivenOriginPosition and the damping getters answer while the
    // body's pose and factors are still the ones these made.
    b2PhysVec2 m_givenOrigin;
    b2PhysVec2 m_givenCenter;
    float m_givenRotation;
    float m_givenLinearDamping;
    float m_givenAngularDamping;

    float m_sleepTime;

    uint8 m_jointBroken;

    void* m_userData;

private:
    b2PhysBody(const b2PhysBody&) = delete;
    b2PhysBody& operator=(const b2PhysBody&) = delete;
};

} // namespace physics
} // namespace vorn

#endif
