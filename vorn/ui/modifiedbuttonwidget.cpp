/*
 * Adds an identifier and a selected look to the plain button by overriding the hooks through which
 * the base class reports pointer actions. Each hook passes the report on as a signal with the
 * identifier, and HoverAnimation picks the animation from the selected state.
 */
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
	// Shows the new state at once with its pointer-out animation, even while the pointer is over
	// the button.
	PlayAnimation( HoverAnimation( false ) );
}

const char* CModifiedButtonWidget::HoverAnimation(bool over) const
{
	if( mySelected )
		return over ? "select_mouse_over" : "select_mouse_out";
	return over ? "mouse_over" : "mouse_out";
}

void CModifiedButtonWidget::ReportHover(bool over)
{
	if( over )
		myOnMouseOver.Emit( myId );
	else
		myOnMouseOut.Emit( myId );
}

void CModifiedButtonWidget::ReportPressed()
{
	myOnMouseButtonDown.Emit( myId );
}

void CModifiedButtonWidget::ReportClicked()
{
	// The click goes out before the button-up signal, and a slot may delete the button. The guard
	// must exist before the first signal, as afterwards the members may be gone.
	CDeletionGuard guard( this );
	myOnClicked.Emit( myId );
	if( guard.IsDestroyed() )
		return;
	myOnMouseButtonUp.Emit( myId );
}

void CModifiedButtonWidget::ReportDoubleClicked()
{
	myOnDoubleClicked.Emit( myId );
}

void CModifiedButtonWidget::ReportDragged(int dx, int dy)
{
	myOnDragged.Emit( dx, dy, myId );
}

} // end of namespace ui
} // end of namespace vorn
