/*
 * Makes the main console at the first request and hands out that same one afterwards, while
 * CreateConsole makes another at each call.
 */
#include "vorn/applicationfactory.h"

#include "vorn/basiccommands.h"
#include "vorn/commandfactory.h"
#include "vorn/consolebridge.h"
#include "vorn/log.h"

namespace vorn {

CApplicationFactory::CApplicationFactory()
	: myConsole(nullptr)
	, myConsoleMaker(new CConsoleMaker<CConsoleBridge>)
{
}

CApplicationFactory::~CApplicationFactory()
{
	delete myConsoleMaker;
	myConsoleMaker = nullptr;
	// Detaching comes before the delete, so that the command factory is not left with a pointer to
	// a dead console.
	if (myConsole != nullptr)
		CCommandFactory::GetSingleton()->DetachConsole(myConsole);
	delete myConsole;
	myConsole = nullptr;
	if (CLog::HasSingleton())
		delete CLog::GetSingleton();
}

CConsole* CApplicationFactory::GetConsole()
{
	if (myConsole == nullptr)
	{
		// Setting the member first means the registration below happens once per factory.
		myConsole = myConsoleMaker->Create();
		RegisterBasicCommands();
		CCommandFactory::GetSingleton()->AttachConsole("basic", myConsole);
	}
	return myConsole;
}

CConsole* CApplicationFactory::CreateConsole()
{
	return myConsoleMaker->Create();
}

CLog* CApplicationFactory::GetLog()
{
	return CLog::GetSingleton();
}

} // namespace vorn
