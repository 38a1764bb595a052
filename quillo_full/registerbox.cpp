/*
 * Builds the sign-up box and links its widgets to the form record that the web interface keeps.
 * The constructor fills the inputs from that record, and KeepForm writes them back at a submit or,
 * without one, when the box is destroyed. A submit passes the kept form on to the account
 * requests. The mode, fixed at construction, decides what skipping, closing and Escape do.
 */
#include "quillo_full/registerbox.h"

#include "quillo_full/accountrequests.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/webinterface.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

const char* const TEXT_CURSOR = "data/gfx/ui/login_box_text_cursor.xml";
const char* const SKIP_OFFER = "Game::SkipRegisteration()";
// The labels over the inputs reach to the next column, so that the longest
// of them keeps to one line.
const int LABEL_W = 172;

// With two position texts the box opens there, in welcome mode; otherwise
// at its usual place.
IPopUpWindow* MakeRegisterBox( const std::vector< std::string >& texts )
{
	// Both texts must be there and not empty; with "300" alone the box still opens at (265, 250)
	// in the usual mode. The same test chooses the place and the mode, so the two always go
	// together here.
	const bool placed = texts.size() >= 2 && !texts[ 0 ].empty() && !texts[ 1 ].empty();
	const IPopUpWindow::Position shown = placed ?
		IPopUpWindow::Position( CastFromString< float >( texts[ 0 ] ), CastFromString< float >( texts[ 1 ] ) ) :
		IPopUpWindow::Position( 265, 250 );
	return new CRegisterBox( vorn::ui::CDesktopWidget::GetSingleton(), shown, placed );
}

// Ties the pop-up kind to the function that builds its box. Nothing else here names the object;
// its construction at program start is what counts.
const CPopUpKindRegistration theRegisterKind( POPUP_REGISTER, &MakeRegisterBox );

} // namespace

// The second position keeps the x and has the top at -400. With a height of 314 the bottom edge is
// then at -86, so the whole box lies above the top edge.
CRegisterBox::CRegisterBox( vorn::ui::CWidget* parent, const Position& shown, bool welcomeMode ) :
	CPopUpBox( parent, vorn::CRect< int >( static_cast< int >( shown.x ), static_cast< int >( shown.y ), 493, 314 ),
		"register_box", "data/gfx/ui/register_background.xml", shown, Position( shown.x, -400 ) ),
	myEmailInput( nullptr ),
	myUserNameInput( nullptr ),
	myPasswordInput( nullptr ),
	myRepeatInput( nullptr ),
	myTermsCheckbox( nullptr ),
	myTermsLink( nullptr ),
	mySkipButton( nullptr ),
	mySubmitButton( nullptr ),
	myWelcomeMode( welcomeMode ),
	mySubmitted( false ),
	mySkipLine( welcomeMode ? SKIP_OFFER : "Game::OpenPopUp(popup_login)" )
{
	using vorn::CRect;
	using vorn::ui::CTextInputWidget;

	// The order of these six matters, because the texts are set by index further down: 0 is the
	// title, which gets no text, 1 the description, and 2 to 5 the labels of the inputs.
	myDecorations.reserve( 6 );
	AddDecoration( "data/gfx/ui/register_title.png", CRect< int >( 0, 0, 204, 52 ) );
	AddDecoration( "data/gfx/ui/register_description.xml", CRect< int >( 80, 57, 340, 60 ) );
	// A label that starts at 83 and is 172 wide ends at 255, just before the second column at 259,
	// while the input under it ends at 231.
	AddDecoration( "data/gfx/ui/register_input_desc.xml", CRect< int >( 83, 104, LABEL_W, 21 ) );
	AddDecoration( "data/gfx/ui/register_input_desc.xml", CRect< int >( 259, 104, LABEL_W, 21 ) );
	AddDecoration( "data/gfx/ui/register_input_desc.xml", CRect< int >( 83, 162, LABEL_W, 21 ) );
	AddDecoration( "data/gfx/ui/register_input_desc.xml", CRect< int >( 259, 162, LABEL_W, 21 ) );

	const char* const input = "data/gfx/ui/register_input.xml";
	myEmailInput = new CTextInputWidget( this, CRect< int >( 83, 123, 148, 26 ), true, "input", input, TEXT_CURSOR, true );
	myUserNameInput = new CTextInputWidget( this, CRect< int >( 259, 123, 148, 26 ), true, "input", input, TEXT_CURSOR, true );
	myPasswordInput = new CTextInputWidget( this, CRect< int >( 83, 180, 148, 26 ), true, "input", input, TEXT_CURSOR, true );
	myRepeatInput = new CTextInputWidget( this, CRect< int >( 259, 180, 148, 26 ), true, "input", input, TEXT_CURSOR, true );
	myPasswordInput->SetPasswordMode( true );
	myRepeatInput->SetPasswordMode( true );

	myTermsCheckbox = new vorn::ui::CCheckboxWidget( this, CRect< int >( 83, 229, 200, 25 ), true, "remember_me",
		"data/gfx/ui/register_checkbox.xml", false );
	myTermsLink = AddButton( "trouble", "data/gfx/ui/register_agree_terms.xml", CRect< int >( 112, 229, 318, 21 ) );
	SetChildText( myDecorations[ 1 ], Localize( "LOL_CREATE_YOUR_ACCOUNT" ) );
	SetChildText( myDecorations[ 2 ], Localize( "LOL_EMAIL_ADDRESS" ) );
	SetChildText( myDecorations[ 3 ], Localize( "LOL_USER_NAME" ) );
	SetChildText( myDecorations[ 4 ], Localize( "LOL_PASSWORD_2" ) );
	SetChildText( myDecorations[ 5 ], Localize( "LOL_RE-TYPE_PASSWORD" ) );
	SetChildText( myTermsLink, Localize( "LOL_I_AGREE_TO" ) );
	mySkipButton = AddButton( "cancel", "data/gfx/ui/register_small_button.xml", CRect< int >( 237, 272, 109, 43 ) );
	mySubmitButton = AddButton( "register", "data/gfx/ui/register_small_button.xml", CRect< int >( 356, 272, 109, 43 ) );
	SetChildText( mySkipButton, Localize( "LOL_SKIP" ) );
	SetChildText( mySubmitButton, Localize( "LOL_SUBMIT" ) );

	SetFocus( myEmailInput );
	// The record outlives the box, so what an earlier box kept comes back here, passwords and the
	// tick for the terms included.
	const RegisterFormRecord& form = CWebInterface::GetSingleton()->GetRegisterForm();
	myEmailInput->SetText( form.email );
	myUserNameInput->SetText( form.userName );
	myPasswordInput->SetText( form.password );
	myRepeatInput->SetText( form.passwordAgain );
	myTermsCheckbox->SetChecked( form.termsAccepted );

	CTextInputWidget* const inputs[] = { myEmailInput, myUserNameInput, myPasswordInput, myRepeatInput };
	// The four inputs share one slot for each key. The slots take no sender, so FocusStep looks up
	// the focused input itself.
	for( CTextInputWidget* each : inputs )
		each->myOnTab.Connect( new vorn::CSlotConnection( this, &CRegisterBox::FocusStep ) );
	for( CTextInputWidget* each : inputs )
		each->myOnEscape.Connect( new vorn::CSlotConnection( this, &CRegisterBox::Close ) );
	for( CTextInputWidget* each : inputs )
		each->myOnEnter.Connect( new vorn::CSlotConnection( this, &CRegisterBox::SubmitAction ) );
	myTermsLink->myOnClicked.Connect( new vorn::CSlotConnection( this, &CRegisterBox::TermsAction ) );
	mySubmitButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CRegisterBox::SubmitAction ) );
	mySkipButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CRegisterBox::SkipAction ) );
}

CRegisterBox::~CRegisterBox()
{
	// A submit kept the form and made the box go at once (the message or
	// the connecting box replaced it); keeping it again could bring back
	// the passwords that a successful sign-up has emptied meanwhile.
	if( !mySubmitted )
		KeepForm();
}

void CRegisterBox::KeepForm()
{
	RegisterFormRecord& form = CWebInterface::GetSingleton()->GetRegisterForm();
	form.email = myEmailInput->GetText();
	form.userName = myUserNameInput->GetText();
	form.password = myPasswordInput->GetText();
	form.passwordAgain = myRepeatInput->GetText();
	form.termsAccepted = myTermsCheckbox->IsChecked();
}

// Outside welcome mode this only marks the box as done and deletes nothing, since it also runs
// from an input's own Escape signal.
void CRegisterBox::Close()
{
	if( myWelcomeMode )
		SkipAction();
	else if( !IsMoving() )
		myIsDone = true;
}

// Outside welcome mode nothing is done here, because ClosesOnEscape then returns true. In welcome
// mode the line run is the same one that SkipAction holds.
void CRegisterBox::OnEscPressed()
{
	if( myWelcomeMode )
		ExecuteConsoleCommand( SKIP_OFFER );
}

void CRegisterBox::FocusStep()
{
	vorn::ui::CTextInputWidget* const inputs[] = { myEmailInput, myUserNameInput, myPasswordInput, myRepeatInput };
	const vorn::ui::CWidget* focused = vorn::ui::GetFocusedWidget();
	for( int i = 0; i < 4; ++i )
	{
		if( inputs[ i ] == focused )
		{
			// The remainder leads from the last input back to the first: from the repeated
			// password, index 3, ( 3 + 1 ) % 4 gives 0, the e-mail. When none of the four has the
			// focus, the loop ends and nothing changes.
			SetFocus( inputs[ ( i + 1 ) % 4 ] );
			return;
		}
	}
}

void CRegisterBox::SubmitAction()
{
	// The order matters: the request below is filled from the kept form, so the inputs are stored
	// first. The flag must be set before the request, which can make the box go, as the destructor
	// reads it.
	KeepForm();
	mySubmitted = true;
	// A copy and not a reference, so that the values handed to the request stay the same even if
	// the kept form is changed while the call runs.
	const RegisterFormRecord form = CWebInterface::GetSingleton()->GetRegisterForm();
	AccountRequests().CreateAccount( form.email, form.userName, form.password, form.passwordAgain, form.termsAccepted,
		myWelcomeMode );
}

void CRegisterBox::TermsAction()
{
	AccountRequests().OpenServicePage( "terms_of_use.php" );
}

// Serves the skip button in both modes and Close in welcome mode. The line was chosen in the
// constructor: it declines the offer in welcome mode and opens the login pop-up otherwise.
void CRegisterBox::SkipAction()
{
	// The line may replace this box; it is copied first.
	const std::string line = mySkipLine;
	ExecuteConsoleCommand( line );
}

} // end of namespace quillo
