#ifndef TESTS_E2E_PROBECOMMAND_H
#define TESTS_E2E_PROBECOMMAND_H

#include <string>

#include "vorn/console.h"
#include "vorn/consoleargs.h"

namespace vorn {
namespace test {

// A console command of an end-to-end probe task: runs one member function
// of the probe with the line's arguments (null for a line without any) and
// answers "" (handled).
template< class Probe >
class CProbeCommand : public vorn::CConsoleCommand
{
public:
	typedef void (Probe::*Handler)(const vorn::CConsoleArgs* args);

	CProbeCommand(Probe* owner, Handler handler) : myOwner( owner ), myHandler( handler ) {}

	std::string Execute() override
	{
		( myOwner->*myHandler )( nullptr );
		return std::string();
	}

	std::string Execute(const vorn::CConsoleArgs* args) override
	{
		( myOwner->*myHandler )( args );
		return std::string();
	}

private:
	Probe* myOwner;
	Handler myHandler;
};

} // end of namespace test
} // end of namespace vorn

#endif
