// The start of every test's command (vorn_add_test in cmake/Vorn.cmake):
//
//   vorn_test_home <name> <command> [arguments...]
//
// runs the command in a home of its own (tests/vorn/testenvironment.h) and
// ends as it ended.
#include <cstdio>

#include "tests/vorn/testenvironment.h"

int main( int argc, char** argv )
{
	if( argc < 3 )
	{
		std::fprintf( stderr, "usage: vorn_test_home <name> <command> [arguments...]\n" );
		return 2;
	}
	return vorn::test::RunInAHomeOfItsOwn( argv[ 1 ], argv + 2 );
}
