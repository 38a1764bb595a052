/*
 * Creates, resets and releases the Direct3D device for the graphics task and passes it on to
 * CGlobalD3D and to the screen surface. The first resize creates the device; later resizes,
 * regained focus in fullscreen mode and a device that asks for it go through ResetDirect3D. The
 * back buffer has the internal size whatever the window's size is, so OnResize ignores its
 * arguments. Textures and the sprite object have to be given back before a reset or the final
 * release and made again after a reset.
 */
#include "vorn/gfx/d3d/taskgfxd3d.h"

#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/gfx/backendtasks.h"
#include "vorn/gfx/d3d/d3dtexture.h"
#include "vorn/gfx/d3d/gfxfactoryd3d.h"
#include "vorn/gfx/d3d/globald3d.h"
#include "vorn/gfx/d3d/pixelscreend3d.h"
#include "vorn/gfx/d3d/taskeventd3d.h"
#include "vorn/gfx/d3d/taskwindowd3d.h"
#include "vorn/gfx/gfx.h"
#include "vorn/log.h"

namespace vorn {

using namespace d3d9;

namespace {

// Constructing this object does the registering; nothing else in the file refers to it.
CTaskLibraryRegistration d3dLibrary( "d3d", &LoadBackEndTasks< CTaskWindowD3D, CTaskEventD3D, CTaskGfxD3D > );

const char* const spriteDeviceVariable = "d3d_use_sprite_device";

const D3DMATRIX identity = { { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } } };

impl::CGlobalD3D::CD3DDeviceInfo& DeviceInfo() { return impl::CGlobalD3D::GetSingleton()->GetDeviceInfo(); }

} // namespace

CTaskGfxD3D::CTaskGfxD3D()
	: myObjects( new CD3DObjects )
	, myInternalWidth( 1024 )
	, myInternalHeight( 768 )
{
}

CTaskGfxD3D::~CTaskGfxD3D()
{
	delete myObjects;
}

CGfxFactory* CTaskGfxD3D::NewFactory() { return new CGfxFactoryD3D; }

IPixel* CTaskGfxD3D::NewScreen() { return new CPixelScreenD3D; }

// The cast relies on NewScreen having made the surface. Callers test for null, as a resize may
// come when there is no screen.
CPixelScreenD3D* CTaskGfxD3D::GetScreen() const { return static_cast< CPixelScreenD3D* >( GetScreenSurface() ); }

bool CTaskGfxD3D::Init()
{
	// The console holds the address of the field itself, so a change takes effect at the next
	// EndFrame. OnKill takes the variable out again.
	CApplicationFactory::GetSingleton()->GetConsole()->BindVariable( spriteDeviceVariable, &DeviceInfo().myUseSpriteDevice );
	return CTaskGfxBackEnd::Init();
}

void CTaskGfxD3D::FillPresentParameters(IDirect3D9* direct3D, D3DPRESENT_PARAMETERS& parameters) const
{
	D3DDISPLAYMODE mode = {};
	// Without the Direct3D object the format stays 0, D3DFMT_UNKNOWN, which for a windowed device
	// means the current display format.
	if( direct3D )
		direct3D->GetAdapterDisplayMode( D3DADAPTER_DEFAULT, &mode );
	parameters = D3DPRESENT_PARAMETERS();
	// The back buffer has the internal size, and Present stretches it over the window.
	parameters.BackBufferWidth = static_cast< UINT >( myInternalWidth );
	parameters.BackBufferHeight = static_cast< UINT >( myInternalHeight );
	parameters.BackBufferFormat = mode.Format;
	parameters.BackBufferCount = 1;
	parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
	parameters.MultiSampleQuality = 0;
	parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
	parameters.hDeviceWindow = GetActiveWindow();
	// Windowed also in the fullscreen modes: SDL makes the window fill the
	// screen.
	parameters.Windowed = TRUE;
	parameters.EnableAutoDepthStencil = FALSE;
	parameters.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
	parameters.Flags = 0;
	parameters.FullScreen_RefreshRateInHz = 0;
	// Present waits for the vertical retrace, which also limits the frame rate.
	parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;

	// Set together with the back buffer's size, because DrawQuad and the pointer mapping divide
	// and scale by these values and would otherwise miss the picture.
	impl::CGlobalD3D::CCoordinateTransform& transform = impl::CGlobalD3D::GetSingleton()->GetTransform();
	transform.myInternalWidth = myInternalWidth;
	transform.myInternalHeight = myInternalHeight;
}

void CTaskGfxD3D::SetDeviceState(IDirect3DDevice9* device)
{
	// Vertices come in clip space.
	device->SetTransform( D3DTS_WORLD, &identity );
	device->SetTransform( D3DTS_VIEW, &identity );
	device->SetTransform( D3DTS_PROJECTION, &identity );

	device->SetRenderState( D3DRS_DITHERENABLE, TRUE );
	// There is no depth buffer and every quad has z 1, so the order of drawing decides what lies
	// on top. With lighting on, the diffuse colours would be replaced by lit ones; with culling
	// on, a quad mirrored by a negative width would vanish.
	device->SetRenderState( D3DRS_ZENABLE, FALSE );
	device->SetRenderState( D3DRS_LIGHTING, FALSE );
	device->SetRenderState( D3DRS_CULLMODE, D3DCULL_NONE );

	device->SetSamplerState( 0, D3DSAMP_MINFILTER, D3DTEXF_POINT );
	device->SetSamplerState( 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT );
	device->SetSamplerState( 0, D3DSAMP_MIPFILTER, D3DTEXF_NONE );
	// Clamping matters for DrawQuad's half-texel shift: the right edge of a texture 128 wide is
	// 128.5 / 128, just over 1, and wrapping would blend in the left column.
	device->SetSamplerState( 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP );
	device->SetSamplerState( 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP );
	device->SetSamplerState( 1, D3DSAMP_MINFILTER, D3DTEXF_POINT );
	device->SetSamplerState( 1, D3DSAMP_MAGFILTER, D3DTEXF_POINT );
	device->SetSamplerState( 1, D3DSAMP_MIPFILTER, D3DTEXF_NONE );
	device->SetSamplerState( 1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP );
	device->SetSamplerState( 1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP );
	device->SetSamplerState( 2, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP );
	device->SetSamplerState( 2, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP );
	device->SetSamplerState( 2, D3DSAMP_MINFILTER, D3DTEXF_POINT );
	device->SetSamplerState( 2, D3DSAMP_MAGFILTER, D3DTEXF_POINT );
	device->SetSamplerState( 2, D3DSAMP_MIPFILTER, D3DTEXF_NONE );

	// Published here because creation and reset both pass through this method.
	DeviceInfo().myDevice = device;

	// The old pointer is overwritten without a release, so a caller must have given the sprite
	// object back before.
	myObjects->mySprite = nullptr;
	// Not fatal: the pointer stays null, and EndFrame tests it.
	if( FAILED( D3DXCreateSprite( device, &myObjects->mySprite ) ) )
	{
		myObjects->mySprite = nullptr;
		CLog::GetSingleton()->Error() << "Couldn't create sprite device" << std::endl;
	}
}

bool CTaskGfxD3D::CreateDevice()
{
	CLog* log = CLog::GetSingleton();
	*log << "Creating Direct3D device" << std::endl;
	IDirect3D9* direct3D = Direct3DCreate9( D3D_SDK_VERSION );
	if( direct3D == nullptr )
	{
		log->Error() << "Could not create Direct3D Object" << std::endl;
		return false;
	}
	D3DPRESENT_PARAMETERS parameters;
	FillPresentParameters( direct3D, parameters );

	IDirect3DDevice9* device = nullptr;
	if( FAILED( direct3D->CreateDevice( D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, GetActiveWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING,
										&parameters, &device ) ) || device == nullptr )
	{
		log->Error() << "Could not create Direct3D Device" << std::endl;
		// Not kept: the next resize makes a new one.
		direct3D->Release();
		return false;
	}
	SetDeviceState( device );
	// Stored only after success. OnResize takes a stored Direct3D object as the sign that a device
	// exists and would otherwise try to reset one that was never made.
	myObjects->myDirect3D = direct3D;
	myObjects->myDevice = device;
	*log << "Creating Direct3D device [OK]" << std::endl;
	return true;
}

bool CTaskGfxD3D::ResetDirect3D()
{
	CLog* log = CLog::GetSingleton();
	*log << "Recreating Direct3D device" << std::endl;
	// Reset fails while resources in the default pool are alive, the sprite object's among them,
	// so everything is given back first.
	D3D_ReleaseAllTextures();
	if( myObjects->mySprite )
	{
		// Release answers the references left; anything but 0 means that someone else still holds
		// the object. The pointer is dropped either way.
		if( myObjects->mySprite->Release() != 0 )
			log->Error() << "CTaskGfxD3D::ResetDirect3D() - Reset failed: sprite device unitialization failed" << std::endl;
		myObjects->mySprite = nullptr;
	}
	// The screen must never hold the sprite object just given back.
	if( CPixelScreenD3D* screen = GetScreen() )
		screen->SetDevice( myObjects->myDevice, nullptr );

	D3DPRESENT_PARAMETERS parameters;
	FillPresentParameters( myObjects->myDirect3D, parameters );
	// After a failure the textures stay released and the sprite null. IsDeviceReady tries again
	// once the device reports that it can be reset.
	if( myObjects->myDevice == nullptr || FAILED( myObjects->myDevice->Reset( &parameters ) ) )
	{
		log->Error() << "CTaskGfxD3D::ResetDirect3D() - Reset failed: Could not reset Direct3D Device" << std::endl;
		return false;
	}
	// A reset puts all device states back to their defaults, so they are set again. This also
	// makes the new sprite object, which is why the screen gets its pointers only afterwards; the
	// textures come last, on the working device.
	SetDeviceState( myObjects->myDevice );
	if( CPixelScreenD3D* screen = GetScreen() )
		screen->SetDevice( myObjects->myDevice, myObjects->mySprite );
	D3D_RecreateAllTextures();
	*log << "Direct3D device reset [OK]" << std::endl;
	return true;
}

void CTaskGfxD3D::OnResize(int, int)
{
	if( myObjects->myDirect3D )
		ResetDirect3D();
	else
		CreateDevice();
	// CreateDevice does not touch the screen, so the pointers are handed over here. If creation
	// failed, the null device makes the screen refuse blits and skip EndFrame.
	if( CPixelScreenD3D* screen = GetScreen() )
		screen->SetDevice( myObjects->myDevice, myObjects->mySprite );
}

void CTaskGfxD3D::OnFocus(bool focused)
{
	// Losing the focus needs no work, and neither does a window that is not in fullscreen mode.
	if( !DeviceInfo().myIsFullscreen || !focused || myObjects->myDirect3D == nullptr )
		return;
	ResetDirect3D();
	if( CPixelScreenD3D* screen = GetScreen() )
		screen->SetDevice( myObjects->myDevice, myObjects->mySprite );
}

bool CTaskGfxD3D::IsDeviceReady()
{
	IDirect3DDevice9* device = myObjects->myDevice;
	// Before a device exists there is nothing to test, and the screen's own null checks keep it
	// from drawing.
	if( device == nullptr )
		return true;
	const HRESULT level = device->TestCooperativeLevel();
	if( level == D3D_OK )
		return true;
	CLog::GetSingleton()->Error() << "CTaskGfxD3D::Update() - TestCooperativeLevel() failed" << std::endl;
	// A lost device just skips frames until it can be reset.
	if( level == D3DERR_DEVICENOTRESET )
		ResetDirect3D();
	// Also after a successful reset: this frame is skipped, and the next call finds the device in
	// order.
	return false;
}

bool CTaskGfxD3D::IsUploadRequested() const { return D3D_GetUploadFlag(); }

void CTaskGfxD3D::UploadTextures()
{
	// Cleared before the upload, so that a request raised while it runs is kept for the next
	// frame.
	D3D_SetUploadFlag( false );
	D3D_UploadDirtyTextures();
}

void CTaskGfxD3D::OnKill()
{
	CApplicationFactory::GetSingleton()->GetConsole()->UnregisterVariable( spriteDeviceVariable );
	CTaskGfxBackEnd::OnKill();
	Gfx::DeleteGfxFactory();
}

// The order follows who holds whom: textures and sprite refer to the device, and the device to the
// Direct3D object. In another order the counts checked here would not reach 0, and a texture still
// held elsewhere shows up as a logged device failure.
void CTaskGfxD3D::ReleaseDevice()
{
	CLog* log = CLog::GetSingleton();
	D3D_DestroyTextureManager();
	D3D_ReleaseAllTextures();

	if( myObjects->mySprite && myObjects->mySprite->Release() != 0 )
		log->Error() << "CTaskGfxD3D::Stop() - sprite device unitialization failed" << std::endl;
	myObjects->mySprite = nullptr;
	if( myObjects->myDevice && myObjects->myDevice->Release() != 0 )
		log->Error() << "CTaskGfxD3D::Stop() - direct3d device unitialization failed" << std::endl;
	myObjects->myDevice = nullptr;
	// Nothing may load pictures onto a device that is gone.
	DeviceInfo().myDevice = nullptr;
	if( myObjects->myDirect3D && myObjects->myDirect3D->Release() != 0 )
		log->Error() << "CTaskGfxD3D::Stop() - direct3d object unitialization failed" << std::endl;
	myObjects->myDirect3D = nullptr;
}

} // end of namespace vorn
