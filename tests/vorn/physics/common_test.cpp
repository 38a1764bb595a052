/*
 * Pins down the base layer under the physics code: tolerance constants, vector and matrix
 * conventions, the two allocators and the global overload flag. The block pool rounds a request up
 * to a size class, carves blocks from 4096-byte chunks and reuses freed ones, so its callers must
 * free with a size of the same class. The frame stack serves nested allocations that are released
 * in reverse order, first from a fixed buffer, then from a spill block or the heap. Many expected
 * numbers follow from these chunk sizes and from rounding to 16 bytes, so changing either means
 * working them out again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

#include "vorn/physics/box2d/Source/Common/b2BlockPool.h"
#include "vorn/physics/box2d/Source/Common/b2FrameStack.h"
#include "vorn/physics/box2d/Source/Common/b2Math.h"

using namespace vorn::physics;

TEST(PhysicsSettings, TolerancesKeepTheirUnusualValues)
{
    // A plain quotient, not two degrees in radians (0.0349).
    EXPECT_FLOAT_EQ(0.011111111f, b2AngularSleepTolerance);
    EXPECT_FLOAT_EQ(0.04f, b2ToiSlop);
    EXPECT_FLOAT_EQ(0.034906588f, b2AngularSlop);
    EXPECT_FLOAT_EQ(0.13962635f, b2MaxAngularCorrection);
    // The collision tests' expected distances build on this margin, so a new linear slop would
    // shift them too.
    static_assert(b2ToiSlop == 8.0f * b2LinearSlop, "core shrink is derived from the linear slop");
}

TEST(PhysicsMath, NormalizeReturnsFormerLength)
{
    b2PhysVec2 zero(0.0f, 0.0f);
    // A zero vector has no direction; it must come back unchanged, not as NaN from a division by
    // zero.
    EXPECT_EQ(0.0f, zero.Normalize());
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.y);

    b2PhysVec2 v(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(5.0f, v.Normalize());
    EXPECT_FLOAT_EQ(0.6f, v.x);
    EXPECT_FLOAT_EQ(0.8f, v.y);
}

TEST(PhysicsMath, MatrixSolveAndInvertAgree)
{
    // The determinant is 2 * 3 - (-1) * 1 = 7, so a solution exists. The matrix is not symmetric,
    // which lets a mix-up of rows and columns between Solve, Invert and b2Mul show.
    b2PhysMat22 m(b2PhysVec2(2.0f, 1.0f), b2PhysVec2(-1.0f, 3.0f));
    b2PhysVec2 b(1.0f, 2.0f);
    b2PhysVec2 x = m.Solve(b);
    b2PhysVec2 back = b2Mul(m, x);
    EXPECT_NEAR(b.x, back.x, 1e-6f);
    EXPECT_NEAR(b.y, back.y, 1e-6f);
    b2PhysVec2 x2 = b2Mul(m.Invert(), b);
    EXPECT_NEAR(x.x, x2.x, 1e-6f);
    EXPECT_NEAR(x.y, x2.y, 1e-6f);
}

TEST(PhysicsMath, RotationAndCrossConventions)
{
    b2PhysMat22 r(0.5f * b2_pi);
    b2PhysVec2 v = b2Mul(r, b2PhysVec2(1.0f, 0.0f));
    EXPECT_NEAR(0.0f, v.x, 1e-6f);
    EXPECT_NEAR(1.0f, v.y, 1e-6f);
    // For a rotation the transpose is the inverse, so this undoes the quarter turn.
    b2PhysVec2 back = b2MulT(r, v);
    EXPECT_NEAR(1.0f, back.x, 1e-6f);

    // Vector cross scalar is (s * y, -s * x), and swapping the operands negates it. Code that
    // mixes up the two overloads gets the opposite sign.
    b2PhysVec2 a = b2Cross(b2PhysVec2(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(b2PhysVec2(4.0f, -2.0f), a);
    b2PhysVec2 c = b2Cross(2.0f, b2PhysVec2(1.0f, 2.0f));
    EXPECT_EQ(b2PhysVec2(-4.0f, 2.0f), c);
}

TEST(PhysicsMath, BoxValidity)
{
    // A box of zero height still counts as valid; only a maximum below the minimum does not.
    b2PhysAABB box;
    box.minVertex.Set(0.0f, 0.0f);
    box.maxVertex.Set(1.0f, 0.0f);
    EXPECT_TRUE(box.IsValid());
    box.maxVertex.Set(-1.0f, 1.0f);
    EXPECT_FALSE(box.IsValid());
    // Comparisons with NaN are false, so a check that merely looked for max < min would accept
    // this box.
    box.maxVertex.Set(std::nanf(""), 1.0f);
    EXPECT_FALSE(box.IsValid());
}

TEST(BlockPool, SizeClassesAndReuse)
{
    struct Case
    {
        int32 request;
        int32 blockSize;
    };
    // Pairs such as 16 and 17 or 96 and 97 sit on either side of a class limit. The classes are
    // not evenly spaced: 321 goes up to 384.
    const Case cases[] = {{1, 16}, {16, 16}, {17, 32}, {96, 96}, {97, 128}, {321, 384}, {640, 640}};
    for (const Case& c : cases)
        EXPECT_EQ(c.blockSize, b2BlockPool::GetBlockSize(c.request)) << c.request;

    b2BlockPool pool;
    void* a = pool.Allocate(1);
    void* b = pool.Allocate(16);
    // Both come from the same 16-byte class chunk, one block apart.
    EXPECT_EQ(16, static_cast<char*>(b) - static_cast<char*>(a));
    // 17 bytes need the 32-byte class, which gets a chunk of its own.
    void* c = pool.Allocate(17);
    EXPECT_EQ(2, pool.GetChunkCount());
    // The block freed last is handed out first.
    pool.Free(b, 16);
    EXPECT_EQ(b, pool.Allocate(16));
    // Freed as 17 and requested as 32: the class decides, not the exact size.
    pool.Free(c, 17);
    EXPECT_EQ(c, pool.Allocate(32));
    EXPECT_EQ(nullptr, pool.Allocate(0));
}

TEST(BlockPool, LargestClassChunkHoldsSixBlocks)
{
    b2BlockPool pool;
    std::set<void*> blocks;
    // 4096 / 640 leaves room for 6 whole blocks and 256 unused bytes, so the seventh request needs
    // a second chunk.
    for (int i = 0; i < 6; ++i)
        blocks.insert(pool.Allocate(640));
    EXPECT_EQ(6u, blocks.size());
    EXPECT_EQ(1, pool.GetChunkCount());
    pool.Allocate(640);
    EXPECT_EQ(2, pool.GetChunkCount());
}

TEST(BlockPool, ChunkArrayGrowsWithoutLosingChunks)
{
    b2BlockPool pool;
    // One 4096-byte chunk per 640-byte class every 6 blocks: 129 chunks.
    std::vector<int*> blocks;
    for (int i = 0; i < 129 * 6; ++i)
    {
        int* p = static_cast<int*>(pool.Allocate(640));
        *p = i;
        blocks.push_back(p);
    }
    EXPECT_EQ(129, pool.GetChunkCount());
    EXPECT_EQ(256, pool.GetChunkSpace());
    // Reading the numbers back shows that growing the chunk array neither moved a block nor handed
    // one out twice.
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i)
        ASSERT_EQ(i, *blocks[i]);

    // Clear gives up the chunks but keeps the array's capacity. The pointers in blocks are
    // dangling from here on.
    pool.Clear();
    EXPECT_EQ(0, pool.GetChunkCount());
    EXPECT_EQ(256, pool.GetChunkSpace());
}

TEST(FrameStack, BufferThenHeap)
{
    std::unique_ptr<b2FrameStack> stack(new b2FrameStack);
    void* whole = stack->Allocate(b2_stackSize);
    EXPECT_EQ(b2_stackSize, stack->GetIndex());
    EXPECT_EQ(b2_stackSize, stack->Free(whole));
    EXPECT_EQ(0, stack->GetIndex());

    // One byte over the whole buffer bypasses it, so the index does not move, yet Free still
    // reports the requested size.
    void* tooBig = stack->Allocate(b2_stackSize + 1);
    EXPECT_EQ(0, stack->GetIndex());
    static_cast<char*>(tooBig)[b2_stackSize] = 1; // usable to its last byte
    EXPECT_EQ(b2_stackSize + 1, stack->Free(tooBig));
    EXPECT_EQ(0, stack->GetIndex());
}

TEST(BlockPool, ReservedBlocksAreHandedOutWithoutNewChunks)
{
    b2BlockPool pool;
    // 192-byte blocks: 21 to a chunk, so 50 take three chunks.
    pool.Reserve(192, 50);
    EXPECT_EQ(3, pool.GetChunkCount());
    EXPECT_EQ(63, pool.GetFreeCount(192));
    EXPECT_EQ(63, pool.GetFreeCount(161)); // the same class
    EXPECT_EQ(0, pool.GetFreeCount(160));

    // The count is a total of free blocks to have ready, not a number to add: 63 already cover 40.
    pool.Reserve(192, 40); // already there
    EXPECT_EQ(3, pool.GetChunkCount());

    std::set<void*> blocks;
    for (int i = 0; i < 63; ++i)
    {
        void* p = pool.Allocate(192);
        // Overwriting a whole block must not disturb those still waiting to be handed out.
        std::memset(p, i, 192);
        blocks.insert(p);
    }
    EXPECT_EQ(63u, blocks.size());
    EXPECT_EQ(3, pool.GetChunkCount());
    EXPECT_EQ(0, pool.GetFreeCount(192));

    // The 64th block opens a fourth chunk and leaves 21 - 1 = 20 free.
    pool.Allocate(192);
    EXPECT_EQ(4, pool.GetChunkCount());
    EXPECT_EQ(20, pool.GetFreeCount(192));
    void* freed = *blocks.begin();
    pool.Free(freed, 192);
    EXPECT_EQ(21, pool.GetFreeCount(192));

    // Reserving on top of free blocks puts the new chunk's in front of them
    // and keeps them all.
    pool.Reserve(192, 22);
    EXPECT_EQ(5, pool.GetChunkCount());
    EXPECT_EQ(42, pool.GetFreeCount(192));
    // The 42 free blocks come out in three groups: 21 from the new chunk, then the freed one, then
    // the 20 left in the fourth chunk. Losing the link between new and old blocks would break this
    // order.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(0u, blocks.count(pool.Allocate(192))) << i;
    EXPECT_EQ(freed, pool.Allocate(192));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(0u, blocks.count(pool.Allocate(192))) << i;
    EXPECT_EQ(5, pool.GetChunkCount());
    EXPECT_EQ(0, pool.GetFreeCount(192));

    // Nonsense sizes and counts change nothing.
    pool.Reserve(0, 10);
    pool.Reserve(641, 10);
    pool.Reserve(16, -5);
    EXPECT_EQ(5, pool.GetChunkCount());
    pool.Clear();
    // Free lists have to be emptied along with the chunks, or they would point into released
    // memory.
    EXPECT_EQ(0, pool.GetFreeCount(192));
}

TEST(FrameStack, DeepUseTakesTheHeapOnceThenTheSpillBlock)
{
    std::unique_ptr<b2FrameStack> stack(new b2FrameStack);
    // One step's pattern: most of the buffer, then two requests past it.
    auto step = [&](int32 first, int32 second) {
        // Only 1000 bytes stay free in the buffer, so requests of 30000 and more cannot fit there.
        void* base = stack->Allocate(b2_stackSize - 1000);
        char* a = static_cast<char*>(stack->Allocate(first));
        char* b = static_cast<char*>(stack->Allocate(second));
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(a) % 16);
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(b) % 16);
        std::memset(a, 1, first);
        std::memset(b, 2, second);
        EXPECT_EQ(1, a[first - 1]); // the second does not overlap the first
        EXPECT_EQ(second, stack->Free(b));
        EXPECT_EQ(first, stack->Free(a));
        stack->Free(base);
        EXPECT_EQ(0, stack->GetIndex());
        EXPECT_EQ(0, stack->GetEntryCount());
    };

    // 50001 rounds up to 50016, and with 30000 that makes 80016. Half as much again is 120024,
    // rounded up to 120032.
    step(30000, 50001);
    EXPECT_EQ(2, stack->GetHeapCount());
    // What went past the buffer and half as much again.
    EXPECT_EQ(120032, stack->GetSpillSize());

    for (int i = 0; i < 3; ++i)
        step(30000, 50001);
    EXPECT_EQ(2, stack->GetHeapCount());

    // Less fits, and so does somewhat more; much more takes the heap once
    // more and grows the block.
    step(10, 20);
    // 30000 + 90000 = 120000 still fits in 120032.
    step(30000, 90000);
    EXPECT_EQ(2, stack->GetHeapCount());
    EXPECT_EQ(120032, stack->GetSpillSize());
    // 30000 fits in the block but 100000 no longer does, so just one request goes to the heap. The
    // new size is 130000 * 1.5 = 195000, rounded up to 195008.
    step(30000, 100000);
    EXPECT_EQ(3, stack->GetHeapCount());
    EXPECT_EQ(195008, stack->GetSpillSize());
    step(30000, 100000);
    EXPECT_EQ(3, stack->GetHeapCount());
}

TEST(FrameStack, AllocationsAreAlignedAndReleasedInReverse)
{
    std::unique_ptr<b2FrameStack> stack(new b2FrameStack);
    // Three bytes would leave the next address unaligned unless the size is rounded up; the index
    // returning to 0 shows that the padding is released too.
    void* a = stack->Allocate(3);
    void* b = stack->Allocate(24);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(b) % 16);
    EXPECT_EQ(2, stack->GetEntryCount());
    stack->Free(b);
    stack->Free(a);
    EXPECT_EQ(0, stack->GetIndex());
    EXPECT_EQ(0, stack->GetEntryCount());
}

TEST(OverloadFlag, SetAndCleared)
{
    b2SetWorldOverloaded(true);
    EXPECT_TRUE(b2IsWorldOverloaded());
    // The flag is global and outlives the test, so it is left cleared for whatever runs next.
    b2SetWorldOverloaded(false);
    EXPECT_FALSE(b2IsWorldOverloaded());
}
