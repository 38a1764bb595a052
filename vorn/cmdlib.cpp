/*
 * Holds the commands of one namespace and registers them in each console that is attached. Library
 * and consoles share the same command pointers, which the library does not delete.
 */
#include "vorn/cmdlib.h"

#include <algorithm>

#include "vorn/console.h"

namespace vorn {

CCmdLib::CCmdLib()
	: myName("unknown")
{
}

CCmdLib::CCmdLib(const std::string& name)
	: myName(name)
{
}

CCmdLib::~CCmdLib()
{
}

void CCmdLib::AddCommand(CConsoleCommand* command, const std::string& name)
{
	myCommands.insert(std::make_pair(name, command));
}

bool CCmdLib::HasConsole(const CConsole* console) const
{
	return std::find(myConsoles.begin(), myConsoles.end(), console) != myConsoles.end();
}

void CCmdLib::AddConsole(CConsole* console)
{
	// Detaching first keeps a console listed once; attaching it again also brings in commands
	// added since the last time.
	if (HasConsole(console))
		RemoveConsole(console);
	myConsoles.push_back(console);
	for (const auto& entry : myCommands)
		console->RegisterCommand(entry.first, entry.second);
}

void CCmdLib::RemoveConsole(CConsole* console)
{
	std::list<CConsole*>::iterator i = std::find(myConsoles.begin(), myConsoles.end(), console);
	if (i == myConsoles.end())
		return;
	for (const auto& entry : myCommands)
		console->UnregisterCommand(entry.first);
	myConsoles.erase(i);
}

} // namespace vorn
