/*
 * Keeps the set of overlapping proxy pairs and reports changes to a callback. Pairs live in a
 * fixed array, and each slot is linked by its next index either into a hash chain or into the free
 * list. Adding or removing a buffered pair only sets status bits and notes the pair; Commit later
 * compares the removed and final bits, calls the callback where the outcome differs from what was
 * last reported, and then frees the dropped pairs. Initialize must supply a callback before Commit
 * has pairs to report.
 */
#include "vorn/physics/box2d/Source/Collision/b2PairManager.h"

#include <sstream>

#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"

namespace vorn {
namespace physics {

namespace {

// Puts the smaller id first, so that (7, 3) and (3, 7) hash alike and name the same pair.
inline void OrderIds(int32& id1, int32& id2)
{
    if (id1 > id2)
    {
        int32 t = id1;
        id1 = id2;
        id2 = t;
    }
}

void LogInconsistency(const char* what, int line, const char* reason)
{
    std::ostringstream first;
    first << what << __FILE__ << " at line " << line;
    b2Log(first.str().c_str());
    std::string second = std::string("Reason: ") + reason;
    b2Log(second.c_str());
}

} // namespace

b2PairManager::b2PairManager()
{
    Initialize(nullptr, nullptr);
}

// Packs both ids into one key, for example 2 and 3 into 0x00030002, and mixes the bits because
// callers keep only the low ones. The ids must already be ordered and fit in 16 bits; unsigned
// overflow simply wraps.
uint32 b2PairManager::Hash(uint32 proxyId1, uint32 proxyId2)
{
    uint32 key = (proxyId2 << 16) | proxyId1;
    key = ~key + (key << 15);
    key = key ^ (key >> 12);
    key = key + (key << 2);
    key = key ^ (key >> 4);
    key = key * 2057;
    key = key ^ (key >> 16);
    return key;
}

// Empties the table and chains all slots into the free list, from 0 to the last. Pairs present
// before are forgotten without a PairRemoved call.
void b2PairManager::Initialize(b2SweepBroadPhase* broadPhase, b2PairCallback* callback)
{
    for (int32 i = 0; i < b2_tableCapacity; ++i)
    {
        m_hashTable[i] = b2_nullPair;
        m_pairs[i].userData = nullptr;
        m_pairs[i].proxyId1 = b2_nullProxy;
        m_pairs[i].proxyId2 = b2_nullProxy;
        m_pairs[i].status = 0;
        m_pairs[i].next = static_cast<uint16>(i + 1);
        m_pairBuffer[i].proxyId1 = b2_nullProxy;
        m_pairBuffer[i].proxyId2 = b2_nullProxy;
    }
    m_pairs[b2_tableCapacity - 1].next = b2_nullPair;
    m_freePair = 0;
    m_pairCount = 0;
    m_pairBufferCount = 0;
    m_broadPhase = broadPhase;
    m_callback = callback;
}

// Expects ordered ids and a hash already masked to the table size; it does neither itself.
b2PhysPair* b2PairManager::Find(int32 proxyId1, int32 proxyId2, uint32 hashValue)
{
    uint16 index = m_hashTable[hashValue];
    while (index != b2_nullPair)
    {
        b2PhysPair* pair = m_pairs + index;
        if (pair->proxyId1 == proxyId1 && pair->proxyId2 == proxyId2)
            return pair;
        index = pair->next;
    }
    return nullptr;
}

b2PhysPair* b2PairManager::Find(int32 proxyId1, int32 proxyId2)
{
    OrderIds(proxyId1, proxyId2);
    uint32 hashValue = Hash(proxyId1, proxyId2) & b2_tableMask;
    return Find(proxyId1, proxyId2, hashValue);
}

b2PhysPair* b2PairManager::AddPair(int32 proxyId1, int32 proxyId2)
{
    OrderIds(proxyId1, proxyId2);
    uint32 hashValue = Hash(proxyId1, proxyId2) & b2_tableMask;

    if (b2PhysPair* existing = Find(proxyId1, proxyId2, hashValue))
        return existing;

    // A full table yields null, which AddBufferedPair turns into the overloaded flag; the pair is
    // then not tracked.
    if (m_pairCount >= b2MaxPairs || m_freePair == b2_nullPair)
        return nullptr;

    uint16 index = m_freePair;
    b2PhysPair* pair = m_pairs + index;
    m_freePair = pair->next;

    pair->proxyId1 = static_cast<uint16>(proxyId1);
    pair->proxyId2 = static_cast<uint16>(proxyId2);
    pair->status = 0;
    pair->userData = nullptr;
    pair->next = m_hashTable[hashValue];
    m_hashTable[hashValue] = index;
    ++m_pairCount;
    return pair;
}

// Unlinks the pair at once, without telling the callback, and returns its user data. Null can mean
// either no such pair or a pair without data. If the pair is still buffered, Commit will not find
// it and logs that.
void* b2PairManager::RemovePair(int32 proxyId1, int32 proxyId2)
{
    OrderIds(proxyId1, proxyId2);
    uint32 hashValue = Hash(proxyId1, proxyId2) & b2_tableMask;

    // link points at the index that leads to the current pair, be it the chain head or a next
    // field, so both are unlinked by the same write.
    uint16* link = &m_hashTable[hashValue];
    while (*link != b2_nullPair)
    {
        uint16 index = *link;
        b2PhysPair* pair = m_pairs + index;
        if (pair->proxyId1 == proxyId1 && pair->proxyId2 == proxyId2)
        {
            *link = pair->next;
            void* userData = pair->userData;
            pair->proxyId1 = b2_nullProxy;
            pair->proxyId2 = b2_nullProxy;
            pair->userData = nullptr;
            pair->status = 0;
            pair->next = m_freePair;
            m_freePair = index;
            --m_pairCount;
            return userData;
        }
        link = &pair->next;
    }
    return nullptr;
}

void b2PairManager::AddBufferedPair(int32 proxyId1, int32 proxyId2)
{
    b2PhysPair* pair = AddPair(proxyId1, proxyId2);
    if (pair == nullptr)
    {
        b2SetWorldOverloaded(true);
        return;
    }

    Buffer(pair);
    // Cancels a removal buffered since the last commit. A pair already reported then stays as it
    // is, with no callback.
    pair->ClearRemoved();
}

// Each pair stands in the buffer at most once per commit, so the buffer
// never holds more than the table.
void b2PairManager::Buffer(b2PhysPair* pair)
{
    if (pair->IsBuffered())
        return;
    pair->SetBuffered();
    m_pairBuffer[m_pairBufferCount].proxyId1 = pair->proxyId1;
    m_pairBuffer[m_pairBufferCount].proxyId2 = pair->proxyId2;
    ++m_pairBufferCount;
}

void b2PairManager::RemoveBufferedPair(int32 proxyId1, int32 proxyId2)
{
    b2PhysPair* pair = Find(proxyId1, proxyId2);
    if (pair == nullptr)
        return;

    // The pair stays in the table until Commit, because its final bit and user data are still
    // needed there.
    Buffer(pair);
    pair->SetRemoved();
}

void b2PairManager::Commit()
{
    // At most one entry is written back for each one read, so removeCount never passes i and no
    // unread entry is overwritten.
    int32 removeCount = 0;
    for (int32 i = 0; i < m_pairBufferCount; ++i)
    {
        b2PhysPair* pair = Find(m_pairBuffer[i].proxyId1, m_pairBuffer[i].proxyId2);
        if (pair == nullptr)
        {
            LogInconsistency("Crashing or ending up in a endless loop in ", __LINE__, "Find() returned NULL");
            continue;
        }

        // Cleared for each pair found, so that a later change can put it in the buffer again.
        pair->ClearBuffered();
        b2PhysProxy* proxy1 = m_broadPhase ? m_broadPhase->GetProxy(pair->proxyId1) : nullptr;
        b2PhysProxy* proxy2 = m_broadPhase ? m_broadPhase->GetProxy(pair->proxyId2) : nullptr;
        // These follow the ordered ids: userData1 belongs to the smaller proxy id, whatever order
        // the pair was added in.
        void* userData1 = proxy1 ? proxy1->userData : nullptr;
        void* userData2 = proxy2 ? proxy2->userData : nullptr;

        if (pair->IsRemoved())
        {
            if (pair->IsFinal())
                m_callback->PairRemoved(userData1, userData2, pair->userData);

            // The buffer is reused in place for the pairs to drop below.
            m_pairBuffer[removeCount].proxyId1 = pair->proxyId1;
            m_pairBuffer[removeCount].proxyId2 = pair->proxyId2;
            ++removeCount;
        }
        else if (!pair->IsFinal())
        {
            // The final bit is set only for a non-null result. Otherwise the pair stays in the
            // table unreported, and its removal will not reach the callback either.
            pair->userData = m_callback->PairAdded(userData1, userData2);
            if (pair->userData)
                pair->SetFinal();
            else
                LogInconsistency("Crashing in b2PairManager::Commit()", __LINE__, "PairAdded returned NULL");
        }
    }

    // Freed only after the loop, so that no slot returns to the free list while pairs are still
    // being reported.
    for (int32 i = 0; i < removeCount; ++i)
        RemovePair(m_pairBuffer[i].proxyId1, m_pairBuffer[i].proxyId2);

    m_pairBufferCount = 0;
}

} // namespace physics
} // namespace vorn
