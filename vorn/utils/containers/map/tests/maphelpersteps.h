#ifndef VORN_UTILS_CONTAINERS_MAP_TESTS_MAPHELPERSTEPS_H
#define VORN_UTILS_CONTAINERS_MAP_TESTS_MAPHELPERSTEPS_H

// The steps that the built-in tests of both map helpers share.
#include <list>

#include "vorn/tester/tester.h"
#include "vorn/utils/containers/map/maphelper.h"

namespace vorn {
namespace test {

// Whether the key holds exactly these values; an empty list means the key
// must be absent.
template< class Helper >
bool MapListIs( const Helper& helper, int key, const typename Helper::ListType& expected )
{
	const typename Helper::MapType::const_iterator entry = helper.myMap.find( key );
	if( entry == helper.myMap.end() )
		return expected.empty();
	return !entry->second.empty() && entry->second == expected;
}

// Adds and removes pointers to three ints under the keys 1 and 2; the
// removals take values by address and drop each key whose list empties.
template< class Helper >
int MapHelperPointerSteps()
{
	int a = 1;
	int b = 0;
	int c = 3;
	Helper helper;
	helper.Add( 1, &a );
	helper.Add( 2, &b );
	helper.Add( 1, &c );
	VORN_TEST_ASSERT( MapListIs( helper, 1, { &a, &c } ) && MapListIs( helper, 2, { &b } ) );

	helper.Remove( 1, &a );
	VORN_TEST_ASSERT( MapListIs( helper, 1, { &c } ) && MapListIs( helper, 2, { &b } ) );

	helper.Remove( 1, &b );
	VORN_TEST_ASSERT( MapListIs( helper, 1, { &c } ) && MapListIs( helper, 2, { &b } ) );

	helper.Remove( 1, &c );
	VORN_TEST_ASSERT( helper.myMap.count( 1 ) == 0 && MapListIs( helper, 2, { &b } ) );

	helper.Remove( 2, &b );
	VORN_TEST_ASSERT( helper.myMap.empty() );

	helper.Remove( 2, &b );
	helper.Remove( 1, &a );
	helper.Remove( 2, &c );
	VORN_TEST_ASSERT( helper.myMap.empty() );
	return 0;
}

} // namespace test
} // namespace vorn

#endif
