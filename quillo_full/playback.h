#ifndef QUILLO_PLAYBACK_H
#define QUILLO_PLAYBACK_H

#include <string>

namespace vorn {
class CXmlNode;
}

namespace quillo {

class CPhysicsTask;
class IMouseControllerCommands;

// A solution recorder or player, held by the gameplay object and ticked once
// per simulation step.
class IPlayback
{
public:
	virtual ~IPlayback() {}

	virtual bool IsRecorder() const = 0;
	virtual std::string GetText() const { return std::string(); }
	// A player's recorded level; the caller owns it. Null for a recorder.
	virtual vorn::CXmlNode* GetLevelXml() { return nullptr; }
	virtual void Start(const std::string& levelFile) {}
	virtual void SetMouseController(IMouseControllerCommands* controller) { myMouseController = controller; }
	virtual void Tick() { ++myTime; }
	virtual void Reset() { myTime = 0; }
	virtual void SaveSolution(CPhysicsTask* task) {}
	virtual void OnLevelReset() {}

protected:
	unsigned int myTime = 0;
	IMouseControllerCommands* myMouseController = nullptr;
};

// The recorder and the player are made through these, which the playback
// code installs; until it does, both answer null.
typedef IPlayback* (*PlaybackRecorderMaker)();
typedef IPlayback* (*PlaybackPlayerMaker)(const std::string& file);
void SetPlaybackMakers(PlaybackRecorderMaker recorder, PlaybackPlayerMaker player);
// A new recorder, owned by the caller.
IPlayback* MakePlaybackRecorder();
// A new player that loaded the solution file, owned by the caller; null
// when the file cannot be played.
IPlayback* MakePlaybackPlayer(const std::string& file);

} // end of namespace quillo

#endif
