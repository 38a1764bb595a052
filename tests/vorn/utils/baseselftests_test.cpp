/*
 * Checks that four self-tests are found in the tester's registry, return 0 when run by index, and
 * were registered from a path containing "tests".
 */
#include "vorn/tester/tester.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn {
namespace {

TEST( BaseSelfTests, RegisteredBeforeMainAndPassing )
{
	std::set< std::string > expected = { "StringTest", "CMapHelperSortedTest", "CStaticArrayTester", "CSmartPtrTest" };

	tester::CTester* registry = tester::CTester::GetSingleton();
	for( int i = 0; i < registry->GetTestCount(); ++i )
	{
		const std::string name = registry->GetTestName( i );
		if( expected.erase( name ) == 0 )
			continue;
		EXPECT_EQ( 0, registry->RunTest( i ) ) << name;
		EXPECT_NE( std::string::npos, registry->GetTestFile( i ).find( "tests" ) ) << name;
	}
	// The message is built on failure alone, so begin() is not dereferenced on an empty set.
	EXPECT_TRUE( expected.empty() ) << "not registered: " << *expected.begin();
}

} // namespace
} // namespace vorn
