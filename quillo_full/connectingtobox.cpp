/*
 * Builds the two-line waiting box and registers its maker function under POPUP_CONNECTING, so that
 * the box can be made from a list of texts without naming its class.
 */
#include "quillo_full/connectingtobox.h"

#include "quillo_full/popuphandler.h"
#include "vorn/ui/desktopwidget.h"

namespace quillo {

namespace {

IPopUpWindow* MakeConnectingToBox( const std::vector< std::string >& texts )
{
	// A missing text becomes an empty string, so a short list is not read past its end; texts
	// after the second are ignored.
	return new CConnectingToBox( vorn::ui::CDesktopWidget::GetSingleton(),
		texts.size() >= 1 ? texts[ 0 ] : std::string(), texts.size() >= 2 ? texts[ 1 ] : std::string() );
}

const CPopUpKindRegistration theConnectingKind( POPUP_CONNECTING, &MakeConnectingToBox );

} // namespace

CConnectingToBox::CConnectingToBox( vorn::ui::CWidget* parent, const std::string& firstLine, const std::string& secondLine ) :
	CPopUpBox( parent, vorn::CRect< int >( 251, 250, 521, 171 ), "connecting_to",
		"data/gfx/ui/connecting_to_background.xml", Position( 251, 250 ), Position( 251, -300 ) )
{
	myDecorations.reserve( 3 );
	// The text calls below find their lines by index, so these two decorations must stay first and
	// in this order.
	AddDecoration( "data/gfx/ui/connecting_to_description.xml", vorn::CRect< int >( 116, 51, 344, 30 ) );
	AddDecoration( "data/gfx/ui/connecting_to_email.xml", vorn::CRect< int >( 116, 84, 344, 30 ) );
	AddDecoration( "data/gfx/ui/connecting_to_spiral.xml", vorn::CRect< int >( 75, 51, 300, 32 ) );
	SetChildText( myDecorations[ 0 ], firstLine );
	SetChildText( myDecorations[ 1 ], secondLine );
}

} // end of namespace quillo
