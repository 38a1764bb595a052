#ifndef VORN_GFX_SDLEVENTTASK_H
#define VORN_GFX_SDLEVENTTASK_H

#include "vorn/eventbridge.h"
#include "vorn/kernel.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/tasks/task.h"

struct SDL_Cursor;
union SDL_Event;

namespace vorn {

// The event task of a back end whose window is SDL's. Once per frame it
// drains SDL's event queue into the event bridge, mapping the pointer from
// window pixels to the back end's internal screen. Between frames it is the
// kernel's input waiter: it sleeps on the window's connection and hands what
// arrives to the bridge at once. It is also the bridge's mouse hardware: the
// system cursor, its shapes and the input grab.
//
// A back end says only how window pixels map to its screen.
class CSdlEventTask : public CTask, public IMouseHardware, public IInputWaiter
{
public:
	CSdlEventTask();
	~CSdlEventTask() override;

	using CTask::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;

	void ShowCursor() override;
	void HideCursor() override;
	void SetCursor(int kind) override;
	void GrabInput(bool grab) override;
	// Asks the window system where the pointer rests; without an answer the
	// last place SDL reported, mapped anew.
	void ReportPointer() override;

	// A new window size maps the window's pixels anew: a pointer that has
	// not moved since then is reported at its place in the new picture, so
	// that keys and clicks act where it shows.
	void OnResize(int width, int height);

	void WaitForInput(unsigned int microseconds) override;

	// One event into the bridge, as the frame's pump does with each.
	void HandleEvent(const SDL_Event& event);

	int GetCursorKind() const { return myCursorKind; }
	// Cursors built so far, for checks that a kind is built once.
	int GetCursorsBuilt() const { return myCursorsBuilt; }
	bool HasFocus() const { return myHasFocus; }

	// Asks where the pointer rests, in window pixels; the game's asks the X
	// server (QueryX11Pointer).
	typedef bool ( *PointerQuery )(int& x, int& y);
	// Returns the query used before; null restores the game's.
	static PointerQuery SetPointerQuery(PointerQuery query);

	// SDL's button number as the bridge's bit: 1 left, 2 middle, 4 right,
	// 8 wheel up, 16 wheel down, 0 for others.
	static int ButtonBit(int sdlButton);
	// The character a key event typed, as its Unicode code point: SDL's
	// 16-bit value, letters beyond ASCII included, since an accent typed
	// with a dead key, a compose key or an input method comes only this way.
	// 0 when the key typed none, and for what is no code point (half of a
	// surrogate pair, a number past U+10FFFF). A character beyond 16 bits
	// SDL does not pass on at all: the task takes it from X
	// (x11widecharacters.h).
	static int KeyCharacter(unsigned int unicode);

protected:
	// A pointer position and a pointer motion, from window pixels to the
	// back end's screen.
	virtual math::CVector2< int > MapPosition(const math::CVector2< int >& position) const = 0;
	virtual math::CVector2< int > MapMotion(const math::CVector2< int >& motion) const = 0;

	CEventBridge* myBridge;

private:
	// Drains SDL's queue; whether anything came.
	bool PumpEvents();
	// Before a button of a pointer that has not moved since the window
	// came, the bridge hears where it rests, so that the press lands there.
	void ReportRestingPointer();
	// Key events by the physical key (SDL's scancode, the window system's
	// key code): a release ends the press that was passed on, whatever the
	// key means by then (the keyboard layout changed while it was held, a
	// typing tool lent a spare key a letter for one press). A press of a
	// key already down is its own repeat and is not passed on. Key code 0
	// names no physical key: its events go as they come.
	void PressKey(int code, int key, int character);
	void ReleaseKey(int code, int key, int character);
	// A press of a character beyond 16 bits, which SDL dropped and
	// x11widecharacters.h noted: passed on once while the key is held, its
	// repeats not, as PressKey does with the others.
	void PressWideKey(int code, int character);
	// SDL passes a key event on only when it changes SDL's own state of
	// the key's symbol, and would drop the release of a key whose symbol
	// changed while it was held: its state is left undecided after every
	// pump, so that every event comes through.
	static void LeaveSdlKeyStateUndecided();

	int myCursorKind;
	SDL_Cursor* myCursor;
	bool myHasFocus;
	int myCursorsBuilt;
	bool myWindowLost;
	// The bridge has heard where the pointer is: in window pixels, the
	// place last reported.
	bool myPointerKnown;
	math::CVector2< int > myPointer;
	// For each physical key held, the key its press was passed on as; 0
	// for keys up. SDL's scancodes are bytes.
	enum { PHYSICAL_KEY_COUNT = 256 };
	int myKeysHeld[ PHYSICAL_KEY_COUNT ];
	// The physical keys held whose press of a character beyond 16 bits
	// was passed on.
	bool myWideKeysHeld[ PHYSICAL_KEY_COUNT ];
};

} // end of namespace vorn

#endif
