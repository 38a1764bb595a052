/*
 * Advances one group of connected bodies through a time step. The caller fills the island; Solve
 * then turns forces and impulses into velocities and moves the poses, SolvePositions works off
 * what overlap and joint drift remain, and UpdateSleep puts the group to rest as a whole. Bodies
 * with zero inverse mass are skipped by the integration and the sleep timing, though their
 * contacts and joints are still solved.
 */
#include "vorn/physics/box2d/Source/Dynamics/b2Island.h"

#include "vorn/physics/box2d/Source/Common/b2FrameStack.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2ContactSolver.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2TimeStep.h"

namespace vorn {
namespace physics {

b2PhysIsland::b2PhysIsland(int32 bodyCapacity, int32 contactCapacity, int32 jointCapacity, b2FrameStack* frameStack)
    : m_frameStack(frameStack), m_bodyCount(0), m_jointCount(0), m_contactCount(0), m_bodyCapacity(bodyCapacity),
      m_contactCapacity(contactCapacity), m_jointCapacity(jointCapacity), m_positionIterationCount(0)
{
    // The capacities are hard limits: the Add methods store without a check, so the caller must
    // size the arrays for its largest island.
    m_bodies = static_cast<b2PhysBody**>(m_frameStack->Allocate(bodyCapacity * static_cast<int32>(sizeof(b2PhysBody*))));
    m_contacts = static_cast<b2Contact**>(m_frameStack->Allocate(contactCapacity * static_cast<int32>(sizeof(b2Contact*))));
    m_joints = static_cast<b2Joint**>(m_frameStack->Allocate(jointCapacity * static_cast<int32>(sizeof(b2Joint*))));
}

b2PhysIsland::~b2PhysIsland()
{
    // Reverse order of allocation, as a stack allocator needs.
    m_frameStack->Free(m_joints);
    m_frameStack->Free(m_contacts);
    m_frameStack->Free(m_bodies);
}

void b2PhysIsland::Solve(const b2PhysTimeStep& step, const b2PhysVec2& gravity)
{
    for (int32 i = 0; i < m_bodyCount; ++i)
    {
        b2PhysBody* b = m_bodies[i];
        if (b->m_invMass == 0.0f)
            continue;

        // Velocity changes first and the pose below uses the new value: from rest, with gravity
        // 10, dt 0.02, damping 1 and no constraints, the velocity becomes 0.2 and the body moves
        // 0.004 in the same step.
        b->m_linearVelocity += step.dt * (gravity + b->m_invMass * b->m_force);
        b->m_angularVelocity += step.dt * b->m_invI * b->m_torque;
        // Forces act for one step; left in place, they would be applied again in the next.
        b->m_force.SetZero();
        b->m_torque = 0.0f;

        // Damping is a plain factor per step, not per second.
        b->m_linearVelocity *= b->m_linearDamping;
        b->m_angularVelocity *= b->m_angularDamping;
    }

    b2ContactSolverPass contactSolver(m_contacts, m_contactCount, m_frameStack);

    contactSolver.PreSolve();
    for (int32 i = 0; i < m_jointCount; ++i)
        m_joints[i]->PrepareVelocitySolver();

    for (int32 i = 0; i < step.iterations; ++i)
    {
        // Solving one constraint can disturb another, hence the rounds. Joints come last in each
        // and so have the final word.
        contactSolver.SolveVelocityConstraints();
        for (int32 j = 0; j < m_jointCount; ++j)
            m_joints[j]->SolveVelocityConstraints(step);
    }

    contactSolver.PostSolve();

    for (int32 i = 0; i < m_bodyCount; ++i)
    {
        b2PhysBody* b = m_bodies[i];
        if (b->m_invMass == 0.0f)
            continue;

        b->m_position0 = b->m_position;
        b->m_rotation0 = b->m_rotation;
        b->m_position += step.dt * b->m_linearVelocity;
        b->m_rotation += step.dt * b->m_angularVelocity;
        b->m_R.Set(b->m_rotation);

        // The broad-phase boxes cover the whole motion of the step, which the
        // time-of-impact pass relies on.
        b->SynchronizeShapes();
    }
}

void b2PhysIsland::SolvePositions(const b2PhysTimeStep& step)
{
    b2ContactSolverPass contactSolver(m_contacts, m_contactCount, m_frameStack, true);

    for (int32 i = 0; i < m_jointCount; ++i)
        m_joints[i]->PreparePositionSolver();

    // The counter is a member and outlives the loop: with 10 iterations, success in the third
    // leaves 2, and no success leaves 10.
    for (m_positionIterationCount = 0; m_positionIterationCount < step.iterations; ++m_positionIterationCount)
    {
        bool contactsOkay = contactSolver.SolvePositionConstraints();

        bool lastIteration = m_positionIterationCount + 1 == step.iterations;
        bool jointsOkay = true;
        for (int32 i = 0; i < m_jointCount; ++i)
        {
            bool jointOkay = m_joints[i]->SolvePositionConstraints();
            if (lastIteration)
                m_joints[i]->CheckBreak();
            // The solve above stays a separate statement: inside this && it would be skipped once
            // an earlier joint had failed.
            jointsOkay = jointsOkay && jointOkay;
        }

        if (contactsOkay && jointsOkay)
            break;
    }
}

void b2PhysIsland::UpdateSleep(const b2PhysTimeStep& step)
{
    // The least rested body decides for the whole island: timers of 0.4 and 0.1 seconds give 0.1.
    float minSleepTime = FLT_MAX_B2;

    const float linTolSqr = b2LinearSleepTolerance * b2LinearSleepTolerance;
    const float angTolSqr = b2AngularSleepTolerance * b2AngularSleepTolerance;

    for (int32 i = 0; i < m_bodyCount; ++i)
    {
        b2PhysBody* b = m_bodies[i];
        if (b->m_invMass == 0.0f)
            continue;

        if ((b->m_flags & b2PhysBody::e_allowSleepFlag) == 0 ||
            b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
            b2Dot(b->m_linearVelocity, b->m_linearVelocity) > linTolSqr)
        {
            b->m_sleepTime = 0.0f;
            minSleepTime = 0.0f;
        }
        else
        {
            b->m_sleepTime += step.dt;
            minSleepTime = b2Min(minSleepTime, b->m_sleepTime);
        }
    }

    if (m_bodyCount > 0 && minSleepTime >= b2TimeToSleep)
    {
        // Skipped bodies get the flag too; SolveIslands clears it from each body it puts into an
        // island.
        for (int32 i = 0; i < m_bodyCount; ++i)
            m_bodies[i]->m_flags |= b2PhysBody::e_sleepFlag;
    }
}

} // namespace physics
} // namespace vorn
