#ifndef VORN_GFX_D3D_D3D9DEVICE_H
#define VORN_GFX_D3D_D3D9DEVICE_H

#include <cstdint>
#include <vector>

#include "vorn/gfx/d3d/d3d9.h"

namespace vorn {
namespace d3d9 {

// What the two devices behind d3d9.h share: reference counts, device states,
// device loss, textures in main memory, and the sprite and line objects.
// A device only decides what clearing, drawing and presenting do (the
// software device draws, the recording device writes the calls down).

class CDevice;

// The one vertex layout drawn (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1),
// 24 bytes.
struct CVertex
{
	float x, y, z;
	D3DCOLOR diffuse;
	float u, v;
};

const DWORD QUAD_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The largest texture side a device takes.
const UINT MAX_TEXTURE_SIDE = 4096;

// One level of texels in main memory, A8R8G8B8 or X8R8G8B8 words, rows
// without padding. Default-pool textures count against their device's reset.
class CTexture : public IDirect3DTexture9
{
public:
	CTexture(CDevice* device, UINT width, UINT height, DWORD usage, D3DFORMAT format, D3DPOOL pool);

	ULONG AddRef() override;
	ULONG Release() override;
	HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
	HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
	HRESULT UnlockRect(UINT level) override;
	HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;

	int GetWidth() const { return myWidth; }
	int GetHeight() const { return myHeight; }
	D3DFORMAT GetFormat() const { return myFormat; }
	D3DPOOL GetPool() const { return myPool; }
	bool IsLocked() const { return myLocked; }
	const std::uint32_t* GetTexels() const { return myTexels.data(); }
	// The texel at (x, y) as the sampler reads it: X8R8G8B8 is opaque.
	std::uint32_t GetTexel(int x, int y) const;

private:
	~CTexture() override;

	ULONG myReferences;
	CDevice* myDevice;
	int myWidth;
	int myHeight;
	DWORD myUsage;
	D3DFORMAT myFormat;
	D3DPOOL myPool;
	std::vector< std::uint32_t > myTexels;
	bool myLocked;
};

// Level 0 of a texture as a surface; it holds a reference on its texture.
class CSurface : public IDirect3DSurface9
{
public:
	explicit CSurface(CTexture* texture);

	ULONG AddRef() override;
	ULONG Release() override;
	HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
	HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
	HRESULT UnlockRect() override;

	CTexture* GetTexture() const { return myTexture; }

private:
	~CSurface() override;

	ULONG myReferences;
	CTexture* myTexture;
};

// The states the devices keep and draw with.
struct CDeviceStates
{
	CDeviceStates();

	bool alphaBlend;
	D3DBLEND sourceBlend;
	D3DBLEND destBlend;
	D3DTEXTUREFILTERTYPE minFilter;
	D3DTEXTUREFILTERTYPE magFilter;
	D3DTEXTUREADDRESS addressU;
	D3DTEXTUREADDRESS addressV;
	D3DTEXTUREOP colorOp;
	DWORD colorArg1;
	DWORD colorArg2;
	D3DTEXTUREOP alphaOp;
	DWORD alphaArg1;
	DWORD alphaArg2;
	DWORD vertexFormat;
	CTexture* texture;
};

// The device part both implementations share. Every call checks its
// arguments and the device's state as Direct3D does and answers its codes;
// what is drawn is left to the hooks of the implementation.
class CDevice : public IDirect3DDevice9
{
public:
	enum ECooperativeLevel
	{
		LEVEL_OK,
		LEVEL_LOST,
		LEVEL_NOT_RESET
	};

	explicit CDevice(const D3DPRESENT_PARAMETERS& parameters);

	ULONG AddRef() override;
	ULONG Release() override;

	HRESULT TestCooperativeLevel() override;
	// Fails while a default-pool texture, sprite or line object is alive, as
	// long as the device is lost, and for parameters it cannot take.
	HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
	HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
	HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
	HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
	HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
	HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override;
	HRESULT SetFVF(DWORD format) override;
	HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
	HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
	HRESULT BeginScene() override;
	HRESULT EndScene() override;
	HRESULT Present(const RECT* source, const RECT* dest, HWND destWindowOverride, const void* dirtyRegion) override;
	HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
	HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
						  IDirect3DTexture9** texture, void* sharedHandle) override;

	// The line object's drawing: open polylines in back-buffer pixels.
	virtual HRESULT DrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color);

	// Whether a device can be made or reset with the parameters.
	bool AcceptsParameters(const D3DPRESENT_PARAMETERS& parameters) const;
	// Set by the Direct3D object that made the device, which it holds.
	void SetOwner(IDirect3D9* owner);
	// A texture going away is no longer drawn with.
	void OnTextureGone(const CTexture* texture);

	// Test hooks for device loss: LoseDevice makes the device lost (nothing
	// is drawn or presented, TestCooperativeLevel answers
	// D3DERR_DEVICELOST); MakeResettable lets it answer
	// D3DERR_DEVICENOTRESET until a Reset succeeds.
	void LoseDevice();
	void MakeResettable();

	ECooperativeLevel GetCooperativeLevel() const { return myLevel; }
	bool IsInScene() const { return myInScene; }
	const CDeviceStates& GetStates() const { return myStates; }
	int GetBackBufferWidth() const { return myBackBufferWidth; }
	int GetBackBufferHeight() const { return myBackBufferHeight; }
	// Default-pool textures, sprite and line objects alive now.
	int GetDefaultPoolObjects() const { return myDefaultPoolObjects; }
	ULONG GetReferences() const { return myReferences; }

	// For the resources: each holds a reference on its device.
	void OnDefaultPoolObjectMade() { ++myDefaultPoolObjects; }
	void OnDefaultPoolObjectGone() { --myDefaultPoolObjects; }
	// Textures ask before every lock: a test may make locks fail.
	virtual bool LocksFail() const { return false; }
	// The sprite object's End and the texture locks, for the recording.
	virtual void OnSpriteEnd() {}
	virtual void OnTextureLock(const CTexture* texture, const RECT& rect, DWORD flags) {}
	virtual void OnTextureUnlock(const CTexture* texture) {}

protected:
	~CDevice() override;

	// What the implementation does with a call that passed the checks, while
	// the device is not lost.
	virtual void DoClear(D3DCOLOR color) {}
	virtual void DoDrawTriangleStrip(const CVertex* vertices, UINT vertexCount) {}
	virtual void DoDrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color) {}
	virtual HRESULT DoPresent() { return D3D_OK; }
	// A reset with new parameters, after the states went back to defaults.
	virtual void DoReset() {}
	// Whether the implementation can create or reset with the parameters.
	virtual bool TakesWindow(HWND window) const { return true; }

	int myBackBufferWidth;
	int myBackBufferHeight;
	HWND myWindow;

private:
	void ResetStates();

	ULONG myReferences;
	IDirect3D9* myOwner;
	ECooperativeLevel myLevel;
	bool myInScene;
	int myDefaultPoolObjects;
	CDeviceStates myStates;
	// Vertices of the last draw, as CVertex whatever the caller's stride.
	std::vector< CVertex > myVertices;
};

// The Direct3D object: hands out devices of one implementation.
class CDirect3D : public IDirect3D9
{
public:
	CDirect3D();

	ULONG AddRef() override;
	ULONG Release() override;
	HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
	HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviour,
						 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

protected:
	~CDirect3D() override;

	// A new device for parameters the checks passed, or null.
	virtual CDevice* MakeDevice(const D3DPRESENT_PARAMETERS& parameters) = 0;

private:
	ULONG myReferences;
};

// ID3DXSprite on a device of ours; a default-pool object.
class CSpriteObject : public ID3DXSprite
{
public:
	explicit CSpriteObject(CDevice* device);

	ULONG AddRef() override;
	ULONG Release() override;
	// Ends nothing that was not begun: answers D3DERR_INVALIDCALL, harmlessly.
	HRESULT End() override;

private:
	~CSpriteObject() override;

	ULONG myReferences;
	CDevice* myDevice;
};

// ID3DXLine on a device of ours; a default-pool object.
class CLineObject : public ID3DXLine
{
public:
	explicit CLineObject(CDevice* device);

	ULONG AddRef() override;
	ULONG Release() override;
	HRESULT Begin() override;
	HRESULT Draw(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color) override;
	HRESULT End() override;

private:
	~CLineObject() override;

	ULONG myReferences;
	CDevice* myDevice;
	bool myBegun;
};

} // end of namespace d3d9
} // end of namespace vorn

#endif
