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

void CCheckboxWidget::Toggle()
{
	SetChecked( !myChecked );
}

} // end of namespace ui
} // end of namespace vorn
