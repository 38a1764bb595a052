#include "vorn/utils/memorypool/memorypool.h"

#include "vorn/log.h"

#include <cstdlib>

namespace vorn {

namespace {

// The distance between slots: the object's size rounded up to its
// alignment, and room for the link at least. Blocks come from malloc, which
// aligns them for any object, so every slot is aligned as its object needs
// while that needs no more than malloc gives.
size_t SlotStride( size_t size, size_t alignment )
{
	const size_t link = sizeof( void* );
	if( alignment < alignof( void* ) )
		alignment = alignof( void* );
	if( alignment > alignof( std::max_align_t ) )
		alignment = alignof( std::max_align_t );
	const size_t rounded = ( size + alignment - 1 ) / alignment * alignment;
	return rounded > link ? rounded : ( link + alignment - 1 ) / alignment * alignment;
}

} // end of anonymous namespace

CMemoryPool::CMemoryPool( size_t slotSize, int slotsPerBlock, size_t alignment ) :
	myCurrent( nullptr ),
	myLastFreedInto( nullptr ),
	myFreeCounter( 0 ),
	mySlotSize( slotSize ),
	mySlotStride( SlotStride( slotSize, alignment ) ),
	mySlotsPerBlock( slotsPerBlock > 0 ? slotsPerBlock : 1 )
{
	myCurrent = CreateBlock();
	myBlocks.push_back( myCurrent );
}

CMemoryPool::~CMemoryPool()
{
	Clear();
}

CMemoryPool::CBlock* CMemoryPool::CreateBlock()
{
	CBlock* block = new CBlock;
	block->slotSize = mySlotSize;

	block->memory = static_cast< char* >( std::malloc( mySlotStride * static_cast< size_t >( mySlotsPerBlock ) ) );
	if( block->memory == nullptr )
	{
		// Nothing to carve: every request goes to the heap.
		return block;
	}
	block->byteSize = mySlotStride * static_cast< size_t >( mySlotsPerBlock );
	block->carved = block->memory;
	block->carvedEnd = block->memory + block->byteSize;
	return block;
}

void CMemoryPool::DestroyBlock( CBlock* block )
{
	std::free( block->memory );
	delete block;
}

bool CMemoryPool::HasFreeSlot( const CBlock* block, int slotsPerBlock )
{
	return block->usedCount < slotsPerBlock;
}

void CMemoryPool::FindRoom()
{
	myCurrent = nullptr;
	for( size_t i = myBlocks.size(); i > 0; --i )
	{
		if( HasFreeSlot( myBlocks[ i - 1 ], mySlotsPerBlock ) )
		{
			myCurrent = myBlocks[ i - 1 ];
			break;
		}
	}
	if( myCurrent == nullptr )
	{
		myCurrent = CreateBlock();
		myBlocks.push_back( myCurrent );
	}
}

void* CMemoryPool::AllocateElsewhere( size_t size )
{
	if( myCurrent == nullptr || !HasFreeSlot( myCurrent, mySlotsPerBlock ) )
		FindRoom();

	CBlock* block = myCurrent;
	if( block->memory != nullptr && block->slotSize >= size )
	{
		if( void* const slot = TakeSlot( block ) )
			return slot;
	}

	return std::malloc( size );
}

void CMemoryPool::Compact()
{
	for( std::vector< CBlock* >::iterator i = myBlocks.begin(); i != myBlocks.end(); )
	{
		if( *i != myCurrent && ( *i )->usedCount == 0 )
		{
			if( *i == myLastFreedInto )
				myLastFreedInto = nullptr;
			DestroyBlock( *i );
			i = myBlocks.erase( i );
		}
		else
		{
			++i;
		}
	}

	CBlock* least = myCurrent;
	for( CBlock* block : myBlocks )
	{
		if( least == nullptr || block->usedCount < least->usedCount )
			least = block;
	}
	myCurrent = least;
}

void CMemoryPool::FreeElsewhere( void* pointer )
{
	if( pointer == nullptr )
		return;

	if( ++myFreeCounter > mySlotsPerBlock )
	{
		myFreeCounter = 0;
		Compact();
	}

	if( Holds( myCurrent, pointer ) )
	{
		GiveBack( myCurrent, pointer );
		return;
	}
	// A tree is mostly freed in the order its nodes were made, so the block
	// of the last free mostly holds the next one too: without this look,
	// freeing a tree of many blocks walked the block list for each node.
	if( Holds( myLastFreedInto, pointer ) )
	{
		GiveBack( myLastFreedInto, pointer );
		return;
	}

	for( std::vector< CBlock* >::iterator i = myBlocks.begin(); i != myBlocks.end(); )
	{
		CBlock* block = *i;
		if( Holds( block, pointer ) )
		{
			GiveBack( block, pointer );
			myLastFreedInto = block;
			return;
		}

		if( block != myCurrent && block->usedCount == 0 )
		{
			if( block == myLastFreedInto )
				myLastFreedInto = nullptr;
			DestroyBlock( block );
			i = myBlocks.erase( i );
		}
		else
		{
			++i;
		}
	}

	std::free( pointer );
}

void CMemoryPool::CFreeRun::End()
{
	if( myCount == 0 )
		return;
	// In the order single frees would have put them.
	myLast->next = myBlock->free;
	myBlock->free = myFirst;
	myBlock->usedCount = myBlock->usedCount > myCount ? myBlock->usedCount - myCount : 0;
	myPool.myFreeCounter += myCount;
	myBlock = nullptr;
	myStart = 0;
	myBytes = 0;
	myFirst = nullptr;
	myLast = nullptr;
	myCount = 0;
	// The compaction that single frees would have made on their way.
	if( myPool.myFreeCounter > myPool.mySlotsPerBlock )
	{
		myPool.myFreeCounter = 0;
		myPool.Compact();
	}
}

void CMemoryPool::CFreeRun::FreeOutside( void* pointer )
{
	if( pointer == nullptr )
		return;
	End();
	CBlock* const block = Holds( myPool.myCurrent, pointer ) ? myPool.myCurrent : Holds( myPool.myLastFreedInto, pointer ) ? myPool.myLastFreedInto : nullptr;
	if( block == nullptr )
	{
		// Another block, found by the walk that makes it the block of the
		// last free, where the next slot then starts a run; or the heap.
		myPool.FreeElsewhere( pointer );
		return;
	}
	CSlot* const slot = static_cast< CSlot* >( pointer );
	slot->next = nullptr;
	myBlock = block;
	myStart = reinterpret_cast< std::uintptr_t >( block->memory );
	myBytes = block->byteSize;
	myFirst = slot;
	myLast = slot;
	myCount = 1;
}

void CMemoryPool::Clear()
{
	for( CBlock* block : myBlocks )
		DestroyBlock( block );
	myBlocks.clear();
	myCurrent = nullptr;
	myLastFreedInto = nullptr;
	myFreeCounter = 0;
}

int CMemoryPool::GetBlockCount() const
{
	return static_cast< int >( myBlocks.size() );
}

int CMemoryPool::GetUsedCount() const
{
	int used = 0;
	for( const CBlock* block : myBlocks )
		used += block->usedCount;
	return used;
}

int CMemoryPool::GetCurrentBlockIndex() const
{
	for( size_t i = 0; i < myBlocks.size(); ++i )
	{
		if( myBlocks[ i ] == myCurrent )
			return static_cast< int >( i );
	}
	return -1;
}

int CMemoryPool::GetBlockUsedCount( int index ) const
{
	if( index < 0 || index >= static_cast< int >( myBlocks.size() ) )
		return 0;
	return myBlocks[ index ]->usedCount;
}

void CMemoryPool::Dump() const
{
	CLog::GetSingleton()->Debug() << "CMemoryPool Dump: " << GetBlockCount() << " / " << GetUsedCount() << std::endl;
}

} // end of namespace vorn
