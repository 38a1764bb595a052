#ifndef VORN_TESTER_TESTFOLDER_H
#define VORN_TESTER_TESTFOLDER_H

#include <string>

namespace vorn {
namespace tester {

// Makes the folder "temp" of the working folder, into which built-in tests
// write their files, when it is missing. False, with an error line, when it
// is still missing afterwards (a read-only working folder); the test then
// fails instead of writing nothing.
bool MakeTestFolder();

} // namespace tester
} // namespace vorn

#endif
