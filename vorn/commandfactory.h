#ifndef VORN_COMMANDFACTORY_H
#define VORN_COMMANDFACTORY_H

#include <map>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {

class CCmdLib;
class CConsole;
class CConsoleCommand;

// Keeps one command library per namespace ("basic" holds the basic commands).
class CCommandFactory : public CStaticSingleton<CCommandFactory>
{
public:
	CCommandFactory();
	~CCommandFactory() override;

	void RegisterCommand(const std::string& space, const std::string& name, CConsoleCommand* command);
	void AttachConsole(const std::string& space, CConsole* console);
	void DetachConsole(CConsole* console);

	// Null when the namespace has no library.
	CCmdLib* FindLibrary(const std::string& space) const;

private:
	std::map<std::string, CCmdLib*> myLibraries;
};

} // namespace vorn

#endif
