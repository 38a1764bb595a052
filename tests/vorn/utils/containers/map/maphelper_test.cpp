/*
 * Tests a map from keys to lists of values, in a plain form that appends and a sorted form that
 * inserts in ascending order. Taking the last value from a list also removes its key, so many
 * checks look at the map's own size as well as at the lists. A remembered current list must be
 * dropped when its key goes.
 */
#include "vorn/utils/containers/map/maphelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

// Copies a key's list for comparison, or returns an empty vector for an absent key. It searches
// the map directly because GetList would create the missing key and spoil the later counts.
template <class Map, class K>
std::vector< typename Map::ListType::value_type > ValuesOf( Map& map, const K& key )
{
	typename Map::MapType::iterator entry = map.myMap.find( key );
	if( entry == map.myMap.end() )
		return {};
	return std::vector< typename Map::ListType::value_type >( entry->second.begin(), entry->second.end() );
}

TEST( MapHelper, RemoveKeepsAKeyExactlyWhileItHoldsValues )
{
	CMapHelper< int, std::string > map;
	map.Add( 1, "a" );
	map.Add( 1, "b" );
	map.Add( 2, "c" );

	map.Remove( 1, "a" );
	EXPECT_EQ( std::vector< std::string >( { "b" } ), ValuesOf( map, 1 ) );
	map.Remove( 1, "b" );
	EXPECT_EQ( 0u, map.myMap.count( 1 ) );
	map.Remove( 2, "a" );
	EXPECT_EQ( std::vector< std::string >( { "c" } ), ValuesOf( map, 2 ) );
	// Removing from an unknown key must not create it; only key 2 is left.
	map.Remove( 7, "c" );
	EXPECT_EQ( 1u, map.myMap.size() );
}

TEST( MapHelper, RemoveTakesEveryEqualValueAndRemoveValueEveryKey )
{
	CMapHelper< int, int > map;
	map.Add( 1, 5 );
	map.Add( 1, 6 );
	map.Add( 1, 5 );
	map.Add( 2, 5 );
	map.Add( 3, 7 );

	map.Remove( 1, 5 );
	EXPECT_EQ( std::vector< int >( { 6 } ), ValuesOf( map, 1 ) );

	// Puts 5 back under key 1 so that RemoveValue meets both outcomes: key 1 keeps its 6, while
	// key 2 loses its only value and disappears. Keys 1 and 3 remain.
	map.Add( 1, 5 );
	map.RemoveValue( 5 );
	EXPECT_EQ( std::vector< int >( { 6 } ), ValuesOf( map, 1 ) );
	EXPECT_EQ( 0u, map.myMap.count( 2 ) );
	EXPECT_EQ( 2u, map.myMap.size() );

	EXPECT_EQ( 1, map.RemoveKey( 3 ) );
	EXPECT_EQ( 0, map.RemoveKey( 3 ) );
}

TEST( MapHelper, RemoveExaminesAtMostTenThousandValues )
{
	CMapHelper< int, int > map;
	for( int i = 0; i < 10000; ++i )
		map.Add( 1, 0 );
	map.Add( 1, 0 );  // the 10001st is beyond the scan
	// One call handles at most 10000 of the 10001 equal values, so the last one and its key
	// survive until the second call.
	map.Remove( 1, 0 );
	EXPECT_EQ( std::vector< int >( { 0 } ), ValuesOf( map, 1 ) );
	map.Remove( 1, 0 );
	EXPECT_EQ( 0u, map.myMap.count( 1 ) );
}

TEST( MapHelper, GetListCreatesAnEmptyListAndTheCurrentListNeverDangles )
{
	CMapHelper< int, int > map;
	EXPECT_TRUE( map.GetList( 4 ).empty() );
	EXPECT_EQ( 1u, map.myMap.count( 4 ) );

	map.Add( 5, 1 );
	// Neither Add nor GetList without its second argument selects a current list.
	EXPECT_EQ( nullptr, map.GetCurrentList() );
	std::list< int >& list = map.GetList( 5, true );
	EXPECT_EQ( &list, map.GetCurrentList() );
	// This empties the list and erases key 5, which destroys the list that the current pointer
	// refers to, so the pointer must be reset.
	map.Remove( 5, 1 );
	EXPECT_EQ( nullptr, map.GetCurrentList() );
}

TEST( MapHelperSorted, KeepsListsAscendingByPointee )
{
	int one = 1, two = 2, three = 3, zero = 0;
	CMapHelperSorted< int, int* > map;
	map.Add( 1, &three );
	map.Add( 1, &one );
	// Pointers are ordered by the values they point to, not by address.
	EXPECT_EQ( std::vector< int* >( { &one, &three } ), ValuesOf( map, 1 ) );
	map.Add( 1, &two );
	EXPECT_EQ( std::vector< int* >( { &one, &two, &three } ), ValuesOf( map, 1 ) );

	map.Add( 2, &zero );
	map.Remove( 1, &one );
	// The value sits under key 2 only, so the list of key 1 must stay as it is.
	map.Remove( 1, &zero );
	EXPECT_EQ( std::vector< int* >( { &two, &three } ), ValuesOf( map, 1 ) );
	map.Remove( 1, &two );
	map.Remove( 1, &three );
	map.Remove( 2, &zero );
	EXPECT_TRUE( map.myMap.empty() );

	// A null pointer has no pointee to compare; it sorts ahead of the others.
	map.Add( 3, nullptr );
	map.Add( 3, &one );
	EXPECT_EQ( std::vector< int* >( { nullptr, &one } ), ValuesOf( map, 3 ) );
}

TEST( MapHelperSorted, EqualValuesGoBeforeTheirEquals )
{
	int a = 5, b = 5, c = 10, d = 15;
	CMapHelperSorted< int, int* > map;
	map.Add( 0, &c );
	map.Add( 0, &d );
	map.Add( 0, &a );
	map.Add( 0, &b );
	// a and b both point to 5, and b, added later, comes first. Comparing pointers tells the two
	// apart.
	EXPECT_EQ( std::vector< int* >( { &b, &a, &c, &d } ), ValuesOf( map, 0 ) );

	CMapHelperSorted< int, int > numbers;
	for( int value : { 1, 2, 3, 5, 4 } )
		numbers.Add( 1, value );
	EXPECT_EQ( std::vector< int >( { 1, 2, 3, 4, 5 } ), ValuesOf( numbers, 1 ) );
	for( int value : { 1, 2, 3, 4 } )
		numbers.RemoveValue( value );
	EXPECT_EQ( std::vector< int >( { 5 } ), ValuesOf( numbers, 1 ) );
	numbers.RemoveValue( 5 );
	EXPECT_TRUE( numbers.myMap.empty() );
}

} // namespace
} // namespace vorn
