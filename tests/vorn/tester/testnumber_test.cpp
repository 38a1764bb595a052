/*
 * Pins down when two numbers count as equal: by steps between neighbouring floats, by an absolute
 * or relative tolerance, or by the kinds stored in a CTestNumberPair. Tables of cases go through
 * the plain comparison functions, then the bit helpers and the stored kinds are checked.
 * CompareTestNumbers builds on both, as the kinds in the pair choose between int, float and double
 * comparison.
 */
#include "vorn/tester/testnumber.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace vorn {
namespace tester {
namespace {

const float ourInfinity = std::numeric_limits<float>::infinity();
const float ourNan = std::numeric_limits<float>::quiet_NaN();

struct UlpsCase
{
	float a;
	float b;
	int distance;
	bool equal;
};

TEST(TestNumberTest, AlmostEqualUlps)
{
	const float one = 1.0f;
	const float nextAfterOne = std::nextafter(one, 2.0f);
	const float minusOne = -1.0f;
	const float nextBelowMinusOne = std::nextafter(minusOne, -2.0f);
	// The two zeros differ in their sign bit yet must be 0 steps apart. Infinity follows the
	// largest float directly in bit order, so a plain step count would accept that pair within
	// 1000. From 1.0 to -1.0 there are 2 * 1065353216 = 2130706432 steps, just above the
	// 2000000000 allowed.
	const UlpsCase cases[] = {
		{ 0.0f, -0.0f, 0, true },
		{ ourNan, ourNan, 1000, false },
		{ ourNan, 1.0f, 1000, false },
		{ ourInfinity, ourInfinity, 0, true },
		{ ourInfinity, -ourInfinity, 1000, false },
		{ ourInfinity, std::numeric_limits<float>::max(), 1000, false },
		{ one, nextAfterOne, 1, true },
		{ one, nextAfterOne, 0, false },
		{ minusOne, nextBelowMinusOne, 1, true },
		{ minusOne, nextBelowMinusOne, 0, false },
		{ 1.0f, -1.0f, 2000000000, false },
	};
	for (const UlpsCase& c : cases)
		EXPECT_EQ(c.equal, AlmostEqualUlps(c.a, c.b, c.distance)) << c.a << " vs " << c.b << " within " << c.distance;
}

struct AlmostCase
{
	double a;
	double b;
	double absolute;
	double relative;
	bool equal;
};

TEST(TestNumberTest, AlmostEqualInBothPrecisions)
{
	// The absolute test is strict and the relative one inclusive: -4 against itself passes with
	// both tolerances 0 only through the relative part.
	const AlmostCase cases[] = {
		{ 1.0, 1.5, 0.5, 0.0, false },     // a difference equal to the absolute tolerance is not enough
		{ 1.0, 1.5, 0.50001, 0.0, true },
		{ 100.0, 101.0, 0.0, 0.01, true },   // relative to the larger value
		{ 100.0, 102.0, 0.0, 0.01, false },
		{ 101.0, 100.0, 0.0, 0.00995, true }, // |1 / 101|, not |1 / 100|
		{ 0.0, 0.0, 0.0, 0.0, false },       // 0 / 0 is unordered
		{ -4.0, -4.0, 0.0, 0.0, true },
	};
	for (const AlmostCase& c : cases)
	{
		EXPECT_EQ(c.equal, AlmostEqual(c.a, c.b, c.absolute, c.relative)) << c.a << " vs " << c.b << " (double)";
		// The relative tolerance stays a double in the float overload too.
		EXPECT_EQ(c.equal, AlmostEqual(static_cast<float>(c.a), static_cast<float>(c.b), static_cast<float>(c.absolute), c.relative))
			<< c.a << " vs " << c.b << " (float)";
	}
	// Comparisons with NaN are false, so not even a huge relative tolerance may let it through.
	EXPECT_FALSE(AlmostEqual(std::nan(""), 1.0, 0.0, 1e9));
}

TEST(TestNumberTest, FloatBitHelpers)
{
	EXPECT_TRUE(IsInfinite(ourInfinity));
	EXPECT_TRUE(IsInfinite(-ourInfinity));
	EXPECT_FALSE(IsInfinite(ourNan));
	EXPECT_FALSE(IsInfinite(std::numeric_limits<float>::max()));
	EXPECT_TRUE(IsNan(ourNan));
	EXPECT_FALSE(IsNan(ourInfinity));
	EXPECT_FALSE(IsNan(0.0f));
	EXPECT_EQ(0x80000000u, FloatSignBit(-0.0f));
	EXPECT_EQ(0u, FloatSignBit(3.0f));
}

TEST(TestNumberTest, NumbersRememberTheirKindAndRoundTheirInt)
{
	const CTestNumber fromDouble(2.5);
	EXPECT_EQ(CTestNumber::KIND_DOUBLE, fromDouble.kind);
	EXPECT_EQ(3, fromDouble.intValue);
	// -0.7 + 0.5 = -0.2, which truncates to 0, where rounding to the nearest would give -1.
	EXPECT_EQ(0, CTestNumber(-0.7).intValue) << "value + 0.5 truncated toward zero";
	EXPECT_EQ(1, CTestNumber(1.4f).intValue);
	EXPECT_EQ(CTestNumber::KIND_FLOAT, CTestNumber(1.4f).kind);

	const CTestNumber empty;
	EXPECT_EQ(CTestNumber::KIND_INT, empty.kind);
	EXPECT_EQ(0.0, empty.doubleValue);
	EXPECT_EQ(CTestNumber::KIND_INT, empty.ToDouble().kind) << "an int 0 stays an int";
	EXPECT_EQ(CTestNumber::KIND_DOUBLE, CTestNumber(7).ToDouble().kind);
	EXPECT_EQ(7.0, CTestNumber(7).ToDouble().doubleValue);
	EXPECT_TRUE(CTestNumberPair().set);
}

TEST(TestNumberTest, ComparisonFollowsTheKinds)
{
	// An int first number compares ints only, whatever the second is.
	EXPECT_TRUE(CompareTestNumbers(CTestNumberPair(CTestNumber(3), CTestNumber(2.6)), 0.0, 0.0));
	// 3.6 becomes the int 4, and the tolerances are ignored: a difference of 0.6 would have passed
	// within 1.0.
	EXPECT_FALSE(CompareTestNumbers(CTestNumberPair(CTestNumber(3), CTestNumber(3.6)), 1.0, 1.0));
	// A float on either side compares in float precision.
	EXPECT_TRUE(CompareTestNumbers(CTestNumberPair(CTestNumber(0.1), CTestNumber(0.1f)), 0.0, 0.0));
	// Both are doubles here, so the rounding error that 0.1f carries stays visible.
	EXPECT_FALSE(CompareTestNumbers(CTestNumberPair(CTestNumber(0.1), CTestNumber(static_cast<double>(0.1f))), 0.0, 0.0));
	EXPECT_TRUE(CompareTestNumbers(CTestNumberPair(CTestNumber(1.0), CTestNumber(1.001)), 0.01, 0.0));
}

} // namespace
} // namespace tester
} // namespace vorn
