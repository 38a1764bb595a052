/*
 * Ties console lines to keys. The three commands share one binding procedure, which reads a key, a
 * line and an optional priority and hands a new event object to the keyboard. The task registers
 * the commands on its own console and lets the keyboard work once per update. Usage errors are
 * returned as text, and success returns an empty string.
 */
#include "vorn/taskkeyboard.h"

#include <cmath>
#include <vector>

#include "vorn/applicationfactory.h"
#include "vorn/keyboard.h"
#include "vorn/keyeventcommand.h"
#include "vorn/keynames.h"
#include "vorn/multikeyevent.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/string/stringutils.h"

namespace vorn {

namespace {

CTaskRegistration< CTaskKeyboard > ourKeyboardTaskRegistration( "keyboard" );

const char* const BindUsage = "[ERROR] You cannot bind unless you give us something to bind to something\n";

// Truncation toward zero that stays defined for any number a script gives.
int TruncateToInt(double number, int whenUndefined)
{
	// The limits apply to the value before the cut: -2147483648.5 passes and becomes -2147483648,
	// while 2147483648.0 is turned away, as are the infinities.
	if( std::isnan( number ) || number >= 2147483648.0 || number <= -2147483649.0 )
		return whenUndefined;
	return static_cast< int >( number );
}

} // end of anonymous namespace

CTaskKeyboard::CBindingCommand::CBindingCommand(bool firesOnKeyDown, bool firesOnKeyUp)
	: myFiresOnKeyDown( firesOnKeyDown )
	, myFiresOnKeyUp( firesOnKeyUp )
{
}

std::string CTaskKeyboard::CBindingCommand::Execute()
{
	return BindUsage;
}

std::string CTaskKeyboard::CBindingCommand::Execute(const CConsoleArgs* args)
{
	if( args == nullptr || args->Count() < 2 )
		return BindUsage;

	// This value stands for "no key given". An empty string, a number that does not fit an int or
	// an argument of another type leaves it in place, and the usage text is returned further down.
	const int noKey = KEY_CODE_COUNT;
	std::string keyText;
	int keyCode = noKey;
	if( args->IsType( 0, CVariable::TYPE_STRING ) )
		keyText = args->GetString( 0 );
	else if( args->IsType( 0, CVariable::TYPE_NUMBER ) )
		keyCode = TruncateToInt( args->GetNumber( 0 ), noKey );

	if( !args->IsType( 1, CVariable::TYPE_STRING ) )
		return BindUsage;
	const std::string line = args->GetString( 1 );

	int priority = 10;
	// The third argument counts only when it is a number: 2.9 gives priority 2, and a string
	// leaves 10.
	if( args->Count() > 2 && args->IsType( 2, CVariable::TYPE_NUMBER ) )
		priority = TruncateToInt( args->GetNumber( 2 ), 10 );

	CKeyboard* keyboard = CKeyboard::GetSingleton();
	// One space is enough to make a combination: "a b" is looked up as the two keys "a" and "b".
	if( keyText.find( ' ' ) != std::string::npos )
	{
		std::vector< int > keys;
		for( const std::string& name : SplitOutsideQuotes( " ", keyText ) )
			keys.push_back( NameToKey( name ) );
		keyboard->AddMultiKeyEvent( keys, CSmartPtr< IKeyEvent >( new CMultiKeyEventCommand( keys, line, myFiresOnKeyDown, myFiresOnKeyUp ) ), priority );
		return std::string();
	}

	if( !keyText.empty() )
		keyCode = NameToKey( keyText );
	else if( keyCode == noKey )
		return BindUsage;

	keyboard->AddKeyEvent( keyCode, CSmartPtr< IKeyEvent >( new CKeyEventCommand( line, myFiresOnKeyDown, myFiresOnKeyUp ) ), priority );
	return std::string();
}

CTaskKeyboard::CTaskKeyboard()
	: myConsole( nullptr )
{
}

CTaskKeyboard::~CTaskKeyboard()
{
	// The commands are members and are destroyed after this body, so the console goes before the
	// commands registered on it.
	delete myConsole;
}

bool CTaskKeyboard::Init()
{
	// OnKill leaves the console alone, so a later Init finds it and registers the commands on it
	// again.
	if( myConsole == nullptr )
		myConsole = CApplicationFactory::GetSingleton()->CreateConsole();
	myConsole->RegisterCommand( "Bind", &myBind );
	myConsole->RegisterCommand( "BindOnDown", &myBindOnDown );
	myConsole->RegisterCommand( "BindOnUp", &myBindOnUp );
	return true;
}

void CTaskKeyboard::Update()
{
	CKeyboard::GetSingleton()->Update();
}

bool CTaskKeyboard::HandleConsoleCommand(const std::string& line)
{
	if( myConsole != nullptr )
		myConsole->Execute( line, false );
	return true;
}

} // end of namespace vorn
