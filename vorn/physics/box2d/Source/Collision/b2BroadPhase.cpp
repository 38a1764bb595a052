#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"

#include <cstring>

namespace vorn {
namespace physics {

namespace {

int32 BinarySearch(const b2PhysBound* bounds, int32 count, uint16 value)
{
    int32 low = 0;
    int32 high = count - 1;
    while (low <= high)
    {
        int32 mid = (low + high) >> 1;
        if (bounds[mid].value > value)
            high = mid - 1;
        else if (bounds[mid].value < value)
            low = mid + 1;
        else
            return mid;
    }
    return low;
}

uint16 Quantize(float value)
{
    int32 q = static_cast<int32>(value);
    if (q < 0)
        q = 0;
    if (q > 0xFFFF)
        q = 0xFFFF;
    return static_cast<uint16>(q);
}

} // namespace

b2SweepBroadPhase::b2SweepBroadPhase(const b2PhysAABB& worldAABB, b2PairCallback* callback)
{
    m_pairManager.Initialize(this, callback);

    for (int32 i = 0; i < b2MaxProxies - 1; ++i)
    {
        m_proxyPool[i].SetNext(static_cast<uint16>(i + 1));
        m_proxyPool[i].timeStamp = 0;
        m_proxyPool[i].overlapCount = b2_invalid;
        m_proxyPool[i].userData = nullptr;
        m_proxyPool[i].upperBounds[0] = b2_invalid;
        m_proxyPool[i].lowerBounds[1] = b2_invalid;
        m_proxyPool[i].upperBounds[1] = b2_invalid;
    }
    b2PhysProxy& last = m_proxyPool[b2MaxProxies - 1];
    last.SetNext(b2_nullProxy);
    last.timeStamp = 0;
    last.overlapCount = b2_invalid;
    last.userData = nullptr;
    last.upperBounds[0] = b2_invalid;
    last.lowerBounds[1] = b2_invalid;
    last.upperBounds[1] = b2_invalid;

    std::memset(m_bounds, 0, sizeof(m_bounds));
    std::memset(m_queryResults, 0, sizeof(m_queryResults));

    m_worldAABB = worldAABB;
    b2PhysVec2 d = worldAABB.maxVertex - worldAABB.minVertex;
    m_quantizationFactor.x = static_cast<float>(0xFFFF) / d.x;
    m_quantizationFactor.y = static_cast<float>(0xFFFF) / d.y;

    m_proxyCount = 0;
    m_freeProxy = 0;
    m_queryResultCount = 0;
    m_timeStamp = 1;
    m_unsorted[0] = false;
    m_unsorted[1] = false;
}

b2SweepBroadPhase::~b2SweepBroadPhase()
{
}

bool b2SweepBroadPhase::InRange(const b2PhysAABB& aabb) const
{
    // Each distance to a world edge on its own: a NaN in any of them makes
    // its comparison false, so a box with a NaN corner is out of range and its
    // body frozen (taking the larger of them first would drop a NaN).
    return m_worldAABB.minVertex.x - aabb.maxVertex.x < 0.0f && m_worldAABB.minVertex.y - aabb.maxVertex.y < 0.0f &&
           aabb.minVertex.x - m_worldAABB.maxVertex.x < 0.0f && aabb.minVertex.y - m_worldAABB.maxVertex.y < 0.0f;
}

void b2SweepBroadPhase::ComputeBounds(uint16* lowerValues, uint16* upperValues, const b2PhysAABB& aabb) const
{
    b2PhysVec2 minVertex = b2Clamp(aabb.minVertex, m_worldAABB.minVertex, m_worldAABB.maxVertex);
    b2PhysVec2 maxVertex = b2Clamp(aabb.maxVertex, m_worldAABB.minVertex, m_worldAABB.maxVertex);

    lowerValues[0] = Quantize(m_quantizationFactor.x * (minVertex.x - m_worldAABB.minVertex.x)) & 0xFFFE;
    upperValues[0] = Quantize(m_quantizationFactor.x * (maxVertex.x - m_worldAABB.minVertex.x)) | 1;
    lowerValues[1] = Quantize(m_quantizationFactor.y * (minVertex.y - m_worldAABB.minVertex.y)) & 0xFFFE;
    upperValues[1] = Quantize(m_quantizationFactor.y * (maxVertex.y - m_worldAABB.minVertex.y)) | 1;
}

bool b2SweepBroadPhase::TestOverlap(const b2PhysProxy* p1, const b2PhysProxy* p2) const
{
    for (int32 axis = 0; axis < 2; ++axis)
    {
        const b2PhysBound* bounds = m_bounds[axis];
        if (bounds[p1->lowerBounds[axis]].value > bounds[p2->upperBounds[axis]].value)
            return false;
        if (bounds[p1->upperBounds[axis]].value < bounds[p2->lowerBounds[axis]].value)
            return false;
    }
    return true;
}

void b2SweepBroadPhase::IncrementOverlapCount(int32 proxyId)
{
    b2PhysProxy* proxy = m_proxyPool + proxyId;
    if (proxy->timeStamp < m_timeStamp)
    {
        proxy->timeStamp = m_timeStamp;
        proxy->overlapCount = 1;
    }
    else
    {
        proxy->overlapCount = 2;
        m_queryResults[m_queryResultCount] = static_cast<uint16>(proxyId);
        ++m_queryResultCount;
    }
}

void b2SweepBroadPhase::IncrementTimeStamp()
{
    if (m_timeStamp == 0xFFFF)
    {
        for (int32 i = 0; i < b2MaxProxies; ++i)
            m_proxyPool[i].timeStamp = 0;
        m_timeStamp = 1;
    }
    else
    {
        ++m_timeStamp;
    }
}

void b2SweepBroadPhase::Query(int32* lowerQueryOut, int32* upperQueryOut, uint16 lowerValue, uint16 upperValue,
                              const b2PhysBound* bounds, int32 boundCount, int32 axis)
{
    int32 lowerQuery = BinarySearch(bounds, boundCount, lowerValue);
    int32 upperQuery = BinarySearch(bounds, boundCount, upperValue);

    // Intervals that start inside the query range.
    for (int32 j = lowerQuery; j < upperQuery; ++j)
    {
        if (bounds[j].IsLower())
            IncrementOverlapCount(bounds[j].proxyId);
    }

    // Intervals that started before the range and are still open at its
    // start: the stabbing count says how many to look for.
    if (lowerQuery > 0)
    {
        int32 i = lowerQuery - 1;
        int32 s = bounds[i].stabbingCount;
        while (s > 0 && i >= 0)
        {
            if (bounds[i].IsLower())
            {
                const b2PhysProxy* proxy = m_proxyPool + bounds[i].proxyId;
                if (lowerQuery <= proxy->upperBounds[axis])
                {
                    IncrementOverlapCount(bounds[i].proxyId);
                    --s;
                }
            }
            --i;
        }
    }

    *lowerQueryOut = lowerQuery;
    *upperQueryOut = upperQuery;
}

uint16 b2SweepBroadPhase::CreateProxy(const b2PhysAABB& aabb, void* userData)
{
    if (m_freeProxy == b2_nullProxy)
        return b2_nullProxy;

    SortMovedBounds();

    uint16 proxyId = m_freeProxy;
    b2PhysProxy* proxy = m_proxyPool + proxyId;
    m_freeProxy = proxy->GetNext();
    proxy->overlapCount = 0;
    proxy->userData = userData;

    int32 boundCount = 2 * m_proxyCount;

    uint16 lowerValues[2], upperValues[2];
    ComputeBounds(lowerValues, upperValues, aabb);

    for (int32 axis = 0; axis < 2; ++axis)
    {
        b2PhysBound* bounds = m_bounds[axis];
        int32 lowerIndex, upperIndex;
        Query(&lowerIndex, &upperIndex, lowerValues[axis], upperValues[axis], bounds, boundCount, axis);

        std::memmove(bounds + upperIndex + 2, bounds + upperIndex, (boundCount - upperIndex) * sizeof(b2PhysBound));
        std::memmove(bounds + lowerIndex + 1, bounds + lowerIndex, (upperIndex - lowerIndex) * sizeof(b2PhysBound));

        // The lower bound's insertion shifted everything after it by one.
        ++upperIndex;

        bounds[lowerIndex].value = lowerValues[axis];
        bounds[lowerIndex].proxyId = proxyId;
        bounds[upperIndex].value = upperValues[axis];
        bounds[upperIndex].proxyId = proxyId;

        bounds[lowerIndex].stabbingCount = lowerIndex == 0 ? 0 : bounds[lowerIndex - 1].stabbingCount;
        bounds[upperIndex].stabbingCount = bounds[upperIndex - 1].stabbingCount;

        for (int32 index = lowerIndex; index < upperIndex; ++index)
            ++bounds[index].stabbingCount;

        for (int32 index = lowerIndex; index < boundCount + 2; ++index)
        {
            b2PhysProxy* p = m_proxyPool + bounds[index].proxyId;
            if (bounds[index].IsLower())
                p->lowerBounds[axis] = static_cast<uint16>(index);
            else
                p->upperBounds[axis] = static_cast<uint16>(index);
        }
    }

    ++m_proxyCount;

    for (int32 i = 0; i < m_queryResultCount; ++i)
        m_pairManager.AddBufferedPair(proxyId, m_queryResults[i]);

    // Commit now so the contact manager knows every pair of the new proxy
    // before it is used.
    m_pairManager.Commit();

    m_queryResultCount = 0;
    IncrementTimeStamp();

    return proxyId;
}

void b2SweepBroadPhase::DestroyProxy(int32 proxyId)
{
    if (GetProxy(proxyId) == nullptr)
        return;

    SortMovedBounds();

    b2PhysProxy* proxy = m_proxyPool + proxyId;
    int32 boundCount = 2 * m_proxyCount;

    for (int32 axis = 0; axis < 2; ++axis)
    {
        b2PhysBound* bounds = m_bounds[axis];

        int32 lowerIndex = proxy->lowerBounds[axis];
        int32 upperIndex = proxy->upperBounds[axis];
        uint16 lowerValue = bounds[lowerIndex].value;
        uint16 upperValue = bounds[upperIndex].value;

        std::memmove(bounds + lowerIndex, bounds + lowerIndex + 1, (upperIndex - lowerIndex - 1) * sizeof(b2PhysBound));
        std::memmove(bounds + upperIndex - 1, bounds + upperIndex + 1, (boundCount - upperIndex - 1) * sizeof(b2PhysBound));

        for (int32 index = lowerIndex; index < boundCount - 2; ++index)
        {
            b2PhysProxy* p = m_proxyPool + bounds[index].proxyId;
            if (bounds[index].IsLower())
                p->lowerBounds[axis] = static_cast<uint16>(index);
            else
                p->upperBounds[axis] = static_cast<uint16>(index);
        }

        for (int32 index = lowerIndex; index < upperIndex - 1; ++index)
            --bounds[index].stabbingCount;

        Query(&lowerIndex, &upperIndex, lowerValue, upperValue, bounds, boundCount - 2, axis);
    }

    for (int32 i = 0; i < m_queryResultCount; ++i)
        m_pairManager.RemoveBufferedPair(proxyId, m_queryResults[i]);

    m_pairManager.Commit();

    m_queryResultCount = 0;
    IncrementTimeStamp();

    proxy->userData = nullptr;
    proxy->overlapCount = b2_invalid;
    proxy->lowerBounds[0] = b2_invalid;
    proxy->lowerBounds[1] = b2_invalid;
    proxy->upperBounds[0] = b2_invalid;
    proxy->upperBounds[1] = b2_invalid;
    proxy->SetNext(m_freeProxy);
    m_freeProxy = static_cast<uint16>(proxyId);
    --m_proxyCount;
}

void b2SweepBroadPhase::MoveProxy(int32 proxyId, const b2PhysAABB& aabb)
{
    if (proxyId == b2_nullProxy || proxyId >= b2MaxProxies || proxyId < 0)
        return;
    if (!aabb.IsValid())
        return;
    // A freed proxy has no bounds to move.
    if (!m_proxyPool[proxyId].IsValid())
        return;

    b2PhysProxy* proxy = m_proxyPool + proxyId;

    uint16 newLower[2], newUpper[2];
    ComputeBounds(newLower, newUpper, aabb);

    // The new values are written where the bounds stand; the arrays are put
    // in order again once every proxy of the step has moved (SortBounds).
    for (int32 axis = 0; axis < 2; ++axis)
    {
        b2PhysBound* bounds = m_bounds[axis];
        b2PhysBound& lower = bounds[proxy->lowerBounds[axis]];
        b2PhysBound& upper = bounds[proxy->upperBounds[axis]];
        if (lower.value != newLower[axis] || upper.value != newUpper[axis])
        {
            lower.value = newLower[axis];
            upper.value = newUpper[axis];
            m_unsorted[axis] = true;
        }
    }
}

// Puts the bounds of one axis in order again after moves, by insertion sort:
// every bound is swapped only past the bounds it is now out of order with, so
// bodies that move together, or whose bounds are equal, cost one comparison
// each. A lower bound that passes an upper one starts an overlap on this axis
// and a pair when the two boxes now overlap on both; an upper bound that
// passes a lower one ends the pair. All values are the final ones of the
// moves, so each pair is judged by where it ends up, and a pair that came
// and went again is never buffered.
void b2SweepBroadPhase::SortBounds(int32 axis)
{
    b2PhysBound* bounds = m_bounds[axis];
    const int32 boundCount = 2 * m_proxyCount;
    for (int32 i = 1; i < boundCount; ++i)
    {
        if (bounds[i - 1].value <= bounds[i].value)
            continue;

        const b2PhysBound moving = bounds[i];
        b2PhysProxy* proxy = m_proxyPool + moving.proxyId;
        const bool lower = moving.IsLower();
        uint16* movingIndex = lower ? &proxy->lowerBounds[axis] : &proxy->upperBounds[axis];
        int32 index = i;
        do
        {
            // The moving bound takes the place of the one before it first,
            // so that overlap tests read its new place.
            const b2PhysBound prev = bounds[index - 1];
            b2PhysProxy* prevProxy = m_proxyPool + prev.proxyId;
            bounds[index] = prev;
            bounds[index - 1] = moving;
            --*movingIndex;
            if (prev.IsUpper())
            {
                ++prevProxy->upperBounds[axis];
                if (lower && TestOverlap(proxy, prevProxy))
                    m_pairManager.AddBufferedPair(moving.proxyId, prev.proxyId);
            }
            else
            {
                ++prevProxy->lowerBounds[axis];
                if (!lower)
                    m_pairManager.RemoveBufferedPair(moving.proxyId, prev.proxyId);
            }
            --index;
        } while (index > 0 && bounds[index - 1].value > moving.value);
    }

    int32 open = 0;
    for (int32 i = 0; i < boundCount; ++i)
    {
        open += bounds[i].IsLower() ? 1 : -1;
        bounds[i].stabbingCount = static_cast<uint16>(open);
    }
    m_unsorted[axis] = false;
}

void b2SweepBroadPhase::SortMovedBounds()
{
    for (int32 axis = 0; axis < 2; ++axis)
    {
        if (m_unsorted[axis])
            SortBounds(axis);
    }
}

void b2SweepBroadPhase::Commit()
{
    SortMovedBounds();
    m_pairManager.Commit();
}

int32 b2SweepBroadPhase::Query(const b2PhysAABB& aabb, void** userData, int32 maxCount)
{
    SortMovedBounds();

    uint16 lowerValues[2], upperValues[2];
    ComputeBounds(lowerValues, upperValues, aabb);

    int32 lowerIndex, upperIndex;
    Query(&lowerIndex, &upperIndex, lowerValues[0], upperValues[0], m_bounds[0], 2 * m_proxyCount, 0);
    Query(&lowerIndex, &upperIndex, lowerValues[1], upperValues[1], m_bounds[1], 2 * m_proxyCount, 1);

    int32 count = 0;
    for (int32 i = 0; i < m_queryResultCount && count < maxCount; ++i, ++count)
        userData[i] = m_proxyPool[m_queryResults[i]].userData;

    m_queryResultCount = 0;
    IncrementTimeStamp();
    return count;
}

bool b2SweepBroadPhase::Validate() const
{
    int32 boundCount = 2 * m_proxyCount;
    for (int32 axis = 0; axis < 2; ++axis)
    {
        const b2PhysBound* bounds = m_bounds[axis];
        int32 open = 0;
        for (int32 i = 0; i < boundCount; ++i)
        {
            const b2PhysBound& b = bounds[i];
            if (i > 0 && bounds[i - 1].value > b.value)
                return false;
            const b2PhysProxy& p = m_proxyPool[b.proxyId];
            if (!p.IsValid())
                return false;
            if (b.IsLower())
            {
                if (p.lowerBounds[axis] != i)
                    return false;
                ++open;
            }
            else
            {
                if (p.upperBounds[axis] != i)
                    return false;
                --open;
            }
            if (b.stabbingCount != open)
                return false;
        }
        if (open != 0)
            return false;
    }
    return true;
}

} // namespace physics
} // namespace vorn
