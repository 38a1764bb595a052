#ifndef VORN_PHYSICS_B2BROADPHASE_H
#define VORN_PHYSICS_B2BROADPHASE_H

#include "vorn/physics/box2d/Source/Collision/b2PairManager.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"

namespace vorn {
namespace physics {

constexpr uint16 b2_invalid = 0xFFFF;

struct b2PhysBound
{
    bool IsLower() const { return (value & 1) == 0; }
    bool IsUpper() const { return (value & 1) == 1; }

    uint16 value;
    uint16 proxyId;
    uint16 stabbingCount;
};

struct b2PhysProxy
{
    uint16 GetNext() const { return lowerBounds[0]; }
    void SetNext(uint16 next) { lowerBounds[0] = next; }
    bool IsValid() const { return overlapCount != b2_invalid; }

    uint16 lowerBounds[2], upperBounds[2];
    uint16 overlapCount;
    uint16 timeStamp;
    void* userData;
};

// Sort and sweep over 16-bit quantized bounds, one sorted array per axis.
// Lower bound values are even and upper ones odd, so a box never collapses
// to a single value. Moves write their new values in place; the commit puts
// the arrays in order again in one pass and buffers the pairs whose overlap
// began or ended with the pair manager. Its cost grows with the bounds and
// the places they change, not with how many bounds are equal or move
// together. Creating and destroying a proxy, and queries, first put the
// moves in order.
class b2SweepBroadPhase
{
public:
    b2SweepBroadPhase(const b2PhysAABB& worldAABB, b2PairCallback* callback);
    ~b2SweepBroadPhase();

    bool InRange(const b2PhysAABB& aabb) const;

    // Returns b2_nullProxy when every proxy is in use.
    uint16 CreateProxy(const b2PhysAABB& aabb, void* userData);
    void DestroyProxy(int32 proxyId);
    void MoveProxy(int32 proxyId, const b2PhysAABB& aabb);
    void Commit();

    b2PhysProxy* GetProxy(int32 proxyId);

    int32 Query(const b2PhysAABB& aabb, void** userData, int32 maxCount);

    int32 GetProxyCount() const { return m_proxyCount; }
    const b2PairManager& GetPairManager() const { return m_pairManager; }
    b2PhysVec2 GetQuantizationFactor() const { return m_quantizationFactor; }
    uint16 GetTimeStamp() const { return m_timeStamp; }
    const b2PhysBound* GetBounds(int32 axis) const { return m_bounds[axis]; }

    // Verifies the sorted arrays and their stabbing counts; for tests.
    bool Validate() const;

    // For tests of the time stamp wrap.
    void SetTimeStamp(uint16 stamp) { m_timeStamp = stamp; }

private:
    friend class b2PairManager;

    b2SweepBroadPhase(const b2SweepBroadPhase&) = delete;
    b2SweepBroadPhase& operator=(const b2SweepBroadPhase&) = delete;

    void ComputeBounds(uint16* lowerValues, uint16* upperValues, const b2PhysAABB& aabb) const;
    bool TestOverlap(const b2PhysProxy* p1, const b2PhysProxy* p2) const;
    void Query(int32* lowerIndex, int32* upperIndex, uint16 lowerValue, uint16 upperValue,
               const b2PhysBound* bounds, int32 boundCount, int32 axis);
    void IncrementOverlapCount(int32 proxyId);
    void IncrementTimeStamp();
    void SortBounds(int32 axis);
    void SortMovedBounds();

    b2PairManager m_pairManager;

    b2PhysProxy m_proxyPool[b2MaxProxies];
    uint16 m_freeProxy;

    b2PhysBound m_bounds[2][2 * b2MaxProxies];

    uint16 m_queryResults[b2MaxProxies];
    int32 m_queryResultCount;

    b2PhysAABB m_worldAABB;
    b2PhysVec2 m_quantizationFactor;
    int32 m_proxyCount;
    uint16 m_timeStamp;
    // Moves changed the values of the axis since its bounds were last in order.
    bool m_unsorted[2];
};

inline b2PhysProxy* b2SweepBroadPhase::GetProxy(int32 proxyId)
{
    if (proxyId < 0 || proxyId >= b2MaxProxies || !m_proxyPool[proxyId].IsValid())
        return nullptr;
    return m_proxyPool + proxyId;
}

} // namespace physics
} // namespace vorn

#endif
