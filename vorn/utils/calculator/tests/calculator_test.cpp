/*
 * Checks the calculator's two stages, infix to postfix conversion and postfix evaluation, alone
 * and chained, with fixed formulas. Test functions return 0 on success and 1 on failure, and are
 * handed to CTester objects at the end.
 */
#include <cmath>

#include "vorn/tester/tester.h"
#include "vorn/utils/calculator/calculator.h"

namespace vorn {
namespace {

const char kFile[] = "vorn/utils/calculator/tests/calculator_test";

int CCalculatorTest()
{
	CCalculator<float> calculator;
	// Left association makes the power 8 ^ 2 = 64, not 2 ^ 9 = 512. The leading minus becomes "2 3
	// + -" and finds a lone 5, giving -5.
	const bool ok = calculator.Calculate("1 + 2 * 3") == 7.0f && calculator.Calculate("(1 + 2) * 3") == 9.0f &&
					calculator.Calculate("2 ^ 3 ^ 2") == 64.0f && calculator.Calculate("-(2 + 3)") == -5.0f &&
					calculator.Calculate("10 / 4") == 2.5f;
	return ok ? 0 : 1;
}

int CInfixToPostfixTest()
{
	CInfixToPostfix converter;
	// The second case groups as (8 - 2) - 1; in the third the sign belongs to the number.
	const bool ok = converter.Convert("1 + 2 * 3") == "1 2 3 * +" && converter.Convert("8 - 2 - 1") == "8 2 - 1 -" &&
					converter.Convert("-5 * 2") == "-5 2 *" && converter.Convert("") == "";
	return ok ? 0 : 1;
}

int CPostfixTest()
{
	CPostfix<int> integers;
	// Integer division truncates toward zero, so -7 / 2 is -3, not -4.
	const bool ok = integers.Calculate("7 2 /") == 3 && integers.Calculate("7 0 /") == 0 &&
					integers.Calculate("-7 2 /") == -3;
	return ok ? 0 : 1;
}

int CPostfixAndInfixToPostfix()
{
	CInfixToPostfix converter;
	CPostfix<float> evaluator;
	// Converts to "1 2 + 3 * 4 2 / -", that is 9 - 2.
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
	for (const char* name : {"sin", "cos", "tan", "^", "sqrt"})
	{
		// The converter needs the names too: an unknown "sin" would pass as an operand and come
		// out ahead of its argument.
		converter.AddOperator(name, 2);
	}
	// The terms are 0 + 1 + 4 + 8.
	const float value = evaluator.Calculate(converter.Convert("sin(0) + cos(0) + sqrt(16) + 2 ^ 3"));
	return std::fabs(value - 13.0f) < 1e-5f ? 0 : 1;
}

tester::CTester ourCalculatorTest(&CCalculatorTest, "CCalculatorTest", kFile);
tester::CTester ourInfixToPostfixTest(&CInfixToPostfixTest, "CInfixToPostfixTest", kFile);
tester::CTester ourPostfixTest(&CPostfixTest, "CPostfixTest", kFile);
tester::CTester ourPostfixAndInfixTest(&CPostfixAndInfixToPostfix, "CPostfixAndInfixToPostfix", kFile);
tester::CTester ourPostfixSinCosinTest(&CPostfixSinCosinTest, "CPostfixSinCosinTest", kFile);

}  // namespace
}  // namespace vorn
