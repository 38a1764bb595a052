#include "vorn/ui/checkboxwidget.h"

#include <algorithm>

#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/widgetrouting.h"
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
	CButtonWidget( parent, rect, relativeToParent, name, spriteFile )
{
	Init( checked );
}

void CCheckboxWidget::Init(bool checked)
{
	myDoubleClickEnabled = false;
	myChecked = checked;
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

bool CCheckboxWidget::AnswersClickAt(const CPoint& point) const
{
	if( !IsPointInside( point, myRect ) )
		return false;
	const CRect< int > label = mySpriteAdapter ? mySpriteAdapter->GetTextBounds( mySprite ) : CRect< int >();
	if( label.w <= 0 || label.h <= 0 )
		return true;
	// The box is the square from the corner to where the label starts.
	const int boxSide = label.x;
	const int right = label.x + label.w;
	const int bottom = std::max( label.y + label.h, boxSide );
	return IsPointInside( point, CRect< int >( myRect.x, myRect.y, right, bottom ) );
}

void CCheckboxWidget::OnMouseEvent(IEvent* event)
{
	if( event->type == EVENT_MOUSE_BUTTON_DOWN || event->type == EVENT_MOUSE_BUTTON_UP )
	{
		if( !AnswersClickAt( static_cast< CMouseEvent* >( event )->GetPosition() ) )
		{
			// A press beside the label and a release on it is no click
			// either.
			myPressed = false;
			return;
		}
	}
	CButtonWidget::OnMouseEvent( event );
}

void CCheckboxWidget::Toggle()
{
	SetChecked( !myChecked );
}

} // end of namespace ui
} // end of namespace vorn
