#ifndef VORN_UI_WIDGETROUTING_H
#define VORN_UI_WIDGETROUTING_H

#include "vorn/gfx/rect.h"
#include "vorn/ui/event.h"

// The ui's process-wide input state: the widget under the pointer, the
// focused widget with the keyboard receiver, the pointer-capture registry and
// the switch between screen and camera coordinates. CWidget::OnEvent and
// CWidget::SetFocus, which route events through the tree, live beside it.
// Main thread only.

namespace vorn {
namespace ui {

class CWidget;

bool IsPointInside(const CPoint& point, const CRect< int >& rect);

CWidget* GetHoveredWidget();
void SetHoveredWidget(CWidget* widget);

CWidget* GetFocusedWidget();
// Sets the focused widget and the keyboard receiver together. A change of
// either ends the repeats of the keys held.
void SetFocusedWidget(CWidget* widget);
void SetKeyboardReceiver(IEventBase* receiver);
IEventBase* GetKeyboardReceiver();
// False for null.
bool IsKeyboardFocus(const IEventBase* receiver);
void ClearKeyboardReceiver(const IEventBase* receiver);
void SendToKeyboardFocus(IEvent* event);

// Receivers of every pointer event, wherever the pointer is; each at most
// once, in registration order.
void RegisterMouseReceiver(IEventBase* receiver);
void UnregisterMouseReceiver(const IEventBase* receiver);
bool IsMouseReceiverRegistered(const IEventBase* receiver);
int GetMouseReceiverCount();
// Receivers may unregister or delete themselves or others while they are
// called; a receiver that is no longer registered is never called.
void BroadcastMouseEvent(IEvent* event);

// Whether the desktop is handing a player's key or pointer event, or the
// repeat of a held key, to the widgets: what a widget does meanwhile, the
// player did. A scope marks one handing; scopes nest.
bool IsHandlingPlayerInput();
class CPlayerInputScope
{
public:
	CPlayerInputScope();
	~CPlayerInputScope();
	CPlayerInputScope(const CPlayerInputScope&) = delete;
	CPlayerInputScope& operator=(const CPlayerInputScope&) = delete;
};

bool GetUseScreenCoordinates();
// Switching off first spreads the desktop over the world around the origin.
void SetUseScreenCoordinates(bool use);

} // end of namespace ui
} // end of namespace vorn

#endif
