/*
 * Keeps one singly linked free list per size class and cuts new chunks into blocks when a list
 * runs dry. The constructor builds the table that maps a byte size to its class, and Allocate,
 * Free, Reserve and GetFreeCount all look sizes up there. Allocate pops the head of a list and
 * Free pushes onto it, while m_freeCounts follows each change. The chunk array serves only to give
 * the memory back in Clear and the destructor.
 */
#include "vorn/physics/box2d/Source/Common/b2BlockPool.h"

#include <cstring>

namespace vorn {
namespace physics {

// All sizes are multiples of 16, so every block keeps the alignment of its
// chunk on 64-bit builds too.
static const int32 s_blockSizes[b2_blockSizes] = {
    16, 32, 64, 96, 128, 160, 192, 224, 256, 320, 384, 448, 512, 640,
};

// Maps a size to its class index, shared by all pools: 17 gives 1 (32 bytes) and 100 gives 4 (128
// bytes).
static uint8 s_blockSizeLookup[b2_maxBlockSize + 1];
static bool s_blockSizeLookupInitialized = false;

struct b2PhysChunk
{
    int32 blockSize;
    b2PhysBlock* blocks;
};

// The link lives inside the free block itself, so a block in use carries no overhead.
struct b2PhysBlock
{
    b2PhysBlock* next;
};

b2BlockPool::b2BlockPool()
{
    m_chunkSpace = b2_chunkArrayIncrement;
    m_chunkCount = 0;
    m_chunks = static_cast<b2PhysChunk*>(b2PhysAlloc(m_chunkSpace * sizeof(b2PhysChunk)));
    std::memset(m_chunks, 0, m_chunkSpace * sizeof(b2PhysChunk));
    std::memset(m_freeLists, 0, sizeof(m_freeLists));
    std::memset(m_freeCounts, 0, sizeof(m_freeCounts));

    if (!s_blockSizeLookupInitialized)
    {
        int32 j = 0;
        // Sizes rise with i, so j only moves forward and one pass fills the table.
        for (int32 i = 1; i <= b2_maxBlockSize; ++i)
        {
            while (s_blockSizes[j] < i)
                ++j;
            s_blockSizeLookup[i] = static_cast<uint8>(j);
        }
        s_blockSizeLookupInitialized = true;
    }
}

b2BlockPool::~b2BlockPool()
{
    for (int32 i = 0; i < m_chunkCount; ++i)
        b2PhysFree(m_chunks[i].blocks);
    b2PhysFree(m_chunks);
}

int32 b2BlockPool::GetBlockSize(int32 size)
{
    if (size <= 0 || size > b2_maxBlockSize)
        return 0;
    // The lookup table is built by the first pool; compute directly here so
    // the query works before any pool exists.
    for (int32 i = 0; i < b2_blockSizes; ++i)
        if (s_blockSizes[i] >= size)
            return s_blockSizes[i];
    return 0;
}

// Returns null for size 0 or when the heap has no room. The block's contents are not cleared.
void* b2BlockPool::Allocate(int32 size)
{
    if (size == 0)
        return nullptr;

    int32 index = s_blockSizeLookup[size];
    if (m_freeLists[index] == nullptr && !AddChunk(index))
        return nullptr;

    b2PhysBlock* block = m_freeLists[index];
    m_freeLists[index] = block->next;
    --m_freeCounts[index];
    return block;
}

bool b2BlockPool::AddChunk(int32 index)
{
    if (m_chunkCount == m_chunkSpace)
    {
        b2PhysChunk* oldChunks = m_chunks;
        m_chunkSpace += b2_chunkArrayIncrement;
        m_chunks = static_cast<b2PhysChunk*>(b2PhysAlloc(m_chunkSpace * sizeof(b2PhysChunk)));
        std::memcpy(m_chunks, oldChunks, m_chunkCount * sizeof(b2PhysChunk));
        std::memset(m_chunks + m_chunkCount, 0, b2_chunkArrayIncrement * sizeof(b2PhysChunk));
        b2PhysFree(oldChunks);
    }

    // m_chunkCount rises only at the end, so a failed block allocation leaves the lists and counts
    // as they were.
    b2PhysChunk* chunk = m_chunks + m_chunkCount;
    chunk->blocks = static_cast<b2PhysBlock*>(b2PhysAlloc(b2_chunkSize));
    if (chunk->blocks == nullptr)
        return false;
    int32 blockSize = s_blockSizes[index];
    chunk->blockSize = blockSize;
    // The remainder stays unused: 96-byte blocks give 42 per chunk with 64 bytes left over.
    int32 blockCount = b2_chunkSize / blockSize;
    char* base = reinterpret_cast<char*>(chunk->blocks);
    for (int32 i = 0; i < blockCount - 1; ++i)
    {
        b2PhysBlock* block = reinterpret_cast<b2PhysBlock*>(base + blockSize * i);
        block->next = reinterpret_cast<b2PhysBlock*>(base + blockSize * (i + 1));
    }
    // Linking the last block to the old head keeps blocks that were already free, as Reserve may
    // add chunks to a list that is not empty.
    reinterpret_cast<b2PhysBlock*>(base + blockSize * (blockCount - 1))->next = m_freeLists[index];

    m_freeLists[index] = chunk->blocks;
    m_freeCounts[index] += blockCount;
    ++m_chunkCount;
    return true;
}

// Blocks do not record their size, so the caller must pass one of the same class as at Allocate,
// or the block joins the wrong list.
void b2BlockPool::Free(void* p, int32 size)
{
    if (size == 0 || p == nullptr)
        return;
    int32 index = s_blockSizeLookup[size];
    b2PhysBlock* block = static_cast<b2PhysBlock*>(p);
    block->next = m_freeLists[index];
    m_freeLists[index] = block;
    ++m_freeCounts[index];
}

void b2BlockPool::Reserve(int32 size, int32 count)
{
    if (size <= 0 || size > b2_maxBlockSize)
        return;
    int32 index = s_blockSizeLookup[size];
    // Stops early if the heap fails. Reserving 10 blocks of 640 bytes on an empty list adds two
    // chunks of 6 and leaves 12 free.
    while (m_freeCounts[index] < count && AddChunk(index))
    {
    }
}

int32 b2BlockPool::GetFreeCount(int32 size) const
{
    if (size <= 0 || size > b2_maxBlockSize)
        return 0;
    return m_freeCounts[s_blockSizeLookup[size]];
}

// Every block handed out becomes invalid. The lists must be emptied too, since they point into the
// freed chunks; the chunk array keeps its grown size.
void b2BlockPool::Clear()
{
    for (int32 i = 0; i < m_chunkCount; ++i)
        b2PhysFree(m_chunks[i].blocks);
    m_chunkCount = 0;
    std::memset(m_chunks, 0, m_chunkSpace * sizeof(b2PhysChunk));
    std::memset(m_freeLists, 0, sizeof(m_freeLists));
    std::memset(m_freeCounts, 0, sizeof(m_freeCounts));
}

} // namespace physics
} // namespace vorn
