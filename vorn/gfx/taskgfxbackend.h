#ifndef VORN_GFX_TASKGFXBACKEND_H
#define VORN_GFX_TASKGFXBACKEND_H

#include "vorn/eventbridge.h"
#include "vorn/gfx/rect.h"
#include "vorn/gfx/taskgfx.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

class CGfxFactory;
class IPixel;

// The window's size, kept up to date by the event bridge while a graphics
// task lives (and kept after it): there is one window, whichever back end
// draws into it.
CRect< int >& GetWindowRect();

// What every back end's graphics task does alike. Init installs the back
// end's factory and screen surface for the sprite code and listens to the
// window; Update paces the picture, at most one frame per 16 ms on the global
// time source (so that it keeps time without focus too), each frame with
// exactly one texture-upload pass: before the drawing when a change asked for
// it, else after, so that smaller changes show from the next frame; OnKill
// takes it all down again and logs "GfxShutDown complete". A back end says
// only how its surfaces are made, whether its device can draw, how its
// textures go up and how its device is given back.
class CTaskGfxBackEnd : public CTaskGfx, public IWindowListener
{
public:
	~CTaskGfxBackEnd() override;

	using CTaskGfx::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;

	// Frames drawn so far, for checks of the pacing.
	int GetFramesDrawn() const { return myFramesDrawn; }

protected:
	CTaskGfxBackEnd();

	virtual CGfxFactory* NewFactory() = 0;
	virtual IPixel* NewScreen() = 0;
	// False skips the frame (the pacing goes on).
	virtual bool IsDeviceReady() { return true; }
	// Whether a change asked for the textures to go up before the frame.
	virtual bool IsUploadRequested() const = 0;
	// Clears that request and sends what was drawn into textures.
	virtual void UploadTextures() = 0;
	// After the factory and the screen are gone: the textures and the device.
	virtual void ReleaseDevice() = 0;

	IPixel* GetScreenSurface() const { return myScreen; }

private:
	// Tells the kernel when the next frame is due.
	void RequestNextFrame();

	CGfxFactory* myFactory;
	IPixel* myScreen;
	CTimer myFrameTimer;
	unsigned int myFrameMs;
	unsigned int myLastFrameTime;
	int myFramesDrawn;
};

} // end of namespace vorn

#endif
