/*
 * Passes a command line to the application's console, looked up on each call and not kept.
 */
#include "quillo_full/executeconsolecommand.h"

#include "vorn/applicationfactory.h"
#include "vorn/console.h"

namespace quillo {

void ExecuteConsoleCommand(const std::string& line)
{
	vorn::CApplicationFactory::GetSingleton()->GetConsole()->Execute( line, false );
}

} // end of namespace quillo
