/*
 * Adds optional logging around line evaluation and hands namespaced lines to the task factory,
 * whose answer selects an empty text or an error text.
 */
#include "vorn/consolebridge.h"

#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {

std::string CConsoleBridge::Execute(const std::string& line, bool echo)
{
	if (!echo)
		return CConsole::Execute(line, false);

	CLog* log = CLog::GetSingleton();
	// Printed before the line runs, so whatever the command logs itself comes after it.
	log->Print(line + "\n");
	const std::string result = CConsole::Execute(line, false);
	if (!result.empty())
		log->Print(result + "\n");
	return result;
}

std::string CConsoleBridge::ExecuteInNamespace(const std::string& space, const std::string& rest)
{
	if (CTaskFactory::GetSingleton()->SendCommand(space, rest))
		return "";
	return "No namespace named space\n";
}

} // namespace vorn
