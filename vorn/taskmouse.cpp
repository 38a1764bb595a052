/*
 * Gives the console control over the pointer and the input grab. Init builds a console and four
 * command objects; a line handed to the task runs on that console, and the command passes the
 * request to the event bridge. Commands answer with an empty string on success and an error text
 * on bad arguments. The task owns the console and the commands and frees them together.
 */
#include "vorn/taskmouse.h"

#include <cmath>

#include "vorn/applicationfactory.h"
#include "vorn/eventbridge.h"
#include "vorn/tasks/taskfactory.h"

namespace vorn {

namespace {

CTaskRegistration< CTaskMouse > ourMouseTaskRegistration( "mouse" );

// A name's position is the kind number handed to the event bridge, so reordering the list changes
// which cursor a name selects.
const char* const CursorNames[] = {
	"cursor_none",
	"cursor_arrow",
	"cursor_cross",
	"cursor_text",
	"cursor_hand",
	"cursor_busy",
	"cursor_resize_horizontal",
	"cursor_resize_vertical",
	"cursor_resize_diagonal1",
	"cursor_resize_diagonal2" };

const char* const CaptureInputUsage = "[ERROR] Input need to be of number";

} // end of anonymous namespace

int CursorNameToKind(const std::string& name)
{
	const int count = static_cast< int >( sizeof( CursorNames ) / sizeof( CursorNames[ 0 ] ) );
	for( int kind = 0; kind < count; ++kind )
	{
		// The match is exact, case included: "cursor_hand" gives 4, "Cursor_Hand" runs through the
		// list and gives 0.
		if( name == CursorNames[ kind ] )
			return kind;
	}
	return 0;
}

std::string CConsoleCommandCursorHide::Execute()
{
	CEventBridge::GetSingleton()->HideCursor();
	return std::string();
}

std::string CConsoleCommandCursorShow::Execute()
{
	CEventBridge::GetSingleton()->ShowCursor();
	return std::string();
}

std::string CConsoleCommandCursorChangeTo::Execute()
{
	return "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, text... )";
}

std::string CConsoleCommandCursorChangeTo::Execute(const CConsoleArgs* args)
{
	if( args == nullptr )
		return Execute();
	// This error covers a missing or non-string argument only; an unknown name gets past it and
	// sets kind 0.
	if( args->Count() < 1 || !args->IsType( 0, CVariable::TYPE_STRING ) )
		return "[ERROR] Could not recognize your cursor type";
	CEventBridge::GetSingleton()->SetCursor( CursorNameToKind( args->GetString( 0 ) ) );
	return std::string();
}

std::string CConsoleCommandCaptureInput::Execute()
{
	return CaptureInputUsage;
}

std::string CConsoleCommandCaptureInput::Execute(const CConsoleArgs* args)
{
	// Without a number the grab stays as it was. Otherwise 1 or -2 grabs, while 0.5 passes false,
	// and so does NaN, since its comparison fails.
	if( args == nullptr || args->Count() < 1 || !args->IsType( 0, CVariable::TYPE_NUMBER ) )
		return CaptureInputUsage;
	// Truncated toward zero: only a magnitude of 1 or more grabs.
	CEventBridge::GetSingleton()->GrabInput( std::fabs( args->GetNumber( 0 ) ) >= 1.0 );
	return std::string();
}

CTaskMouse::CTaskMouse()
	: myConsole( nullptr )
	, myCursorHide( nullptr )
	, myCursorShow( nullptr )
	, myCursorChangeTo( nullptr )
	, myCaptureInput( nullptr )
{
}

CTaskMouse::~CTaskMouse()
{
	DeleteCommands();
}

void CTaskMouse::DeleteCommands()
{
	// The console goes before the commands registered on it, so it never holds pointers to deleted
	// ones. Each pointer is set to null because the destructor runs this again after OnKill, and
	// deleting null does nothing.
	delete myConsole;
	myConsole = nullptr;
	delete myCursorHide;
	myCursorHide = nullptr;
	delete myCursorShow;
	myCursorShow = nullptr;
	delete myCursorChangeTo;
	myCursorChangeTo = nullptr;
	delete myCaptureInput;
	myCaptureInput = nullptr;
}

bool CTaskMouse::Init()
{
	// A repeated Init would otherwise leak the earlier console and commands.
	DeleteCommands();
	myConsole = CApplicationFactory::GetSingleton()->CreateConsole();
	myCursorHide = new CConsoleCommandCursorHide;
	myCursorShow = new CConsoleCommandCursorShow;
	myCursorChangeTo = new CConsoleCommandCursorChangeTo;
	myCaptureInput = new CConsoleCommandCaptureInput;
	myConsole->RegisterCommand( "CursorHide", myCursorHide );
	myConsole->RegisterCommand( "CursorShow", myCursorShow );
	myConsole->RegisterCommand( "CursorChangeTo", myCursorChangeTo );
	myConsole->RegisterCommand( "CaptureInput", myCaptureInput );
	// No per-frame work: the kernel keeps the task paused.
	return false;
}

void CTaskMouse::OnKill()
{
	DeleteCommands();
}

bool CTaskMouse::HandleConsoleCommand(const std::string& line)
{
	// After OnKill there is no console and the line is dropped, yet the answer is still true.
	if( myConsole != nullptr )
		myConsole->Execute( line, false );
	return true;
}

} // end of namespace vorn
