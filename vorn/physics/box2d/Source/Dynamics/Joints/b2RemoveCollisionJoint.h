#ifndef VORN_PHYSICS_B2REMOVECOLLISIONJOINT_H
#define VORN_PHYSICS_B2REMOVECOLLISIONJOINT_H

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"

namespace vorn {
namespace physics {

// Constrains nothing: its presence in the bodies' joint lists is what keeps
// its two bodies from colliding (when created with collideConnected false).
class b2RemoveCollisionJoint : public b2Joint
{
public:
    explicit b2RemoveCollisionJoint(const b2PhysJointDef* def) : b2Joint(def) {}

    // The joint has no anchors; the bodies' centres stand in for them.
    b2PhysVec2 GetAnchor1() const override;
    b2PhysVec2 GetAnchor2() const override;
    b2PhysVec2 GetReactionForce(float) const override { return b2PhysVec2(0.0f, 0.0f); }
    float GetReactionTorque(float) const override { return 0.0f; }

    void PrepareVelocitySolver() override {}
    void SolveVelocityConstraints(const b2PhysTimeStep&) override {}
    bool SolvePositionConstraints() override { return true; }
};

} // namespace physics
} // namespace vorn

#endif
