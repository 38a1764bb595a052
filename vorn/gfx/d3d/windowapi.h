#ifndef VORN_GFX_D3D_WINDOWAPI_H
#define VORN_GFX_D3D_WINDOWAPI_H

#include <cstdint>

namespace vorn {
namespace d3d9 {

// The few window calls of the Windows API that the Direct3D tasks make, over
// SDL and X11. A window handle names one of two windows: the program's SDL
// window, or the desktop.

typedef int BOOL;
typedef std::int32_t LONG;

const BOOL FALSE = 0;
const BOOL TRUE = 1;

struct RECT
{
	LONG left;
	LONG top;
	LONG right;
	LONG bottom;
};

struct CWindowHandle;
typedef CWindowHandle* HWND;

// The SDL window once a video mode is set; null before.
HWND GetActiveWindow();
HWND GetDesktopWindow();

// The desktop's rectangle is (0, 0, desktop width, desktop height), the size
// that RememberDesktopSize read; the SDL window's is its size at (0, 0).
// FALSE for a null handle.
BOOL GetWindowRect(HWND window, RECT* rect);

// Moves the SDL window's frame on the X display; the size is the video
// mode's already. FALSE without an X11 window.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

// Dropped files reach the event task through the engine's X11 drop support.
void DragAcceptFiles(HWND window, BOOL accept);

// Reads the desktop's size from SDL. Only meaningful before the first video
// mode is set: afterwards SDL answers the window's size.
void RememberDesktopSize();

} // end of namespace d3d9
} // end of namespace vorn

#endif
