#ifndef VORN_PHYSICS_B2DISTANCEJOINT_H
#define VORN_PHYSICS_B2DISTANCEJOINT_H

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace vorn {
namespace physics {

struct b2PhysDistanceJointDef : public b2PhysJointDef
{
    b2PhysDistanceJointDef() { type = e_distanceJoint; }

    b2PhysVec2 anchorPoint1; // world points on body1 and body2
    b2PhysVec2 anchorPoint2;
};

// Keeps two anchor points at the distance they had when it was built, like a
// massless rod.
class b2DistanceJoint : public b2Joint
{
public:
    explicit b2DistanceJoint(const b2PhysDistanceJointDef* def);

    b2PhysVec2 GetAnchor1() const override;
    b2PhysVec2 GetAnchor2() const override;
    b2PhysVec2 GetReactionForce(float invTimeStep) const override;
    float GetReactionTorque(float) const override { return 0.0f; }

    void PrepareVelocitySolver() override;
    void SolveVelocityConstraints(const b2PhysTimeStep& step) override;
    bool SolvePositionConstraints() override;

    b2PhysVec2 m_localAnchor1;
    b2PhysVec2 m_localAnchor2;
    b2PhysVec2 m_u;
    float m_impulse;
    float m_mass;
    float m_length;
};

} // namespace physics
} // namespace vorn

#endif
