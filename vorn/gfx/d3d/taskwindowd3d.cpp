#include "vorn/gfx/d3d/taskwindowd3d.h"

#include <SDL.h>

#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/d3d/windowapi.h"
#include "vorn/gfx/x11windowwatch.h"
#include "vorn/log.h"

namespace vorn {

using namespace d3d9;

CTaskWindowD3D::CTaskWindowD3D(int priority, const std::string& name)
	: CTaskWindow( priority, name )
{
}

void CTaskWindowD3D::OnVideoStarted()
{
	// Dropped files arrive as window-manager events.
	SDL_EventState( SDL_SYSWMEVENT, SDL_ENABLE );
}

void CTaskWindowD3D::RememberDesktop() { RememberDesktopSize(); }

bool CTaskWindowD3D::GetDesktopSize(int& width, int& height) const
{
	RECT desktop = { 0, 0, 0, 0 };
	if( !GetWindowRect( GetDesktopWindow(), &desktop ) || desktop.right <= 0 || desktop.bottom <= 0 )
		return false;
	width = desktop.right;
	height = desktop.bottom;
	return true;
}

void CTaskWindowD3D::OnWindowCreated()
{
	DragAcceptFiles( GetActiveWindow(), TRUE );
	CX11WindowWatch::Watch();
}

void CTaskWindowD3D::WriteScreenState()
{
	impl::CGlobalD3D::CD3DDeviceInfo& info = impl::CGlobalD3D::GetSingleton()->GetDeviceInfo();
	info.myIsFullscreen = myMode == 1;
	info.myMode = myMode;
	if( myScreen != nullptr )
		info.myWindowOpened = true;
}

void CTaskWindowD3D::SetVideoMode()
{
	if( !myVideoReady )
		return;
	CLog* log = CLog::GetSingleton();
	unsigned int flags = myBaseFlags;
	if( myMode == 1 )
		flags |= SDL_FULLSCREEN;
	if( myMode == 2 )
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
	if( myMode == 2 )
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

} // end of namespace vorn
