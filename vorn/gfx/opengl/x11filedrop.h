#ifndef VORN_GFX_OPENGL_X11FILEDROP_H
#define VORN_GFX_OPENGL_X11FILEDROP_H

#include <string>

struct SDL_SysWMmsg;

namespace vorn {

// Files dropped on the window from the desktop, through the X11 drag and drop
// protocol (XDND) on SDL's window-manager events. The window task lets the
// window accept drops after every new video mode; the event task hands every
// window-manager event to HandleEvent.
class CX11FileDrop
{
public:
	// Turns SDL's window-manager events on and marks the window as a drop
	// target. Nothing happens without an X11 window.
	static void AcceptDrops();

	// Answers true with the path of the first dropped file when the event
	// completes a drop; answers the drag source as the protocol asks.
	static bool HandleEvent(const SDL_SysWMmsg* message, std::string& path);

	// The local path of the first file in a text/uri-list, or empty.
	static std::string FirstPathOfUriList(const std::string& uriList);
};

} // end of namespace vorn

#endif
