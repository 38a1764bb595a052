#include "vorn/physics/box2d/Source/Common/b2FrameStack.h"

#include <cassert>

namespace vorn {
namespace physics {

b2FrameStack::b2FrameStack() : m_index(0), m_entryCount(0)
{
}

b2FrameStack::~b2FrameStack()
{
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
    if (m_index + reserved > b2_stackSize)
    {
        entry->data = static_cast<char*>(b2PhysAlloc(size > 0 ? size : 1));
        entry->usedHeap = true;
    }
    else
    {
        entry->data = m_data + m_index;
        entry->usedHeap = false;
        m_index += reserved;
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
    if (entry->usedHeap)
        b2PhysFree(entry->data);
    else
        m_index -= entry->reserved;
    --m_entryCount;
    return entry->size;
}

} // namespace physics
} // namespace vorn
