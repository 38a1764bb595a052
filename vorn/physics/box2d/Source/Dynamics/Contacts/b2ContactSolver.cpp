#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2ContactSolver.h"

#include "vorn/physics/box2d/Source/Common/b2FrameStack.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

namespace {

// The bias that pushes separated-but-listed points together again assumes a
// 60 Hz step, whatever dt the world is stepped with.
constexpr float b2SeparationBiasFactor = 60.0f;
// The fixed share of the penetration removed per position iteration.
constexpr float b2ContactBaumgarte = 0.2f;

// Turns a body's matrix from its rotation again when the position pass has
// changed the rotation since the matrix was last made.
inline void RefreshRotationMatrix(b2PhysBody* body)
{
    if (body->m_rotationMatrixStale)
    {
        body->m_R.Set(body->m_rotation);
        body->m_rotationMatrixStale = false;
    }
}

} // namespace

b2ContactSolverPass::b2ContactSolverPass(b2Contact** contacts, int32 contactCount, b2FrameStack* frameStack)
    : m_frameStack(frameStack), m_constraints(nullptr), m_constraintCount(0)
{
    for (int32 i = 0; i < contactCount; ++i)
        m_constraintCount += contacts[i]->GetManifoldCount();

    m_constraints = static_cast<b2PhysContactConstraint*>(
        m_frameStack->Allocate(m_constraintCount * static_cast<int32>(sizeof(b2PhysContactConstraint))));

    int32 count = 0;
    for (int32 i = 0; i < contactCount; ++i)
    {
        b2Contact* contact = contacts[i];
        b2PhysBody* b1 = contact->m_shape1->m_body;
        b2PhysBody* b2 = contact->m_shape2->m_body;
        int32 manifoldCount = contact->GetManifoldCount();
        b2PhysManifold* manifolds = contact->GetManifolds();
        float friction = contact->m_friction;
        float restitution = contact->m_restitution;

        b2PhysVec2 v1 = b1->m_linearVelocity;
        b2PhysVec2 v2 = b2->m_linearVelocity;
        float w1 = b1->m_angularVelocity;
        float w2 = b2->m_angularVelocity;

        for (int32 j = 0; j < manifoldCount; ++j)
        {
            b2PhysManifold* manifold = manifolds + j;
            const b2PhysVec2 normal = manifold->normal;
            b2PhysVec2 tangent = b2Cross(normal, 1.0f);

            b2PhysContactConstraint* c = m_constraints + count;
            c->body1 = b1;
            c->body2 = b2;
            c->manifold = manifold;
            c->normal = normal;
            c->pointCount = manifold->pointCount;
            c->friction = friction;
            c->restitution = restitution;

            for (int32 k = 0; k < c->pointCount; ++k)
            {
                b2PhysContactPoint* cp = manifold->points + k;
                b2PhysContactConstraintPoint* ccp = c->points + k;

                ccp->normalImpulse = cp->normalImpulse;
                ccp->tangentImpulse = cp->tangentImpulse;
                ccp->separation = cp->separation;
                ccp->positionImpulse = 0.0f;

                b2PhysVec2 r1 = cp->position - b1->m_position;
                b2PhysVec2 r2 = cp->position - b2->m_position;
                ccp->localAnchor1 = b2MulT(b1->m_R, r1);
                ccp->localAnchor2 = b2MulT(b2->m_R, r2);

                float r1Sqr = b2Dot(r1, r1);
                float r2Sqr = b2Dot(r2, r2);

                float rn1 = b2Dot(r1, normal);
                float rn2 = b2Dot(r2, normal);
                float kNormal = b1->m_invMass + b2->m_invMass;
                kNormal += b1->m_invI * (r1Sqr - rn1 * rn1) + b2->m_invI * (r2Sqr - rn2 * rn2);
                ccp->normalMass = 1.0f / kNormal;

                float rt1 = b2Dot(r1, tangent);
                float rt2 = b2Dot(r2, tangent);
                float kTangent = b1->m_invMass + b2->m_invMass;
                kTangent += b1->m_invI * (r1Sqr - rt1 * rt1) + b2->m_invI * (r2Sqr - rt2 * rt2);
                ccp->tangentMass = 1.0f / kTangent;

                ccp->velocityBias = 0.0f;
                if (ccp->separation > 0.0f)
                    ccp->velocityBias = -b2SeparationBiasFactor * ccp->separation;

                float vRel = b2Dot(c->normal, v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1));
                if (vRel < -b2VelocityThreshold)
                    ccp->velocityBias += -c->restitution * vRel;
            }
            ++count;
        }
    }
}

b2ContactSolverPass::~b2ContactSolverPass()
{
    m_frameStack->Free(m_constraints);
}

void b2ContactSolverPass::PreSolve()
{
    for (int32 i = 0; i < m_constraintCount; ++i)
    {
        b2PhysContactConstraint* c = m_constraints + i;
        b2PhysBody* b1 = c->body1;
        b2PhysBody* b2 = c->body2;
        float invMass1 = b1->m_invMass, invI1 = b1->m_invI;
        float invMass2 = b2->m_invMass, invI2 = b2->m_invI;
        b2PhysVec2 normal = c->normal;
        b2PhysVec2 tangent = b2Cross(normal, 1.0f);

        for (int32 j = 0; j < c->pointCount; ++j)
        {
            b2PhysContactConstraintPoint* ccp = c->points + j;
            ccp->r1 = b2Mul(b1->m_R, ccp->localAnchor1);
            ccp->r2 = b2Mul(b2->m_R, ccp->localAnchor2);
        }

        if (b2PhysWorld::s_warmStartEnabled)
        {
            for (int32 j = 0; j < c->pointCount; ++j)
            {
                b2PhysContactConstraintPoint* ccp = c->points + j;
                b2PhysVec2 P = ccp->normalImpulse * normal + ccp->tangentImpulse * tangent;
                const b2PhysVec2 r1 = ccp->r1;
                const b2PhysVec2 r2 = ccp->r2;
                b1->m_angularVelocity -= invI1 * b2Cross(r1, P);
                b1->m_linearVelocity -= invMass1 * P;
                b2->m_angularVelocity += invI2 * b2Cross(r2, P);
                b2->m_linearVelocity += invMass2 * P;
            }
        }
        else
        {
            for (int32 j = 0; j < c->pointCount; ++j)
            {
                c->points[j].normalImpulse = 0.0f;
                c->points[j].tangentImpulse = 0.0f;
            }
        }
    }
}

void b2ContactSolverPass::SolveVelocityConstraints()
{
    for (int32 i = 0; i < m_constraintCount; ++i)
    {
        b2PhysContactConstraint* c = m_constraints + i;
        b2PhysBody* b1 = c->body1;
        b2PhysBody* b2 = c->body2;
        float invMass1 = b1->m_invMass, invI1 = b1->m_invI;
        float invMass2 = b2->m_invMass, invI2 = b2->m_invI;
        b2PhysVec2 normal = c->normal;
        b2PhysVec2 tangent = b2Cross(normal, 1.0f);

        // The two bodies of a contact are never the same body, so their
        // velocities can be worked on in locals and stored once at the end.
        b2PhysVec2 v1 = b1->m_linearVelocity;
        float w1 = b1->m_angularVelocity;
        b2PhysVec2 v2 = b2->m_linearVelocity;
        float w2 = b2->m_angularVelocity;

        for (int32 j = 0; j < c->pointCount; ++j)
        {
            b2PhysContactConstraintPoint* ccp = c->points + j;
            const b2PhysVec2 r1 = ccp->r1;
            const b2PhysVec2 r2 = ccp->r2;

            b2PhysVec2 dv = v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1);
            float vn = b2Dot(dv, normal);
            float lambda = -ccp->normalMass * (vn - ccp->velocityBias);

            float newImpulse = b2Max(ccp->normalImpulse + lambda, 0.0f);
            lambda = newImpulse - ccp->normalImpulse;

            b2PhysVec2 P = lambda * normal;
            v1 -= invMass1 * P;
            w1 -= invI1 * b2Cross(r1, P);
            v2 += invMass2 * P;
            w2 += invI2 * b2Cross(r2, P);

            ccp->normalImpulse = newImpulse;
        }

        for (int32 j = 0; j < c->pointCount; ++j)
        {
            b2PhysContactConstraintPoint* ccp = c->points + j;
            const b2PhysVec2 r1 = ccp->r1;
            const b2PhysVec2 r2 = ccp->r2;

            b2PhysVec2 dv = v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1);
            float vt = b2Dot(dv, tangent);
            float lambda = -ccp->tangentMass * vt;

            float maxFriction = c->friction * ccp->normalImpulse;
            float newImpulse = b2Clamp(ccp->tangentImpulse + lambda, -maxFriction, maxFriction);
            lambda = newImpulse - ccp->tangentImpulse;

            b2PhysVec2 P = lambda * tangent;
            v1 -= invMass1 * P;
            w1 -= invI1 * b2Cross(r1, P);
            v2 += invMass2 * P;
            w2 += invI2 * b2Cross(r2, P);

            ccp->tangentImpulse = newImpulse;
        }

        b1->m_linearVelocity = v1;
        b1->m_angularVelocity = w1;
        b2->m_linearVelocity = v2;
        b2->m_angularVelocity = w2;
    }
}

void b2ContactSolverPass::PostSolve()
{
    for (int32 i = 0; i < m_constraintCount; ++i)
    {
        b2PhysContactConstraint* c = m_constraints + i;
        b2PhysManifold* m = c->manifold;
        for (int32 j = 0; j < c->pointCount; ++j)
        {
            m->points[j].normalImpulse = c->points[j].normalImpulse;
            m->points[j].tangentImpulse = c->points[j].tangentImpulse;
        }
    }
}

bool b2ContactSolverPass::SolvePositionConstraints()
{
    float minSeparation = 0.0f;

    for (int32 i = 0; i < m_constraintCount; ++i)
    {
        b2PhysContactConstraint* c = m_constraints + i;
        b2PhysBody* b1 = c->body1;
        b2PhysBody* b2 = c->body2;
        float invMass1 = b1->m_invMass, invI1 = b1->m_invI;
        float invMass2 = b2->m_invMass, invI2 = b2->m_invI;
        b2PhysVec2 normal = c->normal;

        for (int32 j = 0; j < c->pointCount; ++j)
        {
            b2PhysContactConstraintPoint* ccp = c->points + j;

            RefreshRotationMatrix(b1);
            RefreshRotationMatrix(b2);
            b2PhysVec2 r1 = b2Mul(b1->m_R, ccp->localAnchor1);
            b2PhysVec2 r2 = b2Mul(b2->m_R, ccp->localAnchor2);
            b2PhysVec2 p1 = b1->m_position + r1;
            b2PhysVec2 p2 = b2->m_position + r2;
            b2PhysVec2 dp = p2 - p1;

            // The manifold's separation plus the motion since it was taken.
            float separation = b2Dot(dp, normal) + ccp->separation;
            minSeparation = b2Min(minSeparation, separation);

            float C = b2ContactBaumgarte * b2Clamp(separation + b2LinearSlop, -b2MaxLinearCorrection, 0.0f);
            float dImpulse = -ccp->normalMass * C;

            float impulse0 = ccp->positionImpulse;
            ccp->positionImpulse = b2Max(impulse0 + dImpulse, 0.0f);
            dImpulse = ccp->positionImpulse - impulse0;

            // A point that needs no push moves nothing, and a body that cannot
            // turn keeps its rotation. A turned body's matrix is made again
            // only when it is next read: the sine and cosine are costly.
            if (dImpulse == 0.0f)
            {
                continue;
            }

            b2PhysVec2 impulse = dImpulse * normal;

            b1->m_position -= invMass1 * impulse;
            if (invI1 != 0.0f)
            {
                b1->m_rotation -= invI1 * b2Cross(r1, impulse);
                b1->m_rotationMatrixStale = true;
            }

            b2->m_position += invMass2 * impulse;
            if (invI2 != 0.0f)
            {
                b2->m_rotation += invI2 * b2Cross(r2, impulse);
                b2->m_rotationMatrixStale = true;
            }
        }
    }

    // Everything after this pass (the joints, the sleep test) reads m_R.
    for (int32 i = 0; i < m_constraintCount; ++i)
    {
        RefreshRotationMatrix(m_constraints[i].body1);
        RefreshRotationMatrix(m_constraints[i].body2);
    }

    return minSeparation >= -b2LinearSlop;
}

} // namespace physics
} // namespace vorn
