#include <ctime>

#include "vorn/tester/testtable.h"
#include "vorn/utils/random/random.h"

namespace vorn {
namespace {

// Draws from both generators and checks their ranges; the repeatable
// generator is left seeded from the time, as at start-up.
int RandomTest()
{
	int failures = 0;
	for (int i = 0; i < 1000; ++i)
	{
		const int value = RandomInt(0, 10);
		failures += value < 0 || value > 10 ? 1 : 0;
	}
	CRandomSeed(static_cast<double>(time(nullptr)));
	for (int i = 0; i < 1000; ++i)
	{
		const int value = RandomIntRounded(0, 10);
		failures += value < 0 || value > 10 ? 1 : 0;
	}
	return failures;
}

VORN_REGISTER_TEST("RandomTest", &RandomTest);

}  // namespace
}  // namespace vorn
