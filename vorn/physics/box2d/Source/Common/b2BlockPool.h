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
class b2BlockPool
{
public:
    b2BlockPool();
    ~b2BlockPool();

    void* Allocate(int32 size);
    void Free(void* p, int32 size);
    void Clear();

    int32 GetChunkCount() const { return m_chunkCount; }
    int32 GetChunkSpace() const { return m_chunkSpace; }

    static int32 GetBlockSize(int32 size);

private:
    b2BlockPool(const b2BlockPool&) = delete;
    b2BlockPool& operator=(const b2BlockPool&) = delete;

    b2PhysChunk* m_chunks;
    int32 m_chunkCount;
    int32 m_chunkSpace;
    b2PhysBlock* m_freeLists[b2_blockSizes];
};

} // namespace physics
} // namespace vorn

#endif
