/*
 * Declares a circle shape that adds just a radius to b2Shape and overrides the point test, the
 * proxy upkeep, the pose updates and the support point.
 */
#ifndef VORN_PHYSICS_B2CIRCLESHAPE_H
#define VORN_PHYSICS_B2CIRCLESHAPE_H

#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"

namespace vorn {
namespace physics {

class b2CircleShape : public b2Shape
{
public:
    b2CircleShape(const b2ShapeDef* def, b2PhysBody* body, const b2PhysVec2& centerOfMass);

    bool TestPoint(const b2PhysVec2& p) override;
    void ResetProxy(b2SweepBroadPhase* broadPhase) override;
    void Synchronize(const b2PhysVec2& position1, const b2PhysMat22& R1,
                     const b2PhysVec2& position2, const b2PhysMat22& R2) override;
    void QuickSync(const b2PhysVec2& position, const b2PhysMat22& R) override;
    b2PhysVec2 Support(const b2PhysVec2& d) const override;

    // The full radius; Support works with a slightly smaller one.
    float m_radius;
};

} // namespace physics
} // namespace vorn

#endif
