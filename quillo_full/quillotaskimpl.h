#ifndef QUILLO_QUILLOTASKIMPL_H
#define QUILLO_QUILLOTASKIMPL_H

#include <memory>
#include <string>

#include "quillo_full/gamemenu.h"
#include "quillo_full/gameplay.h"
#include "quillo_full/moviebars.h"
#include "quillo_full/onscreenbuttons.h"
#include "quillo_full/quillotask.h"
#include "quillo_full/quillotaskcommands.h"
#include "quillo_full/tutorialrunner.h"
#include "quillo_full/ui/quillolevelcallback.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// All that the game task keeps: the level's gameplay, the pause count, the
// tutorial, the movie bars, the level-end state and the playback state. It
// hears every pointer event (receive-all, no hit test), carries out the
// level's script commands that reach the task (IQuilloGameplayInterface)
// and the island map's picks (IQuilloLevelCallback).
//
// One frame: the in-game menu when open, else the map (the frame ends there
// while the map shows), the camera animation, the tutorial, then, with a
// pause count of 0, the gameplay step and the level-end test, and last the
// on-screen menu and stop tabs. A level ends when its script set the level-end
// value 1 (or a playback reached its end); waitBeforeLoadingNextLevel ms
// later the level is completed and the screen fades to black, and once the
// completion timer shows more than 1000 ms the next level loads (or the map
// shows, with showMapAfterLevelFinish) and the screen fades in over 3 s.
//
// Times are on the application clock, which stands still while the window
// has no focus.
class CQuilloTask::CQuilloTaskImpl : public vorn::CMouseableImpl, public IQuilloGameplayInterface, public IQuilloLevelCallback
{
public:
	// Starts by the name: "?open_map?" the map, "?playback?" nothing yet (the
	// caller starts the playback), "" the level after the level list's
	// current one, any other name that level file.
	explicit CQuilloTaskImpl( const std::string& name );
	~CQuilloTaskImpl() override;

	void Update();

	// Plays the level file (the level list's current and last played level
	// from now on).
	void LoadLevelFile( const std::string& levelFile );
	// The current level again ("Reset()"); nothing while the map shows.
	void ReloadLevel();
	// The level is done: the next one plays (or the map shows). In a
	// playback: the map at the playback's level, or the main menu.
	void LoadNextLevel();
	// Mode 0 when the map is asked for, 1 after a finished level or playback.
	void OpenMap( const std::string& levelFile, int startMode );
	// Replays the solution file; the level file is the level it credits
	// ("" for none).
	void StartPlayback( const std::string& playbackFile, const std::string& levelFile );
	// "EscPressed()": the in-game menu closes when open, else opens.
	void ToggleMenu();
	// While the menu closes: its restart request at once, its end or quit
	// request once it has been closing for more than 700 ms; one a frame.
	void ProcessMenuRequests();
	// The task's own console lines; false for any other line.
	bool HandleCommand( const std::string& line );

	// "AddAGamePin()": a user pin at the pointer, where the options allow.
	void AddGamePinAtPointer();
	// "ClearUserDrawnMaps()": the map saves the player's drawings and is
	// built anew; the pause count stays. Over a level the map is built and
	// closed again, so that it does not show over the level.
	void ReloadMap();

	// The gameplay interface.
	void OnLevelCompleted() override;
	void StartTutorialDrawABox() override;
	void StartTutorial( const std::string& file ) override;
	CBackgroundHandler* GetBackgroundHandler() override { return myGameplay.GetBackgroundHandler(); }
	CPhysicsTask* GetPhysicsTask() override { return myGameplay.GetPhysicsTask(); }
	CScriptedEvents* GetScriptedEvents() override { return myGameplay.GetScriptedEvents(); }
	CMouseController* GetMouseController() override { return myGameplay.GetMouseController(); }
	// The in-game menu over the level, the map or the replay; one pause for
	// it until it has gone. Nothing while a menu is open or closing (a level
	// script may ask again).
	void OpenMenu() override;
	void MovieBarsOpen() override;
	void MovieBarsClose() override;
	void SetPlaybackRecorder( IPlayback* playback ) override { myGameplay.SetPlaybackRecorder( playback ); }

	// The level callback.
	void LoadLevel( const std::string& levelFile ) override;
	void PlayPlayback( const std::string& playbackFile, const std::string& levelFile ) override;

	// Pointer input, in display coordinates.
	void OnMouseMove( int x, int y ) override;
	void OnMouseButtonDown( int button ) override;
	void OnMouseButtonUp( int button ) override;

	// The task's pause and resume; the count never goes below 0. A pause
	// (a menu, a pop-up, the map, the window in the background) takes the
	// pointer: the stroke or drag under way ends as its release would end
	// it, here and on the map.
	void Pause();
	void Resume();

	// The requests that CQuilloTask carries out after the frame.
	bool WantsMainMenu() const { return myGoToMenu; }
	bool WantsEditor() const { return myGoToEditor; }
	void RequestEditor() { myGoToEditor = true; }
	void DropEditorRequest() { myGoToEditor = false; }

	int GetPauseCount() const { return myPauseCount; }
	const std::string& GetLevelFile() const { return myLevelFile; }
	bool IsLevelCompleted() const { return myLevelCompleted; }
	unsigned int GetLevelEndTime() const { return myLevelEndTime; }
	const vorn::CTimer& GetCompletionTimer() const { return myCompletionTimer; }
	bool IsPlaybackMode() const { return myPlaybackMode; }
	bool IsPlaybackCompleted() const { return myPlaybackCompleted; }
	const std::string& GetPlaybackLevel() const { return myPlaybackLevel; }
	bool IsMapShown() const;
	CQuilloLevelMap* GetLevelMap() const { return myLevelMap.get(); }
	CQuilloGameplay& GetGameplay() { return myGameplay; }
	const MovieBars& GetMovieBars() const { return myMovieBars; }
	vorn::CSprite* GetBlackHole() const { return myBlackHole.Get(); }
	ITutorialRunner* GetTutorialRunner() const { return myTutorialRunner.Get(); }
	CGameMenu* GetMenu() const { return myMenu.get(); }
	COpenMenuButton* GetMenuButton() const { return myMenuButton.get(); }
	CStopMenuButton* GetStopButton() const { return myStopButton.get(); }

private:
	CQuilloTaskImpl( const CQuilloTaskImpl& ) = delete;
	CQuilloTaskImpl& operator=( const CQuilloTaskImpl& ) = delete;

	void LoadBlackHole();
	void UpdateTutorial();
	// Lets go of the running tutorial; its page goes with it.
	void EndTutorial();
	void UpdateLevelEnd();
	void ShareTutorialRunner();
	void ResetPhysicsWorld();
	// The level map's share of the frame; true while the map shows.
	bool UpdateMap();
	void CloseMap();
	// The menu's share of the frame: its step, its requests and, once it has
	// been closing for more than 800 ms, its removal.
	void UpdateMenu();
	// The tabs' slides and clicks.
	void UpdateTabs();
	// The island map takes pointer input again or no more.
	void SetMapInputEnabled( bool enabled );

	CQuilloGameplay myGameplay;
	CQuilloTaskCommands myCommands;
	int myPauseCount;
	vorn::CSmartPtr< ITutorialRunner > myTutorialRunner;
	// Always there; it shows the island map while it has a built map, and
	// holds one pause then.
	std::unique_ptr< CQuilloLevelMap > myLevelMap;
	// The menu tab, only when the option mouseOnlyMenu is not 0; the stop
	// tab only during a playback.
	std::unique_ptr< COpenMenuButton > myMenuButton;
	std::unique_ptr< CStopMenuButton > myStopButton;
	vorn::CSmartPtr< vorn::CSprite > myBlackHole;
	MovieBars myMovieBars;
	bool myLevelCompleted;
	unsigned int myLevelEndTime;
	vorn::CTimer myCompletionTimer;
	std::string myLevelFile;
	bool myButtonHeld;
	std::unique_ptr< CGameMenu > myMenu;
	bool myGoToMenu;
	bool myGoToEditor;
	bool myPlaybackMode;
	std::string myPlaybackLevel;
	bool myPlaybackCompleted;
};

} // end of namespace quillo

#endif
