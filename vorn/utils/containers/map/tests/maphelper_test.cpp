// Built-in self-test of the sorted key-to-list map, run by the "unittest" task.
#include "vorn/tester/tester.h"
#include "vorn/utils/containers/map/maphelper.h"

#include <list>

namespace vorn {
namespace {

template <class V>
bool ListIs( CMapHelperSorted< int, V >& map, int key, const std::list< V >& expected )
{
	typename CMapHelperSorted< int, V >::MapType::iterator entry = map.myMap.find( key );
	// An absent key equals an empty expectation. A key left with an empty list would pass as well,
	// so the checks that a key is gone ask myMap itself.
	if( entry == map.myMap.end() )
		return expected.empty();
	return entry->second == expected;
}

int CMapHelperSortedTest()
{
	// Failed checks are counted and the run goes on, so one call reports them all; 0 means that
	// every check passed.
	int failures = 0;
	auto check = [ &failures ]( bool passed ) { failures += passed ? 0 : 1; };

	int zero = 0, one = 1, three = 3;
	CMapHelperSorted< int, int* > pointers;
	pointers.Add( 1, &three );
	pointers.Add( 1, &one );
	pointers.Add( 2, &zero );
	check( ListIs( pointers, 1, { &one, &three } ) );

	pointers.Remove( 1, &one );
	check( ListIs( pointers, 1, { &three } ) );
	// The value lies under key 2 only, so key 1 must keep its list.
	pointers.Remove( 1, &zero );
	check( ListIs( pointers, 1, { &three } ) );
	pointers.Remove( 1, &three );
	check( pointers.myMap.count( 1 ) == 0 );
	pointers.Remove( 2, &zero );
	check( pointers.myMap.empty() );
	// Neither key exists any more, and &three was never under 2: such removals must change
	// nothing.
	pointers.Remove( 2, &zero );
	pointers.Remove( 1, &one );
	pointers.Remove( 2, &three );
	check( pointers.myMap.empty() );

	CMapHelperSorted< int, int > numbers;
	for( int value : { 1, 2, 3, 5, 4 } )
		numbers.Add( 1, value );
	check( ListIs( numbers, 1, { 1, 2, 3, 4, 5 } ) );
	// The expected answer is 1 although five values lay under the key.
	check( numbers.RemoveKey( 1 ) == 1 );
	for( int value : { 1, 2, 3, 5, 4 } )
		numbers.Add( 1, value );
	// No key is given here; taking the last value must drop the key too.
	for( int value : { 1, 2, 3, 4, 5 } )
		numbers.RemoveValue( value );
	check( numbers.myMap.empty() );

	int ten = 10, fifteen = 15, five = 5;
	CMapHelperSorted< int, int* > fresh;
	fresh.Add( 0, &ten );
	fresh.Add( 0, &fifteen );
	fresh.Add( 0, &five );
	// Added as 10, 15, 5, but expected in the order of the numbers pointed to.
	check( ListIs( fresh, 0, { &five, &ten, &fifteen } ) );

	return failures;
}

tester::CTester ourRegistration( &CMapHelperSortedTest, "CMapHelperSortedTest", "..\\..\\Source\\vorn\\utils\\containers\\map\\tests\\maphelper_test" );

} // namespace
} // namespace vorn
