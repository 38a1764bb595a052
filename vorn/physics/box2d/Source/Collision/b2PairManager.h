#ifndef VORN_PHYSICS_B2PAIRMANAGER_H
#define VORN_PHYSICS_B2PAIRMANAGER_H

#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace vorn {
namespace physics {

class b2SweepBroadPhase;

constexpr uint16 b2_nullPair = 0xFFFF;
constexpr int32 b2_tableCapacity = b2MaxPairs;
constexpr uint32 b2_tableMask = b2_tableCapacity - 1;

// Told of every pair of proxies whose boxes start or stop overlapping. What
// PairAdded returns is kept with the pair and handed back to PairRemoved.
class b2PairCallback
{
public:
    virtual ~b2PairCallback() {}
    virtual void* PairAdded(void* proxyUserData1, void* proxyUserData2) = 0;
    virtual void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) = 0;
};

struct b2PhysPair
{
    enum
    {
        e_pairBuffered = 0x0001,
        e_pairRemoved = 0x0002,
        e_pairFinal = 0x0004,
    };

    void SetBuffered() { status |= e_pairBuffered; }
    void ClearBuffered() { status &= ~e_pairBuffered; }
    bool IsBuffered() const { return (status & e_pairBuffered) != 0; }

    void SetRemoved() { status |= e_pairRemoved; }
    void ClearRemoved() { status &= ~e_pairRemoved; }
    bool IsRemoved() const { return (status & e_pairRemoved) != 0; }

    void SetFinal() { status |= e_pairFinal; }
    bool IsFinal() const { return (status & e_pairFinal) != 0; }

    void* userData;
    uint16 proxyId1;
    uint16 proxyId2;
    uint16 next;
    uint16 status;
};

struct b2PhysBufferedPair
{
    uint16 proxyId1;
    uint16 proxyId2;
};

// The set of overlapping proxy pairs, in a fixed table reached by hashing the
// two ids. Changes are buffered and reported once per pair at Commit, so a
// pair that appears and disappears between two commits is never reported.
class b2PairManager
{
public:
    b2PairManager();

    void Initialize(b2SweepBroadPhase* broadPhase, b2PairCallback* callback);

    b2PhysPair* Find(int32 proxyId1, int32 proxyId2);
    b2PhysPair* AddPair(int32 proxyId1, int32 proxyId2);
    void* RemovePair(int32 proxyId1, int32 proxyId2);

    void AddBufferedPair(int32 proxyId1, int32 proxyId2);
    void RemoveBufferedPair(int32 proxyId1, int32 proxyId2);

    void Commit();

    int32 GetPairCount() const { return m_pairCount; }
    int32 GetBufferedCount() const { return m_pairBufferCount; }

    static uint32 Hash(uint32 proxyId1, uint32 proxyId2);

private:
    void Buffer(b2PhysPair* pair);
    b2PhysPair* Find(int32 proxyId1, int32 proxyId2, uint32 hashValue);

    b2SweepBroadPhase* m_broadPhase;
    b2PairCallback* m_callback;
    b2PhysPair m_pairs[b2_tableCapacity];
    uint16 m_freePair;
    int32 m_pairCount;

    b2PhysBufferedPair m_pairBuffer[b2MaxPairs];
    int32 m_pairBufferCount;

    uint16 m_hashTable[b2_tableCapacity];
};

} // namespace physics
} // namespace vorn

#endif
