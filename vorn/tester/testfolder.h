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

// While it lives, a fresh folder of the system's temporary folder is the
// working folder, so that a run of the built-in tests leaves no "temp" in
// the folder the program was started in; at its end the previous working
// folder comes back and the throw-away folder is deleted with what the
// tests wrote. When no such folder can be made, an error line says so and the
// working folder stays as it is.
class CThrowAwayWorkingFolder
{
public:
	CThrowAwayWorkingFolder();
	~CThrowAwayWorkingFolder();

	CThrowAwayWorkingFolder(const CThrowAwayWorkingFolder&) = delete;
	CThrowAwayWorkingFolder& operator=(const CThrowAwayWorkingFolder&) = delete;

	// Empty when the working folder was kept.
	const std::string& GetPath() const { return myPath; }

private:
	// The previous working folder, held open so that it can be returned to.
	int myPrevious;
	std::string myPath;
};

} // namespace tester
} // namespace vorn

#endif
