#ifndef VORN_UI_KEYREPEATSTATE_H
#define VORN_UI_KEYREPEATSTATE_H

#include "vorn/utils/timer/timer.h"

namespace vorn {
namespace ui {

// The keys held down, from which the desktop repeats key presses to the
// keyboard receiver: after the repeat delay, at most once per interval.
class CKeyRepeatState
{
public:
	enum
	{
		KEY_COUNT = 324,
		REPEAT_INTERVAL = 25,
		REPEAT_DELAY = 650
	};

	CKeyRepeatState();
	~CKeyRepeatState();

	// Key codes outside 1..323 change nothing. Key 0 brings a character
	// composed from several keys, whose release never comes: held, it would
	// repeat for ever. A press of a key already held starts its delay anew;
	// a release of a key not held changes nothing, so that it cannot keep
	// another held key from repeating.
	void KeyDown(int key, int character);
	void KeyUp(int key);
	// Sends the due repeats straight to the keyboard receiver, marked as
	// repeats.
	void Repeat();
	// Forgets every held key, so nothing repeats into a receiver that got
	// the focus while a key was down; their releases, when they come,
	// change nothing.
	void Clear();

	bool IsHeld(int key) const { return IsRepeatable( key ) && myHeld[ key ] != nullptr; }
	// The number of keys held.
	int GetHeldCount() const { return myHeldCount; }

	bool keepChildrenInside;

private:
	struct SHeldKey
	{
		int pressTime;
		int character;
	};

	static bool IsRepeatable(int key) { return key > 0 && key < KEY_COUNT; }

	CKeyRepeatState(const CKeyRepeatState&) = delete;
	CKeyRepeatState& operator=(const CKeyRepeatState&) = delete;

	SHeldKey* myHeld[ KEY_COUNT ];
	CTimer myClock;
	int myLastRepeat;
	int myInterval;
	int myDelay;
	int myHeldCount;
};

} // end of namespace ui
} // end of namespace vorn

#endif
