#ifndef TESTS_VORN_TESTENVIRONMENT_H
#define TESTS_VORN_TESTENVIRONMENT_H

#include <string>

namespace vorn {
namespace test {

// Every test runs in a home of its own: HOME, the XDG data, documents and
// cache folders and TEST_TMPDIR in a folder of mode 0700 made afresh for the
// run, under TMPDIR when the way there holds to the per-user folders' rule
// (vorn/utils/filesystem/userpath.h), else under /tmp; TMPDIR names that
// place, and SDL's audio is the dummy driver. The game's rule then takes
// the test's folders for the runner's own wherever the clone lies (in a
// folder a group may write, under a home of mode 0700), and no test reads
// or writes the runner's own files, nor does a library the test loads (the
// OpenGL driver keeps its shader cache in the cache folder, or else in the
// home the password database names).
//
// The home goes when the command has ended well. The home of a run that
// failed, was killed or still runs is named by the link testhome/<name> in
// the build folder; the next run of that name removes it first, unless a
// run still uses it.
//
// Runs the command (its program found as the shell finds it) so, in this
// working folder, and answers its exit status; a command that a signal
// ended ends this process by the same signal, once the home is seen to.
// A termination or hang-up of this process is handed to the command; an
// interrupt or quit from the terminal, which reaches the command as well,
// waits for its end. A home that cannot be made ends the process with a
// line that says why.
int RunInAHomeOfItsOwn( const std::string& name, char** command );

// The first step of every test program's main (and of the helper programs
// the tests start). ctest starts each test in its own home
// (RunInAHomeOfItsOwn, through the program vorn_test_home that every test's
// command begins with: vorn_add_test in cmake/Vorn.cmake), which sets
// TEST_TMPDIR; then it returns at once. A program run by hand, from the
// build folder or from anywhere, has no TEST_TMPDIR: it goes to the folder
// ctest runs it in (the source folder or its own) and runs itself anew, with
// its full path as argv[0], in a home of its own named after the program,
// so that it never reads or writes the developer's own per-user folders,
// where the developer plays the game; then it ends as that run ended.
void TakeTheTestEnvironment( char** argv );

} // end of namespace test
} // end of namespace vorn

#endif
