#ifndef QUILLO_OPTIONS_OPTIONSGAME_H
#define QUILLO_OPTIONS_OPTIONSGAME_H

#include <string>

namespace quillo {

// Window, sound, account and language settings that the player changes.
struct COptionsGame
{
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

} // end of namespace quillo

#endif
