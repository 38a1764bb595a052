/*
 * Runs the developer tools: it counts updates for the frame-rate text, toggles the console window
 * and drives one recording device. The command objects are shared by the whole program and reach
 * the task through a pointer that Init sets and ForgetTask clears. A console line goes from
 * HandleConsoleCommand to the task's own console, then to a command, which calls back into the
 * task. The device that a command starts is advanced by Update until another replaces it or the
 * task is killed.
 */
#include "vorn/taskdebug.h"

#include <cmath>
#include <sstream>

#include "vorn/applicationfactory.h"
#include "vorn/assert.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/systemfontloader.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/guielement.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/log.h"
#include "vorn/playbackmouse.h"
#include "vorn/recordmouse.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/ui/consolewindow.h"

namespace vorn {

namespace {

CTaskRegistration< CTaskDebug > ourDebugTaskRegistration( "debug" );

const char* const BanAssertsUsage = "BanAsserts - command, need atleast on parameter. 1 = ban assert dialog box, 0 = allow assert dialog box.";
const char* const RecordInputUsage = "RecordInput -command, requires atleast one parameter, the file recording is saved to.";
const char* const PlaybackInputUsage = "PlaybackInput -command, requires atleast one parameter, the file recording is saved to.";

void LogError(const char* text)
{
	CLog::GetSingleton()->Error() << text << std::endl;
}

// The commands live once for the whole program and act on the debug task
// that was initialised last.
class CDebugCommand : public CConsoleCommand
{
public:
	// A call without arguments is passed on as a null list, so an override that reads its
	// arguments has to test for null first.
	std::string Execute() override { return Execute( static_cast< const CConsoleArgs* >( nullptr ) ); }
	std::string Execute(const CConsoleArgs* args) override = 0;
	// Null before the first Init and again once the task it points at has been killed or
	// destroyed.
	CTaskDebug* task = nullptr;
};

class CConsoleCmdToggleConsole : public CDebugCommand
{
public:
	using CDebugCommand::Execute;
	std::string Execute(const CConsoleArgs*) override
	{
		if( task )
			task->ToggleConsoleWindow();
		return "";
	}
} ourToggleConsole;

class CConsoleCmdBanAsserts : public CConsoleCommand
{
public:
	std::string Execute() override
	{
		LogError( BanAssertsUsage );
		return "";
	}
	std::string Execute(const CConsoleArgs* args) override
	{
		if( args == nullptr )
			return Execute();
		if( args->Count() < 1 )
			return "";
		if( args->IsType( 0, CVariable::TYPE_NUMBER ) )
		{
			const double number = args->GetNumber( 0 );
			// The number is cut toward zero before the test: 0.7 becomes 0 and allows the dialogs,
			// while 1 or -1.5 bans them. NaN and the infinities ban too.
			BanAllAsserts( std::isfinite( number ) ? std::trunc( number ) != 0.0 : true );
			return "";
		}
		LogError( BanAssertsUsage );
		// A first argument that is not a number prints the usage and still bans, whereas an empty
		// list changes nothing.
		BanAllAsserts( true );
		return "";
	}
} ourBanAsserts;

class CConsoleCmdRecordInput : public CDebugCommand
{
public:
	using CDebugCommand::Execute;
	std::string Execute(const CConsoleArgs* args) override
	{
		// The usage line also appears when the name is fine but no task is attached.
		if( args && args->Count() >= 1 && args->IsType( 0, CVariable::TYPE_STRING ) && task )
			task->StartRecording( args->GetString( 0 ) );
		else
			LogError( RecordInputUsage );
		return "";
	}
} ourRecordInput;

class CConsoleCmdPlaybackInput : public CDebugCommand
{
public:
	using CDebugCommand::Execute;
	std::string Execute(const CConsoleArgs* args) override
	{
		if( args && args->Count() >= 1 && args->IsType( 0, CVariable::TYPE_STRING ) && task )
			task->StartPlayback( args->GetString( 0 ) );
		else
			LogError( PlaybackInputUsage );
		return "";
	}
} ourPlaybackInput;

void ForgetTask(const CTaskDebug* task)
{
	for( CDebugCommand* command : { static_cast< CDebugCommand* >( &ourToggleConsole ), static_cast< CDebugCommand* >( &ourRecordInput ), static_cast< CDebugCommand* >( &ourPlaybackInput ) } )
	{
		// Only commands that still point at this task are cleared, so the end of an older task
		// leaves those of a newer one working.
		if( command->task == task )
			command->task = nullptr;
	}
}

} // end of anonymous namespace

CTaskDebug::CTaskDebug() :
	myConsole( nullptr ),
	myConsoleWindow( nullptr ),
	myFrameRateText( nullptr ),
	myFrameRateBox( nullptr ),
	mySecondMark( 0 ),
	myFrameCount( 0 ),
	myRecordingDevice( nullptr ),
	myClock( new CTimer )
{
}

CTaskDebug::~CTaskDebug()
{
	// A task destroyed without being killed leaves no command pointing at it.
	ForgetTask( this );
	delete myClock;
	myClock = nullptr;
}

bool CTaskDebug::Init()
{
	ourToggleConsole.task = this;
	ourRecordInput.task = this;
	ourPlaybackInput.task = this;

	if( myConsole == nullptr )
		myConsole = CApplicationFactory::GetSingleton()->CreateConsole();
	myConsole->RegisterCommand( "ToggleConsole", &ourToggleConsole );
	myConsole->RegisterCommand( "BanAsserts", &ourBanAsserts );
	myConsole->RegisterCommand( "RecordInput", &ourRecordInput );
	myConsole->RegisterCommand( "PlaybackInput", &ourPlaybackInput );

	// OnKill resets this pointer, so the box is rebuilt after a kill but not by a repeated Init.
	if( myFrameRateBox == nullptr )
		BuildFrameRateBox();
	myConsoleWindow = nullptr;
	return true;
}

void CTaskDebug::BuildFrameRateBox()
{
	CFont* font = new CFont;
	CSystemFontLoader( font, "" );
	CSprite* backdrop = new CSprite( Gfx::NewBuffer( 125, 25, CColor< unsigned char >( 255, 0, 255, 255 ) ) );
	backdrop->SetAlpha( 128 );
	backdrop->SetZ( -5 );
	myFrameRateText = new CTextSprite( font, 75, 20, backdrop );
	myFrameRateText->SetZ( -6 );
	myFrameRateText->SetParent( CScreenLayer::GetSingleton() );
	myFrameRateBox = new z3gui::CGuiElement( myFrameRateText );
}

void CTaskDebug::Update()
{
	if( myConsoleWindow && myConsoleWindow->IsCloseRequested() )
		myConsoleWindow->Toggle();

	++myFrameCount;
	// The count is shown as it is, not scaled to the time that passed: 30 updates over 1500 ms
	// read "Fps: 30".
	if( myClock->GetTime() - mySecondMark >= 1000 )
	{
		if( myFrameRateText )
		{
			std::ostringstream text;
			text << "Fps: " << myFrameCount;
			myFrameRateText->SetText( text.str() );
		}
		myFrameCount = 0;
		// The mark moves to the current time rather than on by 1000, so one long stall is not
		// followed by a run of short catch-up periods.
		mySecondMark = myClock->GetTime();
	}

	// Keep this last: a replayed event may lead to a command that deletes the device, and nothing
	// after the call uses it.
	if( myRecordingDevice )
		myRecordingDevice->Update();
}

void CTaskDebug::OnKill()
{
	// The commands let go first, so that none can reach the task while its parts are being
	// deleted.
	ForgetTask( this );
	delete myConsoleWindow;
	myConsoleWindow = nullptr;
	delete myFrameRateBox;
	myFrameRateBox = nullptr;
	myFrameRateText = nullptr;
	delete myConsole;
	myConsole = nullptr;
	delete myRecordingDevice;
	myRecordingDevice = nullptr;
}

bool CTaskDebug::HandleConsoleCommand(const std::string& line)
{
	if( myConsole )
		myConsole->Execute( line, false );
	return true;
}

void CTaskDebug::ToggleConsoleWindow()
{
	// The window is built on first use and then kept; closing it only toggles it, and OnKill
	// deletes it.
	if( myConsoleWindow == nullptr )
		myConsoleWindow = new CConsoleWindow;
	myConsoleWindow->Toggle();
}

void CTaskDebug::StartRecording(const std::string& file)
{
	// The old device goes first, or an old recorder would still be listening when the new one
	// joins the bridge.
	delete myRecordingDevice;
	myRecordingDevice = new CRecordMouse( file );
}

void CTaskDebug::StartPlayback(const std::string& file)
{
	// The order matters here: the destructor of an unfinished playback installs a real-time
	// source, which would push out the new player's clock if it ran after the new player was
	// built.
	delete myRecordingDevice;
	myRecordingDevice = new CPlaybackMouse( file );
}

} // end of namespace vorn
