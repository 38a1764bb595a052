#ifndef VORN_PHYSICS_B2BLOCKPOOL_H
#define VORN_PHYSICS_B2BLOCKPOOL_H

#include "vorn/physics/box2d/Source/Common/b2Settings.h"

namespace vorn {
namespace physics {

constexpr int32 b2_chunkSize = 4096;
constexpr int32 b2_maxBlockSize = 640;
constexpr int32 b2_blockSizes = 14;
constexpr int32 b2_chunkArrayIncrement = 128;

struct b2PhysBlock;
struct b2PhysChunk;

// Hands out small blocks of memory from 4096-byte chunks, sorted into size
// classes so that long-lived engine objects cost no heap call each. Blocks go
// back to their class's free list and are only released with the pool.
// Reserve fills a class's free list ahead of need, so that a burst of new
// objects (contacts when many bodies touch at once) takes no fresh memory.
class b2BlockPool
{
public:
    b2BlockPool();
    ~b2BlockPool();

    void* Allocate(int32 size);
    void Free(void* p, int32 size);
    void Clear();
    // Makes sure that count blocks of the size can be handed out without a
    // new chunk, adding the chunks now.
    void Reserve(int32 size, int32 count);

    int32 GetChunkCount() const { return m_chunkCount; }
    int32 GetChunkSpace() const { return m_chunkSpace; }
    // Blocks on the free list of the size's class.
    int32 GetFreeCount(int32 size) const;

    static int32 GetBlockSize(int32 size);

private:
    b2BlockPool(const b2BlockPool&) = delete;
    b2BlockPool& operator=(const b2BlockPool&) = delete;

    b2PhysChunk* m_chunks;
    int32 m_chunkCount;
    int32 m_chunkSpace;
    // Puts a new chunk's blocks in front of the class's free list; false
    // when the heap has no room.
    bool AddChunk(int32 index);

    b2PhysBlock* m_freeLists[b2_blockSizes];
    int32 m_freeCounts[b2_blockSizes];
};

} // namespace physics
} // namespace vorn

#endif
