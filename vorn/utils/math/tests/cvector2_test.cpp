// Built-in self-test of the 2-D vector, run by the "unittest" task.
#include "vorn/tester/testtable.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace math {
namespace {

int CVector2Test()
{
	const Vec2 a(1, 2);
	const Vec2 b(3, 4);
	const bool ok = a + b == Vec2(4, 6) && b - a == Vec2(2, 2) && Dot(a, b) == 11.0f && Vec2(3, 4).Length() == 5.0f;
	return ok ? 0 : 1;
}

VORN_REGISTER_TEST("CVector2Test", &CVector2Test);

}  // namespace
}  // namespace math
}  // namespace vorn
