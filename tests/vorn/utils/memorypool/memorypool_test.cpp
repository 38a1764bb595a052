#include "vorn/utils/memorypool/memorypool.h"

#include "vorn/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vorn {
namespace {

TEST( MemoryPool, SecondBlockOnlyWhenTheFirstIsFull )
{
	CMemoryPool pool( 32, 4 );
	std::vector< void* > objects;
	for( int i = 0; i < 4; ++i )
		objects.push_back( pool.Allocate( 32 ) );
	EXPECT_EQ( 1, pool.GetBlockCount() );
	objects.push_back( pool.Allocate( 32 ) );
	EXPECT_EQ( 2, pool.GetBlockCount() );
	EXPECT_EQ( 5, pool.GetUsedCount() );

	// Slots are distinct and usable to their full size.
	for( size_t i = 0; i < objects.size(); ++i )
		std::memset( objects[ i ], static_cast< int >( i ), 32 );
	for( size_t i = 0; i < objects.size(); ++i )
		EXPECT_EQ( static_cast< char >( i ), static_cast< char* >( objects[ i ] )[ 31 ] );

	for( void* object : objects )
		pool.Free( object );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

TEST( MemoryPool, AllocationInTheCurrentBlockOnlyWhileItHasRoom )
{
	CMemoryPool pool( 16, 4 );
	std::vector< void* > slots;
	for( int i = 0; i < 4; ++i )
	{
		void* const slot = pool.AllocateInCurrent( 16 );
		ASSERT_NE( nullptr, slot );
		std::memset( slot, i + 1, 16 );
		slots.push_back( slot );
	}
	EXPECT_EQ( 1, pool.GetBlockCount() );
	EXPECT_EQ( 4, pool.GetUsedCount() );
	for( size_t i = 0; i < slots.size(); ++i )
		EXPECT_EQ( static_cast< char >( i + 1 ), static_cast< char* >( slots[ i ] )[ 15 ] );

	// A full block, or more than a slot holds: nothing taken, no block made.
	EXPECT_EQ( nullptr, pool.AllocateInCurrent( 16 ) );
	pool.Free( slots[ 2 ] );
	EXPECT_EQ( nullptr, pool.AllocateInCurrent( 17 ) );
	EXPECT_EQ( 3, pool.GetUsedCount() );
	EXPECT_EQ( 1, pool.GetBlockCount() );
	// A slot freed into the current block is taken again.
	EXPECT_EQ( slots[ 2 ], pool.AllocateInCurrent( 16 ) );
	EXPECT_EQ( 4, pool.GetUsedCount() );

	for( void* slot : slots )
		pool.Free( slot );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

TEST( MemoryPool, FreedSlotIsReused )
{
	CMemoryPool pool( 16, 8 );
	void* first = pool.Allocate( 16 );
	pool.Allocate( 16 );
	pool.Free( first );
	EXPECT_EQ( first, pool.Allocate( 16 ) );
	EXPECT_EQ( 2, pool.GetUsedCount() );
}

TEST( MemoryPool, FreedSlotsAndUntouchedOnesFillTheBlockEachOnce )
{
	// Slots given back are handed out again before the block's unused
	// ones, and every slot of the block is handed out once before a second
	// block is made.
	const int n = 6;
	CMemoryPool pool( 24, n );
	std::vector< void* > objects;
	for( int i = 0; i < 3; ++i )
		objects.push_back( pool.Allocate( 24 ) );
	pool.Free( objects[ 1 ] );
	pool.Free( objects[ 0 ] );
	EXPECT_EQ( objects[ 0 ], pool.Allocate( 24 ) );
	EXPECT_EQ( objects[ 1 ], pool.Allocate( 24 ) );
	for( int i = 3; i < n; ++i )
		objects.push_back( pool.Allocate( 24 ) );
	EXPECT_EQ( 1, pool.GetBlockCount() );
	EXPECT_EQ( n, pool.GetUsedCount() );
	std::vector< void* > sorted = objects;
	std::sort( sorted.begin(), sorted.end() );
	EXPECT_EQ( sorted.end(), std::adjacent_find( sorted.begin(), sorted.end() ) );
	for( size_t i = 0; i < objects.size(); ++i )
		std::memset( objects[ i ], static_cast< int >( i + 1 ), 24 );
	for( size_t i = 0; i < objects.size(); ++i )
		EXPECT_EQ( static_cast< char >( i + 1 ), static_cast< char* >( objects[ i ] )[ 0 ] );

	void* further = pool.Allocate( 24 );
	EXPECT_EQ( 2, pool.GetBlockCount() );
	EXPECT_EQ( objects.end(), std::find( objects.begin(), objects.end(), further ) );
	pool.Free( further );
	for( void* object : objects )
		pool.Free( object );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

TEST( MemoryPool, SlotsLieAsFarApartAsTheirAlignmentAndTheLinkNeed )
{
	struct CCase
	{
		size_t slotSize;
		size_t alignment;
		size_t stride;
	};
	const CCase cases[] = {
		{ 24, 8, 24 },
		{ 104, 8, 104 },
		{ 100, 8, 104 },
		{ 24, 16, 32 },
		// The default is malloc's alignment.
		{ 24, 0, 32 },
		// A free slot holds a pointer.
		{ 4, 4, 8 },
		{ 1, 1, 8 },
	};
	const int slots = 6;
	for( const CCase& c : cases )
	{
		SCOPED_TRACE( "size " + std::to_string( c.slotSize ) + ", alignment " + std::to_string( c.alignment ) );
		CMemoryPool pool = c.alignment == 0 ? CMemoryPool( c.slotSize, slots ) : CMemoryPool( c.slotSize, slots, c.alignment );
		std::vector< char* > objects;
		for( int i = 0; i < slots; ++i )
			objects.push_back( static_cast< char* >( pool.Allocate( c.slotSize ) ) );
		EXPECT_EQ( 1, pool.GetBlockCount() );
		std::vector< char* > sorted = objects;
		std::sort( sorted.begin(), sorted.end() );
		const size_t alignment = std::max( c.alignment == 0 ? alignof( std::max_align_t ) : c.alignment, alignof( void* ) );
		for( int i = 0; i < slots; ++i )
		{
			EXPECT_EQ( 0u, reinterpret_cast< std::uintptr_t >( sorted[ i ] ) % alignment );
			if( i > 0 )
			{
				EXPECT_EQ( c.stride, static_cast< size_t >( sorted[ i ] - sorted[ i - 1 ] ) );
			}
		}

		// Objects filled to their full size, some freed and made anew,
		// leave the others whole.
		for( int i = 0; i < slots; ++i )
			std::memset( objects[ i ], 'a' + i, c.slotSize );
		for( int i = 0; i < slots; i += 2 )
			pool.Free( objects[ i ] );
		for( int i = 0; i < slots; i += 2 )
		{
			objects[ i ] = static_cast< char* >( pool.Allocate( c.slotSize ) );
			std::memset( objects[ i ], 'A' + i, c.slotSize );
		}
		EXPECT_EQ( 1, pool.GetBlockCount() );
		for( int i = 0; i < slots; ++i )
		{
			const std::string expected( c.slotSize, static_cast< char >( ( i % 2 == 0 ? 'A' : 'a' ) + i ) );
			EXPECT_EQ( expected, std::string( objects[ i ], c.slotSize ) );
		}
		for( char* object : objects )
			pool.Free( object );
		EXPECT_EQ( 0, pool.GetUsedCount() );
	}
}

TEST( MemoryPool, LargerObjectsComeFromTheHeap )
{
	CMemoryPool pool( 16, 8 );
	void* large = pool.Allocate( 64 );
	ASSERT_NE( nullptr, large );
	EXPECT_EQ( 0, pool.GetUsedCount() );
	std::memset( large, 1, 64 );
	pool.Free( large );  // back to the heap; the sanitizers would see a mistake
	EXPECT_EQ( 0, pool.GetUsedCount() );
	EXPECT_EQ( 1, pool.GetBlockCount() );
}

TEST( MemoryPool, CompactionOnTheFreeAfterNDropsEmptyBlocksAndPicksTheLeastUsed )
{
	const int n = 4;
	CMemoryPool pool( 8, n );
	std::vector< void* > objects;
	for( int i = 0; i < 3 * n; ++i )
		objects.push_back( pool.Allocate( 8 ) );
	ASSERT_EQ( 3, pool.GetBlockCount() );
	ASSERT_EQ( 2, pool.GetCurrentBlockIndex() );

	// Empty the first block: four frees, no compaction yet.
	for( int i = 0; i < n; ++i )
		pool.Free( objects[ i ] );
	EXPECT_EQ( 3, pool.GetBlockCount() );

	// The fifth free compacts before it gives its slot back: the empty first
	// block goes; no block holds fewer than the current one, so it stays.
	pool.Free( objects[ n ] );
	EXPECT_EQ( 2, pool.GetBlockCount() );
	EXPECT_EQ( 1, pool.GetCurrentBlockIndex() );
	EXPECT_EQ( n - 1, pool.GetBlockUsedCount( 0 ) );
	EXPECT_EQ( n, pool.GetBlockUsedCount( 1 ) );

	// Leave one object in the first block and two in the current one; the
	// next compaction makes the first block current.
	pool.Free( objects[ n + 1 ] );
	pool.Free( objects[ n + 2 ] );
	pool.Free( objects[ 2 * n ] );
	pool.Free( objects[ 2 * n + 1 ] );
	EXPECT_EQ( 1, pool.GetCurrentBlockIndex() );
	pool.Free( objects[ 2 * n + 2 ] );
	EXPECT_EQ( 0, pool.GetCurrentBlockIndex() );
	EXPECT_EQ( 1, pool.GetBlockUsedCount( 0 ) );
	EXPECT_EQ( 1, pool.GetBlockUsedCount( 1 ) );

	pool.Free( objects[ n + 3 ] );
	pool.Free( objects[ 2 * n + 3 ] );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

TEST( MemoryPool, CompactionKeepsTheCurrentBlockWhenNoneHasFewerUsed )
{
	CMemoryPool pool( 8, 2 );
	void* a = pool.Allocate( 8 );
	void* b = pool.Allocate( 8 );
	void* c = pool.Allocate( 8 );  // second block, current
	void* d = pool.Allocate( 8 );
	EXPECT_EQ( 1, pool.GetCurrentBlockIndex() );
	pool.Free( d );
	pool.Free( a );
	EXPECT_EQ( 1, pool.GetCurrentBlockIndex() );
	pool.Free( b );  // third free compacts: both blocks hold one, the current stays
	EXPECT_EQ( 1, pool.GetCurrentBlockIndex() );
	EXPECT_EQ( 2, pool.GetBlockCount() );
	pool.Free( c );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

TEST( MemoryPool, FreeDropsTheEmptyBlocksItPassesOnItsWay )
{
	const int n = 4;
	CMemoryPool pool( 8, n );
	std::vector< void* > objects;
	for( int i = 0; i < 3 * n; ++i )
		objects.push_back( pool.Allocate( 8 ) );

	// Empty the current third block; the fifth free then compacts, keeps the
	// empty current block and leaves the counter at 0.
	for( int i = 2 * n; i < 3 * n; ++i )
		pool.Free( objects[ i ] );
	pool.Free( objects[ 0 ] );
	ASSERT_EQ( 3, pool.GetBlockCount() );
	ASSERT_EQ( 2, pool.GetCurrentBlockIndex() );

	// Empty the first block without a compaction.
	for( int i = 1; i < n; ++i )
		pool.Free( objects[ i ] );
	EXPECT_EQ( 3, pool.GetBlockCount() );

	// Freeing from the second block walks past the empty first one.
	pool.Free( objects[ n ] );
	EXPECT_EQ( 2, pool.GetBlockCount() );
	EXPECT_EQ( n - 1, pool.GetBlockUsedCount( 0 ) );

	// New objects come from the current block again.
	void* again = pool.Allocate( 8 );
	EXPECT_EQ( 1, pool.GetBlockUsedCount( 1 ) );
	pool.Free( again );
	for( int i = n + 1; i < 2 * n; ++i )
		pool.Free( objects[ i ] );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

TEST( MemoryPool, FreesFindTheirBlockAfterTheBlockOfTheLastFreeWentAway )
{
	// The block that took the last frees goes away, by a compaction or by
	// a free that walks past it, and the frees after that still go back to
	// their own blocks (the sanitizers see a look into the block gone).
	const int n = 4;
	{
		CMemoryPool pool( 8, n );
		std::vector< void* > objects;
		for( int i = 0; i < 3 * n; ++i )
			objects.push_back( pool.Allocate( 8 ) );
		for( int i = 0; i < n; ++i )
			pool.Free( objects[ i ] );
		// The fifth free compacts and drops the empty first block.
		pool.Free( objects[ n ] );
		ASSERT_EQ( 2, pool.GetBlockCount() );
		for( int i = n + 1; i < 3 * n; ++i )
			pool.Free( objects[ i ] );
		EXPECT_EQ( 0, pool.GetUsedCount() );
	}
	{
		CMemoryPool pool( 8, n );
		std::vector< void* > objects;
		for( int i = 0; i < 3 * n; ++i )
			objects.push_back( pool.Allocate( 8 ) );
		void* large = pool.Allocate( 64 );
		// Empties the current block; the fifth free compacts and keeps it.
		for( int i = 2 * n; i < 3 * n; ++i )
			pool.Free( objects[ i ] );
		for( int i = 0; i < n; ++i )
			pool.Free( objects[ i ] );
		ASSERT_EQ( 3, pool.GetBlockCount() );
		// Freeing what no block holds walks past the empty first block and
		// drops it.
		pool.Free( large );
		ASSERT_EQ( 2, pool.GetBlockCount() );
		for( int i = n; i < 2 * n; ++i )
			pool.Free( objects[ i ] );
		EXPECT_EQ( 0, pool.GetUsedCount() );
		std::vector< void* > more;
		for( int i = 0; i < 2 * n; ++i )
			more.push_back( pool.Allocate( 8 ) );
		EXPECT_EQ( 2 * n, pool.GetUsedCount() );
		for( void* object : more )
			pool.Free( object );
		EXPECT_EQ( 0, pool.GetUsedCount() );
	}
}

TEST( MemoryPool, RunOfFreesGivesItsSlotsBackAsSingleFreesWould )
{
	// Slots of three blocks, freed out of order and with null and a heap
	// block among them, each block's slots given back when the run leaves
	// it: they are counted free and handed out again, the last freed first,
	// before any slot not freed and before a new block. No block empties,
	// so that none goes.
	const int n = 4;
	CMemoryPool pool( 8, n );
	void* large = pool.Allocate( 64 );
	std::vector< void* > objects;
	for( int i = 0; i < 3 * n; ++i )
		objects.push_back( pool.Allocate( 8 ) );
	ASSERT_EQ( 3, pool.GetBlockCount() );
	const std::vector< int > freed = { 1, 0, 5, 6, 9, 2, 4, 10 };
	{
		CMemoryPool::CFreeRun run( pool );
		run.Free( nullptr );
		for( size_t i = 0; i < freed.size(); ++i )
		{
			run.Free( objects[ freed[ i ] ] );
			if( i == 4 )
				run.Free( large );  // back to the heap; the sanitizers would see a mistake
		}
		run.End();
		EXPECT_EQ( 3 * n - static_cast< int >( freed.size() ), pool.GetUsedCount() );
		// Ended, the run may go on.
		run.Free( objects[ 11 ] );
	}
	EXPECT_EQ( 3 * n - static_cast< int >( freed.size() ) - 1, pool.GetUsedCount() );
	EXPECT_EQ( 3, pool.GetBlockCount() );

	// Each block hands out its slots in the reverse order of their frees.
	std::vector< void* > again;
	for( size_t i = 0; i < freed.size() + 1; ++i )
		again.push_back( pool.Allocate( 8 ) );
	EXPECT_EQ( 3, pool.GetBlockCount() );
	EXPECT_EQ( 3 * n, pool.GetUsedCount() );
	std::vector< void* > expected;
	for( int index : freed )
		expected.push_back( objects[ index ] );
	expected.push_back( objects[ 11 ] );
	std::vector< void* > sortedAgain = again;
	std::sort( sortedAgain.begin(), sortedAgain.end() );
	std::sort( expected.begin(), expected.end() );
	EXPECT_EQ( expected, sortedAgain );
	// Within each block, the reverse order of the frees.
	std::vector< int > freeOrder = freed;
	freeOrder.push_back( 11 );
	for( int block = 0; block < 3; ++block )
	{
		std::vector< int > handedOut;
		for( void* object : again )
		{
			const int index = static_cast< int >( std::find( objects.begin(), objects.end(), object ) - objects.begin() );
			if( index / n == block )
				handedOut.push_back( index );
		}
		std::vector< int > reversed;
		for( auto i = freeOrder.rbegin(); i != freeOrder.rend(); ++i )
		{
			if( *i / n == block )
				reversed.push_back( *i );
		}
		EXPECT_EQ( reversed, handedOut ) << "block " << block;
	}
	for( void* object : objects )
		pool.Free( object );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

TEST( MemoryPool, FreesAndAllocationsThroughThePoolDuringARunStayRight )
{
	// The slots a run holds are still in use to the pool until the run
	// gives them back: a slot freed through the pool meanwhile is handed
	// out first, and none is handed out twice.
	const int n = 4;
	CMemoryPool pool( 8, n );
	void* a = pool.Allocate( 8 );
	void* b = pool.Allocate( 8 );
	void* c = pool.Allocate( 8 );
	{
		CMemoryPool::CFreeRun run( pool );
		run.Free( a );
		run.Free( b );
		EXPECT_EQ( 3, pool.GetUsedCount() );
		pool.Free( c );
		EXPECT_EQ( 2, pool.GetUsedCount() );
		EXPECT_EQ( c, pool.Allocate( 8 ) );
		void* d = pool.Allocate( 8 );
		EXPECT_NE( a, d );
		EXPECT_NE( b, d );
		EXPECT_NE( c, d );
		pool.Free( d );
		pool.Free( c );
	}
	EXPECT_EQ( 0, pool.GetUsedCount() );
	void* first = pool.Allocate( 8 );
	void* second = pool.Allocate( 8 );
	void* third = pool.Allocate( 8 );
	EXPECT_EQ( b, first );
	EXPECT_EQ( a, second );
	EXPECT_NE( a, third );
	EXPECT_NE( b, third );
	EXPECT_EQ( 3, pool.GetUsedCount() );
	pool.Free( first );
	pool.Free( second );
	pool.Free( third );
}

TEST( MemoryPool, RunOfFreesCompactsWhenItEndsPastABlockOfFrees )
{
	// Frees as many as a block holds, the last three in a run: when the
	// run ends, past that count, the block it emptied goes, as it would
	// on the next single free.
	const int n = 4;
	CMemoryPool pool( 8, n );
	std::vector< void* > objects;
	for( int i = 0; i < 3 * n; ++i )
		objects.push_back( pool.Allocate( 8 ) );
	pool.Free( objects[ 2 * n ] );
	pool.Free( objects[ 2 * n + 1 ] );
	{
		CMemoryPool::CFreeRun run( pool );
		for( int i = 0; i < n; ++i )
			run.Free( objects[ i ] );
		EXPECT_EQ( 3, pool.GetBlockCount() );
	}
	EXPECT_EQ( 2, pool.GetBlockCount() );
	EXPECT_EQ( 1, pool.GetCurrentBlockIndex() );
	EXPECT_EQ( n + 2, pool.GetUsedCount() );
	for( int i = n; i < 2 * n; ++i )
		pool.Free( objects[ i ] );
	pool.Free( objects[ 2 * n + 2 ] );
	pool.Free( objects[ 2 * n + 3 ] );
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

struct CLogCapture : public ILogListener
{
	void OnLine( const std::string& line, int type ) override
	{
		if( type == CLog::LINE_DEBUG )
			lines.push_back( line );
	}
	std::vector< std::string > lines;
};

class CPooled : public CMemoryPoolObject< CPooled, 3 >
{
public:
	explicit CPooled( int value ) : myValue( value ) { }
	// Deleted through this class below, as a sprite is.
	virtual ~CPooled() = default;
	int myValue;
};

class CLargerPooled : public CPooled
{
public:
	CLargerPooled() : CPooled( 9 ) { std::memset( myExtra, 7, sizeof( myExtra ) ); }
	char myExtra[ 256 ];
};

TEST( MemoryPoolObject, ObjectsShareTheClassPoolAndLargerDerivedOnesUseTheHeap )
{
	// The class pool lives as long as the process: a repeated run finds the
	// blocks of the run before.
	CMemoryPool& pool = CPooled::GetPool();
	const int blocksBefore = pool.GetBlockCount();
	EXPECT_GE( blocksBefore, 1 );

	CLogCapture capture;
	CLog::GetSingleton()->AddListener( &capture );
	pool.Dump();
	CLog::GetSingleton()->RemoveListener( &capture );
	ASSERT_EQ( 1u, capture.lines.size() );
	EXPECT_EQ( "CMemoryPool Dump: " + std::to_string( blocksBefore ) + " / 0\n", capture.lines[ 0 ] );

	std::vector< CPooled* > objects;
	for( int i = 0; i < 4; ++i )
		objects.push_back( new CPooled( i ) );
	EXPECT_EQ( 4, pool.GetUsedCount() );
	EXPECT_EQ( 2, pool.GetBlockCount() );

	CPooled* larger = new CLargerPooled;
	EXPECT_EQ( 4, pool.GetUsedCount() );
	EXPECT_EQ( 9, larger->myValue );
	delete larger;

	for( size_t i = 0; i < objects.size(); ++i )
	{
		EXPECT_EQ( static_cast< int >( i ), objects[ i ]->myValue );
		delete objects[ i ];
	}
	EXPECT_EQ( 0, pool.GetUsedCount() );
}

} // namespace
} // namespace vorn
