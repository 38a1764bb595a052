#ifndef QUILLO_GAMEMENU_H
#define QUILLO_GAMEMENU_H

#include <vector>

#include "vorn/gfx/sprite.h"
#include "vorn/ui/ownedwidget.h"
#include "vorn/utils/signalslot/slottarget.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

class CMainMenuWidget;

// The pause menu that the game task opens over a level, over the island map
// or over a replay: the menu window slid in from above, in front of four
// slowly flickering full-screen title faders and an overlay that darkens
// the scene. The menu only records what the player asked for (restart, end,
// quit); the game task carries the requests out while the menu fades away,
// and removes it once it has been closing for more than 800 ms.
//
// Everything runs on the global clock, in steps more than 17 ms apart.
// Every 65 steps (a cycle) each fader eases to a new random alpha between 0
// and 96, speeding up towards the end of the cycle; the overlay rises by 1
// per step up to 175, and falls by 2 per step while the menu closes.
class CGameMenu : public vorn::CSlotTarget
{
public:
	enum
	{
		TYPE_MAP = 0,
		TYPE_LEVEL = 1,
		TYPE_PLAYBACK = 2
	};

	enum
	{
		FADER_COUNT = 4,
		FADER_MAX_ALPHA = 96,
		OVERLAY_MAX_ALPHA = 175,
		CYCLE_STEPS = 65
	};

	explicit CGameMenu( int type );
	~CGameMenu() override;

	// One frame: one step when more than 17 ms passed since the last.
	void Update();
	// Starts closing: the faders fade out and the window slides up out of
	// view; nothing when already closing.
	void Close();

	// The buttons' slots.
	void OnClose();
	void OnRestart();
	void OnEndLevel();
	void OnQuitToMenu();

	bool IsClosing() const { return myIsClosing; }
	// Milliseconds of the menu clock since closing began.
	unsigned int GetClosingTime() const;

	bool HasRestartRequest() const { return myRestartRequest; }
	bool HasEndRequest() const { return myEndRequest; }
	bool HasQuitRequest() const { return myQuitRequest; }
	void ClearRestartRequest() { myRestartRequest = false; }
	void ClearEndRequest() { myEndRequest = false; }
	void ClearQuitRequest() { myQuitRequest = false; }

	CMainMenuWidget* GetWindow() const { return myWindow.Get(); }
	vorn::CSprite* GetFader( int i ) const { return myFaders[ i ].Get(); }
	int GetFaderTarget( int i ) const { return myFaderTargets[ i ]; }
	vorn::CSprite* GetOverlay() const { return myOverlay.Get(); }
	int GetStepCount() const { return myStepCount; }

	// The new alpha of a fader at alpha a moving to the target at the step
	// of its cycle: a + (target - a) / (65 - step), in single precision,
	// truncated towards zero.
	static int NextFaderAlpha( int alpha, int target, int step );

private:
	CGameMenu( const CGameMenu& ) = delete;
	CGameMenu& operator=( const CGameMenu& ) = delete;

	void RandomizeFaders();
	void ConnectButtons( int type );

	std::vector< vorn::CSmartPtr< vorn::CSprite > > myFaders;
	std::vector< int > myFaderTargets;
	vorn::CSmartPtr< vorn::CSprite > myOverlay;
	vorn::CTimer myStepTimer;
	unsigned int myStepInterval;
	int myStepCount;
	vorn::ui::COwnedWidget< CMainMenuWidget > myWindow;
	vorn::CTimer myClock;
	bool myIsClosing;
	unsigned int myCloseTime;
	bool myRestartRequest;
	bool myEndRequest;
	bool myQuitRequest;
};

} // end of namespace quillo

#endif
