/*
 * Registers the OpenGL window, event and graphics tasks under the name "opengl" and prepares the
 * drawing state at the first resize. That set-up reads the transform the window task stores when
 * it sets a video mode, so the window and its context have to exist by then. Texture uploads hang
 * on a shared flag: pixel caches can raise it, and UploadTextures lowers it and sends the changed
 * rectangles.
 */
#include "vorn/gfx/opengl/taskgfxopengl.h"

#include <GL/glew.h>

#include "vorn/gfx/backendtasks.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/gfxfactoryopengl.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/taskeventopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/log.h"

namespace vorn {

namespace {

CTaskLibraryRegistration openGLLibrary( "opengl", &LoadBackEndTasks< CTaskWindowOpenGL, CTaskEventOpenGL, CTaskGfxOpenGL > );

} // namespace

CTaskGfxOpenGL::CTaskGfxOpenGL()
	: myDeviceCreated( false )
{
}

CGfxFactory* CTaskGfxOpenGL::NewFactory() { return new CGfxFactoryOpenGL; }

IPixel* CTaskGfxOpenGL::NewScreen() { return new CPixelScreenOpenGL; }

void CTaskGfxOpenGL::OnResize(int, int)
{
	// Later sizes need no set-up here: the window task's SetVideoMode sets the viewport and
	// re-creates the textures itself.
	if( !myDeviceCreated )
	{
		CreateDevice();
		return;
	}
	*CLog::GetSingleton() << "Recreating OpenGL device" << std::endl;
	*CLog::GetSingleton() << "OpenGL device reset [OK]" << std::endl;
}

void CTaskGfxOpenGL::OnFocus(bool focused)
{
	if( impl::CGlobalOpenGL::GetSingleton()->screenState.mode == 1 && focused && myDeviceCreated )
	{
		*CLog::GetSingleton() << "Recreating OpenGL device" << std::endl;
		*CLog::GetSingleton() << "OpenGL device reset [OK]" << std::endl;
	}
}

void CTaskGfxOpenGL::OnExposed()
{
	GetQuadBatch().OnWindowExposed();
}

void CTaskGfxOpenGL::CreateDevice()
{
	*CLog::GetSingleton() << "Creating OpenGL device" << std::endl;
	myDeviceCreated = true;
	glShadeModel( GL_SMOOTH );

	// The same letterboxed area the window task chose, so that drawing and
	// the mouse mapping agree from the first frame on.
	const CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	glViewport( transform.xOffset, transform.yOffset, transform.externalWidth, transform.externalHeight );
	glMatrixMode( GL_PROJECTION );
	glLoadIdentity();
	// Bottom and top are swapped, so y grows downwards and row 0 is the area's top edge.
	glOrtho( 0, transform.internalWidth, transform.internalHeight, 0, -1, 1 );
	glMatrixMode( GL_MODELVIEW );
	glLoadIdentity();

	glewInit();
	*CLog::GetSingleton() << "Creating OpenGL device [OK]" << std::endl;
}

bool CTaskGfxOpenGL::IsUploadRequested() const { return GetUploadBeforeNextFrame(); }

void CTaskGfxOpenGL::UploadTextures()
{
	SetUploadBeforeNextFrame( false );
	OpenGL_UploadAllTextures();
}

void CTaskGfxOpenGL::ReleaseDevice()
{
	// Textures still listed after the manager is gone lose only their OpenGL names here; their
	// objects and caches stay.
	DestroyTextureManager();
	OpenGL_ReleaseAllTextures();
}

} // end of namespace vorn
