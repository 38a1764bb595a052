/*
 * Turns mouse events into button animations, clicks, double clicks and drag offsets. OnMouseEvent
 * is the entry point: a press arms the click and may start a drag and a double-click wait, and a
 * release completes the click and ends the drag. The button never moves itself; it reports an
 * offset and leaves the move to the receiver.
 */
#include "vorn/ui/buttonwidget.h"

#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace ui {

namespace {

CWidgetRegistration< CButtonWidget > ourRegistration( "CButtonWidget" );

} // end of anonymous namespace

CButtonWidget::CButtonWidget()
{
	Init();
}

CButtonWidget::CButtonWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile) :
	CWidget( parent, rect, relativeToParent, name, spriteFile )
{
	Init();
}

void CButtonWidget::Init()
{
	myClickButtons = MOUSE_BUTTON_LEFT;
	myPressed = false;
	myDoubleClickEnabled = true;
	myDoubleClickButtons = MOUSE_BUTTON_LEFT;
	myWaiting = false;
	myDraggable = false;
	myDragButtons = MOUSE_BUTTON_LEFT;
	myDragging = false;
	myLayoutMode = LAYOUT_KEEP_CENTER;
}

CButtonWidget::~CButtonWidget()
{
}

CPoint CButtonWidget::DragOffsetTo(const CPoint& p) const
{
	// With the button at (100, 50) pressed at (110, 55), the stored offset is (-10, -5). A pointer
	// at (130, 60) then gives (20, 5), and (0, 0) once the button has been moved by that much.
	return CPoint( myDragOffset.x + p.x - myRect.x, myDragOffset.y + p.y - myRect.y );
}

void CButtonWidget::StartDrag(const CPoint& p)
{
	myDragging = true;
	myDragOffset = CPoint( myRect.x - p.x, myRect.y - p.y );
	RegisterMouseReceiver( this );
}

bool CButtonWidget::EndDrag()
{
	// The capture registry delivers the release first and the routing may
	// deliver it again; only a drag that was running ends.
	if( !myDragging )
		return false;
	myDragging = false;
	UnregisterMouseReceiver( this );
	return true;
}

bool CButtonWidget::CheckDoubleClick(int buttons)
{
	// A press of another button leaves a running wait untouched.
	if( !myDoubleClickEnabled || !( buttons & myDoubleClickButtons ) )
		return false;
	if( myWaiting )
	{
		// The second press ends the wait even when it comes too late, so the press after it starts
		// a new pair.
		myWaiting = false;
		return myDoubleClickClock.GetTime() < DOUBLE_CLICK_TIME;
	}
	myDoubleClickClock.Reset();
	myDoubleClickClock.Resume();
	myWaiting = true;
	return false;
}

void CButtonWidget::OnMouseEvent(IEvent* event)
{
	CMouseEvent* mouse = static_cast< CMouseEvent* >( event );
	const CPoint p = mouse->GetPosition();
	// A report may delete the button (a pop-up closing itself).
	CDeletionGuard guard( this );

	switch( event->type )
	{
	case EVENT_MOUSE_MOVE:
		if( myDragging )
		{
			const CPoint d = DragOffsetTo( p );
			ReportDragged( d.x, d.y );
		}
		break;

	case EVENT_MOUSE_LEAVE:
		PlayAnimation( HoverAnimation( false ) );
		// Leaving cancels a pending click and double click, but a running drag goes on.
		myPressed = false;
		myWaiting = false;
		ReportHover( false );
		break;

	case EVENT_MOUSE_ENTER:
		PlayAnimation( HoverAnimation( true ) );
		ReportHover( true );
		break;

	case EVENT_MOUSE_BUTTON_DOWN:
		if( mouse->buttons & myClickButtons )
		{
			PlayAnimation( "mouse_button_down" );
			myPressed = true;
			ReportPressed();
			// The code below reads members, so it must not run once a report has deleted the
			// button. The same check follows the click and drag-end reports.
			if( guard.IsDestroyed() )
				return;
		}
		if( myDraggable && ( mouse->buttons & myDragButtons ) && !myDragging )
			StartDrag( p );
		if( CheckDoubleClick( mouse->buttons ) )
			ReportDoubleClicked();
		break;

	case EVENT_MOUSE_BUTTON_UP:
		if( myPressed && ( mouse->buttons & myClickButtons ) )
		{
			PlayAnimation( "mouse_button_up" );
			// Cleared before the report, so that a receiver already sees the button as released.
			myPressed = false;
			ReportClicked();
			if( guard.IsDestroyed() )
				return;
		}
		// EndDrag stands last in the condition, so releasing a button outside the drag mask does
		// not stop the drag.
		if( myDraggable && ( mouse->buttons & myDragButtons ) && EndDrag() )
		{
			myOnDragEnded.Emit();
			if( guard.IsDestroyed() )
				return;
		}
		myPressed = false;
		break;

	default:
		break;
	}
}

} // end of namespace ui
} // end of namespace vorn
