#ifndef VORN_PHYSICS_B2GEARJOINT_H
#define VORN_PHYSICS_B2GEARJOINT_H

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace vorn {
namespace physics {

class b2RevoluteJoint;
class b2PrismaticJoint;

struct b2PhysGearJointDef : public b2PhysJointDef
{
    b2PhysGearJointDef() : joint1(nullptr), joint2(nullptr), ratio(1.0f) { type = e_gearJoint; }

    // Each a revolute joint, or else taken as a prismatic joint.
    b2Joint* joint1;
    b2Joint* joint2;
    float ratio;
};

// Couples two revolute or prismatic joints so that
// coordinate1 + ratio * coordinate2 stays constant. The coupled joints must
// outlive it.
class b2GearJoint : public b2Joint
{
public:
    explicit b2GearJoint(const b2PhysGearJointDef* def);

    b2PhysVec2 GetAnchor1() const override;
    b2PhysVec2 GetAnchor2() const override;
    b2PhysVec2 GetReactionForce(float) const override { return b2PhysVec2(0.0f, 0.0f); }
    float GetReactionTorque(float) const override { return 0.0f; }

    void PrepareVelocitySolver() override;
    void SolveVelocityConstraints(const b2PhysTimeStep& step) override;
    // Always true: the gear never holds the position iterations open.
    bool SolvePositionConstraints() override;

    float GetRatio() const { return m_ratio; }

    b2PhysBody* m_ground1;
    b2PhysBody* m_ground2;

    b2RevoluteJoint* m_revolute1;
    b2PrismaticJoint* m_prismatic1;
    b2RevoluteJoint* m_revolute2;
    b2PrismaticJoint* m_prismatic2;

    b2PhysVec2 m_groundAnchor1;
    b2PhysVec2 m_groundAnchor2;
    b2PhysVec2 m_localAnchor1;
    b2PhysVec2 m_localAnchor2;

    b2PhysJacobian m_J;

    float m_constant;
    float m_ratio;
    float m_mass;
    float m_impulse;

private:
    float Coordinate1() const;
    float Coordinate2() const;
};

} // namespace physics
} // namespace vorn

#endif
