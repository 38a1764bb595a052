// Built-in self-tests of the math helpers, run by the "unittest" task.
#include <utility>

#include "vorn/tester/testtable.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace math {
namespace {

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

VORN_REGISTER_TEST("CMathUtilsTest", &CMathUtilsTest);
VORN_REGISTER_TEST("CMathFunctionsTest", &CMathFunctionsTest);

}  // namespace
}  // namespace math
}  // namespace vorn
