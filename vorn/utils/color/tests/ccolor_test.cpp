#include "vorn/tester/tester.h"
#include "vorn/utils/color/color.h"

namespace vorn {
namespace {

int CColorTest()
{
	typedef CColor<unsigned char> Color;
	const Color packed(1, 2, 3, 4);
	const Color unpacked(0x04030201u);
	Color white;
	white.Set32(0xFFFFFFFFu);
	const bool ok = packed.Get32() == 0x04030201u && unpacked == packed && white == Color(255, 255, 255, 255);
	return ok ? 0 : 1;
}

tester::CTester ourColorTest(&CColorTest, "CColorTest", "vorn/utils/color/tests/ccolor_test");

}  // namespace
}  // namespace vorn
