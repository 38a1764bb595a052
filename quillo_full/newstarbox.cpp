/*
 * Builds the card for a newly earned star and hands its maker to the pop-up code under
 * POPUP_NEWSTARBOX, so that the card can be made by kind; its one button ends it.
 */
#include "quillo_full/newstarbox.h"

#include "quillo_full/locales.h"
#include "quillo_full/popuphandler.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

IPopUpWindow* MakeNewStarBox( const std::vector< std::string >& )
{
	return new CNewStarBox( vorn::ui::CDesktopWidget::GetSingleton() );
}

// Nothing reads this object; its constructor does the work, while the program's statics are set
// up.
const CPopUpKindRegistration theNewStarKind( POPUP_NEWSTARBOX, &MakeNewStarBox );

} // namespace

const char* const CNewStarBox::FIRST_LINE = "You've earned a new star!";
const char* const CNewStarBox::SECOND_LINE = "For doing multiple solutions.";

// The second Position lies above the screen: at y -300 a card 171 high ends at -129.
CNewStarBox::CNewStarBox( vorn::ui::CWidget* parent ) :
	CPopUpBox( parent, vorn::CRect< int >( 251, 250, 521, 171 ), "connecting_to",
		"data/gfx/ui/new_star_background.xml", Position( 251, 250 ), Position( 251, -300 ) ),
	myCloseButton( nullptr )
{
	// Entry 2 stays empty.
	myDecorations.reserve( 3 );
	vorn::ui::CButtonWidget* first = AddDecoration( "data/gfx/ui/new_star_descrition.xml", vorn::CRect< int >( 172, 51, 315, 30 ) );
	vorn::ui::CButtonWidget* second = AddDecoration( "data/gfx/ui/new_star_small.xml", vorn::CRect< int >( 172, 84, 315, 30 ) );
	myDecorations.push_back( nullptr );

	myCloseButton = AddButton( "login_decoration", "data/gfx/ui/new_star_close.xml", vorn::CRect< int >( 208, 124, 109, 43 ) );
	SetChildText( first, FIRST_LINE );
	SetChildText( second, SECOND_LINE );
	SetChildText( myCloseButton, Localize( "LOL_OK" ) );

	// The click only sets myIsDone through CloseBox; the box does not delete itself.
	myCloseButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CNewStarBox::CloseBox ) );
}

} // end of namespace quillo
