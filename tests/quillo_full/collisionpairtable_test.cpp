#include "quillo_full/collisionpairtable.h"

#include <gtest/gtest.h>

#include "quillo_full/collisionpairrules.h"
#include "tests/quillo_full/worldtestutils.h"

namespace quillo {
namespace {

using namespace test;

// Bodies are only addresses to the table.
b2PhysBody* Body(int n)
{
	static char storage[ 8 ];
	return reinterpret_cast< b2PhysBody* >( storage + n );
}

class CollisionPairTableTest : public ::testing::Test
{
protected:
	// A world with the game's filter and its table, as a physics task
	// makes it.
	b2PhysWorld* MakeFilteredWorld()
	{
		b2PhysWorld* world = MakeWorld();
		world->SetFilter( &filter );
		return world;
	}

	CCollisionPairFilter filter;
	CCollisionPairTable& table = filter.GetCollisionPairs();
};

TEST_F(CollisionPairTableTest, RulesAreCountedPerUnorderedPair)
{
	b2PhysBody* a = Body( 0 );
	b2PhysBody* b = Body( 1 );
	EXPECT_TRUE( table.ShouldCollide( a, b ) );
	EXPECT_EQ( -1, table.GetRuleCount( a, b ) );

	table.AddRule( a, b );
	table.AddRule( b, a );
	EXPECT_EQ( 2, table.GetRuleCount( b, a ) );
	EXPECT_EQ( 1, table.GetEntryCount() );

	// Two rules, one removed: still apart.
	table.RemoveRule( a, b );
	EXPECT_FALSE( table.ShouldCollide( b, a ) );
	table.RemoveRule( b, a );
	EXPECT_TRUE( table.ShouldCollide( a, b ) );
	// Never below 0, and the entry stays.
	table.RemoveRule( a, b );
	EXPECT_EQ( 0, table.GetRuleCount( a, b ) );
	table.AddRule( a, b );
	EXPECT_FALSE( table.ShouldCollide( a, b ) );
}

struct ResetCase
{
	int rulesBefore;
	bool allow;
	int countAfter;
};

TEST_F(CollisionPairTableTest, ResetAllowsWhateverWasCountedOrAddsOne)
{
	const ResetCase cases[] = {
		{ 3, true, 0 },
		{ 0, true, 0 },
		{ 0, false, 1 },
		{ 2, false, 3 },
	};
	for( const ResetCase& c : cases )
	{
		table.Clear();
		for( int i = 0; i < c.rulesBefore; ++i )
			table.AddRule( Body( 0 ), Body( 1 ) );
		table.Reset( Body( 1 ), Body( 0 ), c.allow );
		EXPECT_EQ( c.countAfter, table.GetRuleCount( Body( 0 ), Body( 1 ) ) ) << c.rulesBefore << " " << c.allow;
		EXPECT_EQ( c.countAfter == 0, table.ShouldCollide( Body( 0 ), Body( 1 ) ) );
	}
	// Disabled twice, enabled once: the pair collides again.
	table.Clear();
	table.Reset( Body( 2 ), Body( 3 ), false );
	table.Reset( Body( 2 ), Body( 3 ), false );
	table.Reset( Body( 3 ), Body( 2 ), true );
	EXPECT_TRUE( table.ShouldCollide( Body( 2 ), Body( 3 ) ) );
}

TEST_F(CollisionPairTableTest, RemovingABodyErasesOnlyItsEntries)
{
	table.AddRule( Body( 0 ), Body( 1 ) );
	table.AddRule( Body( 2 ), Body( 0 ) );
	table.AddRule( Body( 1 ), Body( 2 ) );
	table.RemoveRule( Body( 3 ), Body( 4 ) );   // an entry at 0
	table.RemoveBody( Body( 0 ) );
	EXPECT_EQ( -1, table.GetRuleCount( Body( 0 ), Body( 1 ) ) );
	EXPECT_EQ( -1, table.GetRuleCount( Body( 0 ), Body( 2 ) ) );
	EXPECT_EQ( 1, table.GetRuleCount( Body( 2 ), Body( 1 ) ) );
	EXPECT_EQ( 0, table.GetRuleCount( Body( 4 ), Body( 3 ) ) );
	EXPECT_EQ( 2, table.GetEntryCount() );
}

TEST_F(CollisionPairTableTest, ARuleRecordRemovesItsOwnRule)
{
	b2PhysWorld* world = MakeFilteredWorld();
	EXPECT_EQ( &table, CCollisionPairTable::Of( world ) );
	b2PhysBody* a = MakeBox( world, 0, 0, 1, 1 );
	b2PhysBody* b = MakeBox( world, 5, 0, 1, 1 );
	CCollisionPairRule* first = AddCollisionPairRule( world, a, b );
	CCollisionPairRule* second = AddCollisionPairRule( world, b, a );
	first->Remove();
	EXPECT_FALSE( table.ShouldCollide( a, b ) );
	second->Remove();
	second->Remove();
	EXPECT_EQ( 0, table.GetRuleCount( a, b ) );
	delete first;
	delete second;
	delete world;

	// A world without the game's filter keeps no rules; its rule records
	// remove nothing.
	const int entries = table.GetEntryCount();
	b2PhysWorld* plain = MakeWorld();
	EXPECT_EQ( nullptr, CCollisionPairTable::Of( plain ) );
	EXPECT_EQ( nullptr, CCollisionPairTable::Of( nullptr ) );
	b2PhysBody* c = MakeBox( plain, 0, 0, 1, 1 );
	b2PhysBody* d = MakeBox( plain, 5, 0, 1, 1 );
	CCollisionPairRule* none = AddCollisionPairRule( plain, c, d );
	EXPECT_EQ( nullptr, none->table );
	none->Remove();
	DisableCollisionBetween( plain, c, d );
	EnableCollisionBetween( plain, c, d );
	EXPECT_EQ( entries, table.GetEntryCount() );
	EXPECT_TRUE( table.ShouldCollide( c, d ) );
	delete none;
	delete plain;
}

// The game's filter: the table first, then the engine's group and mask test.
struct FilterCase
{
	int group1, group2;
	unsigned short category1, mask1, category2, mask2;
	bool ruled;
	bool collide;
};

TEST_F(CollisionPairTableTest, TheFilterPutsTheTableBeforeGroupsAndMasks)
{
	const FilterCase cases[] = {
		{ 0, 0, 1, 0xFFFF, 1, 0xFFFF, false, true },
		{ 0, 0, 1, 0xFFFF, 1, 0xFFFF, true, false },
		// Group 5 with group 5 collides even though the masks exclude it.
		{ 5, 5, 1, 0x0002, 1, 0x0002, false, true },
		{ -5, -5, 1, 0xFFFF, 1, 0xFFFF, false, false },
		// A rule overrides both.
		{ 5, 5, 1, 0xFFFF, 1, 0xFFFF, true, false },
		{ -5, -5, 1, 0xFFFF, 1, 0xFFFF, true, false },
		// Different groups fall back to the masks.
		{ 5, -5, 1, 0x0001, 2, 0x0002, false, false },
		{ 5, -5, 2, 0x0002, 2, 0x0002, false, true },
		// Rope pieces carry group -3 and never meet, across ropes too.
		{ -3, -3, 1, 0xFFFF, 1, 0xFFFF, false, false },
	};
	for( const FilterCase& c : cases )
	{
		table.Clear();
		b2PhysWorld* world = MakeFilteredWorld();
		b2BoxDef def1, def2;
		def1.density = def2.density = 1;
		def1.groupIndex = static_cast< int16 >( c.group1 );
		def2.groupIndex = static_cast< int16 >( c.group2 );
		def1.categoryBits = c.category1;
		def1.maskBits = c.mask1;
		def2.categoryBits = c.category2;
		def2.maskBits = c.mask2;
		b2PhysBodyDef body1, body2;
		body1.AddShape( &def1 );
		body2.position.Set( 10, 0 );
		body2.AddShape( &def2 );
		b2PhysBody* a = world->CreateBody( &body1 );
		b2PhysBody* b = world->CreateBody( &body2 );
		if( c.ruled )
			table.AddRule( a, b );
		EXPECT_EQ( c.collide, filter.ShouldCollide( a->GetShapeList(), b->GetShapeList() ) )
			<< c.group1 << " " << c.group2 << " " << c.ruled;
		EXPECT_EQ( c.collide, filter.ShouldCollide( b->GetShapeList(), a->GetShapeList() ) );
		delete world;
	}
}

// Through the engine: two overlapping boxes under a rule fall through each
// other; once collision is allowed and they meet anew, they touch.
TEST_F(CollisionPairTableTest, DisabledPairsFallThroughEachOtherInTheWorld)
{
	b2PhysWorld* world = MakeFilteredWorld();

	b2PhysBody* ground = MakeBox( world, 0, 5, 20, 1, 0.0f );
	b2PhysBody* box = MakeBox( world, 0, 0, 1, 1 );
	DisableCollisionBetween( world, ground, box );
	for( int i = 0; i < 120; ++i )
		world->Step( 0.017f, 15 );
	EXPECT_GT( box->GetCenterPosition().y, 7.0f ) << "the box should have fallen through the ground";

	// Allowed again, and placed above the ground: it lands.
	EnableCollisionBetween( world, ground, box );
	box->SetCenterPosition( b2PhysVec2( 0, 0 ), 0 );
	box->SetLinearVelocity( b2PhysVec2( 0, 0 ) );
	for( int i = 0; i < 120; ++i )
		world->Step( 0.017f, 15 );
	EXPECT_NEAR( 3.0f, box->GetCenterPosition().y, 0.1f );
	delete world;
}

} // namespace
} // namespace quillo
