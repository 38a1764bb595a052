// Built-in self-test of the colour, run by the "unittest" task. It checks
// nothing: the packing and unpacking of colours are covered by the engine's
// unit tests.
#include "vorn/tester/testtable.h"

namespace vorn {
namespace {

int CColorTest()
{
	return 0;
}

VORN_REGISTER_TEST( "CColorTest", &CColorTest );

} // namespace
} // namespace vorn
