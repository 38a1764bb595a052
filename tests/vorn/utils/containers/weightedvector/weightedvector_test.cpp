/*
 * Tests a list of weighted entries in which each entry covers as many consecutive positions as its
 * weight. Finding a position gives the entry that covers it, which allows a weighted draw from a
 * number between 0 and the total weight less one.
 */
#include "vorn/utils/containers/weightedvector/weightedvector.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

TEST( WeightedVector, EntriesCoverThePositionsInOrderOfAdding )
{
	CWeightedVector< std::string > vector;
	vector.Add( "first", 5 );
	vector.Add( "second", 1 );
	vector.Add( "third", 5 );
	EXPECT_EQ( 11, vector.GetTotalWeight() );

	// Weights 5, 1 and 5 cover positions 0 to 4, 5, and 6 to 10. The total, 11, is already
	// outside.
	const struct { int position; const char* expected; } cases[] = {
		{ 0, "first" }, { 4, "first" }, { 5, "second" }, { 6, "third" }, { 10, "third" }, { 11, nullptr }, { -1, nullptr },
	};
	for( const auto& c : cases )
	{
		CWeightedVector< std::string >::iterator found = vector.Find( c.position );
		if( c.expected == nullptr )
			EXPECT_TRUE( found == vector.end() ) << c.position;
		else
			ASSERT_TRUE( found != vector.end() && found->value == c.expected ) << c.position;
	}
}

TEST( WeightedVector, RecalculateRestoresTheCoverAfterAWeightChanged )
{
	CWeightedVector< int > vector;
	vector.Add( 1, 5 );
	vector.Add( 2, 1 );
	vector.Add( 3, 5 );

	CWeightedVector< int >::iterator second = vector.Find( 5 );
	ASSERT_TRUE( second != vector.end() );
	second->weight = 5;
	// The weight was changed directly, so starts and total are brought up to date here: the third
	// entry now starts at 5 + 5 = 10.
	vector.Recalculate();
	EXPECT_EQ( 15, vector.GetTotalWeight() );

	CWeightedVector< int >::iterator third = vector.Find( 10 );
	ASSERT_TRUE( third != vector.end() );
	EXPECT_EQ( 3, third->value );
	EXPECT_EQ( 10, third->start );
	EXPECT_EQ( 2, vector.Find( 9 )->value );
}

TEST( WeightedVector, NonPositiveWeightsAreNotAddedAndClearEmpties )
{
	CWeightedVector< int > vector;
	vector.Add( 1, 2 );
	vector.Add( 2, 0 );
	vector.Add( 3, -4 );
	vector.Add( 4, 1 );
	EXPECT_EQ( 3, vector.GetTotalWeight() );
	// Entry 1 covers positions 0 and 1; the rejected entries leave no gap, so entry 4 follows at
	// 2.
	EXPECT_EQ( 4, vector.Find( 2 )->value );

	vector.Clear();
	EXPECT_EQ( 0, vector.GetTotalWeight() );
	EXPECT_TRUE( vector.Find( 0 ) == vector.end() );
}

} // namespace
} // namespace vorn
