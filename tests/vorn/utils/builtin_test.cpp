/*
 * Runs the listed utility self-tests through the tester's registry and fails if one is absent or
 * returns anything but 0.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vorn/tester/tester.h"

namespace vorn {
namespace {

// The utilities' built-in self-tests, as the "unittest" task runs them.
TEST(UtilsBuiltInTest, EveryRegisteredUtilityTestPasses)
{
	std::set<std::string> expected = {
		"CColorTest", "RandomTest", "CAveragerTest", "CStatisticsHelperTest", "CVector2Test",
		"CMathUtilsTest", "CMathFunctionsTest", "IsPointInsidePolygonTest", "CCalculatorTest",
		"CInfixToPostfixTest", "CPostfixTest", "CPostfixAndInfixToPostfix", "CPostfixSinCosinTest",
		"SignalSlotTest", "CSSObjectTest", "CSSObjectSerializeTest", "CProfilerTest",
	};
	tester::CTester* registry = tester::CTester::GetSingleton();
	for (int i = 0; i < registry->GetTestCount(); ++i)
	{
		const std::string name = registry->GetTestName(i);
		// Erasing crosses the name off: a repeated name is not run again, and whatever remains
		// after the loop was never registered.
		if (expected.erase(name) == 1)
		{
			EXPECT_EQ(0, registry->RunTest(i)) << name;
		}
	}
	EXPECT_TRUE(expected.empty()) << "not registered: " << *expected.begin();
}

}  // namespace
}  // namespace vorn
