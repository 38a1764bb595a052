// Built-in self-test of the sorted map of lists, run by the "unittest" task.
#include "vorn/tester/testtable.h"
#include "vorn/utils/containers/map/maphelper.h"
#include "vorn/utils/containers/map/tests/maphelpersteps.h"

namespace vorn {
namespace {

int CMapHelperSortedTest()
{
	// Sorted by the pointees, 1 goes before 3 as it did unsorted.
	if( int failed = test::MapHelperPointerSteps< CMapHelperSorted< int, int* > >() )
		return failed;

	CMapHelperSorted< int, int > numbers;
	for( int value : { 1, 2, 3, 5, 4 } )
		numbers.Add( 1, value );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 1, 2, 3, 4, 5 } ) );

	numbers.myMap.erase( 1 );
	for( int value : { 1, 2, 3, 5, 4 } )
		numbers.Add( 1, value );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 1, 2, 3, 4, 5 } ) );

	for( int value : { 1, 2, 3, 4, 5 } )
		numbers.RemoveValue( value );
	VORN_TEST_ASSERT( numbers.myMap.empty() );

	int ten = 10;
	int fifteen = 15;
	int five = 5;
	CMapHelperSorted< int, int* > fresh;
	fresh.Add( 0, &ten );
	fresh.Add( 0, &fifteen );
	fresh.Add( 0, &five );
	VORN_TEST_ASSERT( test::MapListIs( fresh, 0, { &five, &ten, &fifteen } ) );
	return 0;
}

VORN_REGISTER_TEST( "CMapHelperSortedTest", &CMapHelperSortedTest );

} // namespace
} // namespace vorn
