#include <string>
#include <vector>

#include "vorn/application.h"
#include "vorn/foldersandlog.h"

namespace {

// The command-line arguments after the program path.
std::vector<std::string> Arguments(int argc, char* argv[])
{
	std::vector<std::string> arguments;
	for (int i = 1; i < argc; ++i)
		arguments.push_back(argv[i]);
	return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
	vorn::LockUserFoldersAndStartLog();
	// The argument list is gone again before the frame loop starts.
	vorn::CApplication application(Arguments(argc, argv));
	// Not 0 when the program could not run (no display).
	return application.Run();
}
