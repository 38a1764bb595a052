/*
 * Maps each namespace to its command library, which is created when the first command is
 * registered there. Registration has to come before attachment: attaching a console to an unknown
 * namespace does nothing.
 */
#include "vorn/commandfactory.h"

#include "vorn/cmdlib.h"

namespace vorn {

CCommandFactory::CCommandFactory()
{
}

CCommandFactory::~CCommandFactory()
{
	for (auto& entry : myLibraries)
		delete entry.second;
}

void CCommandFactory::RegisterCommand(const std::string& space, const std::string& name, CConsoleCommand* command)
{
	// For a new namespace operator[] adds a null entry, and the reference lets the next lines fill
	// it, so the loops over myLibraries meet no null.
	CCmdLib*& library = myLibraries[space];
	if (library == nullptr)
		library = new CCmdLib(space);
	library->AddCommand(command, name);
}

void CCommandFactory::AttachConsole(const std::string& space, CConsole* console)
{
	if (CCmdLib* library = FindLibrary(space))
		library->AddConsole(console);
}

void CCommandFactory::DetachConsole(CConsole* console)
{
	for (auto& entry : myLibraries)
		entry.second->RemoveConsole(console);
}

CCmdLib* CCommandFactory::FindLibrary(const std::string& space) const
{
	std::map<std::string, CCmdLib*>::const_iterator i = myLibraries.find(space);
	return i != myLibraries.end() ? i->second : nullptr;
}

} // namespace vorn
