#include "vorn/gfx/opengl/taskgfxopengl.h"

#include <GL/glew.h>

#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/gfxfactoryopengl.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/pixelopengl.h"
#include "vorn/gfx/opengl/taskeventopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/kernel.h"
#include "vorn/log.h"
#include "vorn/tasks/taskloader.h"

namespace vorn {

namespace {

void LoadOpenGLLibrary(CTaskFactory::MakerRegistry& makers)
{
	makers.Register< CTaskWindowOpenGL >( "window" );
	makers.Register< CTaskEventOpenGL >( "event" );
	makers.Register< CTaskGfxOpenGL >( "gfx" );
}

CTaskLibraryRegistration openGLLibrary( "opengl", &LoadOpenGLLibrary );

} // namespace

CRect< int >& GetWindowRect()
{
	static CRect< int > windowRect;
	return windowRect;
}

CTaskGfxOpenGL::CTaskGfxOpenGL()
	: myDeviceCreated( false )
	, myFactory( nullptr )
	, myScreen( nullptr )
	, myFrameTimer( GetGlobalTimer() )
	, myMinimumFrameTime( 16 )
	, myLastFrameTime( 0 )
	, myFramesDrawn( 0 )
{
	CEventBridge::GetSingleton()->AddResizeListener( &GetWindowRect() );
}

CTaskGfxOpenGL::~CTaskGfxOpenGL()
{
	if( CEventBridge::HasSingleton() )
	{
		CEventBridge::GetSingleton()->RemoveWindowListener( this );
		CEventBridge::GetSingleton()->RemoveResizeListener( &GetWindowRect() );
	}
	if( Gfx::GetGfxFactory() == myFactory && myFactory )
		Gfx::SetGfxFactory( nullptr );
	delete myFactory;
	if( myScreen && Gfx::GetScreen() == myScreen )
		Gfx::SetScreen( nullptr );
	delete myScreen;
}

bool CTaskGfxOpenGL::Init()
{
	Gfx::SetUseBackgroundSurfaces( false );
	myFactory = new CGfxFactoryOpenGL;
	Gfx::SetGfxFactory( myFactory );
	myScreen = new CPixelScreenOpenGL;
	Gfx::SetScreen( myScreen );
	CEventBridge::GetSingleton()->AddWindowListener( this );
	OnResize( GetWindowRect().x, GetWindowRect().y );
	CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode );
	return CTaskGfx::Init();
}

void CTaskGfxOpenGL::OnResize(int, int)
{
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
	glOrtho( 0, transform.internalWidth, transform.internalHeight, 0, -1, 1 );
	glMatrixMode( GL_MODELVIEW );
	glLoadIdentity();

	glewInit();
	*CLog::GetSingleton() << "Creating OpenGL device [OK]" << std::endl;
}

void CTaskGfxOpenGL::RequestNextFrame()
{
	// The kernel waits for this instead of running empty frames meanwhile.
	const unsigned int elapsed = myFrameTimer.GetTime() - myLastFrameTime;
	if( CKernel* kernel = CKernel::GetExistingSingleton() )
		kernel->RequestWake( elapsed < myMinimumFrameTime ? myMinimumFrameTime - elapsed : 0 );
}

void CTaskGfxOpenGL::Update()
{
	if( myFrameTimer.GetTime() - myLastFrameTime < myMinimumFrameTime )
	{
		RequestNextFrame();
		return;
	}
	myLastFrameTime = myFrameTimer.GetTime();
	++myFramesDrawn;

	bool uploaded = false;
	if( GetUploadBeforeNextFrame() )
	{
		SetUploadBeforeNextFrame( false );
		OpenGL_UploadAllTextures();
		uploaded = true;
	}

	CTaskGfx::Update();
	if( myScreen )
		myScreen->EndFrame();

	if( !uploaded )
	{
		SetUploadBeforeNextFrame( false );
		OpenGL_UploadAllTextures();
	}
	RequestNextFrame();
}

void CTaskGfxOpenGL::OnKill()
{
	CTaskGfx::OnKill();

	CEventBridge* bridge = CEventBridge::GetSingleton();
	bridge->RemoveWindowListener( this );
	bridge->RemoveResizeListener( &GetWindowRect() );

	Gfx::SetGfxFactory( nullptr );
	delete myFactory;
	myFactory = nullptr;

	Gfx::SetScreen( nullptr );
	delete myScreen;
	myScreen = nullptr;

	DestroyTextureManager();
	OpenGL_ReleaseAllTextures();
	*CLog::GetSingleton() << "GfxShutDown complete" << std::endl;
}

} // end of namespace vorn
