#ifndef VORN_PHYSICS_B2FRAMESTACK_H
#define VORN_PHYSICS_B2FRAMESTACK_H

#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace vorn {
namespace physics {

constexpr int32 b2_stackSize = 102400;
constexpr int32 b2_maxStackEntries = 32;

struct b2PhysStackEntry
{
    enum Place
    {
        e_buffer,
        e_spill,
        e_heap,
    };

    char* data;
    int32 size;
    int32 reserved;
    Place place;
};

// Scratch memory of one step, released strictly in reverse order. What does
// not fit in the buffer goes to a spill block kept from step to step (a pile
// of a few hundred boxes needs about twice the buffer for its contact
// constraints). A request that does not fit there either takes the heap for
// once, and when the stack is next empty the spill block grows to the
// deepest use seen past the buffer, so that the steps that follow call the
// heap no more.
class b2FrameStack
{
public:
    b2FrameStack();
    ~b2FrameStack();

    void* Allocate(int32 size);
    int32 Free(void* p);

    int32 GetIndex() const { return m_index; }
    int32 GetEntryCount() const { return m_entryCount; }
    int32 GetSpillSize() const { return m_spillSize; }
    // How many requests went to the heap since the stack was made.
    int32 GetHeapCount() const { return m_heapCount; }

private:
    b2FrameStack(const b2FrameStack&) = delete;
    b2FrameStack& operator=(const b2FrameStack&) = delete;

    alignas(16) char m_data[b2_stackSize];
    int32 m_index;
    b2PhysStackEntry m_entries[b2_maxStackEntries];
    int32 m_entryCount;

    char* m_spill;
    int32 m_spillSize;
    int32 m_spillIndex;
    // Bytes in use past the buffer (spill block and heap), and their most.
    int32 m_overflow;
    int32 m_overflowPeak;
    int32 m_heapCount;
};

} // namespace physics
} // namespace vorn

#endif
