#include "vorn/ui/checkboxwidget.h"

#include "vorn/ui/widgetfactory.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {
namespace ui {

namespace {

CWidgetRegistration< CCheckboxWidget > ourRegistration( "CCheckboxWidget" );

} // end of anonymous namespace

CCheckboxWidget::CCheckboxWidget()
{
	Init( false );
}

CCheckboxWidget::CCheckboxWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, bool checked) :
	CWidget( parent, rect, relativeToParent, name, spriteFile )
{
	Init( checked );
}

void CCheckboxWidget::Init(bool checked)
{
	myClickButtons = MOUSE_BUTTON_LEFT;
	myPressed = false;
	myChecked = checked;
	myLayoutMode = LAYOUT_KEEP_CENTER;
	myOnClicked.Connect( new CSlotConnection( this, &CCheckboxWidget::Toggle ) );
	UpdateLook();
}

CCheckboxWidget::~CCheckboxWidget()
{
}

void CCheckboxWidget::UpdateLook()
{
	PlayAnimation( myChecked ? "check_true" : "check_false" );
}

void CCheckboxWidget::SetChecked(bool checked)
{
	if( checked == myChecked )
		return;
	myChecked = checked;
	UpdateLook();
	myOnChanged.Emit( myChecked );
}

void CCheckboxWidget::Toggle()
{
	SetChecked( !myChecked );
}

void CCheckboxWidget::OnMouseEvent(IEvent* event)
{
	CMouseEvent* mouse = static_cast< CMouseEvent* >( event );
	const bool matching = ( mouse->buttons & myClickButtons ) != 0;

	switch( event->type )
	{
	case EVENT_MOUSE_LEAVE:
		PlayAnimation( "mouse_out" );
		myPressed = false;
		break;
	case EVENT_MOUSE_ENTER:
		PlayAnimation( "mouse_over" );
		break;
	case EVENT_MOUSE_BUTTON_DOWN:
		if( matching )
		{
			PlayAnimation( "mouse_button_down" );
			myPressed = true;
		}
		break;
	case EVENT_MOUSE_BUTTON_UP:
		if( myPressed && matching )
		{
			CDeletionGuard guard( this );
			PlayAnimation( "mouse_button_up" );
			myPressed = false;
			myOnClicked.Emit();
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
