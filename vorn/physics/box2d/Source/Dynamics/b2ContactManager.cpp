#include "vorn/physics/box2d/Source/Dynamics/b2ContactManager.h"

#include "vorn/physics/box2d/Source/Common/b2FrameStack.h"
#include "vorn/physics/box2d/Source/Common/b2NodeList.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2TimeOfImpact.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace vorn {
namespace physics {

namespace {

void LinkNode(b2PhysContactNode* node, b2Contact* contact, b2PhysBody* body, b2PhysBody* other)
{
    node->contact = contact;
    node->other = other;
    b2PushNode(body->m_contactList, node);
}

bool BothAsleep(const b2Contact* c)
{
    return c->m_shape1->m_body->IsSleeping() && c->m_shape2->m_body->IsSleeping();
}

// Finds the contact's time of impact and keeps it with the count of changes
// before the search; a held body whose fraction the search lowered counts as
// a change.
void FindImpact(b2Contact* c, uint32* changes)
{
    b2PhysBody* body1 = c->m_shape1->m_body;
    b2PhysBody* body2 = c->m_shape2->m_body;
    const float fraction1 = body1->m_toiFraction, fraction2 = body2->m_toiFraction;
    c->m_toiStamp = *changes;
    c->m_toi = b2TimeOfImpact(c->m_shape1, c->m_shape2);
    if ((body1->m_flags & b2PhysBody::e_toiResolvedFlag) && body1->m_toiFraction != fraction1)
        body1->m_toiStamp = ++*changes;
    if ((body2->m_flags & b2PhysBody::e_toiResolvedFlag) && body2->m_toiFraction != fraction2)
        body2->m_toiStamp = ++*changes;
}

// Holds a body at its time-of-impact fraction for the rest of the pre-pass;
// a body newly held counts as a change for its contacts.
void HoldAtFraction(b2PhysBody* body, uint32* changes)
{
    if (body->m_flags & b2PhysBody::e_toiResolvedFlag)
        return;
    body->m_flags |= b2PhysBody::e_toiResolvedFlag;
    body->m_toiStamp = ++*changes;
}

} // namespace

void* b2ContactManager::PairAdded(void* proxyUserData1, void* proxyUserData2)
{
    b2Shape* shape1 = static_cast<b2Shape*>(proxyUserData1);
    b2Shape* shape2 = static_cast<b2Shape*>(proxyUserData2);
    if (shape1 == nullptr || shape2 == nullptr)
        return &m_nullContact;

    b2PhysBody* body1 = shape1->m_body;
    b2PhysBody* body2 = shape2->m_body;

    if (body1->IsStatic() && body2->IsStatic())
        return &m_nullContact;
    if (body1 == body2)
        return &m_nullContact;
    if (body2->IsConnected(body1))
        return &m_nullContact;
    if (m_world->m_filter && !m_world->m_filter->ShouldCollide(shape1, shape2))
        return &m_nullContact;

    // Keep the body with mass second where possible.
    if (body2->m_invMass == 0.0f)
    {
        b2Shape* tmp = shape1;
        shape1 = shape2;
        shape2 = tmp;
    }

    b2Contact* c = b2Contact::Create(shape1, shape2, &m_world->m_blockPool);
    if (c == nullptr)
        return &m_nullContact;

    c->m_prev = nullptr;
    c->m_next = m_world->m_contactList;
    if (m_world->m_contactList)
        m_world->m_contactList->m_prev = c;
    m_world->m_contactList = c;
    ++m_world->m_contactCount;
    return c;
}

void b2ContactManager::PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData)
{
    (void)proxyUserData1;
    (void)proxyUserData2;
    if (pairUserData == nullptr)
        return;

    b2Contact* c = static_cast<b2Contact*>(pairUserData);
    if (c == &m_nullContact)
        return;

    if (m_destroyImmediate)
        DestroyContact(c);
    else
        c->m_flags |= b2Contact::e_destroyFlag;
}

void b2ContactManager::DestroyContact(b2Contact* c)
{
    if (c->m_prev)
        c->m_prev->m_next = c->m_next;
    if (c->m_next)
        c->m_next->m_prev = c->m_prev;
    if (c == m_world->m_contactList)
        m_world->m_contactList = c->m_next;

    if (c->GetManifoldCount() > 0)
    {
        b2PhysBody* body1 = c->m_shape1->m_body;
        b2PhysBody* body2 = c->m_shape2->m_body;
        body1->WakeUp();
        body2->WakeUp();
        b2RemoveNode(body1->m_contactList, &c->m_node1);
        b2RemoveNode(body2->m_contactList, &c->m_node2);
    }

    b2Contact::Destroy(c, &m_world->m_blockPool);
    --m_world->m_contactCount;
}

void b2ContactManager::CleanContactList()
{
    b2Contact* c = m_world->m_contactList;
    while (c)
    {
        b2Contact* next = c->m_next;
        if (c->m_flags & b2Contact::e_destroyFlag)
            DestroyContact(c);
        c = next;
    }
}

void b2ContactManager::Collide(const b2PhysTimeStep& step)
{
    if (step.dt > 0.0f && b2PhysWorld::s_positionPassEnabled)
    {
        // Bodies queued for destruction still collide until the next step,
        // so they take part like the others.
        b2PhysBody* lists[2] = {m_world->m_bodyList, m_world->m_bodyDestroyList};
        for (b2PhysBody* list : lists)
        {
            for (b2PhysBody* b = list; b; b = b->m_next)
            {
                b->m_toiFraction = 1.0f;
                b->m_toiStamp = 0;
                if (b->IsSleeping())
                    b->m_flags |= b2PhysBody::e_toiResolvedFlag;
                else
                    b->m_flags &= ~b2PhysBody::e_toiResolvedFlag;
            }
        }

        // Resolve the earliest impact first, hold its bodies there, and look
        // again until no contact reports an impact inside the step.
        //
        // A contact's time of impact depends only on its bodies' flags, on the
        // fraction a held body stands at, and on poses that stay put during
        // this pass. So with s_toiCacheEnabled each contact keeps its last
        // result and is searched again only when one of its bodies was held,
        // or moved to a lower fraction while held, since: N impacts then cost
        // about N searches instead of N times every contact. Reusing a result
        // also lowers no fraction: the search that found it already did.
        uint32 changes = 0;

        // The first round walks the contact list and gathers the contacts
        // that take part; the later rounds walk that array in the same order.
        b2FrameStack& frameStack = m_world->m_frameStack;
        b2Contact** awake = static_cast<b2Contact**>(
            frameStack.Allocate(m_world->m_contactCount * static_cast<int32>(sizeof(b2Contact*))));
        int32 awakeCount = 0;

        b2Contact* earliest = nullptr;
        float minT = 1.0f;
        for (b2Contact* c = m_world->m_contactList; c; c = c->m_next)
        {
            if (BothAsleep(c))
                continue;
            awake[awakeCount++] = c;
            FindImpact(c, &changes);
            if (c->m_toi < minT)
            {
                minT = c->m_toi;
                earliest = c;
            }
        }

        while (earliest)
        {
            HoldAtFraction(earliest->m_shape1->m_body, &changes);
            HoldAtFraction(earliest->m_shape2->m_body, &changes);

            earliest = nullptr;
            minT = 1.0f;
            for (int32 i = 0; i < awakeCount; ++i)
            {
                b2Contact* c = awake[i];
                if (!b2PhysWorld::s_toiCacheEnabled || c->m_shape1->m_body->m_toiStamp > c->m_toiStamp ||
                    c->m_shape2->m_body->m_toiStamp > c->m_toiStamp)
                    FindImpact(c, &changes);
                if (c->m_toi < minT)
                {
                    minT = c->m_toi;
                    earliest = c;
                }
            }
        }
        frameStack.Free(awake);

        for (b2PhysBody* list : lists)
        {
            for (b2PhysBody* b = list; b; b = b->m_next)
            {
                if (b->IsFrozen() || b->IsSleeping())
                {
                    // The impact search may have left their shapes elsewhere.
                    b->QuickSyncShapes();
                    continue;
                }
                float f = b->m_toiFraction;
                b->m_position = (1.0f - f) * b->m_position0 + f * b->m_position;
                b->m_rotation = (1.0f - f) * b->m_rotation0 + f * b->m_rotation;
                b->m_R.Set(b->m_rotation);
                b->QuickSyncShapes();
            }
        }
    }

    for (b2Contact* c = m_world->m_contactList; c; c = c->m_next)
    {
        if (BothAsleep(c))
            continue;

        int32 oldCount = c->GetManifoldCount();
        c->Evaluate();
        int32 newCount = c->GetManifoldCount();

        b2PhysBody* body1 = c->m_shape1->m_body;
        b2PhysBody* body2 = c->m_shape2->m_body;
        if (oldCount == 0 && newCount > 0)
        {
            LinkNode(&c->m_node1, c, body1, body2);
            LinkNode(&c->m_node2, c, body2, body1);
        }
        else if (oldCount > 0 && newCount == 0)
        {
            b2RemoveNode(body1->m_contactList, &c->m_node1);
            b2RemoveNode(body2->m_contactList, &c->m_node2);
        }
    }
}

} // namespace physics
} // namespace vorn
