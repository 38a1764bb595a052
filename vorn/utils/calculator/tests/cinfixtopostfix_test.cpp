// Built-in self-test of the infix to postfix conversion, run by the "unittest"
// task.
#include "vorn/tester/testtable.h"
#include "vorn/utils/calculator/calculator.h"

namespace vorn {
namespace {

int CInfixToPostfixTest()
{
	CInfixToPostfix converter;
	const bool ok = converter.Convert("1 + 2 * 3") == "1 2 3 * +" && converter.Convert("8 - 2 - 1") == "8 2 - 1 -" &&
					converter.Convert("-5 * 2") == "-5 2 *" && converter.Convert("") == "";
	return ok ? 0 : 1;
}

VORN_REGISTER_TEST("CInfixToPostfixTest", &CInfixToPostfixTest);

}  // namespace
}  // namespace vorn
