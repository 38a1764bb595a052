#ifndef VORN_GFX_D3D_TASKGFXD3D_H
#define VORN_GFX_D3D_TASKGFXD3D_H

#include "vorn/eventbridge.h"
#include "vorn/gfx/d3d/d3d9.h"
#include "vorn/gfx/rect.h"
#include "vorn/gfx/taskgfx.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

class CGfxFactoryD3D;
class CPixelScreenD3D;

// The Direct3D object, the device and the sprite object, in that order.
struct CD3DObjects
{
	d3d9::IDirect3D9* myDirect3D = nullptr;
	d3d9::IDirect3DDevice9* myDevice = nullptr;
	d3d9::ID3DXSprite* mySprite = nullptr;
};

// The window's size, kept up to date by the event bridge for the whole run.
CRect< int >& GetD3DWindowRect();

// Creates the Direct3D device on the window task's window, installs the
// Direct3D factory and screen surface for the sprite code, and runs the
// frame: at most one every 16 ms, it checks the device, draws the sprites,
// presents and uploads what was drawn into textures. A lost device skips
// frames until it can be reset; a reset (also after every window change)
// releases every texture before and makes them again after.
class CTaskGfxD3D : public CTaskGfx, public IWindowListener
{
public:
	CTaskGfxD3D();
	~CTaskGfxD3D() override;

	using CTaskGfx::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;

	// The size is not used: the device is reset (or made, the first time).
	void OnResize(int width, int height) override;
	void OnFocus(bool focused) override;

	bool CreateDevice();
	bool ResetDirect3D();

	const CD3DObjects& GetObjects() const { return *myObjects; }
	CPixelScreenD3D* GetScreen() const { return myScreen; }
	// Frames drawn so far, for checks of the pacing.
	int GetFramesDrawn() const { return myFramesDrawn; }

private:
	void FillPresentParameters(d3d9::IDirect3D9* direct3D, d3d9::D3DPRESENT_PARAMETERS& parameters) const;
	// The states every new or reset device is given, and its sprite object.
	void SetDeviceState(d3d9::IDirect3DDevice9* device);
	// Tells the kernel when the next frame is due.
	void RequestNextFrame();

	CD3DObjects* myObjects;
	CGfxFactoryD3D* myFactory;
	CPixelScreenD3D* myScreen;
	// On the global time source: the pacing keeps time without focus too.
	CTimer myFrameTimer;
	int myTargetFps;
	int myFrameMs;
	unsigned int myLastFrameTime;
	int myInternalWidth;
	int myInternalHeight;
	int myFramesDrawn;
};

} // end of namespace vorn

#endif
