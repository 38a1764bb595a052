#ifndef VORN_GFX_D3D_TASKWINDOWD3D_H
#define VORN_GFX_D3D_TASKWINDOWD3D_H

#include <string>

#include "vorn/gfx/taskwindow.h"

namespace vorn {

// The window task over plain SDL video (no OpenGL) that the Direct3D device
// draws into. The picture is always 1024 x 768 and stretched over the window.
class CTaskWindowD3D : public CTaskWindow
{
public:
	CTaskWindowD3D(int priority = 1000, const std::string& name = "window");

	int GetFullscreenMode() const { return GetMode(); }
	unsigned int GetVideoFlags() const { return myBaseFlags; }

protected:
	void OnVideoStarted() override;
	void RememberDesktop() override;
	bool GetDesktopSize(int& width, int& height) const override;
	void OnWindowCreated() override;
	void SetVideoMode() override;
	void WriteScreenState() override;
	// An icon too wide is warned of for its width alone.
	bool WarnsOfBothIconSides() const override { return false; }
};

} // end of namespace vorn

#endif
