#ifndef TESTS_VORN_TESTENVIRONMENT_H
#define TESTS_VORN_TESTENVIRONMENT_H

namespace vorn {
namespace test {

// The first step of every test program's main (and of the helper programs
// the tests start): a program that ctest did not start, run by hand from the
// build folder or from anywhere, takes the environment and the working
// folder ctest gives it (vorn_test and vorn_test_environment in
// cmake/Vorn.cmake): HOME, the XDG folders and TEST_TMPDIR in
// <build>/testhome/<program>, the dummy audio driver, and the source folder
// or the program's own folder. Run by hand without it, a test would read and
// write the developer's own per-user folders: the player's files, where the
// developer plays the game.
//
// ctest always sets TEST_TMPDIR; without it the program sets the variables,
// changes folder and starts itself anew with its full path as argv[0], so
// that what runs before main (GoogleTest keeps the working folder there for
// its death tests, which start the program again from it) sees them too. It
// returns only when TEST_TMPDIR was set; a program that cannot take the
// environment says why and ends.
void TakeTheTestEnvironment( char** argv );

} // end of namespace test
} // end of namespace vorn

#endif
