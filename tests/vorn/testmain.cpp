// The main of every test program: it starts as the program's own main does
// (vorn/main.cpp), so the log writes its file and the per-user folders know
// their lock in the tests as in the game. A death test's child, run anew
// beside its parent, finds the lock held as a second copy of the game would.
// Run by hand, the program first takes the environment ctest would give it.
#include <gtest/gtest.h>

#include "tests/vorn/testenvironment.h"
#include "vorn/foldersandlog.h"

int main( int argc, char** argv )
{
	vorn::test::TakeTheTestEnvironment( argv );
	vorn::LockUserFoldersAndStartLog();
	::testing::InitGoogleTest( &argc, argv );
	return RUN_ALL_TESTS();
}
