#ifndef VORN_UI_EVENT_H
#define VORN_UI_EVENT_H

#include "vorn/utils/math/vector2.h"

namespace vorn {
namespace ui {

class IMouse;

typedef math::CVector2< int > CPoint;

// Event kinds, one numbering for every event class.
enum
{
	EVENT_MOUSE_MOVE = 1,
	EVENT_MOUSE_LEAVE = 2,
	EVENT_MOUSE_ENTER = 3,
	EVENT_MOUSE_BUTTON_DOWN = 4,
	EVENT_MOUSE_BUTTON_UP = 5,
	EVENT_KEY_DOWN = 6,
	EVENT_KEY_UP = 7,
	EVENT_FOCUS_GAINED = 8,
	EVENT_FOCUS_LOST = 9
};

enum { MOUSE_BUTTON_LEFT = 1 };

// Events are plain values built on the stack by their sender and passed by
// pointer; receivers never keep them.
class IEvent
{
public:
	explicit IEvent(int kind) : type( kind ) {}
	virtual ~IEvent() {}

	int type;
};

class CMouseEvent : public IEvent
{
public:
	CMouseEvent(int kind, int x_, int y_, int buttons_, IMouse* mouse_);
	// Takes position, buttons and mouse of the source, or zeroes without one.
	CMouseEvent(int kind, const CMouseEvent* source);

	// The position in ui coordinates: the stored point while the ui works in
	// screen coordinates, else the point mapped through the current camera.
	CPoint GetPosition() const;

	int x;
	int y;
	int buttons;
	IMouse* mouse;
};

// A key pressed or released. The character is what the key typed, as a
// Unicode code point, 0 for none; key 0 brings a character composed from
// several keys (an accent typed with a dead key, an input method's letter).
// A held key's repeated presses are marked as repeats.
class CKeyboardEvent : public IEvent
{
public:
	CKeyboardEvent(int kind, int key_, int character_) : IEvent( kind ), key( key_ ), character( character_ ), repeat( false ) {}

	int key;
	int character;
	bool repeat;
};

class CFocusEvent : public IEvent
{
public:
	CFocusEvent(int kind, int x_, int y_) : IEvent( kind ), handled( false ), x( x_ ), y( y_ ) {}

	// The point in ui coordinates, mapped like a pointer position.
	CPoint GetPosition() const;

	bool handled;
	int x;
	int y;
};

// Maps a stored event point to ui coordinates.
CPoint ToUiCoordinates(int x, int y);

// Everything that can receive events. The destructor takes the object out of
// the pointer-capture registry and clears it as keyboard receiver, so that
// neither ever calls a destroyed object.
class IEventBase
{
public:
	virtual ~IEventBase();

	virtual void OnEvent(IEvent* event) = 0;
	virtual void OnMouseEvent(IEvent* event) {}
	virtual void OnKeyboardEvent(IEvent* event) {}
	virtual void OnFocusEvent(IEvent* event) {}
};

} // end of namespace ui
} // end of namespace vorn

#endif
