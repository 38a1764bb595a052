#ifndef VORN_TESTER_TESTNUMBER_H
#define VORN_TESTER_TESTNUMBER_H

namespace vorn {
namespace tester {

// A number as a test compares it: remembers whether it came from a double, a
// float or an int.
class CTestNumber
{
public:
	enum EKind
	{
		KIND_DOUBLE = 0,
		KIND_FLOAT = 1,
		KIND_INT = 2
	};

	CTestNumber();
	CTestNumber(double value);
	CTestNumber(float value);
	CTestNumber(int value);

	// An int 0 stays an int; anything else becomes a double number.
	CTestNumber ToDouble() const;

	int kind;
	double doubleValue;
	float floatValue;
	int intValue;
};

class CTestNumberPair
{
public:
	CTestNumberPair();
	CTestNumberPair(const CTestNumber& first, const CTestNumber& second);

	CTestNumber first;
	CTestNumber second;
	bool set;
};

// True when |a - b| is below the absolute tolerance, or the difference
// relative to the larger of the two is at most the relative tolerance.
bool AlmostEqual(float a, float b, float absoluteTolerance, double relativeTolerance);
bool AlmostEqual(double a, double b, double absoluteTolerance, double relativeTolerance);

// True when a and b are at most largestDistance representable floats apart.
bool AlmostEqualUlps(float a, float b, int largestDistance);

bool IsInfinite(float value);
bool IsNan(float value);
unsigned int FloatSignBit(float value);

bool CompareTestNumbers(const CTestNumberPair& pair, double absoluteTolerance, double relativeTolerance);

} // namespace tester
} // namespace vorn

#endif
