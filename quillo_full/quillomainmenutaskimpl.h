#ifndef QUILLO_QUILLOMAINMENUTASKIMPL_H
#define QUILLO_QUILLOMAINMENUTASKIMPL_H

#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/cheapwidgetlist.h"
#include "quillo_full/quillomainmenutask.h"
#include "vorn/gfx/sprite.h"
#include "vorn/ui/ownedwidget.h"
#include "vorn/utils/signalslot/slottarget.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

class CCheapMouseController;
class CCheapWidget;
class CLoadLevelWidget;
class CMainMenuAnimation;
class CMainMenuLogo;
class CMainMenuWidget;
class CWelcomeMessage;

// Everything the main menu keeps. Of its three phases only one exists at a
// time: the welcome offer, the logo, or (when neither exists) the menu with
// its window, sprite buttons, camera drift and load-level menu. The phase
// clock, the new-game steps and the load-level steps run on the global
// clock.
class CQuilloMainMenuTask::CQuilloMainMenuTaskImpl : public vorn::CSlotTarget
{
public:
	enum
	{
		NEW_GAME_IDLE = 0,
		NEW_GAME_FADING = 1,
		NEW_GAME_MESSAGE = 2,
		NEW_GAME_DONE = 3
	};
	// New Game's question: not asked, asked for and waiting behind another
	// box, shown.
	enum
	{
		QUESTION_NONE = 0,
		QUESTION_WAITING = 1,
		QUESTION_SHOWN = 2
	};

	explicit CQuilloMainMenuTaskImpl( bool firstStart );
	~CQuilloMainMenuTaskImpl() override;

	void Update();
	void HandleCommand( const std::string& line );
	// The welcome page's and the logo's clocks stand still while held.
	void Hold( bool held );

	// The choices of the main window's buttons (their clicks carry no
	// value) and of the sprite buttons (their clicks carry the button's
	// value, unused here).
	void OnContinue();
	void OnNewGame();
	void OnLoadLevel();
	void OnLevelEditor();
	void OnQuit();
	void OnPlayground( int value );
	void OnLoginButton( int value );
	void OnLevelChosen( int index );

	void RefreshLoginButton();

	// A key's line and the display point where the pointer rested when the
	// key went down.
	struct SHeldKey
	{
		std::string line;
		CIntPoint pointer;
	};

	bool IsLeaving() const { return myIsLeaving; }
	const std::string& GetCommand() const { return myCommand; }
	// The keys pressed while the menu leaves for the level editor, and in
	// the frame of the click before it, in order, for the editor once it is
	// there; the menu keeps none after this.
	std::vector< SHeldKey > TakeHeldKeys();
	unsigned int GetRequestTime() const { return myRequestTime; }
	const vorn::CTimer& GetTimer() const { return myTimer; }
	int GetNewGameState() const { return myNewGameState; }
	// The question shows: its start answer starts anew.
	bool IsNewGameAsked() const { return myNewGameQuestion == QUESTION_SHOWN; }
	int GetNewGameQuestion() const { return myNewGameQuestion; }
	bool IsLoadLevelRequested() const { return myLoadLevelRequested; }
	bool WelcomeWasShown() const { return myWelcomeWasShown; }

	CMainMenuWidget* GetMainWindow() const { return myMainWindowLife.IsAlive() ? myMainWindow : nullptr; }
	CLoadLevelWidget* GetLoadLevelWindow() const { return myLoadLevelWindow.Get(); }
	CMainMenuAnimation* GetMenuAnimation() const { return myMenuAnimation; }
	CCheapWidget* GetLoginButton() const { return myLoginButton; }
	CCheapWidget* GetPlaygroundButton() const { return myPlaygroundButton; }
	CCheapMouseController* GetButtonController() const { return myButtonController; }
	CCameraAnimator& GetCameraAnimator() { return myCameraAnimator; }
	const vorn::CSmartPtr< vorn::CSprite >& GetNewGameMessage() const { return myNewGameMessage; }

	bool HasWelcomeMessage() const { return myWelcomeMessage != nullptr; }
	bool HasLogo() const { return myLogo != nullptr; }
	// The logo's text sprite while the logo holds it.
	vorn::CSprite* GetLogoText() const;
	// The welcome offer's skip button.
	CCheapWidget* GetSkipButton() const;

	// Whether the process's one automatic login has run; the reset is for
	// tests that start a process's menus anew.
	static bool HasAutoLoginRun();
	static void ResetAutoLogin();

private:
	CQuilloMainMenuTaskImpl( const CQuilloMainMenuTaskImpl& ) = delete;
	CQuilloMainMenuTaskImpl& operator=( const CQuilloMainMenuTaskImpl& ) = delete;

	// The key of the line, at the pointer of its press: a slow frame's later
	// moves, pumped before the key is handed on, do not move it. A line that
	// no press runs takes the pointer now.
	static SHeldKey HeardKey( const std::string& line );
	void LeaveMenu();
	void ShowWelcomeMessage();
	void OnWelcomeClosed();
	void StartMenuScene();
	void BuildMainWindow();
	// With progress to lose, New Game asks first in the message box, whose
	// buttons send the answer lines back: start, or keep the progress;
	// StartNewGame forgets the progress and starts the first level.
	void AskBeforeNewGame();
	void StartNewGame();
	void UpdateNewGame();
	void UpdateLoadLevel();
	// The StartSubTask line for a level of the level list, or "" (logged)
	// when its file name cannot go into a console line.
	static std::string MakeGameLine( const std::string& levelFile );

	CMainMenuWidget* myMainWindow;
	// Gone when the desktop went first and took the window with it.
	CLifeWatch myMainWindowLife;
	vorn::CTimer myTimer;
	bool myIsLeaving;
	std::string myCommand;
	// Leaving for the level editor, which acts on its keys as soon as it is
	// there: the keys pressed meanwhile wait for it, each with the point
	// where it was pressed.
	bool myHoldsKeys;
	std::vector< SHeldKey > myHeldKeys;
	// The keys the menu heard since its last update, and those of the frame
	// before: a Level Editor click takes them along.
	std::vector< SHeldKey > myKeysThisFrame;
	std::vector< SHeldKey > myKeysLastFrame;
	unsigned int myRequestTime;
	bool myLoadLevelRequested;
	// Unless the desktop took it down first, at the program's end.
	vorn::ui::COwnedWidget< CLoadLevelWidget > myLoadLevelWindow;
	CWelcomeMessage* myWelcomeMessage;
	CMainMenuLogo* myLogo;
	CMainMenuAnimation* myMenuAnimation;
	CCameraAnimator myCameraAnimator;
	bool myWelcomeWasShown;
	CCheapWidgetList myButtons;
	CCheapMouseController* myButtonController;
	CCheapWidget* myLoginButton;
	CCheapWidget* myPlaygroundButton;
	int myNewGameState;
	unsigned int myNewGameTime;
	// Asked when the box shows, not when it is asked for: only then does
	// its answer line start anew. Its other answer, sent however else the
	// box goes, ends it. While the box waits behind another, neither answer
	// line does anything.
	int myNewGameQuestion;
	vorn::CSmartPtr< vorn::CSprite > myNewGameMessage;
};

} // end of namespace quillo

#endif
