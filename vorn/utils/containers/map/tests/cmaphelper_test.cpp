// Built-in self-test of the map of lists, run by the "unittest" task.
#include "vorn/tester/testtable.h"
#include "vorn/utils/containers/map/maphelper.h"
#include "vorn/utils/containers/map/tests/maphelpersteps.h"

namespace vorn {
namespace {

int CMapHelperTest()
{
	if( int failed = test::MapHelperPointerSteps< CMapHelper< int, int* > >() )
		return failed;

	// Values stay in the order in which they were added.
	CMapHelper< int, int > numbers;
	for( int value : { 1, 2, 3, 5, 4 } )
		numbers.Add( 1, value );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 1, 2, 3, 5, 4 } ) );

	numbers.myMap.erase( 1 );
	VORN_TEST_ASSERT( numbers.myMap.empty() );

	for( int value : { 1, 2, 3, 5, 4 } )
		numbers.Add( 1, value );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 1, 2, 3, 5, 4 } ) );

	numbers.RemoveValue( 1 );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 2, 3, 5, 4 } ) );
	numbers.RemoveValue( 2 );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 3, 5, 4 } ) );
	numbers.RemoveValue( 3 );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 5, 4 } ) );
	numbers.RemoveValue( 4 );
	VORN_TEST_ASSERT( test::MapListIs( numbers, 1, { 5 } ) );
	numbers.RemoveValue( 5 );
	VORN_TEST_ASSERT( numbers.myMap.empty() );
	return 0;
}

VORN_REGISTER_TEST( "CMapHelperTest", &CMapHelperTest );

} // namespace
} // namespace vorn
