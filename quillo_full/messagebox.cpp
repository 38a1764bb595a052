#include "quillo_full/messagebox.h"

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/shellopen.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/utils/levelstats.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

CMessageBox::LinkOpener theLinkOpener = &ShellOpen;

vorn::ui::CWidget* Desktop()
{
	return vorn::ui::CDesktopWidget::GetSingleton();
}

// The text at the index, empty when there is none.
std::string TextAt( const std::vector< std::string >& texts, size_t index )
{
	return index < texts.size() ? texts[ index ] : std::string();
}

// Text, command, then the title ("Error:" without one), the link, the
// button's text, the decline button's text and command, and the line run as
// the box comes in; fewer than two texts make no box.
IPopUpWindow* MakeAnyMessageBox( const std::vector< std::string >& texts, bool isLong )
{
	if( texts.size() < 2 )
		return nullptr;
	const std::string title = texts.size() >= 3 ? texts[ 2 ] : std::string( "Error:" );
	return new CMessageBox( Desktop(), texts[ 0 ], texts[ 1 ], title, TextAt( texts, 3 ), TextAt( texts, 4 ), isLong,
		TextAt( texts, 5 ), TextAt( texts, 6 ), TextAt( texts, 7 ) );
}

IPopUpWindow* MakeMessageBox( const std::vector< std::string >& texts )
{
	return MakeAnyMessageBox( texts, false );
}

IPopUpWindow* MakeLongMessageBox( const std::vector< std::string >& texts )
{
	return MakeAnyMessageBox( texts, true );
}

// The play time of the game in progress.
IPopUpWindow* MakeTimePlayedBox( const std::vector< std::string >& )
{
	const unsigned int time = CLevelStats::GetSingleton().myTime;
	*vorn::CLog::GetSingleton() << "Time: " << time << std::endl;
	return new CMessageBox( Desktop(), FormatPlayTime( time ), "Game::ClosePopUp()", Localize( "LOL_TIME:" ), "" );
}

const CPopUpKindRegistration theMessageBoxKind( POPUP_MESSAGEBOX, &MakeMessageBox );
const CPopUpKindRegistration theLongMessageBoxKind( POPUP_LONGMESSAGEBOX, &MakeLongMessageBox );

// The long box's text and button lie this much lower, on a card this much
// taller, which stands this much higher on the screen.
const int LONG_EXTRA = 60;
// The height of the long box's text: every message box grows to hold that
// much of its text before its paths are shortened or its shorter wording
// shown.
const int LONG_TEXT_ROOM = 118;
// The button's place alone, and a question's two wider buttons side by
// side.
const int BUTTON_X = 208;
const int BUTTON_W = 109;
const int DECLINE_X = 122;
const int CONFIRM_X = 265;
const int QUESTION_BUTTON_W = 133;
const CPopUpKindRegistration theTimePlayedKind( POPUP_TIMEPLAYED, &MakeTimePlayedBox );

} // namespace

CMessageBox::CMessageBox( vorn::ui::CWidget* parent, const std::string& text, const std::string& command,
	const std::string& title, const std::string& link, const std::string& buttonText, bool isLong,
	const std::string& declineText, const std::string& declineCommand, const std::string& shownCommand ) :
	CPopUpBox( parent, vorn::CRect< int >( 251, isLong ? 250 - LONG_EXTRA / 2 : 250, 521, isLong ? 171 + LONG_EXTRA : 171 ), "connecting_to",
		isLong ? "data/gfx/ui/message_box_long_background.xml" : "data/gfx/ui/connecting_to_background.xml",
		Position( 251, isLong ? 250 - LONG_EXTRA / 2 : 250 ), Position( 251, -300 ) ),
	myButton( nullptr ),
	myDeclineButton( nullptr ),
	myDeclineCommand( declineCommand ),
	myShownCommand( shownCommand ),
	myLink( link )
{
	myDecorations.reserve( 2 );
	vorn::ui::CButtonWidget* title_label = AddDecoration( "data/gfx/ui/message_box_title.xml", vorn::CRect< int >( 48, 26, 424, 30 ) );
	const int extra = isLong ? LONG_EXTRA : 0;
	vorn::ui::CButtonWidget* text_label = AddDecoration( isLong ? "data/gfx/ui/message_box_long_text.xml" : "data/gfx/ui/message_box_text.xml",
		vorn::CRect< int >( 48, 63, 424, 60 + extra ) );
	const bool asks = !declineText.empty();
	if( asks )
		myButton = AddButton( "login_decoration", "data/gfx/ui/message_box_question_button.xml",
			vorn::CRect< int >( CONFIRM_X, 124 + extra, QUESTION_BUTTON_W, 43 ) );
	else
		myButton = AddButton( "login_decoration", "data/gfx/ui/message_box_button.xml",
			vorn::CRect< int >( BUTTON_X, 124 + extra, BUTTON_W, 43 ) );
	// The answer that Return gives, in the look that says so.
	if( asks )
		myDeclineButton = AddButton( "login_decoration", "data/gfx/ui/message_box_default_button.xml",
			vorn::CRect< int >( DECLINE_X, 124 + extra, QUESTION_BUTTON_W, 43 ) );

	SetChildText( title_label, title );
	const std::string shown = SetChildText( text_label, text, LONG_TEXT_ROOM );
	// What the box says, for the developer's log.
	vorn::CLog::GetSingleton()->Debug() << "Message box: " << title << " - " << shown << std::endl;
	SetChildText( myButton, buttonText.empty() ? Localize( "LOL_CLOSE" ) : buttonText );
	SetChildText( myDeclineButton, declineText );
	myCommand = command;

	myButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMessageBox::Confirm ) );
	if( myDeclineButton )
		myDeclineButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMessageBox::Decline ) );
	if( !myLink.empty() )
		text_label->myOnClicked.Connect( new vorn::CSlotConnection( this, &CMessageBox::OpenLink ) );
}

void CMessageBox::SlideIn()
{
	CPopUpBox::SlideIn();
	if( myShownCommand.empty() )
		return;
	// Once; the line may reach the handler that is showing this box.
	std::string command;
	command.swap( myShownCommand );
	ExecuteConsoleCommand( command );
}

void CMessageBox::OnEnterPressed()
{
	if( myDeclineButton )
		Decline();
	else
		Confirm();
}

void CMessageBox::OnEscPressed()
{
	// The handler asks on every close, also once the box is done; without a
	// second answer Escape closes without running the command.
	if( myDeclineButton )
		Decline();
}

void CMessageBox::Confirm()
{
	Answer( myCommand );
}

void CMessageBox::Decline()
{
	Answer( myDeclineCommand );
}

void CMessageBox::Answer( const std::string& line )
{
	// Once only.
	if( myIsDone )
		return;
	myIsDone = true;
	if( line.empty() )
		return;
	// The line may replace this box; nothing of it is touched afterwards.
	const std::string command = line;
	ExecuteConsoleCommand( command );
}

void CMessageBox::OpenLink()
{
	if( myIsDone )
		return;
	myIsDone = true;
	theLinkOpener( myLink );
}

CMessageBox::LinkOpener CMessageBox::SetLinkOpener( LinkOpener opener )
{
	const LinkOpener before = theLinkOpener;
	theLinkOpener = opener != nullptr ? opener : &ShellOpen;
	return before;
}

} // end of namespace quillo
