#ifndef VORN_GFX_OPENGL_TASKGFXOPENGL_H
#define VORN_GFX_OPENGL_TASKGFXOPENGL_H

#include "vorn/eventbridge.h"
#include "vorn/gfx/rect.h"
#include "vorn/gfx/taskgfx.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

class CGfxFactoryOpenGL;
class CPixelScreenOpenGL;

// The window's size, kept up to date by the event bridge for whoever needs it.
CRect< int >& GetWindowRect();

// Sets up OpenGL drawing once the window exists, installs the OpenGL factory
// and screen surface for the sprite code, and paces the picture: at most one
// frame per 16 ms, each with exactly one texture-upload pass.
class CTaskGfxOpenGL : public CTaskGfx, public IWindowListener
{
public:
	CTaskGfxOpenGL();
	~CTaskGfxOpenGL() override;

	using CTaskGfx::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;

	void OnResize(int width, int height) override;
	void OnFocus(bool focused) override;

	bool IsDeviceCreated() const { return myDeviceCreated; }
	// Frames drawn so far, for checks of the limiter.
	int GetFramesDrawn() const { return myFramesDrawn; }

private:
	void CreateDevice();
	// Tells the kernel when the next frame is due.
	void RequestNextFrame();

	bool myDeviceCreated;
	CGfxFactoryOpenGL* myFactory;
	CPixelScreenOpenGL* myScreen;
	// On the global time source: the limiter keeps time without focus too.
	CTimer myFrameTimer;
	unsigned int myMinimumFrameTime;
	unsigned int myLastFrameTime;
	int myFramesDrawn;
};

} // end of namespace vorn

#endif
