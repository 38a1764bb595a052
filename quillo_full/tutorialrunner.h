#ifndef QUILLO_TUTORIALRUNNER_H
#define QUILLO_TUTORIALRUNNER_H

#include <string>

namespace quillo {

// A running tutorial: pages of instructions over a level that move on when
// the player does what a page asks. The game task owns the running one and
// shares it with the level's scripted events, which report the player's
// actions to it. The tutorials themselves come with the game task.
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

} // end of namespace quillo

#endif
