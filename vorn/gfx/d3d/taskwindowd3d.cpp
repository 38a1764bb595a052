#include "vorn/gfx/d3d/taskwindowd3d.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "vorn/applicationfactory.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/d3d/windowapi.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/windowarguments.h"
#include "vorn/gfx/x11windowwatch.h"
#include "vorn/kernel.h"
#include "vorn/log.h"

namespace vorn {

using namespace d3d9;

CTaskWindowD3D::CTaskWindowD3D(int priority, const std::string& name)
	: CTask( priority, name )
	, myConsole( nullptr )
	, myScreen( nullptr )
	, myVideoFlags( 0 )
	, myWidth( 640 )
	, myHeight( 480 )
	, myBitsPerPixel( 0 )
	, myFullscreenMode( 0 )
	, myLastFullscreenMode( 2 )
	, mySavedWidth( 640 )
	, mySavedHeight( 480 )
	, myResizable( true )
	, myFramed( true )
	, myCaption( "SDL Window" )
	, myVideoReady( false )
{
}

CTaskWindowD3D::~CTaskWindowD3D()
{
	// The record must not outlive the task it calls.
	if( CEventBridge::HasSingleton() )
		CEventBridge::GetSingleton()->RemoveResizeListener( this );
	delete myConsole;
}

bool CTaskWindowD3D::Init()
{
	if( myScreen == nullptr )
		return Init( nullptr );
	return false;
}

bool CTaskWindowD3D::Init(const CConsoleArgs* args)
{
	ParseParameters( args );
	if( !InitVideo() )
	{
		GiveUp( "the video system did not start" );
		return false;
	}
	CreateWindow();
	RegisterCommands();

	CEventBridge* bridge = CEventBridge::GetSingleton();
	bridge->RemoveResizeListener( this );
	bridge->AddResizeListener( this );
	bridge->OnResize( myWidth, myHeight );

	// A start in the desktop-size mode opens the desktop-size window; the
	// broadcast above only noted the size to restore later.
	if( myFullscreenMode == 2 && myScreen == nullptr )
	{
		RECT desktop = { 0, 0, 0, 0 };
		if( GetWindowRect( GetDesktopWindow(), &desktop ) && desktop.right > 0 && desktop.bottom > 0 )
		{
			mySavedWidth = myWidth;
			mySavedHeight = myHeight;
			myWidth = desktop.right;
			myHeight = desktop.bottom;
		}
		SetVideoMode();
	}

	WriteDeviceInfo();
	if( myScreen == nullptr )
		GiveUp( "no window could be opened" );
	return false;
}

void CTaskWindowD3D::GiveUp(const std::string& why)
{
	QuitWithoutWindow( why );
}

void CTaskWindowD3D::OnKill()
{
	CEventBridge::GetSingleton()->RemoveResizeListener( this );
	SDL_Quit();
}

bool CTaskWindowD3D::HandleConsoleCommand(const std::string& line)
{
	if( myConsole )
		myConsole->Execute( line, false );
	return true;
}

void CTaskWindowD3D::ParseParameters(const CConsoleArgs* args)
{
	if( args == nullptr )
	{
		myVideoFlags = 0;
		myWidth = 640;
		myHeight = 480;
		myBitsPerPixel = 0;
		myFullscreenMode = 0;
		myCaption = "SDL Window";
		return;
	}
	// A number out of range is passed over like one of the wrong type.
	ReadWholeArgument( args, 0, 1, maxWindowSide, myWidth );
	ReadWholeArgument( args, 1, 1, maxWindowSide, myHeight );
	ReadWholeArgument( args, 2, 0, 32, myBitsPerPixel );
	ReadWholeArgument( args, 3, 0, 2, myFullscreenMode );
	if( IsNumberArgument( args, 4 ) )
		myResizable = args->GetNumber( 4 ) != 0;
	if( IsStringArgument( args, 5 ) )
		myCaption = args->GetString( 5 );
	if( IsStringArgument( args, 6 ) )
		myIconFile = args->GetString( 6 );
	if( IsNumberArgument( args, 7 ) )
		myFramed = args->GetNumber( 7 ) != 0;
}

bool CTaskWindowD3D::InitVideo()
{
	if( !StartSdlVideo() )
		return false;
	// Dropped files arrive as window-manager events.
	SDL_EventState( SDL_SYSWMEVENT, SDL_ENABLE );
	myVideoReady = true;
	return true;
}

void CTaskWindowD3D::CreateWindow()
{
	CLog* log = CLog::GetSingleton();
	*log << "Creating new window" << std::endl;
	log->IncreaseIndent();

	LogSdlVersions();

	// Before the first video mode SDL still answers the desktop's size.
	RememberDesktopSize();

	unsigned int flags = 0;
	if( myFullscreenMode == 0 && myResizable )
	{
		flags = SDL_RESIZABLE;
		*log << "Using resizable ( SDL_RESIZABLE )" << std::endl;
	}
	if( myBitsPerPixel == 0 && myFullscreenMode != 1 )
	{
		flags |= SDL_ANYFORMAT;
		*log << "Using anyformat ( SDL_ANYFORMAT )" << std::endl;
	}
	if( !myFramed )
	{
		flags |= SDL_NOFRAME;
		*log << "Using no window frames," << std::endl << "  ( oh my god our window doesn't have frames!? ) ( SDL_NOFRAME )" << std::endl;
	}

	*log << "Valid resolutions for current flags" << std::endl;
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

	myVideoFlags = flags;
	if( !myCaption.empty() )
		SetCaption( myCaption );
	if( !myIconFile.empty() )
		WindowSetIcon( myIconFile );
	DragAcceptFiles( GetActiveWindow(), TRUE );
	CX11WindowWatch::Watch();

	log->DecreaseIndent();
	*log << "New window created succesfully" << std::endl << std::endl;
}

void CTaskWindowD3D::RegisterCommands()
{
	if( myConsole == nullptr )
		myConsole = CApplicationFactory::GetSingleton()->CreateConsole();
	CCommand* commands[] = { &myCommandSetName, &myCommandResize, &myCommandSetIcon,
							 &myCommandToggleFullscreen, &myCommandSetFullscreen, &myCommandGetFullscreen };
	const char* names[] = { "SetName", "Resize", "SetIcon", "ToggleFullscreen", "SetFullscreen", "GetFullscreen" };
	for( int i = 0; i < 6; ++i )
	{
		commands[ i ]->SetTask( this );
		myConsole->RegisterCommand( names[ i ], commands[ i ] );
	}
}

void CTaskWindowD3D::WriteDeviceInfo()
{
	impl::CGlobalD3D::CD3DDeviceInfo& info = impl::CGlobalD3D::GetSingleton()->GetDeviceInfo();
	info.myIsFullscreen = myFullscreenMode == 1;
	info.myMode = myFullscreenMode;
	if( myScreen != nullptr )
		info.myWindowOpened = true;
}

void CTaskWindowD3D::SetVideoMode()
{
	if( !myVideoReady )
		return;
	CLog* log = CLog::GetSingleton();
	unsigned int flags = myVideoFlags;
	if( myFullscreenMode == 1 )
		flags |= SDL_FULLSCREEN;
	if( myFullscreenMode == 2 )
		flags |= SDL_NOFRAME;

	// A depth of 0 asks for the display's own, which SDL cannot be asked
	// about by 0: the display's depth is checked instead, and a difference
	// is reported only for a depth that was asked for.
	int asked = myBitsPerPixel;
	if( asked == 0 )
	{
		const SDL_VideoInfo* info = SDL_GetVideoInfo();
		asked = info && info->vfmt ? info->vfmt->BitsPerPixel : 32;
	}
	const int depth = SDL_VideoModeOK( myWidth, myHeight, asked, flags );
	if( depth == 0 )
	{
		log->Error() << "Error the screen mode is not available" << std::endl;
		log->Error() << "Resolution: " << myWidth << ", " << myHeight << " @ " << myBitsPerPixel << std::endl;
		log->Error() << "Flags: " << flags << std::endl;
	}
	else if( myBitsPerPixel != 0 && depth != myBitsPerPixel )
	{
		log->Error() << "Error the screen mode is not available with the bpp " << myBitsPerPixel << std::endl;
		log->Error() << "Using bpp " << depth << std::endl;
	}

	myScreen = SDL_SetVideoMode( myWidth, myHeight, myBitsPerPixel == 0 ? 0 : depth, flags );
	if( myFullscreenMode == 2 )
		MoveWindow( GetActiveWindow(), 0, 0, myWidth, myHeight, TRUE );
	// A new video mode may come with a new window.
	DragAcceptFiles( GetActiveWindow(), TRUE );
	CX11WindowWatch::Watch();
	if( myScreen == nullptr )
	{
		log->Error() << "Error creating the new window" << std::endl;
		log->Error() << "  " << SDL_GetError() << std::endl;
	}
	impl::CGlobalD3D::GetSingleton()->GetTransform().SetExternalCoordinates( myWidth, myHeight );
}

void CTaskWindowD3D::OnResize(int width, int height)
{
	// The desktop-size window keeps its size; what arrives is the windowed
	// size to return to.
	if( myFullscreenMode == 2 )
	{
		if( width != myWidth )
			mySavedWidth = width;
		if( height != myHeight )
			mySavedHeight = height;
		return;
	}
	myWidth = width;
	myHeight = height;
	SetVideoMode();
}

void CTaskWindowD3D::SetFullscreenMode(int mode)
{
	if( mode == 2 && myFullscreenMode != 2 )
	{
		mySavedWidth = myWidth;
		mySavedHeight = myHeight;
		RECT desktop = { 0, 0, 0, 0 };
		if( GetWindowRect( GetDesktopWindow(), &desktop ) && desktop.right > 0 && desktop.bottom > 0 )
		{
			myWidth = desktop.right;
			myHeight = desktop.bottom;
		}
	}
	else if( myFullscreenMode == 2 && mode == 0 )
	{
		myWidth = mySavedWidth;
		myHeight = mySavedHeight;
	}
	myFullscreenMode = mode;
	if( mode != 0 )
		myLastFullscreenMode = mode;
	WriteDeviceInfo();
	SetVideoMode();
	RedrawWholeScreen();
}

void CTaskWindowD3D::ToggleFullscreen()
{
	SetFullscreenMode( myFullscreenMode != 0 ? 0 : myLastFullscreenMode );
}

void CTaskWindowD3D::SetCaption(const std::string& caption)
{
	myCaption = caption;
	SDL_WM_SetCaption( caption.c_str(), caption.c_str() );
}

void CTaskWindowD3D::WindowSetIcon(const std::string& file)
{
	CLog* log = CLog::GetSingleton();
	SDL_RWops* stream = SDL_RWFromFile( file.c_str(), "rb" );
	SDL_Surface* icon = stream ? SDL_LoadBMP_RW( stream, 1 ) : nullptr;
	if( icon == nullptr )
	{
		log->Warning() << " CApplicationSDL::WindowSetIcon() Could not load file: " << file << std::endl;
		return;
	}
	if( icon->w >= 33 )
		log->Warning() << " CApplicationSDL::WindowSetIcon() Image's (" << file << ") width is larger than 32 pixels " << std::endl;
	else if( icon->h >= 33 )
		log->Warning() << " CApplicationSDL::WindowSetIcon() Image's (" << file << ") height is larger than 32 pixels " << std::endl;
	else
		SDL_WM_SetIcon( icon, nullptr );
	SDL_FreeSurface( icon );
}

//.............................................................................

std::string CTaskWindowD3D::CCommandSetName::Execute(const CConsoleArgs* args)
{
	myTask->SetCaption( args && args->Count() > 0 ? args->GetString( 0 ) : "" );
	return "";
}

std::string CTaskWindowD3D::CCommandSetName::Execute()
{
	myTask->SetCaption( "" );
	return "";
}

std::string CTaskWindowD3D::CCommandResize::Execute(const CConsoleArgs* args)
{
	if( args == nullptr || args->Count() == 0 )
		return Execute();
	int width = myTask->GetWidth();
	int height = myTask->GetHeight();
	if( ReadWholeArgument( args, 0, 1, maxWindowSide, width ) == NUMBER_REFUSED ||
		ReadWholeArgument( args, 1, 1, maxWindowSide, height ) == NUMBER_REFUSED )
		return resizeUsage;
	if( width != myTask->GetWidth() || height != myTask->GetHeight() )
		CEventBridge::GetSingleton()->OnResize( width, height );
	return "";
}

std::string CTaskWindowD3D::CCommandResize::Execute() { return "[ERROR] You should give atleast two parameters"; }

std::string CTaskWindowD3D::CCommandSetIcon::Execute(const CConsoleArgs* args)
{
	if( args == nullptr || args->Count() == 0 )
		return Execute();
	myTask->WindowSetIcon( args->GetString( 0 ) );
	return "";
}

std::string CTaskWindowD3D::CCommandSetIcon::Execute() { return "[ERROR] You have to give atleast one parameter"; }

std::string CTaskWindowD3D::CCommandToggleFullscreen::Execute(const CConsoleArgs*) { return Execute(); }

std::string CTaskWindowD3D::CCommandToggleFullscreen::Execute()
{
	myTask->ToggleFullscreen();
	CEventBridge::GetSingleton()->OnResize( myTask->GetWidth(), myTask->GetHeight() );
	RedrawWholeScreen();
	return "";
}

std::string CTaskWindowD3D::CCommandSetFullscreen::Execute(const CConsoleArgs* args)
{
	int mode = 1;
	if( ReadWholeArgument( args, 0, 0, 2, mode ) == NUMBER_REFUSED )
		return setFullscreenUsage;
	if( mode == myTask->GetFullscreenMode() )
		return "";
	myTask->SetFullscreenMode( mode );
	CEventBridge::GetSingleton()->OnResize( myTask->GetWidth(), myTask->GetHeight() );
	RedrawWholeScreen();
	return "";
}

std::string CTaskWindowD3D::CCommandSetFullscreen::Execute() { return Execute( nullptr ); }

std::string CTaskWindowD3D::CCommandGetFullscreen::Execute(const CConsoleArgs*) { return Execute(); }

std::string CTaskWindowD3D::CCommandGetFullscreen::Execute() { return std::to_string( myTask->GetFullscreenMode() ); }

} // end of namespace vorn
