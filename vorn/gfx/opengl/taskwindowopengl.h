#ifndef VORN_GFX_OPENGL_TASKWINDOWOPENGL_H
#define VORN_GFX_OPENGL_TASKWINDOWOPENGL_H

#include <string>

#include "vorn/gfx/taskwindow.h"

namespace vorn {

// The window task with an OpenGL context: every video mode letterboxes the
// 1024 x 768 virtual screen into the window at 4:3.
class CTaskWindowOpenGL : public CTaskWindow
{
public:
	CTaskWindowOpenGL();

	// The flags as written after "Flags: ".
	static std::string FlagNames(unsigned int flags);

protected:
	void RememberDesktop() override;
	bool GetDesktopSize(int& width, int& height) const override;
	unsigned int GetBackEndFlags() const override;
	void SetVideoMode() override;
	void WriteScreenState() override;

private:
	std::string VideoModeSupportList(int depth, unsigned int flags) const;

	int myDesktopWidth;
	int myDesktopHeight;
};

} // end of namespace vorn

#endif
