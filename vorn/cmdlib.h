#ifndef VORN_CMDLIB_H
#define VORN_CMDLIB_H

#include <list>
#include <map>
#include <string>

namespace vorn {

class CConsole;
class CConsoleCommand;

// The commands of one namespace and the consoles attached to it. Attaching a
// console registers every command of the library in it.
class CCmdLib
{
public:
	CCmdLib();
	explicit CCmdLib(const std::string& name);
	virtual ~CCmdLib();

	// The first command stored under a name stays.
	void AddCommand(CConsoleCommand* command, const std::string& name);
	void AddConsole(CConsole* console);
	void RemoveConsole(CConsole* console);

	const std::string& GetName() const { return myName; }
	bool HasConsole(const CConsole* console) const;
	const std::map<std::string, CConsoleCommand*>& GetCommands() const { return myCommands; }

private:
	std::list<CConsole*> myConsoles;
	std::map<std::string, CConsoleCommand*> myCommands;
	std::string myName;
};

} // namespace vorn

#endif
