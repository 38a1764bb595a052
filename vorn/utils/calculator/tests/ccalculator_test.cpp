// Built-in self-test of the infix calculator, run by the "unittest" task.
#include "vorn/tester/testtable.h"
#include "vorn/utils/calculator/calculator.h"

namespace vorn {
namespace {

int CCalculatorTest()
{
	CCalculator<float> calculator;
	const bool ok = calculator.Calculate("1 + 2 * 3") == 7.0f && calculator.Calculate("(1 + 2) * 3") == 9.0f &&
					calculator.Calculate("2 ^ 3 ^ 2") == 64.0f && calculator.Calculate("-(2 + 3)") == -5.0f &&
					calculator.Calculate("10 / 4") == 2.5f;
	return ok ? 0 : 1;
}

VORN_REGISTER_TEST("CCalculatorTest", &CCalculatorTest);

}  // namespace
}  // namespace vorn
