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
// a body newly held counts as a change for its contacts. A static body stands
// where it is in any case: holding the floor that a row of boxes lands on
// would only have every other box's contact with it searched again.
void HoldAtFraction(b2PhysBody* body, uint32* changes)
{
    if (body->m_flags & (b2PhysBody::e_toiResolvedFlag | b2PhysBody::e_staticFlag))
        return;
    body->m_flags |= b2PhysBody::e_toiResolvedFlag;
    body->m_toiStamp = ++*changes;
}

// The contacts of the time-of-impact pre-pass, numbered in the order of the
// contact list, with what a round needs to find the earliest impact without
// walking all of them: each body's contacts, a tree of minima over their
// results, and the contacts to look at again in this round and the next.
class ImpactRounds
{
public:
    ImpactRounds(b2FrameStack& frameStack, int32 capacity) : m_frameStack(frameStack), m_count(0), m_treeBuilt(false)
    {
        m_size = 1;
        while (m_size < capacity)
            m_size *= 2;
        m_words = (capacity + 31) / 32;
        m_contacts = static_cast<b2Contact**>(Allocate(capacity * static_cast<int32>(sizeof(b2Contact*))));
        m_links = static_cast<int32*>(Allocate(2 * capacity * static_cast<int32>(sizeof(int32))));
        m_times = static_cast<float*>(Allocate(capacity * static_cast<int32>(sizeof(float))));
        m_tree = static_cast<int32*>(Allocate(2 * m_size * static_cast<int32>(sizeof(int32))));
        m_now = static_cast<uint32*>(Allocate(2 * m_words * static_cast<int32>(sizeof(uint32))));
        m_next = m_now + m_words;
        for (int32 i = 0; i < 2 * m_words; ++i)
            m_now[i] = 0;
    }

    ~ImpactRounds()
    {
        m_frameStack.Free(m_now);
        m_frameStack.Free(m_tree);
        m_frameStack.Free(m_times);
        m_frameStack.Free(m_links);
        m_frameStack.Free(m_contacts);
    }

    int32 GetCount() const { return m_count; }
    b2Contact* GetContact(int32 index) const { return m_contacts[index]; }

    // Numbers the contact and puts it at the head of its bodies' lists.
    int32 Add(b2Contact* c)
    {
        const int32 index = m_count++;
        m_contacts[index] = c;
        b2PhysBody* body1 = c->m_shape1->m_body;
        b2PhysBody* body2 = c->m_shape2->m_body;
        m_links[2 * index] = body1->m_toiContacts;
        body1->m_toiContacts = index;
        m_links[2 * index + 1] = body2->m_toiContacts;
        body2->m_toiContacts = index;
        return index;
    }

    // Keeps the contact's result. Only a result inside the step can be the
    // earliest, so a later one, and one that is not a number, counts as 1.
    // The first round's results wait for BuildTree.
    void SetTime(int32 index, float toi)
    {
        m_times[index] = toi < 1.0f ? toi : 1.0f;
        if (!m_treeBuilt)
            return;
        int32 node = m_size + index;
        m_tree[node] = index;
        for (node /= 2; node > 0; node /= 2)
            m_tree[node] = Earlier(m_tree[2 * node], m_tree[2 * node + 1]);
    }

    // Makes the tree over the results of the first round, in which every
    // contact taking part got one: each node is made once, from the leaves
    // up, where one result after the other would each walk up to the root.
    // Nodes above no contact are not made, except the right neighbour of the
    // last one made on each level, which its parent reads.
    void BuildTree()
    {
        m_treeBuilt = true;
        for (int32 i = 0; i < m_count; ++i)
            m_tree[m_size + i] = i;
        int32 first = m_size, end = m_size + m_count;
        while (first > 1)
        {
            if (end < 2 * first)
                m_tree[end] = -1;
            first /= 2;
            end = (end + 1) / 2;
            for (int32 node = first; node < end; ++node)
                m_tree[node] = Earlier(m_tree[2 * node], m_tree[2 * node + 1]);
        }
        if (m_count == 0)
            m_tree[1] = -1;
    }

    // The contact with the earliest impact inside the step, the first in the
    // list among equal ones, as a walk through the list keeping the smallest
    // finds it; null when none lies inside the step.
    b2Contact* Earliest() const
    {
        const int32 index = m_tree[1];
        return index >= 0 && m_times[index] < 1.0f ? m_contacts[index] : nullptr;
    }

    // The body's pose changed while the contact at position `from` was
    // looked at: its contacts after that one are looked at again in this
    // round, the others in the next.
    void Changed(const b2PhysBody* body, int32 from)
    {
        for (int32 index = body->m_toiContacts; index >= 0;)
        {
            uint32* bits = index > from ? m_now : m_next;
            bits[index / 32] |= 1u << (index % 32);
            const int32 slot = m_contacts[index]->m_shape1->m_body == body ? 0 : 1;
            index = m_links[2 * index + slot];
        }
    }

    // Starts a round with the contacts left for it.
    void NextRound()
    {
        for (int32 i = 0; i < m_words; ++i)
        {
            m_now[i] |= m_next[i];
            m_next[i] = 0;
        }
    }

    // The next contact to look at in this round after position `after`, or
    // -1; taking it clears its mark.
    int32 TakeNext(int32 after)
    {
        int32 word = after < 0 ? 0 : after / 32;
        for (; word < m_words; ++word)
        {
            if (m_now[word] != 0)
            {
                const int32 bit = __builtin_ctz(m_now[word]);
                m_now[word] &= m_now[word] - 1;
                return 32 * word + bit;
            }
        }
        return -1;
    }

private:
    void* Allocate(int32 size) { return m_frameStack.Allocate(size); }

    int32 Earlier(int32 a, int32 b) const
    {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return m_times[b] < m_times[a] ? b : a;
    }

    b2FrameStack& m_frameStack;
    int32 m_count;
    bool m_treeBuilt;
    int32 m_size;
    int32 m_words;
    b2Contact** m_contacts;
    // Per contact, the next contact of its first and of its second body.
    int32* m_links;
    float* m_times;
    int32* m_tree;
    uint32* m_now;
    uint32* m_next;
};

// Searches the contact at the given position and keeps its result; a body
// whose hold the search moved has its contacts looked at again.
void Search(b2Contact* c, uint32* changes, ImpactRounds* rounds, int32 index)
{
    b2PhysBody* body1 = c->m_shape1->m_body;
    b2PhysBody* body2 = c->m_shape2->m_body;
    const uint32 stamp1 = body1->m_toiStamp, stamp2 = body2->m_toiStamp;
    FindImpact(c, changes);
    rounds->SetTime(index, c->m_toi);
    if (body1->m_toiStamp != stamp1)
        rounds->Changed(body1, index);
    if (body2->m_toiStamp != stamp2)
        rounds->Changed(body2, index);
}

// Holds the body at its fraction before a round looks at any contact.
void Hold(b2PhysBody* body, uint32* changes, ImpactRounds* rounds)
{
    const uint32 stamp = body->m_toiStamp;
    HoldAtFraction(body, changes);
    if (body->m_toiStamp != stamp)
        rounds->Changed(body, -1);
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
                b->m_toiContacts = -1;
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

        // The first round walks the contact list and numbers the contacts
        // that take part; a later round looks again only at the contacts of
        // bodies whose pose changed, in the same order, and takes the
        // earliest from the tree of results. Each contact is looked at after
        // the same changes as in a walk through all of them, so the results
        // are the same.
        if (b2PhysWorld::s_toiCacheEnabled)
        {
            ImpactRounds rounds(m_world->m_frameStack, m_world->m_contactCount);
            for (b2Contact* c = m_world->m_contactList; c; c = c->m_next)
            {
                if (BothAsleep(c))
                    continue;
                const int32 index = rounds.Add(c);
                Search(c, &changes, &rounds, index);
            }
            rounds.BuildTree();

            while (b2Contact* earliest = rounds.Earliest())
            {
                rounds.NextRound();
                Hold(earliest->m_shape1->m_body, &changes, &rounds);
                Hold(earliest->m_shape2->m_body, &changes, &rounds);
                for (int32 index = rounds.TakeNext(-1); index >= 0; index = rounds.TakeNext(index))
                {
                    b2Contact* c = rounds.GetContact(index);
                    if (c->m_shape1->m_body->m_toiStamp > c->m_toiStamp ||
                        c->m_shape2->m_body->m_toiStamp > c->m_toiStamp)
                        Search(c, &changes, &rounds, index);
                }
            }
        }
        else
        {
            // Every contact searched again in every round, as a check of the
            // above.
            b2FrameStack& frameStack = m_world->m_frameStack;
            b2Contact** awake = static_cast<b2Contact**>(
                frameStack.Allocate(m_world->m_contactCount * static_cast<int32>(sizeof(b2Contact*))));
            int32 awakeCount = 0;
            for (b2Contact* c = m_world->m_contactList; c; c = c->m_next)
            {
                if (!BothAsleep(c))
                    awake[awakeCount++] = c;
            }
            for (b2Contact* earliest = nullptr;;)
            {
                if (earliest)
                {
                    HoldAtFraction(earliest->m_shape1->m_body, &changes);
                    HoldAtFraction(earliest->m_shape2->m_body, &changes);
                }
                earliest = nullptr;
                float minT = 1.0f;
                for (int32 i = 0; i < awakeCount; ++i)
                {
                    b2Contact* c = awake[i];
                    FindImpact(c, &changes);
                    if (c->m_toi < minT)
                    {
                        minT = c->m_toi;
                        earliest = c;
                    }
                }
                if (!earliest)
                    break;
            }
            frameStack.Free(awake);
        }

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
