#ifndef VORN_GFX_X11POINTER_H
#define VORN_GFX_X11POINTER_H

namespace vorn {

// Where the pointer rests over SDL's window, in window pixels, asked of the
// X server. SDL learns the pointer only from motion: a pointer that has not
// moved since the window came (left where the window opens) has no position
// in SDL, whose button events then carry a stale one. False without an X11
// window, or when the pointer is on another screen.
bool QueryX11Pointer(int& x, int& y);

} // end of namespace vorn

#endif
