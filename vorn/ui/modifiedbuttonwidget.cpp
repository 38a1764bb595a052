#include "vorn/ui/modifiedbuttonwidget.h"

#include "vorn/ui/widgetfactory.h"

namespace vorn {
namespace ui {

namespace {

CWidgetRegistration< CModifiedButtonWidget > ourRegistration( "CModifiedButtonWidget" );

} // end of anonymous namespace

CModifiedButtonWidget::CModifiedButtonWidget() :
	myId( 0 ),
	mySelected( false )
{
}

CModifiedButtonWidget::CModifiedButtonWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, int id) :
	CButtonWidget( parent, rect, relativeToParent, name, spriteFile ),
	myId( id ),
	mySelected( false )
{
}

CModifiedButtonWidget::~CModifiedButtonWidget()
{
}

void CModifiedButtonWidget::SetSelected(bool selected)
{
	if( selected == mySelected )
		return;
	mySelected = selected;
	PlayAnimation( selected ? "select_mouse_out" : "mouse_out" );
}

void CModifiedButtonWidget::OnMouseEvent(IEvent* event)
{
	CMouseEvent* mouse = static_cast< CMouseEvent* >( event );
	const CPoint p = mouse->GetPosition();
	// Any slot may delete the button.
	CDeletionGuard guard( this );

	switch( event->type )
	{
	case EVENT_MOUSE_MOVE:
		if( myDragging )
		{
			const CPoint d = DragOffsetTo( p );
			myOnDragged.Emit( d.x, d.y, myId );
		}
		break;

	case EVENT_MOUSE_LEAVE:
		PlayAnimation( mySelected ? "select_mouse_out" : "mouse_out" );
		myPressed = false;
		myWaiting = false;
		myOnMouseOut.Emit( myId );
		break;

	case EVENT_MOUSE_ENTER:
		PlayAnimation( mySelected ? "select_mouse_over" : "mouse_over" );
		myOnMouseOver.Emit( myId );
		break;

	case EVENT_MOUSE_BUTTON_DOWN:
		if( mouse->buttons & myClickButtons )
		{
			PlayAnimation( "mouse_button_down" );
			myPressed = true;
			myOnMouseButtonDown.Emit( myId );
			if( guard.IsDestroyed() )
				return;
		}
		if( myDraggable && ( mouse->buttons & myDragButtons ) && !myDragging )
			StartDrag( p );
		if( CheckDoubleClick( mouse->buttons ) )
			myOnDoubleClicked.Emit( myId );
		break;

	case EVENT_MOUSE_BUTTON_UP:
		if( myPressed && ( mouse->buttons & myClickButtons ) )
		{
			PlayAnimation( "mouse_button_up" );
			myPressed = false;
			myOnClicked.Emit( myId );
			if( guard.IsDestroyed() )
				return;
			myOnMouseButtonUp.Emit( myId );
			if( guard.IsDestroyed() )
				return;
		}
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
