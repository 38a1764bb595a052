/*
 * Builds the card that asks whether to play offline and hands its maker to the pop-up code under
 * POPUP_OFFLINE. The constructor makes the check box and both buttons and connects each button to
 * its own method. PlayOffline reads the check box, stores the choice and marks the box done, while
 * Cancel stores nothing and asks for the login box through a console command.
 */
#include "quillo_full/offlinebox.h"

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

IPopUpWindow* MakeOfflineBox( const std::vector< std::string >& )
{
	return new COfflineBox( vorn::ui::CDesktopWidget::GetSingleton() );
}

const CPopUpKindRegistration theOfflineKind( POPUP_OFFLINE, &MakeOfflineBox );

} // namespace

COfflineBox::COfflineBox( vorn::ui::CWidget* parent ) :
	CPopUpBox( parent, vorn::CRect< int >( 276, 250, 472, 261 ), "connecting_to",
		"data/gfx/ui/offline_background.xml", Position( 276, 250 ), Position( 276, -300 ) ),
	myCancelButton( nullptr ),
	myPlayOfflineButton( nullptr ),
	myPermanentCheckBox( nullptr )
{
	// Entry 0 stays empty: the card has no title of its own.
	myDecorations.reserve( 2 );
	// Keeps the title's place in the list, so that the text made next becomes entry 1.
	myDecorations.push_back( nullptr );
	vorn::ui::CButtonWidget* text = AddDecoration( "data/gfx/ui/offline_text.xml", vorn::CRect< int >( 64, 51, 365, 90 ) );

	myPermanentCheckBox = new vorn::ui::CCheckboxWidget( this, vorn::CRect< int >( 74, 185, 200, 50 ), true,
		"remember_me", "data/gfx/ui/offline_remember_me.xml", false );
	SetChildText( myPermanentCheckBox, Localize( "LOL_PERMANENTLY_OFFLINE" ) );
	myPlayOfflineButton = AddButton( "play offline", "data/gfx/ui/offline_wide_button.xml", vorn::CRect< int >( 290, 218, 148, 43 ) );
	// Both buttons end on the card's lower edge (218 + 43 = 261), with 8 pixels between them: this
	// one ends at 173 + 109 = 282, the other starts at 290.
	myCancelButton = AddButton( "login", "data/gfx/ui/offline_small_button.xml", vorn::CRect< int >( 173, 218, 109, 43 ) );
	SetChildText( text, Localize( "LOL_SOME_OF_THE" ) );
	SetChildText( myCancelButton, Localize( "LOL_CANCEL" ) );
	SetChildText( myPlayOfflineButton, Localize( "LOL_PLAY_OFFLINE" ) );

	myCancelButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &COfflineBox::Cancel ) );
	myPlayOfflineButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &COfflineBox::PlayOffline ) );
}

void COfflineBox::PlayOffline()
{
	// Changes the value in memory only; CGlobalOptions writes its game record in its destructor.
	GameOptions().playOffline = myPermanentCheckBox->IsChecked();
	myIsDone = true;
	// The player will not sign up now: a welcome offer that points at the
	// sign-up box ends, as its skip button ends it.
	ExecuteConsoleCommand( "Game::SkipRegisteration()" );
}

// Leaves both playOffline and myIsDone as they are, so a changed check box has no effect on this
// way out.
void COfflineBox::Cancel()
{
	ExecuteConsoleCommand( "Game::OpenPopUp(popup_login)" );
}

} // end of namespace quillo
