/*
 * Tests the two stages of formula evaluation, the conversion from infix to postfix text and the
 * stack evaluation of that text, first apart and then joined in CCalculator. One table gives the
 * expected postfix and value of each formula, so the converter and the calculator are held to the
 * same cases. Malformed input is part of the contract: it yields a defined result instead of an
 * error. Evaluators keep leftover values between calls, which is why the table tests take a new
 * one for each case.
 */
#include "vorn/utils/calculator/calculator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vorn/utils/calculator/infixtopostfix.h"
#include "vorn/utils/calculator/postfix.h"

namespace vorn {
namespace {

// The value follows from the postfix even for odd input. "2 * -(1)" becomes "2 * 1 -": the product
// lacks an operand and gives 0, then 0 - 1 = -1.
struct ConversionCase
{
	const char* infix;
	const char* postfix;
	double value;
};

// Precedence, associativity, functions, signs and malformed input.
const ConversionCase kCases[] = {
	{"1 + 2 * 3", "1 2 3 * +", 7},
	{"(1 + 2) * 3", "1 2 + 3 *", 9},
	{"2 ^ 3 ^ 2", "2 3 ^ 2 ^", 64},
	{"8 - 2 - 1", "8 2 - 1 -", 5},
	{"8 / 2 / 2", "8 2 / 2 /", 2},
	{"sin(0) + 1", "0 sin 1 +", 1},
	{"-5 * 2", "-5 2 *", -10},
	{"2*-3", "2 -3 *", -6},
	{"(+4)", "+4", 4},
	{"-(2 + 3)", "2 3 + -", -5},
	{"sqrt(16) + 2 ^ 3", "16 sqrt 2 3 ^ +", 12},
	{"2 * sqrt(9) ^ 2", "2 9 sqrt 2 ^ *", 18},
	{"cos(0) * 4 - 1", "0 cos 4 * 1 -", 3},
	{"(1 + 2", "1 2 + (", 3},
	{"1 + 2)", "1 2 +", 3},
	{"parent.x + 1", "parent.x 1 +", 1},
	{"1 / 0", "1 0 /", 0},
	{"10 / 4", "10 4 /", 2.5},
	{"2 * -(1)", "2 * 1 -", -1},
	{"2 * - 5", "2 -5 *", -10},
	{"3 - -2", "3 -2 -", 5},
	{"-(-2)", "-2 -", 2},
	{"- - 5", "--5", 0},
	{"  42  ", "42", 42},
	{"1e5", "1e5", 0},
	{"", "", 0},
	{" \t ", "", 0},
};

TEST(InfixToPostfixTest, ConvertsWithPrecedenceAndLeftAssociativity)
{
	CInfixToPostfix converter;
	// The four basic operators are known from the start; powers and functions have to be added by
	// name.
	converter.AddOperator("^", 2);
	converter.AddOperator("sin", 2);
	converter.AddOperator("cos", 2);
	converter.AddOperator("tan", 2);
	converter.AddOperator("sqrt", 2);
	for (const ConversionCase& c : kCases)
	{
		EXPECT_EQ(c.postfix, converter.Convert(c.infix)) << c.infix;
	}
}

TEST(InfixToPostfixTest, OperatorNamesAreFoundInsideLongerNames)
{
	CInfixToPostfix converter;
	converter.AddOperator("tan", 2);
	// "distance" holds "tan": it splits into "dis", tan and "ce".
	EXPECT_EQ("dis ce tan 1 +", converter.Convert("distance + 1"));
	// A name keeps its first precedence.
	converter.AddOperator("+", 5);
	EXPECT_EQ("1 2 3 * +", converter.Convert("1 + 2 * 3"));
}

// Layout formulas come from files: neither a long run of signs nor a long
// formula may exhaust the stack or take time out of proportion to its length.
TEST(InfixToPostfixTest, LongInputsConvertWhole)
{
	const std::string signs(1000000, '-');
	CInfixToPostfix converter;
	// Signs before a number stay joined to it as one token. After an operand with no number
	// following, each sign becomes an operator of its own.
	EXPECT_EQ(signs + "5", converter.Convert(signs + "5"));
	std::string minuses;
	for (int i = 0; i < 1000000; ++i)
	{
		minuses += " -";
	}
	EXPECT_EQ("5" + minuses, converter.Convert("5" + signs));

	std::string sum = "1";
	for (int i = 1; i < 50000; ++i)
	{
		sum += " + 1";
	}
	CCalculator<double> calculator;
	EXPECT_DOUBLE_EQ(50000, calculator.Calculate(sum));
}

TEST(CalculatorTest, EvaluatesInBothFloatingTypes)
{
	for (const ConversionCase& c : kCases)
	{
		CCalculator<double> calculator;
		EXPECT_DOUBLE_EQ(c.value, calculator.Calculate(c.infix)) << c.infix;

		CCalculator<float> single;
		EXPECT_FLOAT_EQ(static_cast<float>(c.value), single.Calculate(c.infix)) << c.infix;
	}
}

TEST(CalculatorTest, FunctionsUseRadians)
{
	CCalculator<double> calculator;
	EXPECT_DOUBLE_EQ(std::sin(1.0), calculator.Calculate("sin(1)"));
	EXPECT_DOUBLE_EQ(-std::sin(1.0), calculator.Calculate("-sin(1)"));
	EXPECT_DOUBLE_EQ(std::tan(0.5), calculator.Calculate("tan(0.5)"));
	EXPECT_DOUBLE_EQ(std::cos(2.0) + 3, calculator.Calculate("cos(1 + 1) + 3"));
	// NaN is unequal even to itself, so an equality check could not pass here.
	EXPECT_TRUE(std::isnan(calculator.Calculate("sqrt(-4)")));
}

TEST(CalculatorTest, LeftoverValuesStayOnTheStack)
{
	CCalculator<double> calculator;
	// The 2 is taken as the result and the 1 stays, so the next formula computes 1 + 3 = 4. On a
	// fresh calculator the absent operand counts as 0.
	EXPECT_DOUBLE_EQ(2, calculator.Calculate("1 2"));
	EXPECT_DOUBLE_EQ(4, calculator.Calculate("3 +"));

	CCalculator<double> fresh;
	EXPECT_DOUBLE_EQ(3, fresh.Calculate("3 +"));
}

TEST(CalculatorTest, ALayoutFormulaWithNamesReplaced)
{
	CCalculator<double> calculator;
	EXPECT_DOUBLE_EQ(412, calculator.Calculate("1024 / 2 - 200 / 2"));
	EXPECT_DOUBLE_EQ(0.5, calculator.Calculate("(768 - 767) / (1 + 1)"));
}

TEST(PostfixTest, IntegerEvaluator)
{
	// Numbers are cut before the arithmetic, so "1.5 2 *" is 1 * 2. The last case divides the
	// smallest int by -1, whose true quotient does not fit an int; the smallest int is expected
	// back.
	const struct
	{
		const char* postfix;
		int value;
	} cases[] = {
		{"7 2 /", 3},
		{"7 0 /", 0},
		{"-7 2 /", -3},
		{"1.5 2 *", 2},
		{"3 +", 3},
		{"3 -", -3},
		{"3 *", 0},
		{"3 /", 0},
		{"4 3 /", 1},
		{"+", 0},
		{"2 3 sin", 3},
		{". 4", 4},
		{"--5 1 +", 1},
		{"-2147483648 -1 /", -2147483647 - 1},
	};
	for (const auto& c : cases)
	{
		CPostfix<int> evaluator;
		EXPECT_EQ(c.value, evaluator.Calculate(c.postfix)) << c.postfix;
	}
}

TEST(PostfixTest, RegisteredNamesKeepTheirFirstOperand)
{
	CPostfix<float> evaluator;
	PostfixOperandSubtract<float> subtract;
	evaluator.AddOperand("+", &subtract);
	// The built-in addition stays in force; the subtraction would have given -1.
	EXPECT_FLOAT_EQ(5, evaluator.Calculate("2 3 +"));

	PostfixOperandExponent<float> power;
	evaluator.AddOperand("pow", &power);
	EXPECT_FLOAT_EQ(8, evaluator.Calculate("2 3 pow"));
	// A lone exponent is taken and nothing is pushed.
	EXPECT_FLOAT_EQ(0, evaluator.Calculate("3 pow"));
	EXPECT_EQ(0u, evaluator.GetStackSize());
}

}  // namespace
}  // namespace vorn
