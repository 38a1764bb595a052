// Built-in self-test of the sample statistics, run by the "unittest" task.
#include "vorn/tester/testtable.h"
#include "vorn/utils/math/averager.h"

namespace vorn {
namespace math {
namespace {

int CStatisticsHelperTest()
{
	CStatisticsHelper<int> ints;
	for (int sample : {0, 10, 17, 1})
	{
		ints.Add(sample);
	}
	CStatisticsHelper<float> floats;
	for (int i = 0; i < 30; ++i)
	{
		floats.Add(5.0f);
	}
	const bool ok = ints.minimum == 0 && ints.maximum == 17 && ints.GetAverage() == 7 && floats.minimum == 5.0f &&
					floats.maximum == 5.0f;
	return ok ? 0 : 1;
}

VORN_REGISTER_TEST("CStatisticsHelperTest", &CStatisticsHelperTest);

}  // namespace
}  // namespace math
}  // namespace vorn
