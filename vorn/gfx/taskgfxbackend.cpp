/*
 * Runs the frame loop around the drawing that the base task does. Init puts a factory and a screen
 * surface into Gfx, Update draws once enough time has passed and asks the kernel to wake it for
 * the next frame, and OnKill takes everything down. The task owns both objects, so each is taken
 * out of Gfx before it is deleted.
 */
#include "vorn/gfx/taskgfxbackend.h"

#include "vorn/gfx/gfx.h"
#include "vorn/gfx/gfxfactory.h"
#include "vorn/gfx/pixel.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/screenlayerimmediatemode.h"
#include "vorn/kernel.h"
#include "vorn/log.h"

namespace vorn {

CRect< int >& GetWindowRect()
{
	// A function static is built on first use and keeps one address, which the bridge is given as
	// a resize listener.
	static CRect< int > windowRect;
	return windowRect;
}

CTaskGfxBackEnd::CTaskGfxBackEnd()
	: myFactory( nullptr )
	, myScreen( nullptr )
	, myFrameTimer( GetGlobalTimer() )
	, myFrameMs( 16 )
	, myLastFrameTime( 0 )
	, myFramesDrawn( 0 )
{
	CEventBridge::GetSingleton()->AddResizeListener( &GetWindowRect() );
}

CTaskGfxBackEnd::~CTaskGfxBackEnd()
{
	if( CEventBridge::HasSingleton() )
	{
		CEventBridge::GetSingleton()->RemoveWindowListener( this );
		CEventBridge::GetSingleton()->RemoveResizeListener( &GetWindowRect() );
	}
	// A task that never got its OnKill leaves nothing installed behind it.
	if( myFactory && Gfx::GetGfxFactory() == myFactory )
		Gfx::SetGfxFactory( nullptr );
	// Null after OnKill, so the delete does nothing then.
	delete myFactory;
	if( myScreen && Gfx::GetScreen() == myScreen )
		Gfx::SetScreen( nullptr );
	delete myScreen;
}

bool CTaskGfxBackEnd::Init()
{
	Gfx::SetUseBackgroundSurfaces( false );
	myFactory = NewFactory();
	Gfx::SetGfxFactory( myFactory );
	myScreen = NewScreen();
	Gfx::SetScreen( myScreen );
	CEventBridge::GetSingleton()->AddWindowListener( this );
	// Resizes from before this listener was added are made up for by passing on the stored size.
	OnResize( GetWindowRect().w, GetWindowRect().h );
	CScreenLayer::GetSingleton()->SetStrategy( new CScreenLayerImmediateMode );
	return CTaskGfx::Init();
}

void CTaskGfxBackEnd::RequestNextFrame()
{
	// The kernel waits for this instead of running empty frames meanwhile.
	const unsigned int elapsed = myFrameTimer.GetTime() - myLastFrameTime;
	// With 5 ms gone the wake is asked for in 11. A frame that took longer than 16 gives 0, where
	// the unsigned subtraction would wrap to a huge wait.
	if( CKernel* kernel = CKernel::GetExistingSingleton() )
		kernel->RequestWake( elapsed < myFrameMs ? myFrameMs - elapsed : 0 );
}

void CTaskGfxBackEnd::Update()
{
	if( myFrameTimer.GetTime() - myLastFrameTime < myFrameMs )
	{
		RequestNextFrame();
		return;
	}
	// Noted before the device is asked, so a device that is not ready is tried again after a full
	// interval, not at once.
	myLastFrameTime = myFrameTimer.GetTime();
	if( !IsDeviceReady() )
	{
		RequestNextFrame();
		return;
	}
	++myFramesDrawn;

	// Changes that cover a whole texture reach it before the frame is drawn;
	// smaller ones show from the next frame.
	const bool uploadedBefore = IsUploadRequested();
	if( uploadedBefore )
		UploadTextures();
	CTaskGfx::Update();
	if( myScreen )
		myScreen->EndFrame();
	// Uses the answer taken before the drawing. UploadTextures clears the request, so asking again
	// here could upload twice in one frame.
	if( !uploadedBefore )
		UploadTextures();
	RequestNextFrame();
}

void CTaskGfxBackEnd::OnKill()
{
	// The screen layer and its sprites go first, while the factory and the screen are still
	// installed.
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

	ReleaseDevice();
	*CLog::GetSingleton() << "GfxShutDown complete" << std::endl;
}

} // end of namespace vorn
