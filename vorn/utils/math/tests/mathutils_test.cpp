/*
 * Checks the averaging classes, the 2-D vector and the geometry helpers against small values that
 * can be worked out by hand. Each check is a plain function that returns 0 when everything holds
 * and 1 otherwise. The static tester objects at the end hand these functions over with their
 * names. The checks share no mutable state, so they may run in any order.
 */
#include <utility>
#include <vector>

#include "vorn/tester/tester.h"
#include "vorn/utils/math/averager.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace math {
namespace {

const char kFile[] = "vorn/utils/math/tests/mathutils_test";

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

int CStatisticsHelperTest()
{
	CStatisticsHelper<int> ints;
	for (int sample : {0, 10, 17, 1})
	{
		ints.Add(sample);
	}
	CStatisticsHelper<float> floats;
	for (int i = 0; i < 30; ++i)
	{
		floats.Add(5.0f);
	}
	// The samples sum to 28, and 28 / 4 is 7. The float minimum of 5 would fail if the minimum
	// started from 0 instead of from the samples.
	const bool ok = ints.minimum == 0 && ints.maximum == 17 && ints.GetAverage() == 7 && floats.minimum == 5.0f &&
					floats.maximum == 5.0f;
	return ok ? 0 : 1;
}

int CVector2Test()
{
	const Vec2 a(1, 2);
	const Vec2 b(3, 4);
	// 1 * 3 + 2 * 4 is 11, and the 3-4-5 triangle has a whole length, so exact comparison works.
	const bool ok = a + b == Vec2(4, 6) && b - a == Vec2(2, 2) && Dot(a, b) == 11.0f && Vec2(3, 4).Length() == 5.0f;
	return ok ? 0 : 1;
}

int CMathUtilsTest()
{
	Vec2 crossing;
	const bool ok = SegmentIntersection(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0), crossing) &&
					crossing == Vec2(1, 1) && PointInRect(Vec2(0, 0), Vec2(0, 0), Vec2(1, 1)) &&
					!PointInRect(Vec2(1, 0), Vec2(0, 0), Vec2(1, 1));
	return ok ? 0 : 1;
}

int CMathFunctionsTest()
{
	int x = 1;
	int y = 2;
	std::swap(x, y);
	Vec2 v(1, 2);
	Vec2 w(3, 4);
	std::swap(v, w);
	return x == 2 && y == 1 && v == Vec2(3, 4) && w == Vec2(1, 2) ? 0 : 1;
}

int IsPointInsidePolygonTest()
{
	const std::vector<Vec2> open = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
	std::vector<Vec2> closed = open;
	// Without the repeated corner the left edge, from (-2, 2) to (-2, -2), would not be tested.
	closed.push_back(open.front());
	return IsPointInsidePolygon(Vec2(0, 0), closed) && !IsPointInsidePolygon(Vec2(3, 0), closed) ? 0 : 1;
}

tester::CTester ourAveragerTest(&CAveragerTest, "CAveragerTest", kFile);
tester::CTester ourStatisticsHelperTest(&CStatisticsHelperTest, "CStatisticsHelperTest", kFile);
tester::CTester ourVector2Test(&CVector2Test, "CVector2Test", kFile);
tester::CTester ourMathUtilsTest(&CMathUtilsTest, "CMathUtilsTest", kFile);
tester::CTester ourMathFunctionsTest(&CMathFunctionsTest, "CMathFunctionsTest", kFile);
tester::CTester ourPointInsidePolygonTest(&IsPointInsidePolygonTest, "IsPointInsidePolygonTest", kFile);

}  // namespace
}  // namespace math
}  // namespace vorn
