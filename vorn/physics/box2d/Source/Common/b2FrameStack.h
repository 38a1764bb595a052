#ifndef VORN_PHYSICS_B2FRAMESTACK_H
#define VORN_PHYSICS_B2FRAMESTACK_H

#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace vorn {
namespace physics {

constexpr int32 b2_stackSize = 102400;
constexpr int32 b2_maxStackEntries = 32;

struct b2PhysStackEntry
{
    char* data;
    int32 size;
    int32 reserved;
    bool usedHeap;
};

// Scratch memory of one step, released strictly in reverse order. Requests
// that do not fit in the buffer fall back to the heap.
class b2FrameStack
{
public:
    b2FrameStack();
    ~b2FrameStack();

    void* Allocate(int32 size);
    int32 Free(void* p);

    int32 GetIndex() const { return m_index; }
    int32 GetEntryCount() const { return m_entryCount; }

private:
    b2FrameStack(const b2FrameStack&) = delete;
    b2FrameStack& operator=(const b2FrameStack&) = delete;

    alignas(16) char m_data[b2_stackSize];
    int32 m_index;
    b2PhysStackEntry m_entries[b2_maxStackEntries];
    int32 m_entryCount;
};

} // namespace physics
} // namespace vorn

#endif
