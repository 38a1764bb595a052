/*
 * Runs a stored line on the application's console; key down and key up both end in Execute, so
 * with both flags set one keystroke runs it twice.
 */
#include "vorn/keyeventcommand.h"

#include "vorn/applicationfactory.h"
#include "vorn/console.h"

namespace vorn {

CKeyEventCommand::CKeyEventCommand(const std::string& line, bool firesOnKeyDown, bool firesOnKeyUp)
	: myFiresOnKeyUp( firesOnKeyUp )
	, myFiresOnKeyDown( firesOnKeyDown )
	, myLine( line )
{
}

void CKeyEventCommand::Execute(int key)
{
	ExecuteBoundLine( myLine );
}

void ExecuteBoundLine(const std::string& line)
{
	CApplicationFactory::GetSingleton()->GetConsole()->Execute( line, false );
}

} // end of namespace vorn
