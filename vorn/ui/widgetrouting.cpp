#include "vorn/ui/widgetrouting.h"

#include <algorithm>
#include <vector>

#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/keyrepeatstate.h"
#include "vorn/ui/widget.h"

namespace vorn {
namespace ui {

namespace {

CWidget* ourHovered = nullptr;
CWidget* ourFocused = nullptr;
IEventBase* ourKeyboardReceiver = nullptr;
std::vector< IEventBase* > ourMouseReceivers;
bool ourUseScreenCoordinates = true;
int ourPlayerInputDepth = 0;

// Keys held while the focus or the keyboard receiver changes belong to the
// old receiver; repeating them into the new one would type into the wrong
// widget, and into none they would repeat for nothing.
void EndKeyRepeats()
{
	if( !CDesktopWidget::HasSingleton() )
		return;
	CKeyRepeatState* keys = CDesktopWidget::GetSingleton()->GetKeyRepeatState();
	if( keys )
		keys->Clear();
}

void ChangeKeyboardReceiver(IEventBase* receiver)
{
	if( receiver != ourKeyboardReceiver )
		EndKeyRepeats();
	ourKeyboardReceiver = receiver;
}

} // end of anonymous namespace

bool IsPointInside(const CPoint& p, const CRect< int >& r)
{
	return r.x <= p.x && p.x < r.x + r.w && r.y <= p.y && p.y < r.y + r.h;
}

CWidget* GetHoveredWidget() { return ourHovered; }
void SetHoveredWidget(CWidget* widget) { ourHovered = widget; }

CWidget* GetFocusedWidget() { return ourFocused; }

void SetFocusedWidget(CWidget* widget)
{
	if( widget != ourFocused || widget != ourKeyboardReceiver )
		EndKeyRepeats();
	ourFocused = widget;
	ourKeyboardReceiver = widget;
}

void SetKeyboardReceiver(IEventBase* receiver) { ChangeKeyboardReceiver( receiver ); }
IEventBase* GetKeyboardReceiver() { return ourKeyboardReceiver; }

bool IsKeyboardFocus(const IEventBase* receiver)
{
	return receiver != nullptr && receiver == ourKeyboardReceiver;
}

void ClearKeyboardReceiver(const IEventBase* receiver)
{
	if( receiver == ourKeyboardReceiver )
		ChangeKeyboardReceiver( nullptr );
}

void SendToKeyboardFocus(IEvent* event)
{
	if( ourKeyboardReceiver )
		ourKeyboardReceiver->OnKeyboardEvent( event );
}

void RegisterMouseReceiver(IEventBase* receiver)
{
	if( receiver && !IsMouseReceiverRegistered( receiver ) )
		ourMouseReceivers.push_back( receiver );
}

void UnregisterMouseReceiver(const IEventBase* receiver)
{
	std::vector< IEventBase* >::iterator found = std::find( ourMouseReceivers.begin(), ourMouseReceivers.end(), receiver );
	if( found != ourMouseReceivers.end() )
		ourMouseReceivers.erase( found );
}

bool IsMouseReceiverRegistered(const IEventBase* receiver)
{
	return std::find( ourMouseReceivers.begin(), ourMouseReceivers.end(), receiver ) != ourMouseReceivers.end();
}

int GetMouseReceiverCount() { return static_cast< int >( ourMouseReceivers.size() ); }

void BroadcastMouseEvent(IEvent* event)
{
	if( ourMouseReceivers.empty() )
		return;

	// A receiver may change the registry while it is called; walking a copy
	// and asking again before each call never reaches one that left it.
	const std::vector< IEventBase* > receivers = ourMouseReceivers;
	for( IEventBase* receiver : receivers )
	{
		if( ourMouseReceivers.empty() )
			return;
		if( IsMouseReceiverRegistered( receiver ) )
			receiver->OnMouseEvent( event );
	}
}

bool IsHandlingPlayerInput() { return ourPlayerInputDepth > 0; }
CPlayerInputScope::CPlayerInputScope() { ++ourPlayerInputDepth; }
CPlayerInputScope::~CPlayerInputScope() { --ourPlayerInputDepth; }

bool GetUseScreenCoordinates() { return ourUseScreenCoordinates; }

void SetUseScreenCoordinates(bool use)
{
	if( ourUseScreenCoordinates && !use )
	{
		CDesktopWidget* desktop = CDesktopWidget::GetSingleton();
		desktop->Resize( CDesktopWidget::WORLD_WIDTH, CDesktopWidget::WORLD_HEIGHT );
		desktop->SetPosition( -CDesktopWidget::WORLD_WIDTH / 2, -CDesktopWidget::WORLD_HEIGHT / 2 );
	}
	ourUseScreenCoordinates = use;
}

//=============================================================================

void CWidget::OnEvent(IEvent* event)
{
	switch( event->type )
	{
	case EVENT_MOUSE_MOVE:
	case EVENT_MOUSE_BUTTON_DOWN:
	case EVENT_MOUSE_BUTTON_UP:
	{
		CMouseEvent* mouseEvent = static_cast< CMouseEvent* >( event );
		CWidget* candidate = nullptr;
		for( ;; )
		{
			candidate = FindChildAt( mouseEvent->GetPosition(), candidate );
			if( candidate == nullptr )
				return;
			if( candidate->IsEventIgnored( event->type ) )
			{
				if( candidate == this )
					return;
				continue;
			}
			if( candidate != this )
			{
				candidate->OnEvent( event );
				return;
			}

			if( ourHovered != this )
			{
				// The widget left or the one entered may delete this one
				// (a tooltip closing itself, say).
				CDeletionGuard guard( this );
				if( ourHovered && !ourHovered->IsEventIgnored( EVENT_MOUSE_LEAVE ) )
				{
					CMouseEvent leave( EVENT_MOUSE_LEAVE, mouseEvent );
					ourHovered->OnMouseEvent( &leave );
				}
				if( guard.IsDestroyed() )
					return;
				if( !IsEventIgnored( EVENT_MOUSE_ENTER ) )
				{
					CMouseEvent enter( EVENT_MOUSE_ENTER, mouseEvent );
					OnMouseEvent( &enter );
				}
				if( guard.IsDestroyed() )
					return;
			}
			ourHovered = this;
			OnMouseEvent( event );
			return;
		}
	}

	case EVENT_FOCUS_GAINED:
	{
		CFocusEvent* focusEvent = static_cast< CFocusEvent* >( event );
		CWidget* candidate = nullptr;
		for( ;; )
		{
			candidate = FindChildAt( focusEvent->GetPosition(), candidate );
			if( candidate == nullptr )
				return;
			// The focus goes where the press that asks for it may go.
			if( candidate->IsEventIgnored( EVENT_MOUSE_BUTTON_DOWN ) )
			{
				if( candidate == this )
					return;
				continue;
			}
			if( candidate == ourFocused )
			{
				focusEvent->handled = true;
				return;
			}
			if( !candidate->IsEventIgnored( EVENT_FOCUS_GAINED ) )
			{
				focusEvent->handled = true;
				MoveFocusTo( candidate, event );
				return;
			}
			if( candidate != this )
			{
				candidate->OnEvent( event );
				if( focusEvent->handled )
					return;
			}
			else
				return;
		}
	}

	default:
		return;
	}
}

void CWidget::SetFocus(CWidget* widget)
{
	if( widget == nullptr )
		return;
	CFocusEvent gained( EVENT_FOCUS_GAINED, 0, 0 );
	MoveFocusTo( widget, &gained );
}

// A widget may delete itself from its focus handlers (a pop-up that closes
// when it loses the focus); one that is gone never becomes the focus.
void CWidget::MoveFocusTo(CWidget* widget, IEvent* gained)
{
	CDeletionGuard guard( widget );
	if( ourFocused && !ourFocused->IsEventIgnored( EVENT_FOCUS_LOST ) )
	{
		CFocusEvent lost( EVENT_FOCUS_LOST, 0, 0 );
		ourFocused->OnFocusEvent( &lost );
	}
	if( !guard.IsDestroyed() )
		widget->OnFocusEvent( gained );
	// The old focus has been told it lost the focus in any case.
	SetFocusedWidget( guard.IsDestroyed() ? nullptr : widget );
}

} // end of namespace ui
} // end of namespace vorn
