#ifndef VORN_GFX_WINDOWARGUMENTS_H
#define VORN_GFX_WINDOWARGUMENTS_H

#include <string>

#include "vorn/consoleargs.h"

namespace vorn {

// What the window tasks of the back ends share: how they read their start
// arguments and console commands, and how they end a program that has no
// window.

// The largest window side taken; SDL keeps sizes in 16 bits, and no display
// shows more.
const int maxWindowSide = 16384;

extern const char* const resizeUsage;
extern const char* const setFullscreenUsage;

bool IsNumberArgument(const CConsoleArgs* args, int i);
bool IsStringArgument(const CConsoleArgs* args, int i);

enum ENumberArgument { NUMBER_ABSENT, NUMBER_TAKEN, NUMBER_REFUSED };

// Argument i as an int cut toward zero, when it is a number from low to
// high; a number outside that range or not finite is refused, so that it
// never reaches an int conversion.
ENumberArgument ReadWholeArgument(const CConsoleArgs* args, int i, int low, int high, int& value);

// Starts SDL's video, logging the attempt and, when it fails, SDL's reason.
bool StartSdlVideo();

// Logs the SDL version built with, the one running and the video driver.
void LogSdlVersions();

// The whole screen is drawn anew at the next frame.
void RedrawWholeScreen();

// Nothing can be shown or played without a window: rather than run on
// blind, the program logs why and ends with a failure status.
void QuitWithoutWindow(const std::string& why);

} // end of namespace vorn

#endif
