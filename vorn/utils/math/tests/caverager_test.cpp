// Built-in self-test of the running average, run by the "unittest" task.
#include "vorn/tester/testtable.h"
#include "vorn/utils/math/averager.h"

namespace vorn {
namespace math {
namespace {

int CAveragerTest()
{
	CAverager<int> ints;
	ints.Add(0);
	ints.Add(10);
	const int average = ints.Add(17);

	CAverager<float> floats;
	for (int i = 0; i < 30; ++i)
	{
		floats.Add(5.0f);
	}
	return average == 9 && floats.GetAverage() == 5.0f ? 0 : 1;
}

VORN_REGISTER_TEST("CAveragerTest", &CAveragerTest);

}  // namespace
}  // namespace math
}  // namespace vorn
