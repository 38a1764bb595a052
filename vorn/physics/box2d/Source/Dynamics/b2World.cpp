/*
 * Owns the bodies and joints of a simulation and drives them through each step. Step first clears
 * away what was queued for destruction, then solves velocities island by island, refreshes the
 * broad phase, updates the contacts and solves positions on islands built anew. Bodies and joints
 * sit in doubly linked lists with matching counts, which size the island arrays and so must stay
 * exact. Destroying a body only queues it, so its memory stays valid until DestroyPendingBodies
 * runs, while a joint is destroyed at once.
 */
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

#include <new>
#include <string>

#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"
#include "vorn/physics/box2d/Source/Common/b2NodeList.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2PolyContact.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2GearJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Island.h"

namespace vorn {
namespace physics {

namespace {

// A joint's node in one body's joint list.
void LinkJointNode(b2PhysJointNode* node, b2Joint* joint, b2PhysBody* body, b2PhysBody* other)
{
    node->joint = joint;
    node->other = other;
    b2PushNode(body->m_jointList, node);
}

} // namespace

// Shared by all worlds. When this is 0, Step leaves out the position pass, and with it the sleep
// update, which runs only there.
int32 b2PhysWorld::s_positionPassEnabled = 1;
int32 b2PhysWorld::s_warmStartEnabled = 1;
int32 b2PhysWorld::s_toiCacheEnabled = 1;

b2PhysWorld::b2PhysWorld(const b2PhysAABB& worldAABB, const b2PhysVec2& gravity, bool doSleep)
{
    m_contactManager.m_world = this;
    m_contactManager.m_destroyImmediate = false;

    m_bodyList = nullptr;
    m_contactList = nullptr;
    m_jointList = nullptr;
    m_bodyCount = 0;
    m_contactCount = 0;
    m_jointCount = 0;
    m_bodyDestroyList = nullptr;
    m_bodyDestroyCount = 0;

    m_doSleep = doSleep;
    m_refusingSteps = false;
    m_gravity = gravity;
    m_listener = nullptr;
    m_filter = &b2_defaultFilter;

    // Raw memory with placement new, which is why the destructor ends the broad phase by an
    // explicit destructor call and b2PhysFree.
    void* mem = b2PhysAlloc(sizeof(b2SweepBroadPhase));
    m_broadPhase = new (mem) b2SweepBroadPhase(worldAABB, &m_contactManager);

    // Comes after the lists, counts and broad phase are set up, since CreateBody works on them.
    // The ground body has an ordinary place in the list and counts as one body.
    b2PhysBodyDef bd;
    m_groundBody = CreateBody(&bd);

    // The flag belongs to no single world: making a new world lets Step run again after an
    // overload.
    b2SetWorldOverloaded(false);
}

b2PhysWorld::~b2PhysWorld()
{
    DestroyBody(m_groundBody);
    m_broadPhase->~b2SweepBroadPhase();
    b2PhysFree(m_broadPhase);
    // The block pool releases every remaining body, shape, contact and joint
    // without running their destructors.
}

b2PhysBody* b2PhysWorld::CreateBody(const b2PhysBodyDef* def)
{
    if (def == nullptr)
        return nullptr;

    if (!def->position.IsValid() || !b2IsValid(def->rotation) || !def->linearVelocity.IsValid() ||
        !b2IsValid(def->angularVelocity) || !b2IsValid(def->linearDamping) || !b2IsValid(def->angularDamping))
    {
        b2Log("b2PhysWorld::CreateBody() - refused a body with a non-finite position, velocity or damping", e_logWarning);
        return nullptr;
    }

    int32 given = 0;
    int32 refused = 0;
    // The shape list ends at its first null entry, so definitions behind a gap are not seen.
    for (int32 i = 0; i < b2MaxShapesPerBody && def->shapes[i]; ++i)
    {
        ++given;
        const char* reason = nullptr;
        if (!b2IsShapeDefValid(def->shapes[i], &reason))
        {
            ++refused;
            std::string line = "b2PhysWorld::CreateBody() - refused shape definition " + std::to_string(i) + ": " + reason;
            b2Log(line.c_str(), e_logWarning);
        }
    }
    // Three definitions with one refused still make a body; three with three refused do not. A
    // definition without shapes passes, as given is 0.
    if (given > 0 && refused == given)
    {
        b2Log("b2PhysWorld::CreateBody() - refused a body without any usable shape", e_logWarning);
        return nullptr;
    }
    // Shapes of finite mass can still overflow together.
    b2PhysMassData massData;
    b2PhysBody::ComputeMass(def, &massData);
    if (!b2IsValid(massData.mass) || !massData.center.IsValid() || !b2IsValid(massData.I))
    {
        b2Log("b2PhysWorld::CreateBody() - refused a body whose mass is not finite", e_logWarning);
        return nullptr;
    }

    void* mem = m_blockPool.Allocate(sizeof(b2PhysBody));
    if (mem == nullptr)
        return nullptr;
    b2PhysBody* b = new (mem) b2PhysBody(def, this);

    // New bodies go in at the head, so a walk already under way toward the tail does not meet
    // them.
    b->m_prev = nullptr;
    b->m_next = m_bodyList;
    if (m_bodyList)
        m_bodyList->m_prev = b;
    m_bodyList = b;
    ++m_bodyCount;

    // Room for two contacts a body, made now: when a row of boxes lands, its
    // hundreds of contacts then come from blocks made here, not from fresh
    // memory that the system hands over page by page within one step. Every
    // contact type is a block of the same size.
    m_blockPool.Reserve(sizeof(b2PolyContact), 2 * m_bodyCount - m_contactCount);
    return b;
}

// Moves the body from the live list to the destroy queue. The flag makes a second call for the
// same body do nothing; without it the body would be unlinked twice and the count would drop by
// two. The body keeps its joints, so islands can still reach it.
void b2PhysWorld::DestroyBody(b2PhysBody* b)
{
    if (b == nullptr || (b->m_flags & b2PhysBody::e_destroyFlag))
        return;

    if (b->m_prev)
        b->m_prev->m_next = b->m_next;
    if (b->m_next)
        b->m_next->m_prev = b->m_prev;
    if (b == m_bodyList)
        m_bodyList = b->m_next;

    b->m_flags |= b2PhysBody::e_destroyFlag;
    --m_bodyCount;

    // Queued through the same link the body list uses.
    b->m_prev = nullptr;
    b->m_next = m_bodyDestroyList;
    m_bodyDestroyList = b;
    ++m_bodyDestroyCount;
}

void b2PhysWorld::DestroyPendingBodies()
{
    // Stays set while bodies are torn down: a contact kept for later would point at a freed body.
    m_contactManager.m_destroyImmediate = true;

    b2PhysBody* b = m_bodyDestroyList;
    while (b)
    {
        b2PhysBody* next = b->m_next;

        // Joints go before the body, because DestroyJoint wakes and unlinks both ends. A joint
        // between two queued bodies goes with the first, so the second no longer finds it.
        b2PhysJointNode* jn = b->m_jointList;
        while (jn)
        {
            b2PhysJointNode* jn0 = jn;
            // The node lies inside the joint, so the next one must be read before the joint is
            // destroyed.
            jn = jn->next;
            // Told while the joint can still be read. The listener must not destroy it itself, as
            // DestroyJoint follows.
            if (m_listener)
                m_listener->NotifyJointDestroyed(jn0->joint);
            DestroyJoint(jn0->joint);
        }

        b->~b2PhysBody();
        m_blockPool.Free(b, sizeof(b2PhysBody));
        b = next;
    }

    m_bodyDestroyList = nullptr;
    m_bodyDestroyCount = 0;
    m_contactManager.m_destroyImmediate = false;
}

// Makes the broad phase look at the pairs between two bodies afresh. Resetting one side is enough,
// so the body with fewer shapes is taken: 1 shape against 5 costs one reset, and a tie takes
// body2.
void b2PhysWorld::ResetProxiesOfSmallerBody(b2PhysBody* body1, b2PhysBody* body2)
{
    b2PhysBody* b = body1->m_shapeCount < body2->m_shapeCount ? body1 : body2;
    for (b2Shape* s = b->m_shapeList; s; s = s->m_next)
        s->ResetProxy(m_broadPhase);
}

b2Joint* b2PhysWorld::CreateJoint(const b2PhysJointDef* def)
{
    if (def == nullptr)
        return nullptr;
    // A gear joint is defined by two other joints, so its own body fields may be null; the proxy
    // reset below then takes the bodies from the finished joint.
    if (def->type == e_gearJoint)
    {
        const b2PhysGearJointDef* gear = static_cast<const b2PhysGearJointDef*>(def);
        if (gear->joint1 == nullptr || gear->joint2 == nullptr)
            return nullptr;
    }
    else if (def->body1 == nullptr || def->body2 == nullptr)
    {
        return nullptr;
    }

    b2Joint* j = b2Joint::Create(def, &m_blockPool);
    if (j == nullptr)
        return nullptr;

    j->m_prev = nullptr;
    j->m_next = m_jointList;
    if (m_jointList)
        m_jointList->m_prev = j;
    m_jointList = j;
    ++m_jointCount;

    // Each body's list gets its own node naming the body at the far end, so that the island walk
    // can cross the joint from either side.
    LinkJointNode(&j->m_node1, j, j->m_body1, j->m_body2);
    LinkJointNode(&j->m_node2, j, j->m_body2, j->m_body1);

    // Pairs that exist already must be looked at again, now that the joint
    // forbids them.
    if (def->collideConnected == false)
    {
        if (def->body1 && def->body2)
            ResetProxiesOfSmallerBody(def->body1, def->body2);
        else
            ResetProxiesOfSmallerBody(j->m_body1, j->m_body2);
    }

    return j;
}

void b2PhysWorld::DestroyJoint(b2Joint* j)
{
    if (j == nullptr)
        return;

    // Copied now, like the two bodies below, because the joint is gone when they are used at the
    // end.
    bool collideConnected = j->m_collideConnected;

    if (j->m_prev)
        j->m_prev->m_next = j->m_next;
    if (j->m_next)
        j->m_next->m_prev = j->m_prev;
    if (j == m_jointList)
        m_jointList = j->m_next;

    b2PhysBody* body1 = j->m_body1;
    b2PhysBody* body2 = j->m_body2;

    // A sleeping body held up by this joint would otherwise stay where it is, since sleeping
    // bodies do not start an island.
    body1->WakeUp();
    body2->WakeUp();

    b2RemoveNode(body1->m_jointList, &j->m_node1);
    b2RemoveNode(body2->m_jointList, &j->m_node2);

    b2Joint::Destroy(j, &m_blockPool);
    --m_jointCount;

    // The pairs between the two bodies may collide again.
    if (collideConnected == false)
        ResetProxiesOfSmallerBody(body1, body2);
}

int32 b2PhysWorld::Query(const b2PhysAABB& aabb, b2Shape** shapes, int32 maxCount)
{
    if (maxCount <= 0)
        return 0;
    // The broad phase hands back untyped pointers, so they are collected here and cast one by one.
    void** results = static_cast<void**>(m_frameStack.Allocate(maxCount * static_cast<int32>(sizeof(void*))));
    int32 count = m_broadPhase->Query(aabb, results, maxCount);
    for (int32 i = 0; i < count; ++i)
        shapes[i] = static_cast<b2Shape*>(results[i]);
    m_frameStack.Free(results);
    return count;
}

// Groups bodies by a depth-first walk over contacts and joints, then solves each group on its own.
// Both passes build their groups anew, because Collide runs between them and may change the
// contacts.
void b2PhysWorld::SolveIslands(const b2PhysTimeStep& step, IslandPass pass)
{
    // Bodies queued for destruction still take part until they are gone, so
    // they may be reached through their joints and need room in the island.
    int32 bodyCapacity = m_bodyCount + m_bodyDestroyCount;

    b2PhysIsland island(bodyCapacity, m_contactCount, m_jointCount, &m_frameStack);

    for (b2PhysBody* b = m_bodyList; b; b = b->m_next)
        b->m_flags &= ~b2PhysBody::e_islandFlag;
    for (b2PhysBody* b = m_bodyDestroyList; b; b = b->m_next)
        b->m_flags &= ~b2PhysBody::e_islandFlag;
    for (b2Contact* c = m_contactList; c; c = c->m_next)
        c->m_flags &= ~b2Contact::e_islandFlag;
    for (b2Joint* j = m_jointList; j; j = j->m_next)
        j->m_islandFlag = false;

    b2PhysBody** stack =
        static_cast<b2PhysBody**>(m_frameStack.Allocate(bodyCapacity * static_cast<int32>(sizeof(b2PhysBody*))));

    // Frozen bodies the listener wants gone; queued only after the walk, so
    // that the body list being walked is not re-linked under it.
    b2PhysBody** doomed = nullptr;
    int32 doomedCount = 0;
    if (pass == e_positionPass)
        doomed = static_cast<b2PhysBody**>(m_frameStack.Allocate(bodyCapacity * static_cast<int32>(sizeof(b2PhysBody*))));

    // These flags only keep a body from starting an island. A sleeping body reached from an awake
    // one is still added, and is woken as it leaves the stack.
    const uint32 skipFlags = b2PhysBody::e_staticFlag | b2PhysBody::e_frozenFlag | b2PhysBody::e_islandFlag |
                             b2PhysBody::e_sleepFlag;

    for (b2PhysBody* seed = m_bodyList; seed; seed = seed->m_next)
    {
        if (seed->m_flags & skipFlags)
            continue;

        island.Clear();
        int32 stackCount = 0;
        stack[stackCount++] = seed;
        // Marked when pushed, not when popped, so a body is stacked at most once per island and
        // the stack stays within bodyCapacity.
        seed->m_flags |= b2PhysBody::e_islandFlag;

        while (stackCount > 0)
        {
            b2PhysBody* b = stack[--stackCount];
            island.AddBody(b);
            b->m_flags &= ~b2PhysBody::e_sleepFlag;

            // Static bodies do not carry the island across them.
            if (b->m_flags & b2PhysBody::e_staticFlag)
                continue;

            for (b2PhysContactNode* cn = b->m_contactList; cn; cn = cn->next)
            {
                if (cn->contact->m_flags & b2Contact::e_islandFlag)
                    continue;
                island.AddContact(cn->contact);
                cn->contact->m_flags |= b2Contact::e_islandFlag;

                b2PhysBody* other = cn->other;
                // Tested after the contact is added, so that in a ring A-B-C-A the contact closing
                // the ring is still solved.
                if (other->m_flags & b2PhysBody::e_islandFlag)
                    continue;
                stack[stackCount++] = other;
                other->m_flags |= b2PhysBody::e_islandFlag;
            }

            for (b2PhysJointNode* jn = b->m_jointList; jn; jn = jn->next)
            {
                if (jn->joint->m_islandFlag)
                    continue;
                island.AddJoint(jn->joint);
                jn->joint->m_islandFlag = true;

                b2PhysBody* other = jn->other;
                if (other->m_flags & b2PhysBody::e_islandFlag)
                    continue;
                stack[stackCount++] = other;
                other->m_flags |= b2PhysBody::e_islandFlag;
            }
        }

        if (pass == e_velocityPass)
        {
            island.Solve(step, m_gravity);
            // Lets the next island take the same static body: two separate boxes on one floor make
            // two islands, each holding the floor. Moving bodies keep the flag, or they would
            // start a second island.
            for (int32 i = 0; i < island.m_bodyCount; ++i)
            {
                b2PhysBody* b = island.m_bodies[i];
                if (b->m_flags & b2PhysBody::e_staticFlag)
                    b->m_flags &= ~b2PhysBody::e_islandFlag;
            }
        }
        else
        {
            island.SolvePositions(step);
            // Done in this pass alone, so that dt is added to a body's sleep timer once per step,
            // not twice.
            if (m_doSleep)
                island.UpdateSleep(step);

            for (int32 i = 0; i < island.m_bodyCount; ++i)
            {
                b2PhysBody* b = island.m_bodies[i];
                if (b->m_flags & b2PhysBody::e_staticFlag)
                    b->m_flags &= ~b2PhysBody::e_islandFlag;

                if (b->IsFrozen() && m_listener)
                {
                    if (m_listener->NotifyBoundaryViolated(b) == 1)
                        doomed[doomedCount++] = b;
                }
            }
        }
    }

    for (int32 i = 0; i < doomedCount; ++i)
        DestroyBody(doomed[i]);

    // Freed in reverse order; the island's arrays, allocated first, follow when it goes out of
    // scope.
    if (doomed)
        m_frameStack.Free(doomed);
    m_frameStack.Free(stack);
}

void b2PhysWorld::Step(float dt, int32 iterations)
{
    if (b2IsWorldOverloaded())
        return;

    // A NaN or infinite step would move every awake body to a NaN position.
    // Said once for a run of such steps, not in every frame.
    if (!b2IsValid(dt))
    {
        if (!m_refusingSteps)
            b2Log("b2PhysWorld::Step() - refused a time step that is not finite", e_logWarning);
        m_refusingSteps = true;
        return;
    }
    m_refusingSteps = false;

    b2PhysTimeStep step;
    step.dt = dt;
    step.iterations = iterations;
    // A dt of 0.02 gives 50; zero or negative gives 0 instead of a division by zero.
    step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;

    m_contactManager.CleanContactList();

    // A body queued later in this step lasts until the next one.
    DestroyPendingBodies();

    SolveIslands(step, e_velocityPass);

    // Solve has just moved the shapes, so the pairs are brought up to date before anything below
    // uses them.
    m_broadPhase->Commit();

    if (m_listener)
    {
        b2PhysBody* b = m_bodyList;
        while (b)
        {
            // DestroyBody re-links the body into the queue: step on first.
            b2PhysBody* next = b->m_next;
            if (b->IsFrozen() && m_listener->NotifyBoundaryViolated(b) == 1)
                DestroyBody(b);
            b = next;
        }
    }

    // Runs on the moved poses. The position pass below and the velocity pass of the next step both
    // work with these contacts.
    m_contactManager.Collide(step);

    // With dt 0 no time passes, so neither positions nor sleep timers are touched.
    if (s_positionPassEnabled && step.dt > 0.0f)
        SolveIslands(step, e_positionPass);
}

} // namespace physics
} // namespace vorn
