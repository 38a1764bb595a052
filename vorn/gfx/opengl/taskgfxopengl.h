#ifndef VORN_GFX_OPENGL_TASKGFXOPENGL_H
#define VORN_GFX_OPENGL_TASKGFXOPENGL_H

#include "vorn/gfx/rect.h"
#include "vorn/gfx/taskgfxbackend.h"

namespace vorn {

// Sets up OpenGL drawing once the window exists; the OpenGL factory and
// screen surface, the pacing and the shutdown are the shared graphics task's.
class CTaskGfxOpenGL : public CTaskGfxBackEnd
{
public:
	CTaskGfxOpenGL();

	void OnResize(int width, int height) override;
	void OnFocus(bool focused) override;
	// The next frame goes to the window whole.
	void OnExposed() override;

	bool IsDeviceCreated() const { return myDeviceCreated; }

protected:
	CGfxFactory* NewFactory() override;
	IPixel* NewScreen() override;
	bool IsUploadRequested() const override;
	void UploadTextures() override;
	void ReleaseDevice() override;

private:
	void CreateDevice();

	bool myDeviceCreated;
};

} // end of namespace vorn

#endif
