#ifndef VORN_UTILS_MEMORYPOOL_MEMORYPOOL_H
#define VORN_UTILS_MEMORYPOOL_MEMORYPOOL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace vorn {

// Fixed-size slots handed out from blocks of a fixed number of slots. One
// block is current; new objects come from it and objects given back to it
// cost nothing more. Empty blocks return to the heap in batches: after every
// so many frees (as many as a block has slots) the pool drops its empty
// blocks and makes the least used block current. Requests larger than a slot,
// and every request while no block memory is left, go to the general heap.
//
// Not locked: one pool serves one thread at a time.
class CMemoryPool
{
public:
	// slotSize: bytes of one object; slotsPerBlock: N; alignment: the
	// alignment (a power of two) the objects need, by default that which
	// malloc gives. Slots lie that far apart, rounded up, and a pointer's
	// size and alignment at least, as a free slot holds a link.
	CMemoryPool( size_t slotSize, int slotsPerBlock, size_t alignment = alignof( std::max_align_t ) );
	~CMemoryPool();

	void* Allocate( size_t size )
	{
		// Inline while the current block has room, as it mostly has.
		CBlock* const block = myCurrent;
		if( block != nullptr && size <= block->slotSize )
		{
			if( void* const slot = TakeSlot( block ) )
				return slot;
		}
		return AllocateElsewhere( size );
	}
	// The same for an object that fits a slot, as the pool's own class
	// does: its size needs no look.
	void* AllocateFitting( size_t size )
	{
		CBlock* const block = myCurrent;
		if( block != nullptr )
		{
			if( void* const slot = TakeSlot( block ) )
				return slot;
		}
		return AllocateElsewhere( size );
	}
	// The same when the current block has room; null otherwise, when
	// Allocate is left to find it.
	void* AllocateInCurrent( size_t size )
	{
		CBlock* const block = myCurrent;
		if( block != nullptr && size <= block->slotSize )
			return TakeSlot( block );
		return nullptr;
	}
	void Free( void* pointer )
	{
		// Inline when the slot lies in the current block or in that of the
		// last free, as it mostly does while a tree is freed, and no
		// compaction is due.
		if( pointer != nullptr && myFreeCounter < mySlotsPerBlock )
		{
			CBlock* const block = Holds( myCurrent, pointer ) ? myCurrent : Holds( myLastFreedInto, pointer ) ? myLastFreedInto : nullptr;
			if( block != nullptr )
			{
				++myFreeCounter;
				GiveBack( block, pointer );
				return;
			}
		}
		FreeElsewhere( pointer );
	}

	// Frees every block; objects still in them are lost.
	void Clear();

	int GetBlockCount() const;
	int GetUsedCount() const;

	// Index of the current block in creation order, -1 for none.
	int GetCurrentBlockIndex() const;
	int GetBlockUsedCount( int index ) const;

	// Writes "CMemoryPool Dump: <blocks> / <used slots>" as a debug log line.
	void Dump() const;

private:
	CMemoryPool( const CMemoryPool& ) = delete;
	CMemoryPool& operator=( const CMemoryPool& ) = delete;

	// A free slot holds the link to the next free one in its own room; a
	// slot in use is all the object's.
	struct CSlot
	{
		CSlot* next;
	};

	// Slots from carved on have never been handed out: they are taken in
	// order once the free list is empty, so a new block is not walked whole
	// (and paged in) before its first object, and each slot is first
	// touched by the object that gets it.
	struct CBlock
	{
		char* memory = nullptr;
		CSlot* free = nullptr;
		size_t slotSize = 0;
		size_t byteSize = 0;
		int usedCount = 0;
		// The next slot never handed out, and the end of the block's
		// slots; the same when there is none.
		char* carved = nullptr;
		char* carvedEnd = nullptr;
	};

	// A slot of the block, null when it has none left.
	void* TakeSlot( CBlock* block )
	{
		if( CSlot* const slot = block->free )
		{
			block->free = slot->next;
			++block->usedCount;
			return slot;
		}
		char* const slot = block->carved;
		if( slot != block->carvedEnd )
		{
			++block->usedCount;
			block->carved = slot + mySlotStride;
			return slot;
		}
		return nullptr;
	}

	// Allocate when the current block has no room: from another block, a
	// new one, or the general heap.
	void* AllocateElsewhere( size_t size );
	// Makes a block with a free slot current, a new one when none has one.
	void FindRoom();
	CBlock* CreateBlock();
	static void DestroyBlock( CBlock* block );
	// Free when the slot is not found inline, or compaction is due.
	void FreeElsewhere( void* pointer );
	static bool HasFreeSlot( const CBlock* block, int slotsPerBlock );
	// Whether the block, which may be null, holds the pointer: one unsigned
	// comparison of the distance from the block's start, as an address
	// before it wraps round to a large distance and a block without memory
	// has no bytes.
	static bool Holds( const CBlock* block, const void* pointer )
	{
		return block != nullptr &&
			reinterpret_cast< std::uintptr_t >( pointer ) - reinterpret_cast< std::uintptr_t >( block->memory ) < block->byteSize;
	}
	static void GiveBack( CBlock* block, void* pointer )
	{
		CSlot* const slot = static_cast< CSlot* >( pointer );
		slot->next = block->free;
		block->free = slot;
		if( block->usedCount > 0 )
			--block->usedCount;
	}
	void Compact();

	std::vector< CBlock* > myBlocks;
	CBlock* myCurrent;
	// The block that took the last free found by walking myBlocks; null
	// for none.
	CBlock* myLastFreedInto;
	int myFreeCounter;
	size_t mySlotSize;
	size_t mySlotStride;
	int mySlotsPerBlock;

public:
	// Frees many slots one after another, as those of a tree of objects
	// made one after another: while they lie in one block they are linked
	// here, and go to the block with their count at once when the run
	// reaches a slot of another block or ends, instead of each through
	// Free's look for its block. Until then a slot freed here is neither
	// handed out again nor counted free, so that frees and allocations
	// through the pool in between stay right. A run ends before its pool.
	class CFreeRun
	{
	public:
		explicit CFreeRun( CMemoryPool& pool ) : myPool( pool ) { }
		~CFreeRun() { End(); }

		// As CMemoryPool::Free; null is ignored.
		void Free( void* pointer )
		{
			if( reinterpret_cast< std::uintptr_t >( pointer ) - myStart < myBytes )
			{
				CSlot* const slot = static_cast< CSlot* >( pointer );
				slot->next = myFirst;
				myFirst = slot;
				++myCount;
				return;
			}
			FreeOutside( pointer );
		}
		// Gives the slots freed so far to their block; the run may go on.
		void End();

	private:
		CFreeRun( const CFreeRun& ) = delete;
		CFreeRun& operator=( const CFreeRun& ) = delete;

		// A slot outside the run's block: the run goes on in its block,
		// when that is found as Free finds it inline; otherwise the slot
		// goes through Free.
		void FreeOutside( void* pointer );

		CMemoryPool& myPool;
		CBlock* myBlock = nullptr;
		// The block's bytes; none while there is no block.
		std::uintptr_t myStart = 0;
		std::uintptr_t myBytes = 0;
		// The newest slot freed and the first, whose link goes to the
		// block's free list.
		CSlot* myFirst = nullptr;
		CSlot* myLast = nullptr;
		int myCount = 0;
	};
};

// Base of a class whose objects come from a pool of their own, in blocks of
// N. Classes derived from T share that pool; a derived object larger than T
// is served by the general heap through the same calls.
//
// Objects are deleted as what they are, never through this base: its
// destructor is not virtual, so that a class without virtual functions of
// its own carries no table pointer in each of its objects. A class whose
// objects are deleted through a base of its own declares that virtual.
template <class T, int N>
class CMemoryPoolObject
{
protected:
	~CMemoryPoolObject() = default;

public:
	// The pool is made on first use and never destroyed: objects of T may be
	// deleted from exit routines, after every static destructor could run.
	// Once made, it is reached by a plain load instead of the check of a
	// guarded static at every new and delete.
	static CMemoryPool& GetPool()
	{
		CMemoryPool* const pool = thePool.load( std::memory_order_acquire );
		return pool != nullptr ? *pool : MakePool();
	}

	// Null when even the heap is exhausted; the new-expression then yields
	// null instead of throwing.
	static void* operator new( size_t size ) noexcept
	{
		// The pool's slots are of the size of T.
		return size <= sizeof( T ) ? GetPool().AllocateFitting( size ) : GetPool().Allocate( size );
	}
	static void operator delete( void* pointer ) { GetPool().Free( pointer ); }

	static void* operator new( size_t, void* where ) noexcept { return where; }
	static void operator delete( void*, void* ) { }

private:
	__attribute__(( noinline )) static CMemoryPool& MakePool()
	{
		// Made once even when threads of their own first reach it at once.
		static CMemoryPool* const pool = new CMemoryPool( sizeof( T ), N, alignof( T ) );
		thePool.store( pool, std::memory_order_release );
		return *pool;
	}

	static inline std::atomic< CMemoryPool* > thePool{ nullptr };
};

} // end of namespace vorn

#endif
