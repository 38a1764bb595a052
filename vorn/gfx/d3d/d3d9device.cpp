/*
 * Keeps the state and rules shared by the Direct3D devices: arguments are checked here, and
 * accepted work goes on to the Do... methods for drawing, clearing, presenting and resetting.
 * Textures, sprites and lines hold a reference to their device, and the device holds one to the
 * CDirect3D that made it, so an owner outlives what depends on it. Default-pool textures, sprites
 * and lines are also counted, and Reset succeeds only when that count is 0. A device goes from
 * working to lost, then to resettable, and back through a successful Reset.
 */
#include "vorn/gfx/d3d/d3d9device.h"

#include <cstring>
#include <new>

namespace vorn {
namespace d3d9 {

namespace {

// The most vertices one draw call takes.
const UINT maxPrimitives = 1 << 20;

// The comparison is exact, with no tolerance: a matrix that is off by a rounding error is refused
// by SetTransform.
bool IsIdentity(const D3DMATRIX& matrix)
{
	for( int row = 0; row < 4; ++row )
		for( int column = 0; column < 4; ++column )
			if( matrix.m[ row ][ column ] != ( row == column ? 1.0f : 0.0f ) )
				return false;
	return true;
}

bool IsBlend(DWORD value)
{
	return value == D3DBLEND_ZERO || value == D3DBLEND_ONE || value == D3DBLEND_SRCALPHA || value == D3DBLEND_INVSRCALPHA;
}

// D3DTEXF_NONE passes here because the mip filter may be off; SetSamplerState rules it out for the
// other two filters.
bool IsFilter(DWORD value) { return value == D3DTEXF_NONE || value == D3DTEXF_POINT || value == D3DTEXF_LINEAR; }

bool IsAddress(DWORD value) { return value == D3DTADDRESS_WRAP || value == D3DTADDRESS_CLAMP; }

bool IsTextureOp(DWORD value)
{
	return value == D3DTOP_DISABLE || value == D3DTOP_SELECTARG1 || value == D3DTOP_SELECTARG2 || value == D3DTOP_MODULATE;
}

bool IsTextureArgument(DWORD value) { return value == D3DTA_DIFFUSE || value == D3DTA_TEXTURE; }

// Serves for back buffers as well as textures. Both formats take 4 bytes a texel, which the pitch
// in LockRect relies on.
bool IsTextureFormat(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

} // namespace

//.............................................................................

CTexture::CTexture(CDevice* device, UINT width, UINT height, DWORD usage, D3DFORMAT format, D3DPOOL pool)
	: myReferences( 1 )
	, myDevice( device )
	, myWidth( static_cast< int >( width ) )
	, myHeight( static_cast< int >( height ) )
	, myUsage( usage )
	, myFormat( format )
	, myPool( pool )
	, myTexels( static_cast< size_t >( width ) * height, 0 )
	, myLocked( false )
{
	// The reference keeps the device alive as long as the texture, whose methods call it without
	// checking. The count of default-pool objects is given back in the destructor.
	myDevice->AddRef();
	if( myPool == D3DPOOL_DEFAULT )
		myDevice->OnDefaultPoolObjectMade();
}

CTexture::~CTexture()
{
	// The device has to forget the texture and lower its count before Release, which may delete
	// the device if this was the last reference.
	myDevice->OnTextureGone( this );
	if( myPool == D3DPOOL_DEFAULT )
		myDevice->OnDefaultPoolObjectGone();
	myDevice->Release();
}

ULONG CTexture::AddRef() { return ++myReferences; }

ULONG CTexture::Release()
{
	// The count is copied first, since the member is gone once the object deletes itself.
	const ULONG left = --myReferences;
	if( left == 0 )
		delete this;
	return left;
}

HRESULT CTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
	if( level != 0 || desc == nullptr )
		return D3DERR_INVALIDCALL;
	desc->Format = myFormat;
	desc->Usage = myUsage;
	desc->Pool = myPool;
	desc->Width = static_cast< UINT >( myWidth );
	desc->Height = static_cast< UINT >( myHeight );
	return D3D_OK;
}

HRESULT CTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
	// A second lock is refused until UnlockRect, also when it comes through another surface of
	// this texture. LocksFail lets the device make locks fail.
	if( level != 0 || locked == nullptr || myLocked || myDevice->LocksFail() )
		return D3DERR_INVALIDCALL;
	const RECT area = rect ? *rect : RECT{ 0, 0, myWidth, myHeight };
	// Right and bottom are exclusive, so they may equal the size; an empty area is refused.
	// Nothing is marked as locked until this has passed.
	if( area.left < 0 || area.top < 0 || area.right > myWidth || area.bottom > myHeight || area.left >= area.right ||
		area.top >= area.bottom )
		return D3DERR_INVALIDCALL;
	myLocked = true;
	// The pitch is that of the whole texture even for a part of it. With a width of 8 and an area
	// starting at left 2, top 3, pBits points at texel 3 * 8 + 2 = 26, and the next row lies 32
	// bytes further on.
	locked->Pitch = myWidth * 4;
	locked->pBits = myTexels.data() + static_cast< size_t >( area.top ) * myWidth + area.left;
	myDevice->OnTextureLock( this, area, flags );
	return D3D_OK;
}

HRESULT CTexture::UnlockRect(UINT level)
{
	if( level != 0 || !myLocked )
		return D3DERR_INVALIDCALL;
	myLocked = false;
	// The device hears of the unlock after the mark is cleared, and of the lock after it is set.
	myDevice->OnTextureUnlock( this );
	return D3D_OK;
}

// Each call makes a new surface object with a count of 1, which the caller must release.
HRESULT CTexture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
	if( level != 0 || surface == nullptr )
		return D3DERR_INVALIDCALL;
	*surface = new CSurface( this );
	return D3D_OK;
}

// The coordinates are not checked: the caller keeps x and y within the texture. For X8R8G8B8 the
// stored top byte is replaced on reading, so 0x00112233 reads as 0xFF112233.
std::uint32_t CTexture::GetTexel(int x, int y) const
{
	const std::uint32_t texel = myTexels[ static_cast< size_t >( y ) * myWidth + x ];
	return myFormat == D3DFMT_X8R8G8B8 ? ( texel | 0xFF000000u ) : texel;
}

//.............................................................................

CSurface::CSurface(CTexture* texture)
	: myReferences( 1 )
	, myTexture( texture )
{
	// A surface keeps its texture alive after the caller has released the texture. A forgotten
	// surface of a default-pool texture therefore still blocks Reset.
	myTexture->AddRef();
}

CSurface::~CSurface() { myTexture->Release(); }

ULONG CSurface::AddRef() { return ++myReferences; }

ULONG CSurface::Release()
{
	const ULONG left = --myReferences;
	if( left == 0 )
		delete this;
	return left;
}

// The surface has no texels or lock of its own; these calls act on level 0 of the texture, and
// surfaces of one texture share its lock.
HRESULT CSurface::GetDesc(D3DSURFACE_DESC* desc) { return myTexture->GetLevelDesc( 0, desc ); }

HRESULT CSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
	return myTexture->LockRect( 0, locked, rect, flags );
}

HRESULT CSurface::UnlockRect() { return myTexture->UnlockRect( 0 ); }

//.............................................................................

CDeviceStates::CDeviceStates()
	: alphaBlend( false )
	, sourceBlend( D3DBLEND_ONE )
	, destBlend( D3DBLEND_ZERO )
	, minFilter( D3DTEXF_POINT )
	, magFilter( D3DTEXF_POINT )
	, addressU( D3DTADDRESS_WRAP )
	, addressV( D3DTADDRESS_WRAP )
	, colorOp( D3DTOP_MODULATE )
	, colorArg1( D3DTA_TEXTURE )
	, colorArg2( D3DTA_DIFFUSE )
	, alphaOp( D3DTOP_SELECTARG1 )
	, alphaArg1( D3DTA_TEXTURE )
	, alphaArg2( D3DTA_DIFFUSE )
	, vertexFormat( 0 )
	, texture( nullptr )
{
}

//.............................................................................

CDevice::CDevice(const D3DPRESENT_PARAMETERS& parameters)
	: myBackBufferWidth( static_cast< int >( parameters.BackBufferWidth ) )
	, myBackBufferHeight( static_cast< int >( parameters.BackBufferHeight ) )
	, myWindow( parameters.hDeviceWindow )
	, myReferences( 1 )
	, myOwner( nullptr )
	, myLevel( LEVEL_OK )
	, myInScene( false )
	, myDefaultPoolObjects( 0 )
{
}

CDevice::~CDevice()
{
	if( myOwner )
		myOwner->Release();
}

// The new owner gains its reference before the old one loses its own, so setting the same owner
// again cannot drop it to 0 in between.
void CDevice::SetOwner(IDirect3D9* owner)
{
	if( owner )
		owner->AddRef();
	if( myOwner )
		myOwner->Release();
	myOwner = owner;
}

ULONG CDevice::AddRef() { return ++myReferences; }

ULONG CDevice::Release()
{
	const ULONG left = --myReferences;
	if( left == 0 )
		delete this;
	return left;
}

// Shared by CreateDevice and Reset, so both accept the same set: a windowed device, at most one
// back buffer, sides from 1 to MAX_TEXTURE_SIDE, no multisampling and no depth buffer.
bool CDevice::AcceptsParameters(const D3DPRESENT_PARAMETERS& p) const
{
	// An unknown format is allowed and leaves the choice to the device.
	const bool format = p.BackBufferFormat == D3DFMT_UNKNOWN || IsTextureFormat( p.BackBufferFormat );
	return p.BackBufferWidth >= 1 && p.BackBufferWidth <= MAX_TEXTURE_SIDE && p.BackBufferHeight >= 1 &&
		   p.BackBufferHeight <= MAX_TEXTURE_SIDE && format && p.BackBufferCount <= 1 &&
		   p.MultiSampleType == D3DMULTISAMPLE_NONE && p.SwapEffect == D3DSWAPEFFECT_DISCARD && p.Windowed != FALSE &&
		   p.EnableAutoDepthStencil == FALSE && TakesWindow( p.hDeviceWindow );
}

void CDevice::ResetStates()
{
	// The bound texture is simply forgotten: the device holds no reference to it, so there is none
	// to release.
	myStates = CDeviceStates();
	myInScene = false;
}

HRESULT CDevice::TestCooperativeLevel()
{
	switch( myLevel )
	{
	case LEVEL_LOST: return D3DERR_DEVICELOST;
	case LEVEL_NOT_RESET: return D3DERR_DEVICENOTRESET;
	default: return D3D_OK;
	}
}

HRESULT CDevice::Reset(D3DPRESENT_PARAMETERS* parameters)
{
	if( parameters == nullptr )
		return D3DERR_INVALIDCALL;
	// A lost device stays lost whatever the parameters are; MakeResettable has to move it on
	// first.
	if( myLevel == LEVEL_LOST )
		return D3DERR_DEVICELOST;
	// A failed reset leaves the device waiting for one that succeeds.
	if( myDefaultPoolObjects > 0 || !AcceptsParameters( *parameters ) )
	{
		myLevel = LEVEL_NOT_RESET;
		return D3DERR_INVALIDCALL;
	}
	// The size and window change only after every check has passed, so a refused reset keeps the
	// old ones. DoReset comes last and finds the new size and default states in place.
	myBackBufferWidth = static_cast< int >( parameters->BackBufferWidth );
	myBackBufferHeight = static_cast< int >( parameters->BackBufferHeight );
	myWindow = parameters->hDeviceWindow;
	ResetStates();
	myLevel = LEVEL_OK;
	DoReset();
	return D3D_OK;
}

HRESULT CDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
	// Vertices are taken as clip-space positions: only the identity
	// transforms are offered.
	if( matrix == nullptr || ( state != D3DTS_WORLD && state != D3DTS_VIEW && state != D3DTS_PROJECTION ) ||
		!IsIdentity( *matrix ) )
		return D3DERR_INVALIDCALL;
	return D3D_OK;
}

// Fixed states accept just the value the drawing is built for, and blend states are stored for the
// next draw. A refused value leaves the stored one as it was.
HRESULT CDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
	switch( state )
	{
	case D3DRS_ZENABLE:
		// There is no depth buffer to enable.
		return value == FALSE ? D3D_OK : D3DERR_INVALIDCALL;
	case D3DRS_LIGHTING:
		return value == FALSE ? D3D_OK : D3DERR_INVALIDCALL;
	case D3DRS_CULLMODE:
		return value == D3DCULL_NONE ? D3D_OK : D3DERR_INVALIDCALL;
	case D3DRS_DITHERENABLE:
		// Colours are 8 bits a channel throughout: nothing to dither.
		return D3D_OK;
	case D3DRS_ALPHABLENDENABLE:
		// Any value other than 0 switches blending on.
		myStates.alphaBlend = value != FALSE;
		return D3D_OK;
	case D3DRS_SRCBLEND:
		if( !IsBlend( value ) )
			return D3DERR_INVALIDCALL;
		myStates.sourceBlend = static_cast< D3DBLEND >( value );
		return D3D_OK;
	case D3DRS_DESTBLEND:
		if( !IsBlend( value ) )
			return D3DERR_INVALIDCALL;
		myStates.destBlend = static_cast< D3DBLEND >( value );
		return D3D_OK;
	}
	return D3DERR_INVALIDCALL;
}

// Samplers 1 to 15 have their values checked and then dropped, since drawing uses sampler 0 alone.
// A caller setting up several samplers still gets D3D_OK.
HRESULT CDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
	if( sampler >= 16 )
		return D3DERR_INVALIDCALL;
	switch( type )
	{
	case D3DSAMP_MINFILTER:
	case D3DSAMP_MAGFILTER:
		// Minifying and magnifying need a real filter, so D3DTEXF_NONE is refused here although
		// IsFilter accepts it.
		if( !IsFilter( value ) || value == D3DTEXF_NONE )
			return D3DERR_INVALIDCALL;
		if( sampler == 0 )
			( type == D3DSAMP_MINFILTER ? myStates.minFilter : myStates.magFilter ) = static_cast< D3DTEXTUREFILTERTYPE >( value );
		return D3D_OK;
	case D3DSAMP_MIPFILTER:
		// Textures have one level: there is nothing between levels to filter.
		return IsFilter( value ) ? D3D_OK : D3DERR_INVALIDCALL;
	case D3DSAMP_ADDRESSU:
	case D3DSAMP_ADDRESSV:
		if( !IsAddress( value ) )
			return D3DERR_INVALIDCALL;
		if( sampler == 0 )
			( type == D3DSAMP_ADDRESSU ? myStates.addressU : myStates.addressV ) = static_cast< D3DTEXTUREADDRESS >( value );
		return D3D_OK;
	}
	return D3DERR_INVALIDCALL;
}

HRESULT CDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
	if( stage >= 8 )
		return D3DERR_INVALIDCALL;
	// A type that is neither an operation nor an argument is refused. The check comes before the
	// stage is looked at, so a bad value fails for stages 1 to 7 too.
	const bool operation = type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP;
	const bool argument = type == D3DTSS_COLORARG1 || type == D3DTSS_COLORARG2 || type == D3DTSS_ALPHAARG1 ||
						  type == D3DTSS_ALPHAARG2;
	if( ( operation && !IsTextureOp( value ) ) || ( argument && !IsTextureArgument( value ) ) || ( !operation && !argument ) )
		return D3DERR_INVALIDCALL;
	// Only the first stage draws.
	if( stage != 0 )
		return D3D_OK;
	switch( type )
	{
	case D3DTSS_COLOROP: myStates.colorOp = static_cast< D3DTEXTUREOP >( value ); break;
	case D3DTSS_COLORARG1: myStates.colorArg1 = value; break;
	case D3DTSS_COLORARG2: myStates.colorArg2 = value; break;
	case D3DTSS_ALPHAOP: myStates.alphaOp = static_cast< D3DTEXTUREOP >( value ); break;
	case D3DTSS_ALPHAARG1: myStates.alphaArg1 = value; break;
	case D3DTSS_ALPHAARG2: myStates.alphaArg2 = value; break;
	}
	return D3D_OK;
}

// The device takes no reference to the texture. It relies on the CTexture destructor calling
// OnTextureGone, so a texture may be released while it is set, and later draws then find none.
HRESULT CDevice::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
	if( stage >= 8 )
		return D3DERR_INVALIDCALL;
	// A texture of another class casts to null, and the next test tells it from a null passed on
	// purpose, which unbinds.
	CTexture* ours = dynamic_cast< CTexture* >( texture );
	if( texture != nullptr && ours == nullptr )
		return D3DERR_INVALIDCALL;
	if( stage == 0 )
		myStates.texture = ours;
	return D3D_OK;
}

void CDevice::OnTextureGone(const CTexture* texture)
{
	// Compares before clearing, so the end of some other texture leaves the bound one in place.
	if( myStates.texture == texture )
		myStates.texture = nullptr;
}

HRESULT CDevice::SetFVF(DWORD format)
{
	// Any format is stored; DrawPrimitiveUP is where one other than QUAD_VERTEX_FORMAT is refused.
	myStates.vertexFormat = format;
	return D3D_OK;
}

HRESULT CDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
	// The stride and format must describe CVertex exactly, because the vertices are copied as raw
	// bytes. The limit on primitives also keeps the count and buffer size below from overflowing.
	if( type != D3DPT_TRIANGLESTRIP || primitiveCount == 0 || primitiveCount > maxPrimitives || vertices == nullptr ||
		stride != sizeof( CVertex ) || myStates.vertexFormat != QUAD_VERTEX_FORMAT || !myInScene )
		return D3DERR_INVALIDCALL;
	// Draws on a lost device succeed without doing anything, so a frame can run to its end and
	// learn of the loss from Present. Wrong arguments fail even then, as they were checked first.
	if( myLevel != LEVEL_OK )
		return D3D_OK;
	// In a strip each vertex after the first two adds a triangle: a quad is 2 triangles from 4
	// vertices.
	const UINT count = primitiveCount + 2;
	// The buffer is a member so that its memory serves again from draw to draw.
	myVertices.resize( count );
	std::memcpy( myVertices.data(), vertices, count * sizeof( CVertex ) );
	DoDrawTriangleStrip( myVertices.data(), count );
	return D3D_OK;
}

// Reached through CLineObject::Draw. The scene must be open here as well, and a device that is
// lost or not yet reset skips the lines but answers D3D_OK.
HRESULT CDevice::DrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color)
{
	if( points == nullptr || count == 0 || !myInScene )
		return D3DERR_INVALIDCALL;
	if( myLevel == LEVEL_OK )
		DoDrawLines( points, count, color );
	return D3D_OK;
}

// Works inside and outside a scene, unlike the draw calls.
HRESULT CDevice::Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float, DWORD)
{
	// Whole render targets only; there is no depth or stencil buffer.
	if( count != 0 || rects != nullptr || flags != D3DCLEAR_TARGET )
		return D3DERR_INVALIDCALL;
	if( myLevel == LEVEL_OK )
		DoClear( color );
	return D3D_OK;
}

// The level is not looked at, so a lost device still opens and closes scenes, and the pairs stay
// balanced.
HRESULT CDevice::BeginScene()
{
	if( myInScene )
		return D3DERR_INVALIDCALL;
	myInScene = true;
	return D3D_OK;
}

HRESULT CDevice::EndScene()
{
	if( !myInScene )
		return D3DERR_INVALIDCALL;
	myInScene = false;
	return D3D_OK;
}

HRESULT CDevice::Present(const RECT* source, const RECT* dest, HWND destWindowOverride, const void* dirtyRegion)
{
	// Only the whole back buffer goes to the device's own window, and the scene must have ended.
	if( source != nullptr || dest != nullptr || destWindowOverride != nullptr || dirtyRegion != nullptr || myInScene )
		return D3DERR_INVALIDCALL;
	// Both the lost and the resettable state give the same answer here. The caller asks
	// TestCooperativeLevel whether a Reset can be tried yet.
	if( myLevel != LEVEL_OK )
		return D3DERR_DEVICELOST;
	return DoPresent();
}

HRESULT CDevice::GetViewport(D3DVIEWPORT9* viewport)
{
	// The viewport cannot be set: it spans the back buffer, so it follows the size given to the
	// last successful Reset.
	if( viewport == nullptr )
		return D3DERR_INVALIDCALL;
	*viewport = D3DVIEWPORT9{ 0, 0, static_cast< DWORD >( myBackBufferWidth ), static_cast< DWORD >( myBackBufferHeight ), 0.0f, 1.0f };
	return D3D_OK;
}

HRESULT CDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
							   IDirect3DTexture9** texture, void* sharedHandle)
{
	if( texture == nullptr )
		return D3DERR_INVALIDCALL;
	*texture = nullptr;
	// Masking out D3DUSAGE_DYNAMIC leaves 0 only when no other usage bit was given. The limit on
	// the sides also keeps them within the int members of CTexture.
	if( width == 0 || height == 0 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE || levels != 1 ||
		( usage & ~D3DUSAGE_DYNAMIC ) != 0 || !IsTextureFormat( format ) || sharedHandle != nullptr ||
		( pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM ) )
		return D3DERR_INVALIDCALL;
	// Textures in the other two pools can still be made while the device is lost, as they survive
	// the loss.
	if( pool == D3DPOOL_DEFAULT && myLevel != LEVEL_OK )
		return D3DERR_DEVICELOST;
	// The texels are allocated before the constructor's body runs, so a failure there happens
	// before the device is referenced or counted, and nothing has to be undone.
	try
	{
		*texture = new CTexture( this, width, height, usage, format, pool );
	}
	catch( const std::bad_alloc& )
	{
		return D3DERR_OUTOFVIDEOMEMORY;
	}
	return D3D_OK;
}

// Only the level changes: the states, the open scene and the textures stay until a Reset.
void CDevice::LoseDevice()
{
	myLevel = LEVEL_LOST;
}

// Does nothing to a working device, or to one already waiting for its reset.
void CDevice::MakeResettable()
{
	if( myLevel == LEVEL_LOST )
		myLevel = LEVEL_NOT_RESET;
}

//.............................................................................

CDirect3D::CDirect3D()
	: myReferences( 1 )
{
}

CDirect3D::~CDirect3D() {}

ULONG CDirect3D::AddRef() { return ++myReferences; }

ULONG CDirect3D::Release()
{
	const ULONG left = --myReferences;
	if( left == 0 )
		delete this;
	return left;
}

HRESULT CDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
	if( adapter != D3DADAPTER_DEFAULT || mode == nullptr )
		return D3DERR_INVALIDCALL;
	RECT desktop = { 0, 0, 0, 0 };
	// The rectangle starts out as zeros, so it does not depend on earlier stack contents. The size
	// is taken as a difference because the desktop need not start at 0.
	GetWindowRect( GetDesktopWindow(), &desktop );
	mode->Width = static_cast< UINT >( desktop.right - desktop.left );
	mode->Height = static_cast< UINT >( desktop.bottom - desktop.top );
	mode->RefreshRate = 60;
	mode->Format = D3DFMT_X8R8G8B8;
	return D3D_OK;
}

HRESULT CDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
								D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
	if( device == nullptr )
		return D3DERR_INVALIDCALL;
	*device = nullptr;
	if( adapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || parameters == nullptr )
		return D3DERR_INVALIDCALL;
	// The device window defaults to the focus window.
	D3DPRESENT_PARAMETERS taken = *parameters;
	if( taken.hDeviceWindow == nullptr )
		taken.hDeviceWindow = focusWindow;
	// The device is made before its parameters are judged, since AcceptsParameters is a method of
	// the device itself. A refused one is released before it has an owner.
	CDevice* made = MakeDevice( taken );
	if( made == nullptr )
		return D3DERR_NOTAVAILABLE;
	if( !made->AcceptsParameters( taken ) )
	{
		made->Release();
		return D3DERR_INVALIDCALL;
	}
	// From now on the device keeps this object alive, so the caller may release it first. The
	// device's initial count of 1 passes to the caller.
	made->SetOwner( this );
	*device = made;
	return D3D_OK;
}

//.............................................................................

CSpriteObject::CSpriteObject(CDevice* device)
	: myReferences( 1 )
	, myDevice( device )
{
	myDevice->AddRef();
	// Counted like a default-pool texture, so the sprite has to be released before Reset can
	// succeed.
	myDevice->OnDefaultPoolObjectMade();
}

CSpriteObject::~CSpriteObject()
{
	// The count goes down while the device is surely alive; the Release after it may delete the
	// device.
	myDevice->OnDefaultPoolObjectGone();
	myDevice->Release();
}

ULONG CSpriteObject::AddRef() { return ++myReferences; }

ULONG CSpriteObject::Release()
{
	const ULONG left = --myReferences;
	if( left == 0 )
		delete this;
	return left;
}

// There is no way to begin a batch, so ending one is always an invalid call. The device is told
// all the same.
HRESULT CSpriteObject::End()
{
	myDevice->OnSpriteEnd();
	return D3DERR_INVALIDCALL;
}

//.............................................................................

CLineObject::CLineObject(CDevice* device)
	: myReferences( 1 )
	, myDevice( device )
	, myBegun( false )
{
	myDevice->AddRef();
	// A line object blocks Reset just as a sprite does, whether or not it has begun.
	myDevice->OnDefaultPoolObjectMade();
}

CLineObject::~CLineObject()
{
	myDevice->OnDefaultPoolObjectGone();
	myDevice->Release();
}

ULONG CLineObject::AddRef() { return ++myReferences; }

ULONG CLineObject::Release()
{
	const ULONG left = --myReferences;
	if( left == 0 )
		delete this;
	return left;
}

// This state belongs to the line object and is separate from the device's scene. Begin succeeds
// outside a scene, but Draw needs both to be open.
HRESULT CLineObject::Begin()
{
	if( myBegun )
		return D3DERR_INVALIDCALL;
	myBegun = true;
	return D3D_OK;
}

HRESULT CLineObject::Draw(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color)
{
	if( !myBegun )
		return D3DERR_INVALIDCALL;
	// Null points or a count of 0 are refused by the device, whose result is passed back
	// unchanged.
	return myDevice->DrawLines( points, count, color );
}

// Nothing is flushed here, because Draw has already handed its lines to the device.
HRESULT CLineObject::End()
{
	if( !myBegun )
		return D3DERR_INVALIDCALL;
	myBegun = false;
	return D3D_OK;
}

} // end of namespace d3d9
} // end of namespace vorn
