/*
 * Opens or changes the SDL window and fits the virtual screen into it. SetVideoMode turns the mode
 * number into SDL flags, settles the colour depth, sets the mode, and then stores the letterboxed
 * area in the shared transform that the graphics task reads. A change of an existing window also
 * re-creates the textures, since their old names belong to the old context. The desktop size is
 * kept apart, because SDL stops reporting it once a mode is set.
 */
#include "vorn/gfx/opengl/taskwindowopengl.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdlib>
#include <sstream>

#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/texture.h"
#include "vorn/gfx/opengl/x11filedrop.h"
#include "vorn/gfx/windowarguments.h"
#include "vorn/gfx/x11windowwatch.h"
#include "vorn/log.h"

namespace vorn {

CTaskWindowOpenGL::CTaskWindowOpenGL()
	: CTaskWindow( 1000, "window" )
	, myDesktopWidth( 0 )
	, myDesktopHeight( 0 )
{
}

void CTaskWindowOpenGL::RememberDesktop()
{
	// SDL reports the desktop's size here only before the first SDL_SetVideoMode; afterwards the
	// same fields give the window's size, so this has to run earlier.
	if( const SDL_VideoInfo* info = SDL_GetVideoInfo() )
	{
		myDesktopWidth = info->current_w;
		myDesktopHeight = info->current_h;
	}
}

bool CTaskWindowOpenGL::GetDesktopSize(int& width, int& height) const
{
	// Zero means never remembered, and SDL gives -1 for an unknown size; in both cases the
	// caller's variables stay untouched.
	if( myDesktopWidth <= 0 || myDesktopHeight <= 0 )
		return false;
	width = myDesktopWidth;
	height = myDesktopHeight;
	return true;
}

unsigned int CTaskWindowOpenGL::GetBackEndFlags() const { return SDL_OPENGL; }

void CTaskWindowOpenGL::WriteScreenState()
{
	CScreenState& state = impl::CGlobalOpenGL::GetSingleton()->screenState;
	state.fullscreen = ( myMode == 1 );
	state.mode = myMode;
	// Only ever set here: a later mode change that fails does not clear it.
	if( myScreen != nullptr )
		state.windowOpened = true;
}

std::string CTaskWindowOpenGL::FlagNames(unsigned int flags)
{
	struct CName { unsigned int flag; const char* name; };
	static const CName names[] = {
		{ SDL_ASYNCBLIT, "SDL_ASYNCBLIT " }, { SDL_ANYFORMAT, "SDL_ANYFORMAT " }, { SDL_HWPALETTE, "SDL_HWPALETTE " },
		{ SDL_DOUBLEBUF, "SDL_DOUBLEBUF " }, { SDL_FULLSCREEN, "SDL_FULLSCREEN " }, { SDL_OPENGL, "SDL_OPENGL " },
		{ SDL_OPENGLBLIT, "SDL_OPENGLBLIT " }, { SDL_RESIZABLE, "SDL_RESIZABLE " }, { SDL_NOFRAME, "SDL_NOFRAME " } };
	std::string text = " ";
	// The whole value must match, since some flags share bits: SDL_OPENGLBLIT contains
	// SDL_OPENGL's bit, and a plain non-zero test would list it for every OpenGL window.
	// SDL_OPENGL with SDL_RESIZABLE gives " SDL_OPENGL SDL_RESIZABLE ".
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
		// SDL answers 0 when the size is refused at any depth, otherwise the closest depth it
		// offers, which may differ from the one asked for.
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

void CTaskWindowOpenGL::SetVideoMode()
{
	if( !myVideoReady )
		return;
	CLog* log = CLog::GetSingleton();

	unsigned int flags = myBaseFlags;
	if( myMode == 1 ) flags |= SDL_FULLSCREEN;
	if( myMode == 2 ) flags |= SDL_NOFRAME;
	if( myMode == 0 ) flags |= SDL_RESIZABLE;

	// These sizes are minimums and count only for a context made afterwards, so they must precede
	// SDL_SetVideoMode.
	SDL_GL_SetAttribute( SDL_GL_RED_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_GREEN_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_BLUE_SIZE, 5 );
	SDL_GL_SetAttribute( SDL_GL_DEPTH_SIZE, 16 );
	SDL_GL_SetAttribute( SDL_GL_DOUBLEBUFFER, 1 );

	const int depth = myBitsPerPixel ? myBitsPerPixel : 32;
	const int granted = SDL_VideoModeOK( myWidth, myHeight, depth, flags );
	// A refusal is logged but does not stop the attempt: SDL takes a depth of 0 as the display's
	// current one. If 32 is asked and 24 granted, the window opens with 24.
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
	// Read before myScreen is overwritten: it tells a change of window from the first one.
	const bool hadScreen = myScreen != nullptr;
	myScreen = SDL_SetVideoMode( myWidth, myHeight, granted, flags );
	// A new window comes with a new context.
	GetQuadBatch().OnContextLost();
	*log << "SDL_SetVideoMode called" << std::endl;
	CX11FileDrop::AcceptDrops();
	CX11WindowWatch::Watch();

	// Leaves before the transform is touched, so the last letterbox stays stored.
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
	// A driver may take the window's new size only at a buffer swap (Mesa's
	// software one does). Frames that reach the window by copies of parts of
	// the back buffer (COpenGLWindowPresenter) never tell it: the next frame
	// goes out whole by a swap, or the buffers keep the size of the first
	// window, and a smaller window shows their top rows, the picture too low
	// and cut off.
	if( hadScreen )
		GetQuadBatch().OnFrameDrawnOver();
	// The flip puts row 0 at the top: glOrtho takes y = 0 to -1, and the scale turns that into 1,
	// the upper edge. This gives the same projection as CTaskGfxOpenGL::CreateDevice.
	glScalef( 1.0f, -1.0f, 1.0f );
	CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	glOrtho( 0, transform.internalWidth, 0, transform.internalHeight, -1, 1 );
	glMatrixMode( GL_MODELVIEW );
	glLoadIdentity();

	transform.SetExternalCoordinates( viewport.w, viewport.h );
	transform.xOffset = viewport.x;
	transform.yOffset = viewport.y;

	if( hadScreen )
	{
		// The order matters: re-creating skips textures whose name is not 0, and releasing is what
		// sets the names to 0.
		OpenGL_ReleaseAllTextures();
		OpenGL_RecreateAllTextures();
	}
}

} // end of namespace vorn
