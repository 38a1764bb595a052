/*
 * Brings up the kernel and then the main console, runs the start script on it, and passes the
 * frame calls on to the kernel.
 */
#include "vorn/application.h"

#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/kernel.h"

namespace vorn {

CApplication::CApplication(const std::vector<std::string>& arguments)
	: myKernel(nullptr)
	, myScriptName("autoexec.txt")
{
	if (!arguments.empty())
		myScriptName = arguments.front();

	myKernel = CKernel::GetSingleton();
	CConsole* console = CApplicationFactory::GetSingleton()->GetConsole();
	console->ExecuteFile(myScriptName);
}

CApplication::~CApplication()
{
	// The kernel goes first, because the factory's destructor deletes the main console and the
	// log.
	if (CKernel::HasSingleton())
		delete CKernel::GetSingleton();
	myKernel = nullptr;
	if (CApplicationFactory::HasSingleton())
		delete CApplicationFactory::GetSingleton();
}

int CApplication::Run()
{
	return myKernel->Run();
}

bool CApplication::Update()
{
	return myKernel->Update();
}

} // namespace vorn
