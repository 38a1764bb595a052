#ifndef VORN_PHYSICS_B2CONTACTSOLVER_H
#define VORN_PHYSICS_B2CONTACTSOLVER_H

#include "vorn/physics/box2d/Source/Collision/b2Collision.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {

class b2Contact;
class b2PhysBody;
class b2FrameStack;

struct b2PhysContactConstraintPoint
{
    b2PhysVec2 localAnchor1;
    b2PhysVec2 localAnchor2;
    // The world anchors' cross products with the normal and the tangent.
    // Rotations stay put through the velocity pass, so they are made once in
    // PreSolve: a body's turn moves the point along the normal by w * rn.
    float rn1, rn2;
    float rt1, rt2;
    // The local anchors' dot and cross products with the normal. An anchor
    // turned by (cos, sin) lies cos * an + sin * ax along the normal, and its
    // cross product with the normal is cos * ax - sin * an.
    float an1, ax1;
    float an2, ax2;
    float normalImpulse;
    float tangentImpulse;
    float positionImpulse;
    float normalMass;
    float tangentMass;
    float separation;
    float velocityBias;
};

struct b2PhysContactConstraint
{
    b2PhysContactConstraintPoint points[b2MaxManifoldPoints];
    b2PhysVec2 normal;
    b2PhysManifold* manifold;
    b2PhysBody* body1;
    b2PhysBody* body2;
    // The bodies' inverse masses, read by every pass over every point.
    float invMass1, invI1;
    float invMass2, invI2;
    // Whether the solver may write to each body (b2PhysBody::CanMove).
    bool canMove1, canMove2;
    float friction;
    float restitution;
    int32 pointCount;
    // Two points whose normal impulses are solved together: the matrix that
    // turns their impulses into their normal speeds, and its inverse.
    bool solveTogether;
    b2PhysMat22 normalMatrix;
    b2PhysMat22 normalMatrixInverse;
};

// The contact constraints of one island for one pass, solved by sequential
// impulses; the two points of a contact push together.
class b2ContactSolverPass
{
public:
    // A pass built for the position pass alone (positionOnly) leaves out what
    // only the velocity pass reads: the impulses, the tangent masses and the
    // velocity bias.
    b2ContactSolverPass(b2Contact** contacts, int32 contactCount, b2FrameStack* frameStack, bool positionOnly = false);
    ~b2ContactSolverPass();

    void PreSolve();
    void SolveVelocityConstraints();
    void PostSolve();

    // True when the deepest penetration met in this iteration was within
    // b2LinearSlop.
    bool SolvePositionConstraints();

    int32 GetConstraintCount() const { return m_constraintCount; }
    const b2PhysContactConstraint* GetConstraints() const { return m_constraints; }

private:
    b2ContactSolverPass(const b2ContactSolverPass&) = delete;
    b2ContactSolverPass& operator=(const b2ContactSolverPass&) = delete;

    b2FrameStack* m_frameStack;
    b2PhysContactConstraint* m_constraints;
    int32 m_constraintCount;
};

} // namespace physics
} // namespace vorn

#endif
