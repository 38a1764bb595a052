#ifndef QUILLO_TUTORIALRUNNER_H
#define QUILLO_TUTORIALRUNNER_H

#include <string>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// A running tutorial: pages of instructions over a level that move on when
// the player does what a page asks. The game task owns the running one and
// shares it with the level's scripted events, which report the player's
// actions to it. The draw-a-box tutorial (CTutorialDrawABox) and the
// tutorials of files (CTutorialGeneric) are made by CreateTutorialRunner.
class ITutorialRunner
{
public:
	virtual ~ITutorialRunner() {}

	// 0 the draw-a-box tutorial, 1 a tutorial read from a file.
	virtual int GetType() const = 0;
	virtual bool IsFinished() const = 0;
	virtual void Load(const std::string& file) {}
	virtual void Update() = 0;
	virtual void NextStep() = 0;

	// The player's actions; each is one of the event codes below.
	virtual void OnDrawObject(int shapeKind) { OnEvent( EVENT_DRAW_OBJECT ); }
	virtual void OnEraseObject() { OnEvent( EVENT_ERASE_OBJECT ); }
	virtual void OnResetLevel() { OnEvent( EVENT_RESET_LEVEL ); }
	virtual void OnAccessMenu() { OnEvent( EVENT_ACCESS_MENU ); }
	virtual void OnDrawRope() { OnEvent( EVENT_DRAW_ROPE ); }
	virtual void OnDrawPin() { OnEvent( EVENT_DRAW_PIN ); }
	virtual void OnBallClickLeft() { OnEvent( EVENT_BALL_CLICK_LEFT ); }
	virtual void OnBallClickRight() { OnEvent( EVENT_BALL_CLICK_RIGHT ); }
	virtual void OnEvent(int code) {}

	enum
	{
		EVENT_DRAW_NONE = 0,
		EVENT_DRAW_OBJECT = 1,
		EVENT_ERASE_OBJECT = 2,
		EVENT_RESET_LEVEL = 3,
		EVENT_ACCESS_MENU = 4,
		EVENT_DRAW_ROPE = 5,
		EVENT_DRAW_PIN = 6,
		EVENT_BALL_CLICK_LEFT = 7,
		EVENT_BALL_CLICK_RIGHT = 8
	};
};

// 0 a new draw-a-box tutorial, 1 a new tutorial to be loaded from a file,
// null for any other type. The caller holds it in a CSmartPtr.
ITutorialRunner* CreateTutorialRunner(int type);

// How a level starts a tutorial ("TutorialStart"), for the game task that
// holds the running one. Nothing starts during a solution playback. Without
// a file the draw-a-box tutorial starts, unless a tutorial runs already;
// with a file a new tutorial of that file replaces whatever runs. True when
// running holds a new tutorial.
bool StartTutorialRunner(vorn::CSmartPtr< ITutorialRunner >& running, const std::string& file, bool inPlayback);
// The frame's step of the running tutorial; a finished one is let go. True
// when it finished now (the level's scripted events then let go of it too).
bool UpdateTutorialRunner(vorn::CSmartPtr< ITutorialRunner >& running);

// The names of the event codes in tutorial files ("event_draw_object" for
// 1, ...); "" for a code without a name.
std::string TutorialEventName(int code);
// The code of a name; 0 (never reported) for any other text.
int TutorialEventFromName(const std::string& name);

// The page mechanics both runners share: a page is loaded 2000 ms into its
// time and fades in over 1400 ms; it leaves with a fade of 1400 ms and its
// sprite goes 1500 ms later. The alpha updater applies every interval-th
// step only.
namespace tutorialpage {

enum
{
	STEP_MS = 15,
	SHOW_AFTER_MS = 2000,
	MINIMUM_SHOWN_MS = 3500,
	LATE_TIMEOUT_MS = 15000,
	FADE_MS = 1400,
	REMOVE_AFTER_MS = 1500
};

// The page's sprite, drawn without the camera, fading in from alpha 0. A
// file name outside the game's data gives an empty sprite and one log line.
vorn::CSmartPtr< vorn::CSprite > Show(const std::string& file, int interval);
// Fades the page out, hands it over for removal and empties the handle.
void SendAway(vorn::CSmartPtr< vorn::CSprite >& page, int interval);

} // end of namespace tutorialpage

} // end of namespace quillo

#endif
