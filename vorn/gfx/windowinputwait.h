#ifndef VORN_GFX_WINDOWINPUTWAIT_H
#define VORN_GFX_WINDOWINPUTWAIT_H

namespace vorn {

// Sleeps until the SDL window's X connection has something to read or the
// time (microseconds) is up; the event tasks wait between frames with it,
// after draining SDL's queue. Without an X11 window it sleeps a millisecond.
void WaitForWindowInput(unsigned int microseconds);

} // end of namespace vorn

#endif
