/*
 * Builds the sign-in pop-up and carries the account between the web interface's user-info record
 * and the two inputs. The constructor fills the inputs from the record, puts the focus where
 * typing is still needed and ties keys and buttons to the action methods, which pass the work on
 * to the account requests or to a console command. The destructor writes the inputs back through
 * StoreAccount. MakeLoginBox is the factory behind the login pop-up kind.
 */
#include "quillo_full/loginbox.h"

#include "quillo_full/accountrequests.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/utils/md5hex.h"
#include "quillo_full/webinterface.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

const char* const TEXT_CURSOR = "data/gfx/ui/login_box_text_cursor.xml";

IPopUpWindow* MakeLoginBox( const std::vector< std::string >& )
{
	return new CLoginBox( vorn::ui::CDesktopWidget::GetSingleton() );
}

// A file-scope object: its constructor runs during static initialization and is handed the factory
// there, so no other code here has to call MakeLoginBox.
const CPopUpKindRegistration theLoginKind( POPUP_LOGIN, &MakeLoginBox );

} // namespace

CLoginBox::CLoginBox( vorn::ui::CWidget* parent ) :
	CPopUpBox( parent, vorn::CRect< int >( 276, 250, 472, 261 ), "login_box",
		"data/gfx/ui/login_box_background.xml", Position( 276, 250 ), Position( 276, -300 ) ),
	myEmailInput( nullptr ),
	myPasswordInput( nullptr ),
	myPlayOfflineButton( nullptr ),
	myRegisterButton( nullptr ),
	myLoginButton( nullptr ),
	myTroubleLink( nullptr ),
	myRememberMe( nullptr )
{
	using vorn::CRect;
	using vorn::ui::CTextInputWidget;

	// The labels further down reach the decorations by index, in the order of these calls: 1 is
	// the description, 2 the e-mail caption, 3 the password caption. A decoration inserted before
	// them would shift the texts.
	myDecorations.reserve( 4 );
	AddDecoration( "data/gfx/ui/login_box_title.png", CRect< int >( 0, 0, 130, 51 ) );
	AddDecoration( "data/gfx/ui/login_box_description.xml", CRect< int >( 64, 51, 365, 30 ) );
	AddDecoration( "data/gfx/ui/login_box_input_desc.xml", CRect< int >( 73, 98, 145, 21 ) );
	AddDecoration( "data/gfx/ui/login_box_input_desc.xml", CRect< int >( 250, 98, 145, 21 ) );

	myEmailInput = new CTextInputWidget( this, CRect< int >( 73, 115, 148, 26 ), true, "input",
		"data/gfx/ui/login_box_input.xml", TEXT_CURSOR, true );
	myPasswordInput = new CTextInputWidget( this, CRect< int >( 250, 115, 148, 26 ), true, "input",
		"data/gfx/ui/login_box_input.xml", TEXT_CURSOR, true );
	myPasswordInput->SetPasswordMode( true );

	myPlayOfflineButton = AddButton( "play offline", "data/gfx/ui/login_box_wide_button.xml", CRect< int >( 56, 218, 148, 43 ) );
	myRegisterButton = AddButton( "register", "data/gfx/ui/login_box_small_button.xml", CRect< int >( 211, 218, 109, 43 ) );
	myLoginButton = AddButton( "login", "data/gfx/ui/login_box_small_button.xml", CRect< int >( 324, 218, 109, 43 ) );
	myRememberMe = new vorn::ui::CCheckboxWidget( this, CRect< int >( 74, 146, 200, 50 ), true, "remember_me",
		"data/gfx/ui/login_box_remember_me.xml", false );
	myTroubleLink = AddButton( "trouble", "data/gfx/ui/login_box_trouble.xml", CRect< int >( 64, 186, 341, 21 ) );
	SetChildText( myDecorations[ 1 ], Localize( "LOL_YOU_MUST_BE" ) );
	SetChildText( myDecorations[ 2 ], Localize( "LOL_EMAIL" ) );
	SetChildText( myDecorations[ 3 ], Localize( "LOL_PASSWORD" ) );
	SetChildText( myRememberMe, Localize( "LOL_REMEMBER_ME" ) );
	SetChildText( myTroubleLink, Localize( "LOL_TROUBLE_SIGNING_IN?" ) );
	SetChildText( myPlayOfflineButton, Localize( "LOL_PLAY_OFFLINE" ) );
	SetChildText( myRegisterButton, Localize( "LOL_REGISTER" ) );
	SetChildText( myLoginButton, Localize( "LOL_LOGIN" ) );

	// The e-mail input must have the focus first, because FocusStep chooses its target from the
	// focused widget. With a remembered e-mail address the step below then lands on the password
	// input.
	SetFocus( myEmailInput );
	const UserInfoRecord& account = CWebInterface::GetSingleton()->GetUserInfo();
	// The password input stays empty even when a password is remembered: StoreAccount puts an MD5
	// digest into the record, from which the typed text cannot be shown again.
	myEmailInput->SetText( account.email );
	myRememberMe->SetChecked( account.rememberMe );
	if( !account.email.empty() )
		FocusStep();

	// Both inputs get the same three slots, so Tab, Escape and Enter act alike whichever of them
	// has the focus.
	for( CTextInputWidget* input : { myEmailInput, myPasswordInput } )
		input->myOnTab.Connect( new vorn::CSlotConnection( this, &CLoginBox::FocusStep ) );
	for( CTextInputWidget* input : { myEmailInput, myPasswordInput } )
		input->myOnEscape.Connect( new vorn::CSlotConnection( this, &CLoginBox::Close ) );
	for( CTextInputWidget* input : { myEmailInput, myPasswordInput } )
		input->myOnEnter.Connect( new vorn::CSlotConnection( this, &CLoginBox::LoginAction ) );
	myTroubleLink->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoginBox::LostPasswordAction ) );
	myLoginButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoginBox::LoginAction ) );
	myRegisterButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoginBox::RegisterAction ) );
	myPlayOfflineButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLoginBox::PlayOfflineAction ) );
}

CLoginBox::~CLoginBox()
{
	// The inputs are read here, in the destructor's body, before the base class destructors run.
	StoreAccount();
}

void CLoginBox::StoreAccount()
{
	CWebInterface* web = CWebInterface::GetSingleton();
	UserInfoRecord& account = web->GetUserInfo();
	account.email = myEmailInput->GetText();
	account.rememberMe = myRememberMe->IsChecked();
	const std::string password = myPasswordInput->GetText();
	// An empty input keeps the remembered password: the player did not
	// type it again.
	if( account.rememberMe && !password.empty() )
		account.password = MD5HexString( password );
	// Comes last, so that the fields set above are in the record when it is saved.
	web->SaveUserInfo();
}

void CLoginBox::Close()
{
	// Only raises the flag; the box is not deleted here.
	if( !IsMoving() )
		myIsDone = true;
}

void CLoginBox::FocusStep()
{
	// With the focus on neither input nothing moves.
	const vorn::ui::CWidget* focused = vorn::ui::GetFocusedWidget();
	if( focused == myEmailInput )
		SetFocus( myPasswordInput );
	else if( focused == myPasswordInput )
		SetFocus( myEmailInput );
}

void CLoginBox::LoginAction()
{
	// The password is passed as typed, not as the digest that StoreAccount makes; empty inputs are
	// passed on too.
	AccountRequests().Login( myEmailInput->GetText(), myPasswordInput->GetText() );
}

void CLoginBox::LostPasswordAction()
{
	AccountRequests().OpenServicePage( "lost_password.php" );
}

void CLoginBox::RegisterAction()
{
	ExecuteConsoleCommand( "Game::OpenPopUp(popup_register)" );
}

void CLoginBox::PlayOfflineAction()
{
	ExecuteConsoleCommand( "Game::OpenPopUp(popup_offline)" );
}

} // end of namespace quillo
