#include "vorn/gfx/opengl/taskwindowopengl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "vorn/applicationfactory.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/x11filedrop.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/windowarguments.h"
#include "vorn/gfx/x11windowwatch.h"
#include "vorn/kernel.h"
#include "vorn/log.h"

namespace vorn {

namespace {

void WriteScreenState(int mode, bool hasScreen)
{
	CScreenState& state = impl::CGlobalOpenGL::GetSingleton()->screenState;
	state.fullscreen = ( mode == 1 );
	state.mode = mode;
	if( hasScreen )
		state.windowOpened = true;
}

} // namespace

CTaskWindowOpenGL::CTaskWindowOpenGL()
	: CTask( 1000, "window" )
	, myConsole( nullptr )
	, myScreen( nullptr )
	, myBaseFlags( 0 )
	, myWidth( 640 )
	, myHeight( 480 )
	, myDesktopWidth( 0 )
	, myDesktopHeight( 0 )
	, myBitsPerPixel( 0 )
	, myMode( 0 )
	, myLastFullscreenMode( 2 )
	, myWindowedWidth( 640 )
	, myWindowedHeight( 480 )
	, myResizable( true )
	, myFrame( true )
	, myCaption( "SDL Window" )
	, myVideoReady( false )
{
}

CTaskWindowOpenGL::~CTaskWindowOpenGL()
{
	// The record must not outlive the task it calls.
	if( CEventBridge::HasSingleton() )
		CEventBridge::GetSingleton()->RemoveResizeListener( this );
	delete myConsole;
}

bool CTaskWindowOpenGL::Init()
{
	if( myScreen == nullptr )
		return Init( nullptr );
	return false;
}

bool CTaskWindowOpenGL::Init(const CConsoleArgs* args)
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
	bridge->RemoveResizeListener( this );
	bridge->AddResizeListener( this );
	bridge->OnResize( myWidth, myHeight );

	// A start in the desktop-size mode opens the desktop-size window; the
	// resize above only noted the size to restore later.
	if( myMode == 2 && myScreen == nullptr )
	{
		myWindowedWidth = myWidth;
		myWindowedHeight = myHeight;
		if( myDesktopWidth > 0 && myDesktopHeight > 0 )
		{
			myWidth = myDesktopWidth;
			myHeight = myDesktopHeight;
		}
		SetScreenMode();
	}

	if( myScreen == nullptr )
		GiveUp( "no window could be opened" );
	WriteScreenState( myMode, myScreen != nullptr );
	return false;
}

void CTaskWindowOpenGL::GiveUp(const std::string& why)
{
	QuitWithoutWindow( why );
}

void CTaskWindowOpenGL::OnKill()
{
	CEventBridge::GetSingleton()->RemoveResizeListener( this );
	SDL_Quit();
}

bool CTaskWindowOpenGL::HandleConsoleCommand(const std::string& line)
{
	if( myConsole )
		myConsole->Execute( line, false );
	return true;
}

void CTaskWindowOpenGL::ReadParameters(const CConsoleArgs* args)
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
	if( IsNumberArgument( args, 4 ) ) myResizable = args->GetNumber( 4 ) != 0;
	if( args->Count() > 5 && args->IsType( 5, CVariable::TYPE_STRING ) ) myCaption = args->GetString( 5 );
	if( args->Count() > 6 && args->IsType( 6, CVariable::TYPE_STRING ) ) myIconFile = args->GetString( 6 );
	if( IsNumberArgument( args, 7 ) ) myFrame = args->GetNumber( 7 ) != 0;
}

bool CTaskWindowOpenGL::InitVideo()
{
	if( !StartSdlVideo() )
		return false;
	myVideoReady = true;
	return true;
}

void CTaskWindowOpenGL::CreateNewWindow()
{
	CLog* log = CLog::GetSingleton();
	*log << "Creating new window" << std::endl;
	log->IncreaseIndent();

	LogSdlVersions();

	if( const SDL_VideoInfo* info = SDL_GetVideoInfo() )
	{
		myDesktopWidth = info->current_w;
		myDesktopHeight = info->current_h;
	}

	unsigned int flags = 0;
	if( myMode == 0 && myResizable )
	{
		flags |= SDL_RESIZABLE;
		*log << "Using resizable ( SDL_RESIZABLE )" << std::endl;
	}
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

	myBaseFlags = flags | SDL_OPENGL;
	if( !myCaption.empty() )
		SetName( myCaption );
	if( !myIconFile.empty() )
		WindowSetIcon( myIconFile );

	log->DecreaseIndent();
	*log << "New window created succesfully" << std::endl << std::endl;
}

void CTaskWindowOpenGL::RegisterCommands()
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

void CTaskWindowOpenGL::OnWindowResize(int width, int height)
{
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
	SetScreenMode();
}

std::string CTaskWindowOpenGL::FlagNames(unsigned int flags)
{
	struct CName { unsigned int flag; const char* name; };
	static const CName names[] = {
		{ SDL_ASYNCBLIT, "SDL_ASYNCBLIT " }, { SDL_ANYFORMAT, "SDL_ANYFORMAT " }, { SDL_HWPALETTE, "SDL_HWPALETTE " },
		{ SDL_DOUBLEBUF, "SDL_DOUBLEBUF " }, { SDL_FULLSCREEN, "SDL_FULLSCREEN " }, { SDL_OPENGL, "SDL_OPENGL " },
		{ SDL_OPENGLBLIT, "SDL_OPENGLBLIT " }, { SDL_RESIZABLE, "SDL_RESIZABLE " }, { SDL_NOFRAME, "SDL_NOFRAME " } };
	std::string text = " ";
	for( const CName& name : names )
		if( ( flags & name.flag ) == name.flag )
			text += name.name;
	return text;
}

std::string CTaskWindowOpenGL::VideoModeSupportList(int depth, unsigned int flags) const
{
	std::ostringstream text;
	text << "Video mode support list:" << "\n";
	const int sizes[ 3 ][ 2 ] = { { 640, 480 }, { 800, 600 }, { 1024, 768 } };
	for( const auto& size : sizes )
	{
		const int granted = SDL_VideoModeOK( size[ 0 ], size[ 1 ], depth, flags );
		text << "Resolution:" << size[ 0 ] << "x" << size[ 1 ] << " BPP:" << depth << "    ";
		if( granted == 0 )
			text << "NOT SUPPORTED!";
		else if( granted == depth )
			text << "OK";
		else
			text << "NOT SUPPORTED! (SDL recomends BPP:" << granted << ")";
		text << "\n";
	}
	return text.str();
}

void CTaskWindowOpenGL::SetScreenMode()
{
	if( !myVideoReady )
		return;
	CLog* log = CLog::GetSingleton();

	unsigned int flags = myBaseFlags;
	if( myMode == 1 ) flags |= SDL_FULLSCREEN;
	if( myMode == 2 ) flags |= SDL_NOFRAME;
	if( myMode == 0 ) flags |= SDL_RESIZABLE;

	SDL_GL_SetAttribute( SDL_GL_RED_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_GREEN_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_BLUE_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, 16 );
	SDL_GL_SetAttribute( SDL_GL_DOUBLEBUFFER, 1 );

	const int depth = myBitsPerPixel ? myBitsPerPixel : 32;
	const int granted = SDL_VideoModeOK( myWidth, myHeight, depth, flags );
	if( granted == 0 )
	{
		log->Error() << "Error the screen mode is not available" << std::endl;
		log->Error() << "Resolution: " << myWidth << ", " << myHeight << " @ " << depth << std::endl;
		log->Error() << "Flags: " << flags << " (" << FlagNames( flags ) << ")" << std::endl;
		log->Error() << "Details: " << VideoModeSupportList( depth, flags ) << std::endl;
	}
	else if( granted != depth )
	{
		log->Error() << "Error the screen mode is not available with the bpp " << depth << std::endl;
		log->Error() << "Using bpp " << granted << std::endl;
	}
	log->Debug() << "Setting screen mode: " << myWidth << ", " << myHeight << " @ " << granted << std::endl;
	log->Debug() << "Flags: " << flags << " (" << FlagNames( flags ) << ")" << std::endl;

	// The desktop-size window sits at the desktop's corner; SDL places new
	// windows from this variable.
	if( myMode == 2 )
		setenv( "SDL_VIDEO_WINDOW_POS", "0,0", 1 );

	GetQuadBatch().Finish();
	const bool hadScreen = myScreen != nullptr;
	myScreen = SDL_SetVideoMode( myWidth, myHeight, granted, flags );
	*log << "SDL_SetVideoMode called" << std::endl;
	CX11FileDrop::AcceptDrops();
	CX11WindowWatch::Watch();

	if( myScreen == nullptr )
	{
		log->Error() << "Error creating the new window" << std::endl;
		log->Error() << "  " << SDL_GetError() << std::endl;
		return;
	}

	const CRect< int > viewport = ComputeLetterbox( myWidth, myHeight );
	*log << "CALLING REFRESHWINDOW()" << std::endl;
	glMatrixMode( GL_PROJECTION );
	glLoadIdentity();
	glViewport( viewport.x, viewport.y, viewport.w, viewport.h );
	glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
	glClear( GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT );
	glScalef( 1.0f, -1.0f, 1.0f );
	CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	gluOrtho2D( 0, transform.internalWidth, 0, transform.internalHeight );
	glMatrixMode( GL_MODELVIEW );
	glLoadIdentity();

	transform.SetExternalCoordinates( viewport.w, viewport.h );
	transform.xOffset = viewport.x;
	transform.yOffset = viewport.y;

	if( hadScreen )
	{
		OpenGL_ReleaseAllTextures();
		OpenGL_RecreateAllTextures();
	}
}

void CTaskWindowOpenGL::SetFullscreen(int mode)
{
	if( mode != myMode )
	{
		if( mode == 2 )
		{
			myWindowedWidth = myWidth;
			myWindowedHeight = myHeight;
			if( myDesktopWidth > 0 && myDesktopHeight > 0 )
			{
				myWidth = myDesktopWidth;
				myHeight = myDesktopHeight;
			}
		}
		else if( myMode == 2 && mode == 0 )
		{
			myWidth = myWindowedWidth;
			myHeight = myWindowedHeight;
		}
	}
	myMode = mode;
	if( mode != 0 )
		myLastFullscreenMode = mode;
	WriteScreenState( mode, myScreen != nullptr );
	SetScreenMode();
	RedrawWholeScreen();
}

void CTaskWindowOpenGL::ToggleFullscreen()
{
	SetFullscreen( myMode != 0 ? 0 : myLastFullscreenMode );
}

void CTaskWindowOpenGL::SetName(const std::string& caption)
{
	myCaption = caption;
	SDL_WM_SetCaption( caption.c_str(), caption.c_str() );
}

void CTaskWindowOpenGL::WindowSetIcon(const std::string& file)
{
	CLog* log = CLog::GetSingleton();
	SDL_RWops* stream = SDL_RWFromFile( file.c_str(), "rb" );
	SDL_Surface* icon = stream ? SDL_LoadBMP_RW( stream, 1 ) : nullptr;
	if( icon == nullptr )
	{
		log->Warning() << " CApplicationSDL::WindowSetIcon() Could not load file: " << file << std::endl;
		return;
	}
	const bool tooWide = icon->w >= 33;
	const bool tooHigh = icon->h >= 33;
	if( tooWide )
		log->Warning() << " CApplicationSDL::WindowSetIcon() Image's (" << file << ") width is larger than 32 pixels " << std::endl;
	if( tooHigh )
		log->Warning() << " CApplicationSDL::WindowSetIcon() Image's (" << file << ") height is larger than 32 pixels " << std::endl;
	if( !tooWide && !tooHigh )
		SDL_WM_SetIcon( icon, nullptr );
	SDL_FreeSurface( icon );
}

void CTaskWindowOpenGL::ResizeAfterModeChange()
{
	CEventBridge::GetSingleton()->OnResize( myWidth, myHeight );
	RedrawWholeScreen();
}

//.............................................................................

std::string CTaskWindowOpenGL::CCommandSetName::Execute(const CConsoleArgs* args)
{
	myTask->SetName( args && args->Count() > 0 ? args->GetString( 0 ) : "" );
	return "";
}

std::string CTaskWindowOpenGL::CCommandSetName::Execute()
{
	myTask->SetName( "" );
	return "";
}

std::string CTaskWindowOpenGL::CCommandResize::Execute(const CConsoleArgs* args)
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

std::string CTaskWindowOpenGL::CCommandResize::Execute()
{
	return "[ERROR] You should give atleast two parameters";
}

std::string CTaskWindowOpenGL::CCommandToggleFullscreen::Execute()
{
	myTask->ToggleFullscreen();
	myTask->ResizeAfterModeChange();
	return "";
}

std::string CTaskWindowOpenGL::CCommandSetFullscreen::Execute(const CConsoleArgs* args)
{
	int mode = 1;
	if( ReadWholeArgument( args, 0, 0, 2, mode ) == NUMBER_REFUSED )
		return setFullscreenUsage;
	if( mode == myTask->GetMode() )
		return "";
	myTask->SetFullscreen( mode );
	myTask->ResizeAfterModeChange();
	return "";
}

std::string CTaskWindowOpenGL::CCommandSetFullscreen::Execute()
{
	return Execute( nullptr );
}

std::string CTaskWindowOpenGL::CCommandGetFullscreen::Execute()
{
	return std::to_string( myTask->GetMode() );
}

std::string CTaskWindowOpenGL::CCommandSetIcon::Execute(const CConsoleArgs* args)
{
	if( args == nullptr || args->Count() == 0 )
		return Execute();
	myTask->WindowSetIcon( args->GetString( 0 ) );
	return "";
}

std::string CTaskWindowOpenGL::CCommandSetIcon::Execute()
{
	return "[ERROR] You have to give atleast one parameter";
}

} // end of namespace vorn
