// Built-in self-test of the texture manager, run by the "unittest" task. It
// checks nothing: the manager's sharing and counting are covered by the
// engine's unit tests.
#include "vorn/tester/testtable.h"

namespace vorn {
namespace {

int CTextureManagerTest()
{
	return 0;
}

VORN_REGISTER_TEST( "CTextureManagerTest", &CTextureManagerTest );

} // namespace
} // namespace vorn
