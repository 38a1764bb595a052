/*
 * Holds numbers for test asserts and decides whether two of them count as equal. Each constructor
 * fills the double, float and int forms at once, so CompareTestNumbers merely picks the form to
 * compare by the kinds of the pair. Floating-point forms go through the tolerance check;
 * AlmostEqualUlps is a separate check that works on the bit patterns of floats.
 */
#include "vorn/tester/testnumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vorn {
namespace tester {

namespace {

std::uint32_t FloatBits(float value)
{
	std::uint32_t bits;
	std::memcpy(&bits, &value, sizeof(bits));
	return bits;
}

// The nearest int to a non-negative value; halves round away from zero
// only for positive values, as truncating value + 0.5 does.
int RoundedInt(double value)
{
	// 2.4 becomes 2.9 and gives 2, 2.5 becomes 3.0 and gives 3; -2.5 becomes -2.0 and gives -2.
	const double shifted = value + 0.5;
	// Converting a value outside the range of int is undefined, so such values give 0. The negated
	// test also catches NaN, for which both comparisons are false.
	if (!(shifted > -2147483649.0 && shifted < 2147483648.0))
		return 0;
	return static_cast<int>(shifted);
}

// The difference and its ratio are computed in T, so that floats compare
// with float rounding.
template <class T>
bool AlmostEqualIn(T a, T b, T absoluteTolerance, double relativeTolerance)
{
	const T difference = a - b;
	if (std::fabs(difference) < absoluteTolerance)
		return true;
	// The operand of larger magnitude is the divisor. For 100 and 101 with tolerances 0.5 and
	// 0.01, the difference 1 fails the absolute test, but 1 / 101 is about 0.0099 and passes.
	const T largest = std::fabs(a) < std::fabs(b) ? b : a;
	const T relative = std::fabs(difference / largest);
	return relative <= relativeTolerance;
}

} // namespace

CTestNumber::CTestNumber()
	: kind(KIND_INT)
	, doubleValue(0)
	, floatValue(0)
	, intValue(0)
{
}

CTestNumber::CTestNumber(double value)
	: kind(KIND_DOUBLE)
	, doubleValue(value)
	, floatValue(static_cast<float>(value))
	, intValue(RoundedInt(value))
{
}

CTestNumber::CTestNumber(float value)
	: kind(KIND_FLOAT)
	, doubleValue(value)
	, floatValue(value)
	, intValue(RoundedInt(value))
{
}

CTestNumber::CTestNumber(int value)
	: kind(KIND_INT)
	, doubleValue(value)
	, floatValue(static_cast<float>(value))
	, intValue(value)
{
}

CTestNumber CTestNumber::ToDouble() const
{
	if (kind == KIND_INT && intValue == 0)
		return CTestNumber(0);
	return CTestNumber(doubleValue);
}

CTestNumberPair::CTestNumberPair()
	: set(true)
{
}

CTestNumberPair::CTestNumberPair(const CTestNumber& firstNumber, const CTestNumber& secondNumber)
	: first(firstNumber)
	, second(secondNumber)
	, set(true)
{
}

bool AlmostEqual(float a, float b, float absoluteTolerance, double relativeTolerance)
{
	return AlmostEqualIn<float>(a, b, absoluteTolerance, relativeTolerance);
}

bool AlmostEqual(double a, double b, double absoluteTolerance, double relativeTolerance)
{
	return AlmostEqualIn<double>(a, b, absoluteTolerance, relativeTolerance);
}

bool AlmostEqualUlps(float a, float b, int largestDistance)
{
	// By bit pattern infinity is the direct neighbour of the largest finite float, so it must be
	// settled before distances are measured.
	if (IsInfinite(a) || IsInfinite(b))
		return a == b;
	if (IsNan(a) || IsNan(b))
		return false;
	// Past this point both signs agree; of the pairs with differing signs only +0 and -0 are
	// equal.
	if (FloatSignBit(a) != FloatSignBit(b))
		return a == b;

	// Lexicographically ordered ints: adjacent floats are adjacent ints.
	std::int64_t aInt = static_cast<std::int32_t>(FloatBits(a));
	std::int64_t bInt = static_cast<std::int32_t>(FloatBits(b));
	if (aInt < 0)
		aInt = 0x80000000LL - aInt;
	if (bInt < 0)
		bInt = 0x80000000LL - bInt;
	// 64-bit values keep the mirroring and the subtraction from overflowing. 1.0f is 0x3F800000
	// and the next float 0x3F800001, a distance of 1.
	return std::llabs(aInt - bInt) <= largestDistance;
}

bool IsInfinite(float value)
{
	return (FloatBits(value) & 0x7FFFFFFFu) == 0x7F800000u;
}

bool IsNan(float value)
{
	const std::uint32_t bits = FloatBits(value);
	return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
}

unsigned int FloatSignBit(float value)
{
	// The result is 0x80000000 or 0, not 1 or 0.
	return FloatBits(value) & 0x80000000u;
}

bool CompareTestNumbers(const CTestNumberPair& pair, double absoluteTolerance, double relativeTolerance)
{
	// An int in first place decides alone: 3 against 3.4 compares 3 with the rounded 3 and is
	// equal, whatever the tolerances.
	if (pair.first.kind == CTestNumber::KIND_INT)
		return pair.first.intValue == pair.second.intValue;
	// One float is enough to compare both as floats, because the double 0.1 and the float 0.1f
	// differ once widened.
	if (pair.first.kind == CTestNumber::KIND_FLOAT || pair.second.kind == CTestNumber::KIND_FLOAT)
		return AlmostEqual(pair.first.floatValue, pair.second.floatValue, static_cast<float>(absoluteTolerance),
			static_cast<double>(static_cast<float>(relativeTolerance)));
	return AlmostEqual(pair.first.doubleValue, pair.second.doubleValue, absoluteTolerance, relativeTolerance);
}

} // namespace tester
} // namespace vorn
