// Built-in self-tests of the postfix evaluator, alone and with the infix
// conversion, run by the "unittest" task.
#include <cmath>

#include "vorn/tester/testtable.h"
#include "vorn/utils/calculator/calculator.h"

namespace vorn {
namespace {

int CPostfixTest()
{
	CPostfix<int> integers;
	// Integer division must truncate toward zero, 3.5 to 3 and -3.5 to -3, and dividing by zero
	// must yield 0. The minus in "-7" has to be read as part of the number.
	const bool ok = integers.Calculate("7 2 /") == 3 && integers.Calculate("7 0 /") == 0 &&
					integers.Calculate("-7 2 /") == -3;
	return ok ? 0 : 1;
}

int CPostfixAndInfixToPostfix()
{
	CInfixToPostfix converter;
	CPostfix<float> evaluator;
	// Precedence gives 3 * 3 - 2 = 7, whole values that a float holds exactly, so == is enough.
	return evaluator.Calculate(converter.Convert("(1 + 2) * 3 - 4 / 2")) == 7.0f ? 0 : 1;
}

int CPostfixSinCosinTest()
{
	CPostfix<float> evaluator;
	CInfixToPostfix converter;
	PostfixOperandSine<float> sine;
	PostfixOperandCosine<float> cosine;
	PostfixOperandTangent<float> tangent;
	PostfixOperandExponent<float> exponent;
	PostfixOperandSqrt<float> squareRoot;
	evaluator.AddOperand("sin", &sine);
	evaluator.AddOperand("cos", &cosine);
	evaluator.AddOperand("tan", &tangent);
	evaluator.AddOperand("^", &exponent);
	evaluator.AddOperand("sqrt", &squareRoot);
	// These names must match the ones given to the evaluator above, since the converter's output
	// is its input.
	for (const char* name : {"sin", "cos", "tan", "^", "sqrt"})
	{
		converter.AddOperator(name, 2);
	}
	const float value = evaluator.Calculate(converter.Convert("sin(0) + cos(0) + sqrt(16) + 2 ^ 3"));
	// 0 + 1 + 4 + 8 = 13, with a tolerance for rounding in the float functions.
	return std::fabs(value - 13.0f) < 1e-5f ? 0 : 1;
}

VORN_REGISTER_TEST("CPostfixTest", &CPostfixTest);
VORN_REGISTER_TEST("CPostfixAndInfixToPostfix", &CPostfixAndInfixToPostfix);
VORN_REGISTER_TEST("CPostfixSinCosinTest", &CPostfixSinCosinTest);

}  // namespace
}  // namespace vorn
