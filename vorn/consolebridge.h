#ifndef VORN_CONSOLEBRIDGE_H
#define VORN_CONSOLEBRIDGE_H

#include "vorn/console.h"

namespace vorn {

// The console of the whole program: echoes lines to the log on request and
// sends "Space::rest" lines to the task whose instance name is Space.
class CConsoleBridge : public CConsole
{
public:
	std::string Execute(const std::string& line, bool echo = false) override;
	std::string ExecuteInNamespace(const std::string& space, const std::string& rest) override;
};

} // namespace vorn

#endif
