/*
 * Opens an SDL window from start arguments and changes it on console commands. Init reads the
 * arguments, starts SDL video, prepares the window flags and then sends a resize through the event
 * bridge; it comes back to OnWindowResize, which sets the video mode in modes 0 and 1. Later size
 * changes take the same route, so the other resize listeners hear of them too. In mode 2 the
 * windowed size is kept apart from the current one, ready for the return to mode 0.
 */
#include "vorn/gfx/taskwindow.h"

#include <SDL.h>

#include "vorn/applicationfactory.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/windowarguments.h"
#include "vorn/kernel.h"
#include "vorn/log.h"

namespace vorn {

CTaskWindow::CTaskWindow(int priority, const std::string& name)
	: CTask( priority, name )
	, myScreen( nullptr )
	, myBaseFlags( 0 )
	, myWidth( 640 )
	, myHeight( 480 )
	, myBitsPerPixel( 0 )
	, myMode( 0 )
	, myVideoReady( false )
	, myConsole( nullptr )
	, myLastFullscreenMode( 2 )
	, myWindowedWidth( 640 )
	, myWindowedHeight( 480 )
	, myResizable( true )
	, myFrame( true )
	, myCaption( "SDL Window" )
{
}

CTaskWindow::~CTaskWindow()
{
	// The record must not outlive the task it calls.
	if( CEventBridge::HasSingleton() )
		CEventBridge::GetSingleton()->RemoveResizeListener( this );
	// The commands are members and are destroyed after this body, so the console goes before the
	// commands registered with it.
	delete myConsole;
}

bool CTaskWindow::Init()
{
	// A task that already holds a screen is not set up a second time.
	if( myScreen == nullptr )
		return Init( nullptr );
	return false;
}

// Answers false on success as well as on failure, so the result does not tell whether a window
// opened; a failure is reported through GiveUp.
bool CTaskWindow::Init(const CConsoleArgs* args)
{
	ReadParameters( args );
	if( !InitVideo() )
	{
		GiveUp( "the video system did not start" );
		return false;
	}
	CreateNewWindow();
	RegisterCommands();

	CEventBridge* bridge = CEventBridge::GetSingleton();
	// Removing first leaves one record instead of two when Init runs again; two would set the
	// video mode twice for each resize.
	bridge->RemoveResizeListener( this );
	bridge->AddResizeListener( this );
	bridge->OnResize( myWidth, myHeight );

	// A start in the desktop-size mode opens the desktop-size window; the
	// resize above only noted the size to restore later.
	if( myMode == 2 && myScreen == nullptr )
	{
		TakeDesktopSize();
		SetVideoMode();
	}

	WriteScreenState();
	if( myScreen == nullptr )
		GiveUp( "no window could be opened" );
	return false;
}

void CTaskWindow::GiveUp(const std::string& why)
{
	QuitWithoutWindow( why );
}

void CTaskWindow::OnKill()
{
	CEventBridge::GetSingleton()->RemoveResizeListener( this );
	SDL_Quit();
}

bool CTaskWindow::HandleConsoleCommand(const std::string& line)
{
	if( myConsole )
		myConsole->Execute( line, false );
	return true;
}

// The arguments go by position: 0 width, 1 height, 2 bits per pixel, 3 mode, 4 resizable, 5
// caption, 6 icon file, 7 window frame. One that is not accepted leaves its field as it was.
void CTaskWindow::ReadParameters(const CConsoleArgs* args)
{
	if( args == nullptr )
	{
		myWidth = 640;
		myHeight = 480;
		myBitsPerPixel = 0;
		myMode = 0;
		myBaseFlags = 0;
		myCaption = "SDL Window";
		return;
	}
	// A number out of range is ignored like one of the wrong type.
	ReadWholeArgument( args, 0, 1, maxWindowSide, myWidth );
	ReadWholeArgument( args, 1, 1, maxWindowSide, myHeight );
	ReadWholeArgument( args, 2, 0, 32, myBitsPerPixel );
	ReadWholeArgument( args, 3, 0, 2, myMode );
	if( IsNumberArgument( args, 4 ) )
		myResizable = args->GetNumber( 4 ) != 0;
	if( IsStringArgument( args, 5 ) )
		myCaption = args->GetString( 5 );
	if( IsStringArgument( args, 6 ) )
		myIconFile = args->GetString( 6 );
	if( IsNumberArgument( args, 7 ) )
		myFrame = args->GetNumber( 7 ) != 0;
}

bool CTaskWindow::InitVideo()
{
	if( !StartSdlVideo() )
		return false;
	OnVideoStarted();
	myVideoReady = true;
	return true;
}

void CTaskWindow::CreateNewWindow()
{
	CLog* log = CLog::GetSingleton();
	*log << "Creating new window" << std::endl;
	log->IncreaseIndent();

	LogSdlVersions();
	RememberDesktop();

	unsigned int flags = 0;
	if( myMode == 0 && myResizable )
	{
		flags |= SDL_RESIZABLE;
		*log << "Using resizable ( SDL_RESIZABLE )" << std::endl;
	}
	// With no depth asked for, the display's own pixel format is taken as it is, instead of SDL
	// emulating another one.
	if( myBitsPerPixel == 0 && myMode != 1 )
	{
		flags |= SDL_ANYFORMAT;
		*log << "Using anyformat ( SDL_ANYFORMAT )" << std::endl;
	}
	if( !myFrame )
	{
		flags |= SDL_NOFRAME;
		*log << "Using no window frames," << std::endl << "  ( oh my god our window doesn't have frames!? ) ( SDL_NOFRAME )" << std::endl;
	}

	*log << "Valid resolutions for current flags" << std::endl;
	// The list is only logged. SDL answers -1 when any size will do and null when none fits, so
	// both are told apart from a real array before it is walked to its null end.
	SDL_Rect** modes = SDL_ListModes( nullptr, flags );
	if( modes == reinterpret_cast< SDL_Rect** >( -1 ) )
	{
		*log << "All resolutions available" << std::endl;
	}
	else if( modes != nullptr )
	{
		for( int i = 0; modes[ i ]; ++i )
			*log << "Width: " << modes[ i ]->w << "\tHeight:" << modes[ i ]->h << std::endl;
	}

	// Joined after the listing, so the logged resolutions do not take the back end's flags into
	// account.
	myBaseFlags = flags | GetBackEndFlags();
	if( !myCaption.empty() )
		SetCaption( myCaption );
	if( !myIconFile.empty() )
		WindowSetIcon( myIconFile );
	OnWindowCreated();

	log->DecreaseIndent();
	*log << "New window created succesfully" << std::endl << std::endl;
}

void CTaskWindow::RegisterCommands()
{
	// Made once; a later Init registers its commands with the same console.
	if( myConsole == nullptr )
		myConsole = CApplicationFactory::GetSingleton()->CreateConsole();
	// Commands and names pair up by index, and the 6 in the loop must match the length of both
	// arrays.
	CCommand* commands[] = { &myCommandSetName, &myCommandResize, &myCommandSetIcon,
							 &myCommandToggleFullscreen, &myCommandSetFullscreen, &myCommandGetFullscreen };
	const char* names[] = { "SetName", "Resize", "SetIcon", "ToggleFullscreen", "SetFullscreen", "GetFullscreen" };
	for( int i = 0; i < 6; ++i )
	{
		commands[ i ]->SetTask( this );
		myConsole->RegisterCommand( names[ i ], commands[ i ] );
	}
}

void CTaskWindow::OnWindowResize(int width, int height)
{
	// Each side is compared by itself, because the task's own size also comes back through the
	// bridge and must not replace the windowed size. At 1920 by 1080, an incoming 800 by 1080
	// changes the windowed width to 800 and leaves the windowed height alone.
	if( myMode == 2 )
	{
		if( width != myWidth )
			myWindowedWidth = width;
		if( height != myHeight )
			myWindowedHeight = height;
		return;
	}
	myWidth = width;
	myHeight = height;
	SetVideoMode();
}

void CTaskWindow::TakeDesktopSize()
{
	// Saved before the desktop's size overwrites it. Where that size is not known, the window
	// keeps the one it has.
	myWindowedWidth = myWidth;
	myWindowedHeight = myHeight;
	int width = 0, height = 0;
	if( GetDesktopSize( width, height ) )
	{
		myWidth = width;
		myHeight = height;
	}
}

void CTaskWindow::SetFullscreen(int mode)
{
	// Asking for mode 2 while in it must not save again, or the desktop's size would replace the
	// windowed size to return to.
	if( mode == 2 && myMode != 2 )
	{
		TakeDesktopSize();
	}
	else if( myMode == 2 && mode == 0 )
	{
		myWidth = myWindowedWidth;
		myHeight = myWindowedHeight;
	}
	// Set before the two calls below, which work from the mode now held.
	myMode = mode;
	if( mode != 0 )
		myLastFullscreenMode = mode;
	WriteScreenState();
	SetVideoMode();
	RedrawWholeScreen();
}

void CTaskWindow::ToggleFullscreen()
{
	// From a windowed start the first toggle gives mode 2 and the next one 0. Once mode 1 has been
	// used, toggling from 0 returns to 1.
	SetFullscreen( myMode != 0 ? 0 : myLastFullscreenMode );
}

void CTaskWindow::SetCaption(const std::string& caption)
{
	myCaption = caption;
	SDL_WM_SetCaption( caption.c_str(), caption.c_str() );
}

void CTaskWindow::WindowSetIcon(const std::string& file)
{
	CLog* log = CLog::GetSingleton();
	SDL_RWops* stream = SDL_RWFromFile( file.c_str(), "rb" );
	// The 1 makes SDL close the stream whether or not the image loads, so it is not closed here.
	SDL_Surface* icon = stream ? SDL_LoadBMP_RW( stream, 1 ) : nullptr;
	if( icon == nullptr )
	{
		log->Warning() << " CApplicationSDL::WindowSetIcon() Could not load file: " << file << std::endl;
		return;
	}
	const bool tooWide = icon->w >= 33;
	// A 40 by 40 image counts as too high only if the back end wants both warnings; otherwise the
	// width alone is reported. Either flag is enough to keep the icon from being set.
	const bool tooHigh = icon->h >= 33 && ( !tooWide || WarnsOfBothIconSides() );
	if( tooWide )
		log->Warning() << " CApplicationSDL::WindowSetIcon() Image's (" << file << ") width is larger than 32 pixels " << std::endl;
	if( tooHigh )
		log->Warning() << " CApplicationSDL::WindowSetIcon() Image's (" << file << ") height is larger than 32 pixels " << std::endl;
	if( !tooWide && !tooHigh )
		SDL_WM_SetIcon( icon, nullptr );
	SDL_FreeSurface( icon );
}

void CTaskWindow::ResizeAfterModeChange()
{
	// This task is a listener as well: in modes 0 and 1 the call sets the video mode again, in
	// mode 2 it finds both sides equal to its own and changes nothing.
	CEventBridge::GetSingleton()->OnResize( myWidth, myHeight );
	RedrawWholeScreen();
}

//.............................................................................

std::string CTaskWindow::CCommandSetName::Execute(const CConsoleArgs* args)
{
	// No argument means an empty caption, the same as the form without arguments.
	myTask->SetCaption( args && args->Count() > 0 ? args->GetString( 0 ) : "" );
	return "";
}

std::string CTaskWindow::CCommandSetName::Execute()
{
	myTask->SetCaption( "" );
	return "";
}

std::string CTaskWindow::CCommandResize::Execute(const CConsoleArgs* args)
{
	if( args == nullptr || args->Count() == 0 )
		return Execute();
	// Both sides are read into local copies that start from the current size, so a refused height
	// does not leave a new width behind.
	int width = myTask->GetWidth();
	int height = myTask->GetHeight();
	if( ReadWholeArgument( args, 0, 1, maxWindowSide, width ) == NUMBER_REFUSED ||
		ReadWholeArgument( args, 1, 1, maxWindowSide, height ) == NUMBER_REFUSED )
		return resizeUsage;
	// An unchanged size sends nothing. In mode 2 a size such as 800 by 600 does not resize the
	// window at once but becomes the windowed size.
	if( width != myTask->GetWidth() || height != myTask->GetHeight() )
		CEventBridge::GetSingleton()->OnResize( width, height );
	return "";
}

std::string CTaskWindow::CCommandResize::Execute()
{
	return "[ERROR] You should give atleast two parameters";
}

std::string CTaskWindow::CCommandToggleFullscreen::Execute()
{
	myTask->ToggleFullscreen();
	myTask->ResizeAfterModeChange();
	return "";
}

std::string CTaskWindow::CCommandSetFullscreen::Execute(const CConsoleArgs* args)
{
	// Stays 1 when no mode is given, so the bare command switches to fullscreen.
	int mode = 1;
	if( ReadWholeArgument( args, 0, 0, 2, mode ) == NUMBER_REFUSED )
		return setFullscreenUsage;
	// The mode already held needs no new video mode and no redraw.
	if( mode == myTask->GetMode() )
		return "";
	myTask->SetFullscreen( mode );
	myTask->ResizeAfterModeChange();
	return "";
}

std::string CTaskWindow::CCommandSetFullscreen::Execute()
{
	return Execute( nullptr );
}

std::string CTaskWindow::CCommandGetFullscreen::Execute()
{
	return std::to_string( myTask->GetMode() );
}

std::string CTaskWindow::CCommandSetIcon::Execute(const CConsoleArgs* args)
{
	if( args == nullptr || args->Count() == 0 )
		return Execute();
	myTask->WindowSetIcon( args->GetString( 0 ) );
	return "";
}

std::string CTaskWindow::CCommandSetIcon::Execute()
{
	return "[ERROR] You have to give atleast one parameter";
}

} // end of namespace vorn
