#include "quillo_full/gameplayconsole.h"

#include "quillo_full/gameplaycommandset.h"
#include "quillo_full/options/globaloptions.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/log.h"

namespace quillo {

CGameplayConsole::CGameplayConsole(IQuilloGameplayInterface* target) :
	myConsole( vorn::CApplicationFactory::GetSingleton()->CreateConsole() ),
	myCommands( new CGameplayCommandSet( target ) )
{
	myCommands->RegisterCommands( myConsole.get() );
}

CGameplayConsole::~CGameplayConsole()
{
	// The commands leave their consoles before this one goes.
	myCommands.reset();
	myConsole.reset();
}

void CGameplayConsole::Run(const std::string& line)
{
	if( DebugOptions().showScriptedLinesInLog )
		vorn::CLog::GetSingleton()->Debug() << line << std::endl;
	const std::string answer = myConsole->Execute( line, false );
	if( answer.empty() )
		return;
	// A console answers a line that names no command with the line itself.
	if( answer == line )
		vorn::CLog::GetSingleton()->Error() << "Unknown command - " << line << std::endl;
	else
		vorn::CLog::GetSingleton()->Error() << "Script returned: " << answer << std::endl;
}

} // end of namespace quillo
