#ifndef VORN_UI_UIMOUSE_H
#define VORN_UI_UIMOUSE_H

#include "vorn/ui/event.h"

namespace vorn {
namespace ui {

// Cursor shapes a widget can ask the mouse for.
enum
{
	CURSOR_NORMAL = 1,
	CURSOR_RESIZE_HORIZONTAL = 6,
	CURSOR_RESIZE_VERTICAL = 7,
	CURSOR_RESIZE_DIAGONAL_DOWN = 8,
	CURSOR_RESIZE_DIAGONAL_UP = 9
};

// The ui's view of the engine mouse.
class IMouse
{
public:
	virtual ~IMouse() {}
	virtual CPoint GetPosition() const = 0;
	// Previous position minus the current one.
	virtual CPoint GetRelativeMotion() const = 0;
	virtual int GetButtons() const = 0;
	virtual void HideCursor() = 0;
	virtual void ShowCursor() = 0;
	virtual void SetCursor(int kind) = 0;
};

// The ui's view of the engine keyboard.
class IKeyboard
{
public:
	virtual ~IKeyboard() {}
	virtual void OnKeyDown(int key) = 0;
	virtual void OnKeyUp(int key) = 0;
};

} // end of namespace ui
} // end of namespace vorn

#endif
