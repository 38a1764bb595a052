#ifndef QUILLO_UI_QUILLOLEVELCALLBACK_H
#define QUILLO_UI_QUILLOLEVELCALLBACK_H

#include <string>

namespace quillo {

// What the island map asks of its owner when the player leaves the map:
// play a level, or replay a saved solution. The game task implements it and
// hands it to its level map after construction; the map calls it at most
// once per built map, after its own fade to black has started. The owner
// closes the map inside the call.
class IQuilloLevelCallback
{
public:
	virtual ~IQuilloLevelCallback() {}

	// Loads the level file and fades in from black.
	virtual void LoadLevel(const std::string& levelFile) = 0;
	// Replays the saved solution; the level file is the level whose stars
	// it may credit ("" when none: a dropped solution credits nothing).
	virtual void PlayPlayback(const std::string& playbackFile, const std::string& levelFile) = 0;
};

} // end of namespace quillo

#endif
