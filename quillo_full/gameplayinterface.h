#ifndef QUILLO_GAMEPLAYINTERFACE_H
#define QUILLO_GAMEPLAYINTERFACE_H

#include <string>

namespace quillo {

class CBackgroundHandler;
class CMousePath;
class CPhysicsTask;
class CScriptedEvents;
class IPlayback;

// What the script commands ask of the mouse controller: the controller
// stops and starts changing the cursor itself while scripts push theirs,
// and a stroke read from a file is finished as if the player had drawn it.
class IMouseControllerCommands
{
public:
	virtual ~IMouseControllerCommands() {}

	virtual void SetCursorUpdates(bool updates) = 0;
	virtual void FinishStrokeFromPath(const CMousePath& path) = 0;
};

// The play state of a level as the script commands see it. The gameplay
// object implements it, and so does the game task, which adds the
// tutorials, the in-game menu and the movie bars; the operations that only
// the game task gives a body do nothing here.
class IQuilloGameplayInterface
{
public:
	virtual ~IQuilloGameplayInterface() {}

	virtual void OnLevelCompleted() {}
	virtual void StartTutorialDrawABox() {}
	virtual void StartTutorial(const std::string& file) {}
	// Any of these may be null while no level is set up.
	virtual CBackgroundHandler* GetBackgroundHandler() = 0;
	virtual CPhysicsTask* GetPhysicsTask() = 0;
	virtual CScriptedEvents* GetScriptedEvents() = 0;
	virtual IMouseControllerCommands* GetMouseController() = 0;
	virtual void OpenMenu() {}
	virtual void MovieBarsOpen() {}
	virtual void MovieBarsClose() {}
	// Takes the recorder or player (null for none) and deletes the one
	// before. A player restarts the level from its recording. Called from
	// a script line: a playback object whose own line runs must not be
	// deleted before that line is done.
	virtual void SetPlaybackRecorder(IPlayback* playback) = 0;
};

} // end of namespace quillo

#endif
