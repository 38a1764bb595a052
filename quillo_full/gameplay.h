#ifndef QUILLO_GAMEPLAY_H
#define QUILLO_GAMEPLAY_H

#include <memory>
#include <string>

#include "quillo_full/camera.h"
#include "quillo_full/gameplayinterface.h"
#include "quillo_full/mousecontroller.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
class CXmlNode;
}

namespace quillo {

class CGameplayConsole;

// The play state of one level: its physics task, the mouse controller
// through which the player draws, a private console on which the level's
// script commands run, a fixed-step clock, the level's file name or XML
// data, and an optional solution recorder or player. The game task and the
// level editor each own one, forward their per-frame update, pointer events
// and console lines to it, and start and restart levels through it.
//
// The simulation advances in whole steps of 17 ms of the application clock
// (which stands still while the window has no focus): a step is taken only
// when more than 17 ms are on the step timer, at most four in one frame, and
// a larger backlog is dropped.
class CQuilloGameplay : public IQuilloGameplayInterface
{
public:
	// A new physics task of its own; no level yet.
	CQuilloGameplay();
	~CQuilloGameplay() override;

	// The script commands act on the target from now on (the game task
	// passes itself, so that its own operations are reached).
	void BindCommands(IQuilloGameplayInterface* target);
	// Another task's world (the editor's): the one made here is deleted, and
	// the given one is not owned.
	void SetPhysicsTask(CPhysicsTask* task);

	// The level of the file, a level XML file or a level picture; earlier
	// level data are freed.
	void LoadLevel(const std::string& file);
	// The level of an element (a solution's recorded level), taken over; the
	// file name is forgotten.
	void LoadLevelData(vorn::CXmlNode* data);
	// The level again from its file or data; the recorder or player starts
	// afresh too.
	void Restart();
	void ResetState();

	// Once per frame.
	void Update();
	// A line of the game's namespace that the game task did not handle.
	void RunScript(const std::string& line);

	// A pointer position of the display (the window's virtual screen).
	void OnMouseMove(int x, int y);
	// A pointer position of the screen, before the view's pan and zoom.
	void MoveMouseTo(const CFloatPoint& screen);
	void OnMouseButtonDown(int button);
	void OnMouseButtonUp(int button);

	void SaveSolution();

	CBackgroundHandler* GetBackgroundHandler() override;
	CPhysicsTask* GetPhysicsTask() override { return myPhysicsTask; }
	CScriptedEvents* GetScriptedEvents() override;
	CMouseController* GetMouseController() override { return &myMouseController; }
	// Deletes the recorder or player before, and starts the new one; a
	// player loads its recorded level. While the old one's step runs (its
	// own line replaced it), it is deleted only once that step is done.
	void SetPlaybackRecorder(IPlayback* playback) override;
	virtual IPlayback* GetPlaybackRecorder() { return myPlayback; }

	const std::string& GetLevelFile() const { return myLevelFile; }
	vorn::CXmlNode* GetLevelData() const { return myLevelData; }
	CGameplayConsole* GetConsole() const { return myGameplayConsole.get(); }
	const vorn::CTimer& GetStepTimer() const { return myStepTimer; }
	bool IsStartupPending() const { return myStartupPending; }

	// The most steps one frame takes.
	static const int MAX_STEPS_PER_FRAME = 4;

private:
	CQuilloGameplay(const CQuilloGameplay&) = delete;
	CQuilloGameplay& operator=(const CQuilloGameplay&) = delete;

	void TickPlayback();
	void ForgetListener(IPlayback* playback);
	void FreeLevelData();

	bool myOwnsPhysicsTask;
	CPhysicsTask* myPhysicsTask;
	std::unique_ptr< CGameplayConsole > myGameplayConsole;
	CMouseController myMouseController;
	vorn::CTimer myStepTimer;
	int myStepMs;
	bool myStartupPending;
	std::string myLevelFile;
	vorn::CXmlNode* myLevelData;
	IPlayback* myPlayback;
	// The playback object whose step runs, and one that was replaced
	// meanwhile and waits for the step's end to be deleted.
	IPlayback* myTickingPlayback;
	IPlayback* myRetiredPlayback;
};

} // end of namespace quillo

#endif
