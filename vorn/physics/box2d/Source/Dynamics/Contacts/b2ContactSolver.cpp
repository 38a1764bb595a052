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
// The position pass is done once the deepest point lies within one
// b2LinearSlop. That stop has a price: each iteration corrects a fifth of
// what lies beyond one slop, so a resting contact deeper than that only comes
// near the slop and never reaches it, and a resting pile runs every one of
// its position iterations. Measured side by side against a stop at three
// slops: rows, piles and rain take 1.5 times as long per step, while a
// 400-body resting pile takes 0.08 times as long, as it now falls asleep.
// Two-point contacts whose matrix is worse conditioned than this are solved
// one point at a time.
constexpr float b2MaxConditionNumber = 1000.0f;

// Makes the body's precise cosine and sine those of its rotation again when
// something other than the position pass has turned it since they were made
// (or they never were).
inline void SyncSolverRotation(b2PhysBody* body)
{
    if (body->m_solverRotation != body->m_rotation)
    {
        const double angle = body->m_rotation;
        body->m_solverCos = std::cos(angle);
        body->m_solverSin = std::sin(angle);
        body->m_solverRotation = body->m_rotation;
    }
}

// Sets a body's matrix from the precise cosine and sine, rounded to float.
inline void SetSolverMatrix(b2PhysBody* body, double c, double s)
{
    const float cf = static_cast<float>(c), sf = static_cast<float>(s);
    body->m_R.col1.x = cf;
    body->m_R.col2.x = -sf;
    body->m_R.col1.y = sf;
    body->m_R.col2.y = cf;
}

// Sets a body's rotation and its matrix. A position correction turns a body
// by a small angle, so the precise cosine and sine are turned by the exact
// difference of the two floats with short series, which is far cheaper than a
// sine and cosine of the whole angle; each series stops where the first term
// left out is below 5e-17. Larger turns take the sine and cosine anew.
// Always inlined: called out of line, the position pass saves and restores
// its registers around every turn.
__attribute__((always_inline)) inline void TurnBody(b2PhysBody* body, float rotation)
{
    SyncSolverRotation(body);
    if (rotation == body->m_rotation)
    {
        // A push through the centre, as between two circles, turns the body
        // by less than its angle's last bit. The series would give back the
        // cosine and sine unchanged; only the matrix is made from them, as it
        // may still be the one the float functions made.
        SetSolverMatrix(body, body->m_solverCos, body->m_solverSin);
        return;
    }

    const double delta = static_cast<double>(rotation) - static_cast<double>(body->m_rotation);
    const double magnitude = std::fabs(delta);
    double c, s;
    if (magnitude < 0.125)
    {
        const double d2 = delta * delta;
        double sinDelta, cosDelta;
        if (magnitude < 0.0009765625)
        {
            // The usual case: below 2^-10 the sine needs two terms and the cosine three.
            sinDelta = delta - delta * d2 * (1.0 / 6.0);
            cosDelta = (1.0 - 0.5 * d2) + (d2 * d2) * (1.0 / 24.0);
        }
        else if (magnitude < 0.015625)
        {
            sinDelta = delta * (1.0 + d2 * (-1.0 / 6.0 + d2 * (1.0 / 120.0)));
            cosDelta = 1.0 + d2 * (-0.5 + d2 * (1.0 / 24.0 + d2 * (-1.0 / 720.0)));
        }
        else
        {
            // One point of a box landing flat turns it by a few hundredths
            // and the other point turns it back: up to 2^-3 the sine needs
            // five terms and the cosine six.
            sinDelta = delta * (1.0 + d2 * (-1.0 / 6.0 + d2 * (1.0 / 120.0 + d2 * (-1.0 / 5040.0 +
                                                                                   d2 * (1.0 / 362880.0)))));
            cosDelta = 1.0 + d2 * (-0.5 + d2 * (1.0 / 24.0 + d2 * (-1.0 / 720.0 + d2 * (1.0 / 40320.0 +
                                                                                       d2 * (-1.0 / 3628800.0)))));
        }
        c = body->m_solverCos * cosDelta - body->m_solverSin * sinDelta;
        s = body->m_solverSin * cosDelta + body->m_solverCos * sinDelta;
    }
    else
    {
        c = std::cos(static_cast<double>(rotation));
        s = std::sin(static_cast<double>(rotation));
    }
    body->m_solverCos = c;
    body->m_solverSin = s;
    body->m_solverRotation = rotation;
    body->m_rotation = rotation;
    SetSolverMatrix(body, c, s);
}


// Solves the normal impulses of a two-point contact together, as the
// complementarity problem x >= 0, vn = K x + b >= 0, x . vn = 0, where b is the
// normal speed without the impulses so far: both points pushing, only the
// first, only the second, or neither, in that order. Solved one at a time,
// two points of a resting box trade impulse back and forth and a stack of
// boxes keeps rocking; together they stop it within the step.
inline void SolveNormalsTogether(b2PhysContactConstraint* c, b2PhysVec2& v1, float& w1, b2PhysVec2& v2, float& w2)
{
    b2PhysContactConstraintPoint* cp1 = c->points;
    b2PhysContactConstraintPoint* cp2 = c->points + 1;
    const b2PhysVec2 normal = c->normal;
    const float dvn = (v2.x - v1.x) * normal.x + (v2.y - v1.y) * normal.y;
    const float vn1 = dvn + (w2 * cp1->rn2 - w1 * cp1->rn1);
    const float vn2 = dvn + (w2 * cp2->rn2 - w1 * cp2->rn1);

    const b2PhysMat22& K = c->normalMatrix;
    const float a1 = cp1->normalImpulse, a2 = cp2->normalImpulse;
    const float b1 = vn1 - cp1->velocityBias - (K.col1.x * a1 + K.col2.x * a2);
    const float b2 = vn2 - cp2->velocityBias - (K.col1.y * a1 + K.col2.y * a2);

    const b2PhysMat22& inverse = c->normalMatrixInverse;
    // Each case is taken only when its conditions hold, written so that a
    // number that is not one (a body gone bad) fails them: such a contact
    // keeps its impulses and passes nothing on to the other body.
    float x1 = -(inverse.col1.x * b1 + inverse.col2.x * b2);
    float x2 = -(inverse.col1.y * b1 + inverse.col2.y * b2);
    if (!(x1 >= 0.0f && x2 >= 0.0f))
    {
        x1 = -cp1->normalMass * b1;
        x2 = 0.0f;
        if (!(x1 >= 0.0f && K.col1.y * x1 + b2 >= 0.0f))
        {
            x1 = 0.0f;
            x2 = -cp2->normalMass * b2;
            if (!(x2 >= 0.0f && K.col2.x * x2 + b1 >= 0.0f))
            {
                // Neither point pushing answers only when neither closes
                // in; otherwise, which rounding alone can bring about, the
                // impulses stay as they are.
                if (!(b1 >= 0.0f && b2 >= 0.0f))
                    return;
                x2 = 0.0f;
            }
        }
    }

    const float d1 = x1 - a1, d2 = x2 - a2;
    const b2PhysVec2 P = (d1 + d2) * normal;
    v1 -= c->invMass1 * P;
    w1 -= c->invI1 * (d1 * cp1->rn1 + d2 * cp2->rn1);
    v2 += c->invMass2 * P;
    w2 += c->invI2 * (d1 * cp1->rn2 + d2 * cp2->rn2);
    cp1->normalImpulse = x1;
    cp2->normalImpulse = x2;
}

} // namespace

b2ContactSolverPass::b2ContactSolverPass(b2Contact** contacts, int32 contactCount, b2FrameStack* frameStack,
                                         bool positionOnly)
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

        for (int32 j = 0; j < manifoldCount; ++j)
        {
            b2PhysManifold* manifold = manifolds + j;
            const b2PhysVec2 normal = manifold->normal;

            b2PhysContactConstraint* c = m_constraints + count;
            c->body1 = b1;
            c->body2 = b2;
            c->invMass1 = b1->m_invMass;
            c->invI1 = b1->m_invI;
            c->invMass2 = b2->m_invMass;
            c->invI2 = b2->m_invI;
            c->canMove1 = b1->CanMove();
            c->canMove2 = b2->CanMove();
            c->manifold = manifold;
            c->normal = normal;
            c->pointCount = manifold->pointCount;
            c->friction = contact->m_friction;
            c->restitution = contact->m_restitution;

            for (int32 k = 0; k < c->pointCount; ++k)
            {
                b2PhysContactPoint* cp = manifold->points + k;
                b2PhysContactConstraintPoint* ccp = c->points + k;

                ccp->separation = cp->separation;
                ccp->positionImpulse = 0.0f;

                b2PhysVec2 r1 = cp->position - b1->m_position;
                b2PhysVec2 r2 = cp->position - b2->m_position;
                ccp->localAnchor1 = b2MulT(b1->m_R, r1);
                ccp->localAnchor2 = b2MulT(b2->m_R, r2);
                ccp->an1 = b2Dot(ccp->localAnchor1, normal);
                ccp->ax1 = b2Cross(ccp->localAnchor1, normal);
                ccp->an2 = b2Dot(ccp->localAnchor2, normal);
                ccp->ax2 = b2Cross(ccp->localAnchor2, normal);

                float r1Sqr = b2Dot(r1, r1);
                float r2Sqr = b2Dot(r2, r2);

                float rn1 = b2Dot(r1, normal);
                float rn2 = b2Dot(r2, normal);
                float kNormal = b1->m_invMass + b2->m_invMass;
                kNormal += b1->m_invI * (r1Sqr - rn1 * rn1) + b2->m_invI * (r2Sqr - rn2 * rn2);
                ccp->normalMass = 1.0f / kNormal;

                if (positionOnly)
                    continue;

                ccp->normalImpulse = cp->normalImpulse;
                ccp->tangentImpulse = cp->tangentImpulse;

                b2PhysVec2 tangent = b2Cross(normal, 1.0f);
                float rt1 = b2Dot(r1, tangent);
                float rt2 = b2Dot(r2, tangent);
                float kTangent = b1->m_invMass + b2->m_invMass;
                kTangent += b1->m_invI * (r1Sqr - rt1 * rt1) + b2->m_invI * (r2Sqr - rt2 * rt2);
                ccp->tangentMass = 1.0f / kTangent;

                ccp->velocityBias = 0.0f;
                if (ccp->separation > 0.0f)
                    ccp->velocityBias = -b2SeparationBiasFactor * ccp->separation;

                b2PhysVec2 v1 = b1->m_linearVelocity;
                b2PhysVec2 v2 = b2->m_linearVelocity;
                float w1 = b1->m_angularVelocity;
                float w2 = b2->m_angularVelocity;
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
        const float invMass1 = c->invMass1, invI1 = c->invI1;
        const float invMass2 = c->invMass2, invI2 = c->invI2;
        b2PhysVec2 normal = c->normal;
        b2PhysVec2 tangent = b2Cross(normal, 1.0f);

        for (int32 j = 0; j < c->pointCount; ++j)
        {
            b2PhysContactConstraintPoint* ccp = c->points + j;
            const b2PhysVec2 r1 = b2Mul(b1->m_R, ccp->localAnchor1);
            const b2PhysVec2 r2 = b2Mul(b2->m_R, ccp->localAnchor2);
            ccp->rn1 = b2Cross(r1, normal);
            ccp->rn2 = b2Cross(r2, normal);
            ccp->rt1 = b2Cross(r1, tangent);
            ccp->rt2 = b2Cross(r2, tangent);

            if (b2PhysWorld::s_warmStartEnabled)
            {
                b2PhysVec2 P = ccp->normalImpulse * normal + ccp->tangentImpulse * tangent;
                if (c->canMove1)
                {
                    b1->m_angularVelocity -= invI1 * b2Cross(r1, P);
                    b1->m_linearVelocity -= invMass1 * P;
                }
                if (c->canMove2)
                {
                    b2->m_angularVelocity += invI2 * b2Cross(r2, P);
                    b2->m_linearVelocity += invMass2 * P;
                }
            }
            else
            {
                ccp->normalImpulse = 0.0f;
                ccp->tangentImpulse = 0.0f;
            }
        }

        // K maps the two points' normal impulses to their normal speeds:
        // k11 and k22 are the inverses of their normal masses, k12 how an
        // impulse at one point moves the other. A nearly singular K (two
        // points on a line through both centres, or nearly one point) is
        // left to the points one by one.
        c->solveTogether = false;
        if (c->pointCount == 2)
        {
            const b2PhysContactConstraintPoint& p1 = c->points[0];
            const b2PhysContactConstraintPoint& p2 = c->points[1];
            const float m = invMass1 + invMass2;
            const float k11 = m + invI1 * p1.rn1 * p1.rn1 + invI2 * p1.rn2 * p1.rn2;
            const float k22 = m + invI1 * p2.rn1 * p2.rn1 + invI2 * p2.rn2 * p2.rn2;
            const float k12 = m + invI1 * p1.rn1 * p2.rn1 + invI2 * p1.rn2 * p2.rn2;
            const float det = k11 * k22 - k12 * k12;
            if (k11 * k11 < b2MaxConditionNumber * det)
            {
                c->solveTogether = true;
                c->normalMatrix.col1.Set(k11, k12);
                c->normalMatrix.col2.Set(k12, k22);
                const float invDet = 1.0f / det;
                c->normalMatrixInverse.col1.Set(invDet * k22, -invDet * k12);
                c->normalMatrixInverse.col2.Set(-invDet * k12, invDet * k11);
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
        const float invMass1 = c->invMass1, invI1 = c->invI1;
        const float invMass2 = c->invMass2, invI2 = c->invI2;
        b2PhysVec2 normal = c->normal;
        b2PhysVec2 tangent = b2Cross(normal, 1.0f);

        // The two bodies of a contact are never the same body, so their
        // velocities can be worked on in locals and stored once at the end.
        b2PhysVec2 v1 = b1->m_linearVelocity;
        float w1 = b1->m_angularVelocity;
        b2PhysVec2 v2 = b2->m_linearVelocity;
        float w2 = b2->m_angularVelocity;

        // Dot(Cross(w, r), n) = w * Cross(r, n): the relative speed along a
        // direction is the bodies' speeds along it plus their turns times the
        // anchors' cross products with it. Friction goes first, bounded by
        // the normal impulses so far, so that each iteration ends with the
        // points not closing in.
        for (int32 j = 0; j < c->pointCount; ++j)
        {
            b2PhysContactConstraintPoint* ccp = c->points + j;

            float vt = (v2.x - v1.x) * tangent.x + (v2.y - v1.y) * tangent.y + (w2 * ccp->rt2 - w1 * ccp->rt1);
            float lambda = -ccp->tangentMass * vt;

            float maxFriction = c->friction * ccp->normalImpulse;
            float newImpulse = b2Clamp(ccp->tangentImpulse + lambda, -maxFriction, maxFriction);
            lambda = newImpulse - ccp->tangentImpulse;

            b2PhysVec2 P = lambda * tangent;
            v1 -= invMass1 * P;
            w1 -= invI1 * (lambda * ccp->rt1);
            v2 += invMass2 * P;
            w2 += invI2 * (lambda * ccp->rt2);

            ccp->tangentImpulse = newImpulse;
        }

        if (c->solveTogether)
        {
            SolveNormalsTogether(c, v1, w1, v2, w2);
        }
        else
        {
            for (int32 j = 0; j < c->pointCount; ++j)
            {
                b2PhysContactConstraintPoint* ccp = c->points + j;

                float vn = (v2.x - v1.x) * normal.x + (v2.y - v1.y) * normal.y + (w2 * ccp->rn2 - w1 * ccp->rn1);
                float lambda = -ccp->normalMass * (vn - ccp->velocityBias);

                float newImpulse = b2Max(ccp->normalImpulse + lambda, 0.0f);
                lambda = newImpulse - ccp->normalImpulse;

                b2PhysVec2 P = lambda * normal;
                v1 -= invMass1 * P;
                w1 -= invI1 * (lambda * ccp->rn1);
                v2 += invMass2 * P;
                w2 += invI2 * (lambda * ccp->rn2);

                ccp->normalImpulse = newImpulse;
            }
        }

        if (c->canMove1)
        {
            b1->m_linearVelocity = v1;
            b1->m_angularVelocity = w1;
        }
        if (c->canMove2)
        {
            b2->m_linearVelocity = v2;
            b2->m_angularVelocity = w2;
        }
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
        const float invMass1 = c->invMass1, invI1 = c->invI1;
        const float invMass2 = c->invMass2, invI2 = c->invI2;
        b2PhysVec2 normal = c->normal;

        for (int32 j = 0; j < c->pointCount; ++j)
        {
            b2PhysContactConstraintPoint* ccp = c->points + j;

            const float cos1 = b1->m_R.col1.x, sin1 = b1->m_R.col1.y;
            const float cos2 = b2->m_R.col1.x, sin2 = b2->m_R.col1.y;

            // The manifold's separation plus the motion since it was taken.
            float separation = (b2->m_position.x - b1->m_position.x) * normal.x +
                               (b2->m_position.y - b1->m_position.y) * normal.y +
                               ((cos2 * ccp->an2 + sin2 * ccp->ax2) - (cos1 * ccp->an1 + sin1 * ccp->ax1)) +
                               ccp->separation;
            minSeparation = b2Min(minSeparation, separation);

            float C = b2ContactBaumgarte * b2Clamp(separation + b2LinearSlop, -b2MaxLinearCorrection, 0.0f);
            float dImpulse = -ccp->normalMass * C;

            float impulse0 = ccp->positionImpulse;
            ccp->positionImpulse = b2Max(impulse0 + dImpulse, 0.0f);
            dImpulse = ccp->positionImpulse - impulse0;

            // A point that needs no push moves nothing, and a body that cannot
            // turn keeps its rotation.
            if (dImpulse == 0.0f)
            {
                continue;
            }

            b2PhysVec2 impulse = dImpulse * normal;

            if (c->canMove1)
                b1->m_position -= invMass1 * impulse;
            if (invI1 != 0.0f)
                TurnBody(b1, b1->m_rotation - invI1 * (dImpulse * (cos1 * ccp->ax1 - sin1 * ccp->an1)));

            if (c->canMove2)
                b2->m_position += invMass2 * impulse;
            if (invI2 != 0.0f)
                TurnBody(b2, b2->m_rotation + invI2 * (dImpulse * (cos2 * ccp->ax2 - sin2 * ccp->an2)));
        }
    }

    return minSeparation >= -b2LinearSlop;
}

} // namespace physics
} // namespace vorn
