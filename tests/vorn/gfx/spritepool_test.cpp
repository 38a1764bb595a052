#include <vector>

#include <gtest/gtest.h>

#include "vorn/gfx/spritelayer.h"

namespace vorn {
namespace test {
namespace {

CMemoryPool& Pool()
{
	return CSprite::GetPool();
}

void DeleteAll(std::vector< CSprite* >& sprites)
{
	for( CSprite* sprite : sprites )
		delete sprite;
	sprites.clear();
}

TEST(SpritePool, PlainSpritesComeFromBlocksOf150)
{
	const int used = Pool().GetUsedCount();
	std::vector< CSprite* > sprites;
	for( int i = 0; i < 151; ++i )
		sprites.push_back( new CSprite );

	// The 151st lives in a second block, not on the heap.
	EXPECT_EQ( used + 151, Pool().GetUsedCount() );
	EXPECT_GE( Pool().GetBlockCount(), 2 );
	DeleteAll( sprites );
	EXPECT_EQ( used, Pool().GetUsedCount() );
	EXPECT_GE( Pool().GetBlockCount(), 1 );
}

TEST(SpritePool, LargerSpriteKindsUseTheHeap)
{
	static_assert( sizeof( CSpriteLayer ) > sizeof( CSprite ), "a layer adds fields" );
	const int used = Pool().GetUsedCount();
	CSpriteLayer* layer = new CSpriteLayer;
	EXPECT_EQ( used, Pool().GetUsedCount() );
	delete layer;
	EXPECT_EQ( used, Pool().GetUsedCount() );
}

TEST(SpritePool, EmptyBlocksGoBackAfterABurst)
{
	std::vector< CSprite* > sprites;
	for( int i = 0; i < 450; ++i )
		sprites.push_back( new CSprite );
	EXPECT_GE( Pool().GetBlockCount(), 3 );
	DeleteAll( sprites );

	// Enough single frees to pass a compaction with every other block empty.
	for( int i = 0; i < 152; ++i )
		delete new CSprite;
	EXPECT_EQ( 1, Pool().GetBlockCount() );
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
