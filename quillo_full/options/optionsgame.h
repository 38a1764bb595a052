#ifndef QUILLO_OPTIONS_OPTIONSGAME_H
#define QUILLO_OPTIONS_OPTIONSGAME_H

#include <string>

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// Window, sound, account and language settings that the player changes.
// Their file's root is "GameOptions", one child per key in field order.
struct COptionsGame
{
	// Writing takes the window's mode first (UpdateFullscreenFromWindow), so
	// a written file holds the live state. Reading refuses a mode other
	// than 0 to 2, a window side outside what the window takes (width 1 to
	// vorn::maxWindowSide, height 0 to it), a volume outside 0 to 1 and a
	// language that is no code (IsLanguageCode).
	void Serialize(vorn::CXmlSerializer& xml);

	// The mode of the program's window when one was opened, of whichever
	// back end runs it; unchanged without a window.
	void UpdateFullscreenFromWindow();

	// The window mode: 0 a window, 1 fullscreen, 2 a desktop-size window
	// without frame.
	int fullscreen = 1;
	int resolution = 1024;
	// 0 follows the width.
	int resolutionY = 0;
	float soundFxVolume = 1.0f;
	float musicVolume = 1.0f;
	bool automaticUpdates = true;
	bool playOffline = false;
	bool showWelcomeMessage = true;
	bool registeredUser = false;
	bool touchpadControlsInUse = false;
	std::string language = "en";
};

// Whether the text is a language code as the game names its locale files:
// two lowercase letters.
bool IsLanguageCode(const std::string& code);

} // end of namespace quillo

#endif
