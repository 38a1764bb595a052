#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2TimeOfImpact.h"

#include "vorn/physics/box2d/Source/Collision/b2Collision.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace vorn {
namespace physics {

namespace {

struct Sweep
{
    b2PhysVec2 start;
    float startRotation;
    b2PhysVec2 motion;
    float rotationChange;

    // No motion and a finite pose (a pose that is not a number is left to
    // the search, which gives it back as it always did).
    bool IsStill() const
    {
        return motion.x == 0.0f && motion.y == 0.0f && rotationChange == 0.0f && start.IsValid() &&
               b2IsValid(startRotation);
    }

    void Place(b2Shape* shape, float t) const
    {
        shape->QuickSync(start + t * motion, b2PhysMat22(startRotation + t * rotationChange));
    }
};

Sweep MakeSweep(const b2PhysBody* body)
{
    Sweep sweep;
    if (body->m_flags & b2PhysBody::e_toiResolvedFlag)
    {
        // Held where an earlier impact stopped it.
        float f = body->m_toiFraction;
        sweep.start = (1.0f - f) * body->m_position0 + f * body->m_position;
        sweep.startRotation = (1.0f - f) * body->m_rotation0 + f * body->m_rotation;
        sweep.motion.SetZero();
        sweep.rotationChange = 0.0f;
    }
    else
    {
        sweep.start = body->m_position0;
        sweep.startRotation = body->m_rotation0;
        sweep.motion = body->m_position - body->m_position0;
        sweep.rotationChange = body->m_rotation - body->m_rotation0;
    }
    return sweep;
}

} // namespace

float b2TimeOfImpact(b2Shape* shape1, b2Shape* shape2)
{
    b2PhysBody* body1 = shape1->m_body;
    b2PhysBody* body2 = shape2->m_body;

    const uint32 careFlags = b2PhysBody::e_staticFlag | b2PhysBody::e_continuousFlag;
    if ((body1->m_flags & careFlags) == 0 && (body2->m_flags & careFlags) == 0)
        return 1.0f;
    if ((body1->m_flags & b2PhysBody::e_toiResolvedFlag) && (body2->m_flags & b2PhysBody::e_toiResolvedFlag))
        return 1.0f;

    Sweep sweep1 = MakeSweep(body1);
    Sweep sweep2 = MakeSweep(body2);

    // Neither shape moves (a box held at its impact against a static floor):
    // the search would find them touching or find no approach, 1 either way,
    // so it is not run. The shapes it would have placed are placed again
    // from their bodies once the pre-pass is over.
    if (sweep1.IsStill() && sweep2.IsStill())
        return 1.0f;

    sweep1.Place(shape1, 0.0f);
    sweep2.Place(shape2, 0.0f);

    float t = 0.0f;
    float bound = 0.0f;
    float result = t;
    int32 iter = 0;
    for (; iter < b2MaxToiIterations; ++iter)
    {
        b2PhysVec2 x1, x2;
        float distance = b2Distance(&x1, &x2, shape1, shape2);
        if (distance < b2LinearSlop)
        {
            result = iter == 0 ? 1.0f : t;
            break;
        }

        if (iter == 0)
        {
            b2PhysVec2 n = x2 - x1;
            n.Normalize();
            bound = b2Dot(sweep1.motion - sweep2.motion, n) + b2Abs(sweep1.rotationChange) * shape1->m_maxRadius +
                    b2Abs(sweep2.rotationChange) * shape2->m_maxRadius;
            if (b2Abs(bound) < FLT_EPSILON_B2)
            {
                result = 1.0f;
                break;
            }
        }

        float tNew = t + distance / bound;
        if (tNew < 0.0f || tNew > 1.0f)
        {
            result = 1.0f;
            break;
        }
        if (tNew < (1.0f + 100.0f * FLT_EPSILON_B2) * t)
        {
            result = t;
            break;
        }

        t = tNew;
        sweep1.Place(shape1, t);
        sweep2.Place(shape2, t);
    }
    if (iter == b2MaxToiIterations)
        result = t;

    // A static body keeps its fraction of 1, so that it is not moved back
    // along a motion it does not have.
    if (!body1->IsStatic())
        body1->m_toiFraction = b2Min(body1->m_toiFraction, result);
    if (!body2->IsStatic())
        body2->m_toiFraction = b2Min(body2->m_toiFraction, result);
    return result;
}

} // namespace physics
} // namespace vorn
