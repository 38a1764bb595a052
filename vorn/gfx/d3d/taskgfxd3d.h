#ifndef VORN_GFX_D3D_TASKGFXD3D_H
#define VORN_GFX_D3D_TASKGFXD3D_H

#include "vorn/gfx/d3d/d3d9.h"
#include "vorn/gfx/rect.h"
#include "vorn/gfx/taskgfxbackend.h"

namespace vorn {

class CPixelScreenD3D;

// The Direct3D object, the device and the sprite object, in that order.
struct CD3DObjects
{
	d3d9::IDirect3D9* myDirect3D = nullptr;
	d3d9::IDirect3DDevice9* myDevice = nullptr;
	d3d9::ID3DXSprite* mySprite = nullptr;
};

// The window's size (GetWindowRect), by the name the Direct3D side knows it:
// there the platform layer has a GetWindowRect of its own.
inline CRect< int >& GetD3DWindowRect() { return GetWindowRect(); }

// Creates the Direct3D device on the window task's window; the factory and
// screen surface, the pacing and the shutdown are the shared graphics task's.
// Each frame first checks the device: a lost device skips frames until it can
// be reset; a reset (also after every window change) releases every texture
// before and makes them again after.
class CTaskGfxD3D : public CTaskGfxBackEnd
{
public:
	CTaskGfxD3D();
	~CTaskGfxD3D() override;

	using CTaskGfxBackEnd::Init;
	bool Init() override;
	void OnKill() override;

	// The size is not used: the device is reset (or made, the first time).
	void OnResize(int width, int height) override;
	void OnFocus(bool focused) override;

	bool CreateDevice();
	bool ResetDirect3D();

	const CD3DObjects& GetObjects() const { return *myObjects; }
	CPixelScreenD3D* GetScreen() const;

protected:
	CGfxFactory* NewFactory() override;
	IPixel* NewScreen() override;
	bool IsDeviceReady() override;
	bool IsUploadRequested() const override;
	void UploadTextures() override;
	void ReleaseDevice() override;

private:
	void FillPresentParameters(d3d9::IDirect3D9* direct3D, d3d9::D3DPRESENT_PARAMETERS& parameters) const;
	// The states every new or reset device is given, and its sprite object.
	void SetDeviceState(d3d9::IDirect3DDevice9* device);

	CD3DObjects* myObjects;
	int myInternalWidth;
	int myInternalHeight;
};

} // end of namespace vorn

#endif
