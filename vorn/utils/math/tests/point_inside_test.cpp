// Built-in self-test of the point-in-polygon test, run by the "unittest" task.
#include <vector>

#include "vorn/tester/testtable.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace math {
namespace {

int IsPointInsidePolygonTest()
{
	const std::vector<Vec2> open = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
	std::vector<Vec2> closed = open;
	closed.push_back(open.front());
	return IsPointInsidePolygon(Vec2(0, 0), closed) && !IsPointInsidePolygon(Vec2(3, 0), closed) ? 0 : 1;
}

VORN_REGISTER_TEST("IsPointInsidePolygonTest", &IsPointInsidePolygonTest);

}  // namespace
}  // namespace math
}  // namespace vorn
