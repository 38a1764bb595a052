#include <string>
#include <vector>

#include "vorn/application.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/userfolderlock.h"
#include "vorn/utils/filesystem/userfolders.h"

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
	// Whether the player's folders are this copy's decides where its log
	// goes and whether it saves, so it is known before either starts: a
	// second copy must not empty the first one's log.
	const vorn::userfolderlock::CHold& hold = vorn::userfolderlock::TakeForProcess();
	vorn::CLog::GetSingleton()->Start(hold.hold == vorn::userfolderlock::HOLD_OTHER_COPY);
	vorn::userfolders::SetHold(hold);
	// The argument list is gone again before the frame loop starts.
	vorn::CApplication application(Arguments(argc, argv));
	// Not 0 when the program could not run (no display).
	return application.Run();
}
