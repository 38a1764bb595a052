#include "vorn/physics/box2d/Source/Common/b2FrameStack.h"

#include <cassert>
#include <cstring>

namespace vorn {
namespace physics {

b2FrameStack::b2FrameStack()
    : m_index(0), m_entryCount(0), m_spill(nullptr), m_spillSize(0), m_spillIndex(0), m_overflow(0),
      m_overflowPeak(0), m_heapCount(0)
{
    // Touched once here, so that the step that first needs a deep stack (the
    // one in which a row of bodies lands) does not wait for fresh pages.
    std::memset(m_data, 0, sizeof(m_data));
}

b2FrameStack::~b2FrameStack()
{
    if (m_spill)
        b2PhysFree(m_spill);
}

void* b2FrameStack::Allocate(int32 size)
{
    assert(m_entryCount < b2_maxStackEntries);

    // Pointer arrays and constraint records need their natural alignment on
    // 64-bit builds, so the buffer is carved in multiples of 16 bytes.
    int32 reserved = (size + 15) & ~15;

    b2PhysStackEntry* entry = m_entries + m_entryCount;
    entry->size = size;
    entry->reserved = reserved;
    if (m_index + reserved <= b2_stackSize)
    {
        entry->data = m_data + m_index;
        entry->place = b2PhysStackEntry::e_buffer;
        m_index += reserved;
    }
    else
    {
        if (m_spillIndex + reserved <= m_spillSize)
        {
            entry->data = m_spill + m_spillIndex;
            entry->place = b2PhysStackEntry::e_spill;
            m_spillIndex += reserved;
        }
        else
        {
            entry->data = static_cast<char*>(b2PhysAlloc(size > 0 ? size : 1));
            entry->place = b2PhysStackEntry::e_heap;
            ++m_heapCount;
        }
        m_overflow += reserved;
        if (m_overflow > m_overflowPeak)
            m_overflowPeak = m_overflow;
    }
    ++m_entryCount;
    return entry->data;
}

int32 b2FrameStack::Free(void* p)
{
    assert(m_entryCount > 0);
    b2PhysStackEntry* entry = m_entries + m_entryCount - 1;
    assert(p == entry->data);
    (void)p;
    switch (entry->place)
    {
    case b2PhysStackEntry::e_buffer:
        m_index -= entry->reserved;
        break;
    case b2PhysStackEntry::e_spill:
        m_spillIndex -= entry->reserved;
        m_overflow -= entry->reserved;
        break;
    case b2PhysStackEntry::e_heap:
        b2PhysFree(entry->data);
        m_overflow -= entry->reserved;
        break;
    }
    --m_entryCount;

    // Nothing stands in the spill block now: it can be replaced by one that
    // holds everything the last steps put past the buffer, with half as much
    // again for a scene that keeps growing (a pile that bodies keep falling
    // on needs a little more in most steps).
    if (m_entryCount == 0 && m_overflowPeak > m_spillSize)
    {
        if (m_spill)
            b2PhysFree(m_spill);
        const int32 size = (m_overflowPeak + m_overflowPeak / 2 + 15) & ~15;
        m_spill = static_cast<char*>(b2PhysAlloc(size));
        // Without it the heap serves every deep request, as before.
        m_spillSize = m_spill ? size : 0;
        m_spillIndex = 0;
    }
    return entry->size;
}

} // namespace physics
} // namespace vorn
