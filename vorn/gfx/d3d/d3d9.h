#ifndef VORN_GFX_D3D_D3D9_H
#define VORN_GFX_D3D_D3D9_H

#include <cstdint>

#include "vorn/gfx/d3d/windowapi.h"

namespace vorn {
namespace d3d9 {

// The Direct3D 9 and D3DX calls that the Direct3D back end makes, and nothing
// more: devices with their states, scenes and presentation, textures with
// their surfaces, the sprite and line objects, and textures from picture
// files. Two implementations stand behind it: a software device that draws
// into a 1024 x 768 back buffer and presents it on the SDL window (the one
// Direct3DCreate9 makes), and a recording device for tests, which keeps
// every call (see d3d9device.h for both and for the test hooks).
//
// Values other programs or logs can see are the platform's: the SDK version,
// the result codes and the vertex format bits. Every other number is ours.

typedef std::int32_t HRESULT;
typedef std::uint32_t DWORD;
typedef std::uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef std::uint32_t D3DCOLOR;

const HRESULT D3D_OK = 0;
const HRESULT D3DERR_DEVICELOST = static_cast< HRESULT >( 0x88760868u );
const HRESULT D3DERR_DEVICENOTRESET = static_cast< HRESULT >( 0x88760869u );
const HRESULT D3DERR_INVALIDCALL = static_cast< HRESULT >( 0x8876086Cu );
const HRESULT D3DERR_NOTAVAILABLE = static_cast< HRESULT >( 0x8876086Au );
const HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast< HRESULT >( 0x8876017Cu );
const HRESULT D3DXERR_INVALIDDATA = static_cast< HRESULT >( 0x88760B59u );

inline bool FAILED(HRESULT result) { return result < 0; }
inline bool SUCCEEDED(HRESULT result) { return result >= 0; }

const UINT D3D_SDK_VERSION = 32;
const UINT D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE { D3DDEVTYPE_HAL = 1 };

const DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;

// Texels are 32-bit words A << 24 | R << 16 | G << 8 | B; X8R8G8B8 reads
// its top byte as opaque.
enum D3DFORMAT
{
	D3DFMT_UNKNOWN = 0,
	D3DFMT_A8R8G8B8 = 21,
	D3DFMT_X8R8G8B8 = 22
};

// Default-pool resources die with a lost device; the device cannot be reset
// while one is alive.
enum D3DPOOL
{
	D3DPOOL_DEFAULT = 0,
	D3DPOOL_MANAGED = 1,
	D3DPOOL_SYSTEMMEM = 2
};

const DWORD D3DUSAGE_DYNAMIC = 0x200;

enum D3DMULTISAMPLE_TYPE { D3DMULTISAMPLE_NONE = 0 };
enum D3DSWAPEFFECT { D3DSWAPEFFECT_DISCARD = 1 };
const UINT D3DPRESENT_INTERVAL_ONE = 1;

enum D3DTRANSFORMSTATETYPE
{
	D3DTS_VIEW = 2,
	D3DTS_PROJECTION = 3,
	D3DTS_WORLD = 256
};

enum D3DRENDERSTATETYPE
{
	D3DRS_ZENABLE = 7,
	D3DRS_SRCBLEND = 19,
	D3DRS_DESTBLEND = 20,
	D3DRS_CULLMODE = 22,
	D3DRS_DITHERENABLE = 26,
	D3DRS_ALPHABLENDENABLE = 27,
	D3DRS_LIGHTING = 137
};

enum D3DCULL
{
	D3DCULL_NONE = 1,
	D3DCULL_CW = 2,
	D3DCULL_CCW = 3
};

enum D3DBLEND
{
	D3DBLEND_ZERO = 1,
	D3DBLEND_ONE = 2,
	D3DBLEND_SRCALPHA = 5,
	D3DBLEND_INVSRCALPHA = 6
};

enum D3DSAMPLERSTATETYPE
{
	D3DSAMP_ADDRESSU = 1,
	D3DSAMP_ADDRESSV = 2,
	D3DSAMP_MAGFILTER = 5,
	D3DSAMP_MINFILTER = 6,
	D3DSAMP_MIPFILTER = 7
};

enum D3DTEXTUREFILTERTYPE
{
	D3DTEXF_NONE = 0,
	D3DTEXF_POINT = 1,
	D3DTEXF_LINEAR = 2
};

enum D3DTEXTUREADDRESS
{
	D3DTADDRESS_WRAP = 1,
	D3DTADDRESS_CLAMP = 3
};

enum D3DTEXTURESTAGESTATETYPE
{
	D3DTSS_COLOROP = 1,
	D3DTSS_COLORARG1 = 2,
	D3DTSS_COLORARG2 = 3,
	D3DTSS_ALPHAOP = 4,
	D3DTSS_ALPHAARG1 = 5,
	D3DTSS_ALPHAARG2 = 6
};

enum D3DTEXTUREOP
{
	D3DTOP_DISABLE = 1,
	D3DTOP_SELECTARG1 = 2,
	D3DTOP_SELECTARG2 = 3,
	D3DTOP_MODULATE = 4
};

const DWORD D3DTA_DIFFUSE = 0;
const DWORD D3DTA_TEXTURE = 2;

// The flexible vertex format bits of the one vertex layout drawn here:
// position x, y, z, a diffuse colour and one pair of texture coordinates.
const DWORD D3DFVF_XYZ = 0x002;
const DWORD D3DFVF_DIFFUSE = 0x040;
const DWORD D3DFVF_TEX1 = 0x100;

enum D3DPRIMITIVETYPE
{
	D3DPT_LINESTRIP = 3,
	D3DPT_TRIANGLESTRIP = 5
};

const DWORD D3DCLEAR_TARGET = 1;
const DWORD D3DLOCK_READONLY = 0x10;

const UINT D3DX_DEFAULT = 0xFFFFFFFFu;
const DWORD D3DX_FILTER_POINT = 2;

struct D3DMATRIX
{
	float m[ 4 ][ 4 ];
};

struct D3DDISPLAYMODE
{
	UINT Width;
	UINT Height;
	UINT RefreshRate;
	D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS
{
	UINT BackBufferWidth;
	UINT BackBufferHeight;
	D3DFORMAT BackBufferFormat;
	UINT BackBufferCount;
	D3DMULTISAMPLE_TYPE MultiSampleType;
	DWORD MultiSampleQuality;
	D3DSWAPEFFECT SwapEffect;
	HWND hDeviceWindow;
	BOOL Windowed;
	BOOL EnableAutoDepthStencil;
	D3DFORMAT AutoDepthStencilFormat;
	DWORD Flags;
	UINT FullScreen_RefreshRateInHz;
	UINT PresentationInterval;
};

struct D3DVIEWPORT9
{
	DWORD X;
	DWORD Y;
	DWORD Width;
	DWORD Height;
	float MinZ;
	float MaxZ;
};

struct D3DLOCKED_RECT
{
	INT Pitch;
	void* pBits;
};

struct D3DSURFACE_DESC
{
	D3DFORMAT Format;
	DWORD Usage;
	D3DPOOL Pool;
	UINT Width;
	UINT Height;
};

struct D3DXVECTOR2
{
	float x;
	float y;
};

struct D3DXIMAGE_INFO
{
	UINT Width;
	UINT Height;
	UINT Depth;
	UINT MipLevels;
	D3DFORMAT Format;
};

struct PALETTEENTRY
{
	unsigned char peRed;
	unsigned char peGreen;
	unsigned char peBlue;
	unsigned char peFlags;
};

//.............................................................................

// Reference counting as COM does it: Release answers the count left, and the
// object is gone at 0.
class IUnknown
{
public:
	virtual ULONG AddRef() = 0;
	virtual ULONG Release() = 0;

protected:
	virtual ~IUnknown() {}
};

class IDirect3DSurface9 : public IUnknown
{
public:
	virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
	// rect null: the whole surface; right and bottom are exclusive.
	virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
	virtual HRESULT UnlockRect() = 0;
};

class IDirect3DTexture9 : public IUnknown
{
public:
	virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
	virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
	virtual HRESULT UnlockRect(UINT level) = 0;
	// The surface comes with a reference of its own for the caller.
	virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
};

class IDirect3DDevice9 : public IUnknown
{
public:
	virtual HRESULT TestCooperativeLevel() = 0;
	virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
	virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
	virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
	virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
	virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
	virtual HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) = 0;
	virtual HRESULT SetFVF(DWORD format) = 0;
	virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) = 0;
	virtual HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
	virtual HRESULT BeginScene() = 0;
	virtual HRESULT EndScene() = 0;
	virtual HRESULT Present(const RECT* source, const RECT* dest, HWND destWindowOverride, const void* dirtyRegion) = 0;
	virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
	virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
								  IDirect3DTexture9** texture, void* sharedHandle) = 0;
};

class IDirect3D9 : public IUnknown
{
public:
	virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
	virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
								 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

// Of the sprite object only the end of a batch is used, which is harmless
// without a beginning.
class ID3DXSprite : public IUnknown
{
public:
	virtual HRESULT End() = 0;
};

// Draws open polylines of screen pixels, one pixel wide, blended by the
// colour's alpha; Draw only between Begin and End.
class ID3DXLine : public IUnknown
{
public:
	virtual HRESULT Begin() = 0;
	virtual HRESULT Draw(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color) = 0;
	virtual HRESULT End() = 0;
};

//.............................................................................

// Null for any other SDK version.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

// What Direct3DCreate9 makes: the software device's Direct3D object unless
// another maker was put in place (tests put the recording device's); null
// brings the software device back.
typedef IDirect3D9* (*Direct3DMaker)();
void SetDirect3DMaker(Direct3DMaker maker);

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);
HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line);

// Pictures are read as the engine reads them everywhere (PNG through its
// codec, uncompressed BMP through SDL_image, by content), refused with a log
// line when damaged, not a picture or larger than the device takes. Their
// texels are A8R8G8B8.
HRESULT D3DXGetImageInfoFromFile(const char* file, D3DXIMAGE_INFO* info);
HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* file, UINT width, UINT height, UINT mipLevels,
									DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
									D3DCOLOR colorKey, D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
									IDirect3DTexture9** texture);
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
						  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);

// Copies the source area into the target area, scaled with point sampling
// when their sizes differ; rectangles have exclusive right and bottom edges,
// null rectangles mean whole surfaces. Only point filtering without a colour
// key is offered.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* target, const PALETTEENTRY* targetPalette, const RECT* targetRect,
								   IDirect3DSurface9* source, const PALETTEENTRY* sourcePalette, const RECT* sourceRect,
								   DWORD filter, D3DCOLOR colorKey);

} // end of namespace d3d9
} // end of namespace vorn

#endif
