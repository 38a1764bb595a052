#ifndef VORN_GFX_X11WINDOWWATCH_H
#define VORN_GFX_X11WINDOWWATCH_H

union _XEvent;

namespace vorn {

// Notices that the SDL window was destroyed from outside (a window manager's
// forced close, xdotool windowclose, a desktop going away) rather than asked
// to close. SDL sends no quit then: its window simply stops existing, and the
// next frame's drawing into it draws an X error, which Xlib's default handler
// answers by ending the program on the spot, with nothing shut down.
//
// Watch, after each new video mode, notes the window's ids and puts an X error
// handler in front of SDL's: a BadWindow or BadDrawable about one of those
// windows marks the window lost and is not fatal; every other error goes on
// to the handler before it. The window's own DestroyNotify (an SDL_SYSWMEVENT)
// marks it lost as well. The event task asks IsWindowLost every frame and
// quits the kernel the way a close request does. Nothing here costs frame
// time: the handler runs only when X reports an error.
class CX11WindowWatch
{
public:
	static void Watch();
	// Whether the event is the window's destruction; marks it lost if so.
	static bool HandleEvent(const _XEvent& event);
	static bool IsWindowLost();
};

} // end of namespace vorn

#endif
