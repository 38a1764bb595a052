#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/connectingtobox.h"
#include "quillo_full/locales.h"
#include "quillo_full/messagebox.h"
#include "quillo_full/newstarbox.h"
#include "quillo_full/offlinebox.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/shellopen.h"
#include "quillo_full/utils/levelstats.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/localization/localization.h"
#include "vorn/ui/desktopwidget.h"

using namespace quillo;
using vorn::CRect;
using vorn::test::ClickOn;

namespace {

typedef IPopUpWindow::Position Position;

// Notes the lines that reach it as "Note(...)".
class CNoteCommand : public vorn::CConsoleCommand
{
public:
	// Keeps the first argument only; a call with null or no arguments is kept as an empty string,
	// so that it still counts as a line that ran.
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		notes.push_back( args != nullptr && args->Count() > 0 ? args->GetString( 0 ) : std::string() );
		return std::string();
	}
	std::string Execute() override { return Execute( nullptr ); }

	std::vector< std::string > notes;
};

// What the message box asked to open, as the opener would start it.
std::vector< std::vector< std::string > > theOpened;

// Records the call even when the link is refused, in which case the recorded argument list is
// empty. A test can thus tell "asked and refused" (one empty entry) from "never asked" (no entry).
// The result is false for a refusal, and no program is started either way.
bool RecordOpen( const std::string& link )
{
	theOpened.push_back( ShellOpenArguments( link ) );
	return !theOpened.back().empty();
}

// Gives each test English texts, a fresh Note command and a link opener that starts nothing, and
// puts the shared console and opener back afterwards.
class PopUpBoxTest : public vorn::test::CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		// The tests compare with literal English texts such as "Close" and "Error:", so the
		// language has to be fixed before a box is built.
		SetLanguage( "en" );
		// Boxes begin at y -300, above the top edge of the desktop, and the expected rectangles
		// rely on their staying there.
		Desktop()->SetKeepChildrenInside( false );
		// The console gets a pointer to a member of this fixture, so TearDown has to unregister it
		// before the fixture is destroyed.
		vorn::CApplicationFactory::GetSingleton()->GetConsole()->RegisterCommand( "Note", &note );
		theOpened.clear();
		// The opener belongs to the class, not to one box, so the former one is kept here and set
		// again in TearDown.
		myOpener = CMessageBox::SetLinkOpener( &RecordOpen );
	}

	void TearDown() override
	{
		CMessageBox::SetLinkOpener( myOpener );
		vorn::CApplicationFactory::GetSingleton()->GetConsole()->UnregisterCommand( "Note" );
		CUiTest::TearDown();
	}

	// Handler steps until nothing slides or the cap is reached.
	void StepUntilStill( CPopUpHandler& handler )
	{
		// A slide of 550 pixels takes 18 steps each way, so 100 steps leave ample room and the cap
		// is met only when something hangs.
		for( int i = 0; i < 100; ++i )
		{
			// The clock moves by 17 ms because the handler steps at most that often. Stepping
			// comes before the check: a box that is done but still in place looks at rest, and
			// only the next step makes the handler close it.
			Advance( 17 );
			handler.Update();
			const IPopUpWindow* current = handler.GetCurrentWindow();
			// A window on its way out is no longer the current one, so both have to be looked at;
			// with the first check alone the loop would end while a closed box still slides.
			if( ( current == nullptr || !current->IsMoving() ) && handler.GetLeavingWindow() == nullptr )
				return;
		}
		ADD_FAILURE() << "the windows never stopped";
	}

	static std::string TextOf( const vorn::ui::CWidget* widget )
	{
		// A missing widget or sprite gives a text of its own, so that a test expecting an empty
		// text fails when there is nothing to show it.
		return widget != nullptr && widget->GetSprite().IsValid() ? widget->GetSprite()->GetText() : std::string( "<no sprite>" );
	}

	// The child's rectangle counted from the box's corner.
	static CRect< int > Relative( const vorn::ui::CWidget& box, const vorn::ui::CWidget* child )
	{
		CRect< int > rect = child->GetRect();
		// For example, a child at (367, 300) in a box at (251, 249) gives (116, 51), whatever
		// place the box has reached.
		rect.x -= box.GetRect().x;
		rect.y -= box.GetRect().y;
		return rect;
	}

	// The box's children from the first made to the last (the widget keeps
	// its frontmost, the last made, first).
	static std::vector< vorn::ui::CWidget* > InOrderMade( const vorn::ui::CWidget& box )
	{
		return std::vector< vorn::ui::CWidget* >( box.GetChildren().rbegin(), box.GetChildren().rend() );
	}

	// Null both when no window shows and when the current one is of another kind.
	CMessageBox* CurrentMessageBox( CPopUpHandler& handler )
	{
		return dynamic_cast< CMessageBox* >( handler.GetCurrentWindow() );
	}

	CNoteCommand note;

private:
	CMessageBox::LinkOpener myOpener = nullptr;
};

struct SChild
{
	// The expected name of a child, with its rectangle counted from the corner of the box and not
	// from the desktop.
	const char* name;
	CRect< int > rect;
};

// Compares the children one by one in the order made, so a change in the order of construction
// fails even when all the rectangles are right.
void ExpectChildren( const vorn::ui::CWidget& box, const std::vector< vorn::ui::CWidget* >& made, const std::vector< SChild >& expected )
{
	// The failed assertion leaves only this function, which keeps the loop from reading past the
	// shorter list; the calling test goes on.
	ASSERT_EQ( expected.size(), made.size() );
	for( size_t i = 0; i < expected.size(); ++i )
	{
		SCOPED_TRACE( "child " + std::to_string( i ) );
		EXPECT_EQ( expected[ i ].name, made[ i ]->GetName() );
		const CRect< int > rect = made[ i ]->GetRect();
		EXPECT_EQ( expected[ i ].rect.x, rect.x - box.GetRect().x );
		EXPECT_EQ( expected[ i ].rect.y, rect.y - box.GetRect().y );
		EXPECT_EQ( expected[ i ].rect.w, rect.w );
		EXPECT_EQ( expected[ i ].rect.h, rect.h );
		// Children share the adapter of the box itself, which is what gives them its depth offset
		// and screen coordinates.
		EXPECT_EQ( box.GetSpriteAdapter(), made[ i ]->GetSpriteAdapter() );
	}
}

} // namespace

TEST_F( PopUpBoxTest, MessageBoxIsBuiltInOrderAtItsHiddenPlace )
{
	CMessageBox box( Desktop(), "Your level was saved.", "Note(next)", "Done", "" );
	// The message, connecting, offline and new-star boxes all carry this name, so the tests tell
	// the kinds apart by dynamic_cast.
	EXPECT_EQ( "connecting_to", box.GetName() );
	EXPECT_EQ( Desktop(), box.GetParent() );
	EXPECT_EQ( CRect< int >( 251, -300, 521, 171 ), box.GetRect() );
	EXPECT_FALSE( box.IsMoving() );
	EXPECT_FALSE( box.IsDone() );

	// Drawn 40 steps in front, in screen coordinates, and so are its children.
	ASSERT_NE( nullptr, box.GetSpriteAdapter() );
	EXPECT_EQ( -40, box.GetSpriteAdapter()->GetZOffset() );
	EXPECT_TRUE( box.GetSpriteAdapter()->IsScreenSpace() );

	const std::vector< vorn::ui::CWidget* > made = InOrderMade( box );
	ExpectChildren( box, made, {
		{ "login_decoration", CRect< int >( 48, 26, 424, 30 ) },
		{ "login_decoration", CRect< int >( 48, 63, 424, 60 ) },
		{ "login_decoration", CRect< int >( 208, 124, 109, 43 ) },
	} );
	// The title comes first and the text second, although the constructor takes the text first and
	// the title third. The button is a child but not a decoration.
	ASSERT_EQ( 2u, box.GetDecorations().size() );
	EXPECT_EQ( made[ 0 ], box.GetDecorations()[ 0 ] );
	EXPECT_EQ( made[ 1 ], box.GetDecorations()[ 1 ] );
	EXPECT_EQ( made[ 2 ], box.GetButton() );

	EXPECT_EQ( "Done", TextOf( made[ 0 ] ) );
	EXPECT_EQ( "Your level was saved.", TextOf( made[ 1 ] ) );
	EXPECT_EQ( "Close", TextOf( made[ 2 ] ) );
	EXPECT_EQ( "Note(next)", box.GetCommand() );
}

TEST_F( PopUpBoxTest, PlacesAreTruncatedTowardsZero )
{
	CConnectingToBox box( Desktop(), "a", "b" );
	const struct
	{
		// Truncation and rounding down differ below zero: -107.5 becomes -107 and not -108, and
		// -0.9 becomes 0 and not -1. Above zero the fraction is dropped, so 249.7 becomes 249.
		float x, y;
		int expectedX, expectedY;
	} cases[] = {
		{ 251.0f, -107.5f, 251, -107 },
		{ 251.0f, 249.7f, 251, 249 },
		{ -0.9f, 0.9f, 0, 0 },
		{ 10.99f, -300.0f, 10, -300 },
	};
	for( const auto& c : cases )
	{
		box.MoveTo( Position( c.x, c.y ) );
		EXPECT_EQ( c.expectedX, box.GetRect().x ) << c.x;
		EXPECT_EQ( c.expectedY, box.GetRect().y ) << c.y;
		// The children go with the box.
		EXPECT_EQ( CRect< int >( 116, 51, 344, 30 ), Relative( box, box.GetDecorations()[ 0 ] ) );
	}
}

TEST_F( PopUpBoxTest, ConnectingBoxShowsTwoLinesBesideTheSpiral )
{
	CPopUpHandler handler;
	// One text fills the first line; the second line is still built, with an empty text, so the
	// number and places of the children do not depend on the texts.
	ASSERT_TRUE( handler.OpenPopUp( POPUP_CONNECTING, { "Connecting to the server..." } ) );
	CConnectingToBox* box = dynamic_cast< CConnectingToBox* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "connecting_to", box->GetName() );
	ExpectChildren( *box, InOrderMade( *box ), {
		{ "login_decoration", CRect< int >( 116, 51, 344, 30 ) },
		{ "login_decoration", CRect< int >( 116, 84, 344, 30 ) },
		{ "login_decoration", CRect< int >( 75, 51, 300, 32 ) },
	} );
	EXPECT_EQ( "Connecting to the server...", TextOf( box->GetDecorations()[ 0 ] ) );
	EXPECT_EQ( "", TextOf( box->GetDecorations()[ 1 ] ) );
	// The spiral is a picture: it shows no text.
	EXPECT_EQ( "", TextOf( box->GetDecorations()[ 2 ] ) );

	StepUntilStill( handler );
	// The last step of the slide placed it at 249.76; arriving moves nothing.
	EXPECT_EQ( CRect< int >( 251, 249, 521, 171 ), box->GetRect() );
	EXPECT_EQ( CRect< int >( 116, 84, 344, 30 ), Relative( *box, box->GetDecorations()[ 1 ] ) );

	// Two lines, both shown; no text or second line builds anything else.
	ASSERT_TRUE( handler.OpenPopUp( POPUP_CONNECTING, { "Uploading level...", "my level" } ) );
	// The box has to be fetched again: a connecting box waits for no answer, so the new request
	// took its place at once and the old pointer now names the leaving window.
	box = dynamic_cast< CConnectingToBox* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "my level", TextOf( box->GetDecorations()[ 1 ] ) );
	// An empty list is enough for this kind, whereas a message box needs at least two texts. The
	// request comes while the second box is still sliding in and replaces it all the same.
	ASSERT_TRUE( handler.OpenPopUp( POPUP_CONNECTING, {} ) );
	box = dynamic_cast< CConnectingToBox* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "", TextOf( box->GetDecorations()[ 0 ] ) );
}

TEST_F( PopUpBoxTest, ConnectingBoxClosedWhileSlidingInGoesOnceInPlace )
{
	// The answer of a service on the same machine comes before the box has
	// slid in; a message box asked for then replaces it as always.
	for( const bool thenMessage : { false, true } )
	{
		// The first pass lets the closed box go by itself; the second asks for a message box
		// before it has arrived.
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_CONNECTING, { "Downloading level...", "L1" } ) );
		IPopUpWindow* box = handler.GetCurrentWindow();
		ASSERT_NE( nullptr, box );
		Advance( 17 );
		handler.Update();
		ASSERT_TRUE( box->IsMoving() );
		// While the box slides, the request only marks it; the handler closes it once it has
		// arrived.
		handler.ClosePopUp();
		EXPECT_EQ( box, handler.GetCurrentWindow() ) << "a window is never closed while it slides";
		if( thenMessage )
		{
			ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "Sorry", "Game::ClosePopUp()" } ) );
			EXPECT_NE( box, handler.GetCurrentWindow() );
			StepUntilStill( handler );
			EXPECT_NE( nullptr, dynamic_cast< CMessageBox* >( handler.GetCurrentWindow() ) );
			// The message box waits for the player, so the earlier close request must not carry
			// over to it and finish the handler.
			EXPECT_FALSE( handler.IsFinished() );
			continue;
		}
		// The box has to finish sliding in and then slide out, about 36 steps in all, well within
		// the cap.
		for( int i = 0; i < 200 && !handler.IsFinished(); ++i )
		{
			Advance( 17 );
			handler.Update();
		}
		EXPECT_TRUE( handler.IsFinished() );
		EXPECT_EQ( nullptr, handler.GetCurrentWindow() );
	}
}

TEST_F( PopUpBoxTest, MessageBoxTextsByCount )
{
	CPopUpHandler handler;
	// Without a second text there is no command entry, not even an empty one, and the handler
	// builds no box.
	EXPECT_FALSE( handler.OpenPopUp( POPUP_MESSAGEBOX, {} ) );
	EXPECT_FALSE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "only a text" } ) );
	EXPECT_EQ( nullptr, handler.GetCurrentWindow() );

	const struct
	{
		// The place in the list decides the meaning: text, command, title, link, label of the
		// button, label of the second button, its command, and the line run when the box comes in.
		// With two texts the title falls back to "Error:"; an empty label counts as not given, so
		// the six-text case with two empty labels has a "Close" button and no second one.
		std::vector< std::string > texts;
		const char* title;
		const char* link;
		// Empty: the button closes the box.
		const char* button;
		// Empty: no second button.
		const char* decline;
	} cases[] = {
		{ { "Could not log in.", "Note(login)" }, "Error:", "", "", "" },
		{ { "Saved.", "", "Well done" }, "Well done", "", "", "" },
		{ { "Shared.", "Note(x)", "Upload", "https://example.org/level/7" }, "Upload", "https://example.org/level/7", "", "" },
		{ { "Start anew?", "Note(anew)", "New Game", "", "Start" }, "New Game", "", "Start", "" },
		{ { "Shared.", "Note(x)", "Upload", "https://example.org/a", "", "" }, "Upload", "https://example.org/a", "", "" },
		{ { "Start anew?", "Note(anew)", "New Game", "", "Start", "Keep it", "Note(keep)" }, "New Game", "", "Start", "Keep it" },
		{ { "Start anew?", "Note(anew)", "New Game", "", "Start", "Keep it", "Note(keep)", "more" }, "New Game", "", "Start",
			"Keep it" },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.texts[ 0 ] );
		// Each case needs its own handler: a message box waits for an answer, so on a shared one
		// the second request would queue and the first box would be examined again.
		CPopUpHandler own;
		ASSERT_TRUE( own.OpenPopUp( POPUP_MESSAGEBOX, c.texts ) );
		CMessageBox* box = CurrentMessageBox( own );
		ASSERT_NE( nullptr, box );
		EXPECT_EQ( c.title, TextOf( box->GetDecorations()[ 0 ] ) );
		EXPECT_EQ( c.texts[ 0 ], TextOf( box->GetDecorations()[ 1 ] ) );
		EXPECT_EQ( c.texts[ 1 ], box->GetCommand() );
		EXPECT_EQ( c.link, box->GetLink() );
		// The first character of an empty string is zero, so an empty label selects the localized
		// "Close" text as the expected one.
		EXPECT_EQ( *c.button ? std::string( c.button ) : Localize( "LOL_CLOSE" ), TextOf( box->GetButton() ) );
		if( *c.decline )
		{
			ASSERT_NE( nullptr, box->GetDeclineButton() );
			EXPECT_EQ( c.decline, TextOf( box->GetDeclineButton() ) );
		}
		else
		{
			EXPECT_EQ( nullptr, box->GetDeclineButton() );
		}
	}
	// Texts are shown as given, never run.
	ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "Note(text)", "", "Note(title)" } ) );
	CMessageBox* box = CurrentMessageBox( handler );
	ASSERT_NE( nullptr, box );
	StepUntilStill( handler );
	// The command of this box is empty, so a note here could only come from the text or the title
	// being run.
	box->OnEnterPressed();
	EXPECT_EQ( "Note(text)", TextOf( box->GetDecorations()[ 1 ] ) );
	EXPECT_TRUE( note.notes.empty() );
}

TEST_F( PopUpBoxTest, ConfirmClosesThenRunsTheCommandOnce )
{
	for( const bool byButton : { true, false } )
	{
		SCOPED_TRACE( byButton ? "button" : "Enter" );
		// The recorder lives as long as the test, so the line from the first pass must not be
		// counted in the second.
		note.notes.clear();
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "Could not log in.", "Note(again)" } ) );
		CMessageBox* box = CurrentMessageBox( handler );
		ASSERT_NE( nullptr, box );
		StepUntilStill( handler );
		EXPECT_EQ( CRect< int >( 251, 249, 521, 171 ), box->GetRect() );

		if( byButton )
			box->GetButton()->myOnClicked.Emit();
		else
			handler.EnterPressed();
		EXPECT_TRUE( box->IsDone() );
		// The line has run already, within the click or key itself, while the box is still in
		// place and merely marked as done.
		EXPECT_EQ( std::vector< std::string >{ "again" }, note.notes );

		// A second click or Enter before it has gone runs nothing more.
		box->GetButton()->myOnClicked.Emit();
		box->OnEnterPressed();
		EXPECT_EQ( 1u, note.notes.size() );

		// The handler closes it at its next step; it slides out and goes.
		StepUntilStill( handler );
		EXPECT_TRUE( handler.IsFinished() );
		EXPECT_TRUE( handler.IsEmpty() );
	}
}

TEST_F( PopUpBoxTest, ConfirmWithoutCommandOnlyCloses )
{
	CMessageBox box( Desktop(), "Language changed.", "", "Options", "" );
	// Starts the slide but takes no step, so the box is confirmed while still moving. It is the
	// handler that holds Enter back during a slide, not Confirm.
	box.SlideIn();
	box.Confirm();
	EXPECT_TRUE( box.IsDone() );
	EXPECT_TRUE( note.notes.empty() );
}

TEST_F( PopUpBoxTest, EscapeClosesWithoutRunningTheCommand )
{
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "Could not log in.", "Note(again)" } ) );
	CMessageBox* box = CurrentMessageBox( handler );
	StepUntilStill( handler );
	handler.ClosePopUp();
	// A box at rest becomes the leaving window within the call, with no step in between.
	EXPECT_EQ( nullptr, handler.GetCurrentWindow() );
	ASSERT_EQ( box, handler.GetLeavingWindow() );
	// Clicked on its way out, it does nothing either.
	ClickOn( box->GetButton() );
	StepUntilStill( handler );
	EXPECT_TRUE( handler.IsFinished() );
	EXPECT_TRUE( note.notes.empty() );
}

// A question with two answers: the second button stands to the left of the
// first. However the box goes, exactly one answer line runs: the first
// button's, or the second button's, which Enter and every close request
// (Escape, the console's ClosePopUp), also one while the box still slides
// in, give too. A click beside the box answers nothing.
TEST_F( PopUpBoxTest, AQuestionWithTwoAnswersAlwaysHearsOne )
{
	// Start is the first button and runs Note(anew); Keep it is the second and runs Note(keep).
	// The empty fourth text means there is no link.
	const std::vector< std::string > question = { "Start anew?", "Note(anew)", "New Game", "", "Start", "Keep it", "Note(keep)" };
	{
		CMessageBox box( Desktop(), question[ 0 ], question[ 1 ], question[ 2 ], "", question[ 4 ], false, question[ 5 ],
			question[ 6 ] );
		// The pair replaces the single button at x 208. The second button covers 122 to 255 and
		// the first 265 to 398, which leaves a gap of 10 and centres both in the width of 521.
		ExpectChildren( box, InOrderMade( box ), {
			{ "login_decoration", CRect< int >( 48, 26, 424, 30 ) },
			{ "login_decoration", CRect< int >( 48, 63, 424, 60 ) },
			{ "login_decoration", CRect< int >( 265, 124, 133, 43 ) },
			{ "login_decoration", CRect< int >( 122, 124, 133, 43 ) },
		} );
		EXPECT_EQ( "Start", TextOf( box.GetButton() ) );
		EXPECT_EQ( "Keep it", TextOf( box.GetDeclineButton() ) );
		EXPECT_EQ( box.GetDeclineButton(), box.GetReturnButton() ) << "Return keeps";
	}
	{
		CMessageBox box( Desktop(), "Not saved.", "Note(closed)", "Sorry", "" );
		// With no second button, Return falls to the only one there is.
		EXPECT_EQ( box.GetButton(), box.GetReturnButton() );
	}
	// Return gives the answer that keeps what the player has, as Escape
	// does; only the first button starts anew.
	const struct
	{
		// These names also choose the branch in the loop below, so a name changed here has to be
		// changed there too; otherwise nothing is sent to the box.
		const char* what;
		const char* heard;
	} cases[] = {
		{ "first button", "anew" },
		{ "Enter", "keep" },
		{ "second button", "keep" },
		{ "Escape", "keep" },
		{ "Escape while sliding in", "keep" },
		{ "a click beside", "" },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.what );
		note.notes.clear();
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, question ) );
		CMessageBox* box = CurrentMessageBox( handler );
		ASSERT_NE( nullptr, box );
		const std::string what = c.what;
		if( what == "Escape while sliding in" )
		{
			Advance( 17 );
			handler.Update();
			ASSERT_TRUE( box->IsMoving() );
			handler.ClosePopUp();
			EXPECT_EQ( box, handler.GetCurrentWindow() ) << "a window is never closed while it slides";
		}
		// For the close request made during the slide, this runs until the box has arrived,
		// answered and slid out. The handler has deleted it by then, so box must not be used
		// afterwards in that case.
		StepUntilStill( handler );
		if( what == "first button" )
			box->GetButton()->myOnClicked.Emit();
		else if( what == "Enter" )
			handler.EnterPressed();
		else if( what == "second button" )
			box->GetDeclineButton()->myOnClicked.Emit();
		else if( what == "Escape" )
			handler.ClosePopUp();
		else if( what == "a click beside" )
		{
			// The box covers x 251 to 772 and y 249 to 420, so (100, 600) lies outside it.
			Mouse( Desktop(), vorn::ui::EVENT_MOUSE_BUTTON_DOWN, 100, 600 );
			Mouse( Desktop(), vorn::ui::EVENT_MOUSE_BUTTON_UP, 100, 600 );
		}
		// Eighteen steps are enough to slide out. After the click beside the box all 60 run, which
		// shows that the question does not go away later either.
		for( int i = 0; i < 60 && !handler.IsFinished(); ++i )
		{
			Advance( 17 );
			handler.Update();
		}
		if( *c.heard )
		{
			// Comparing the whole list catches a missing answer, a wrong one and a second one
			// alike.
			EXPECT_EQ( std::vector< std::string >{ c.heard }, note.notes );
			EXPECT_TRUE( handler.IsFinished() );
		}
		else
		{
			EXPECT_TRUE( note.notes.empty() );
			EXPECT_EQ( box, handler.GetCurrentWindow() ) << "the question stays";
		}
	}
}

// A message box's shown line runs once, as the box comes in: at once when
// nothing else shows, and only when its turn comes when it waits behind
// another box.
TEST_F( PopUpBoxTest, TheShownLineRunsAsTheBoxComesIn )
{
	const std::vector< std::string > question = { "Start anew?", "Note(anew)", "New Game", "", "Start", "Keep it", "Note(keep)",
		"Note(shown)" };
	{
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, question ) );
		// No step has been taken yet: the line runs inside OpenPopUp when the box can come in at
		// once.
		EXPECT_EQ( std::vector< std::string >{ "shown" }, note.notes );
	}
	note.notes.clear();
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "Not saved.", "", "Sorry" } ) );
	ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, question ) );
	// "Not saved." is a message box and waits for the player, so the question is queued and not
	// shown in its place.
	EXPECT_EQ( 1u, handler.GetWaitingCount() );
	StepUntilStill( handler );
	EXPECT_TRUE( note.notes.empty() ) << "the question waits";
	// Closing the first box brings in the queued one within the same call, and its shown line runs
	// then, before any step.
	handler.ClosePopUp();
	EXPECT_EQ( std::vector< std::string >{ "shown" }, note.notes );
	StepUntilStill( handler );
	EXPECT_EQ( std::vector< std::string >{ "shown" }, note.notes ) << "once";
	// The question must be in place by now, since Enter is ignored during a slide. Enter gives the
	// second button's answer, hence "keep".
	handler.EnterPressed();
	EXPECT_EQ( ( std::vector< std::string >{ "shown", "keep" } ), note.notes );
}

TEST_F( PopUpBoxTest, EnterWhileSlidingInDoesNothing )
{
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "Could not log in.", "Note(again)" } ) );
	Advance( 17 );
	handler.Update();
	ASSERT_TRUE( handler.GetCurrentWindow()->IsMoving() );
	handler.EnterPressed();
	// The key never reaches the box, so a press made before the box is in place cannot answer it.
	EXPECT_FALSE( handler.GetCurrentWindow()->IsDone() );
	EXPECT_TRUE( note.notes.empty() );
}

TEST_F( PopUpBoxTest, CloseWhileSlidingMarksDoneAndTheHandlerClosesWhenStill )
{
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_CONNECTING, { "Connecting..." } ) );
	IPopUpWindow* box = handler.GetCurrentWindow();
	Advance( 17 );
	handler.Update();
	ASSERT_TRUE( box->IsMoving() );
	box->Close();
	EXPECT_TRUE( box->IsDone() );
	int steps = 0;
	while( handler.GetCurrentWindow() == box && steps < 100 )
	{
		// Holds before every step while the box is current: the step in which it arrives is also
		// the one that closes it, so a box already done never rests in place.
		EXPECT_TRUE( box->IsMoving() );
		Advance( 17 );
		handler.Update();
		++steps;
	}
	EXPECT_EQ( box, handler.GetLeavingWindow() );
	StepUntilStill( handler );
	EXPECT_TRUE( handler.IsFinished() );
}

TEST_F( PopUpBoxTest, ClickingTheTextOpensItsWebLinkInstead )
{
	const struct
	{
		const char* link;
		// The program and its argument as the opener would start them; an empty list stands for a
		// refusal.
		std::vector< std::string > opened;
	} cases[] = {
		{ "https://example.org/level/7", { "xdg-open", "https://example.org/level/7" } },
		{ "http://example.org/x", { "xdg-open", "http://example.org/x" } },
		// Anything else is refused: nothing is started.
		{ "file:///etc/passwd", {} },
		{ "--help", {} },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.link );
		theOpened.clear();
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_MESSAGEBOX, { "Shared.", "Note(x)", "Upload", c.link } ) );
		CMessageBox* box = CurrentMessageBox( handler );
		ASSERT_NE( nullptr, box );
		StepUntilStill( handler );
		// The text line is a button widget kept among the decorations. The cast is unchecked, so
		// the index has to stay that of the text, 1, and not that of the title.
		static_cast< vorn::ui::CButtonWidget* >( box->GetDecorations()[ 1 ] )->myOnClicked.Emit();
		EXPECT_TRUE( box->IsDone() );
		// The opener is asked once even for a link it refuses, and the box closes all the same.
		// The click takes the place of the answer, so Note(x) does not run.
		ASSERT_EQ( 1u, theOpened.size() );
		EXPECT_EQ( c.opened, theOpened[ 0 ] );
		EXPECT_TRUE( note.notes.empty() );
		StepUntilStill( handler );
		EXPECT_TRUE( handler.IsFinished() );
	}

	// Without a link the text is only a text.
	theOpened.clear();
	CMessageBox plain( Desktop(), "Saved.", "Note(x)", "Done", "" );
	plain.SlideIn();
	static_cast< vorn::ui::CButtonWidget* >( plain.GetDecorations()[ 1 ] )->myOnClicked.Emit();
	EXPECT_FALSE( plain.IsDone() );
	EXPECT_TRUE( theOpened.empty() );
	EXPECT_TRUE( note.notes.empty() );
}

TEST_F( PopUpBoxTest, RefusedLinkThroughTheGamesOpenerLogsOneLine )
{
	// Null brings back the game's own opener in place of the recorder. The link used here is one
	// it refuses, so the test starts no program; TearDown sets the former opener again.
	CMessageBox::SetLinkOpener( nullptr );
	vorn::test::CLogCatcher log;
	CMessageBox box( Desktop(), "Shared.", "Note(x)", "Upload", "file:///etc/passwd" );
	box.SlideIn();
	box.OpenLink();
	EXPECT_TRUE( box.IsDone() );
	EXPECT_EQ( 1, log.Count( "refused" ) );
	EXPECT_TRUE( note.notes.empty() );
}

TEST_F( PopUpBoxTest, TimePlayedShowsThePlayTimeOfTheGameInProgress )
{
	vorn::test::CLogCatcher log;
	// The time is in milliseconds and shown as minutes, seconds and hundredths: 83456 ms is 1
	// minute, 23 seconds and 456 ms, and the last digit is dropped, giving 01:23:45. The log line
	// keeps the raw number.
	CLevelStats::GetSingleton().myTime = 83456;
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_TIMEPLAYED, { "ignored" } ) );
	CMessageBox* box = CurrentMessageBox( handler );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "Time:", TextOf( box->GetDecorations()[ 0 ] ) );
	EXPECT_EQ( "01:23:45", TextOf( box->GetDecorations()[ 1 ] ) );
	EXPECT_EQ( "Game::ClosePopUp()", box->GetCommand() );
	EXPECT_EQ( "", box->GetLink() );
	EXPECT_EQ( 1, log.Count( "Time: 83456" ) );
	// The statistics are shared by the whole program, so the time set here would otherwise reach
	// later tests.
	CLevelStats::GetSingleton().Reset();
}

TEST_F( PopUpBoxTest, OfflineBoxIsBuiltInOrder )
{
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_OFFLINE, {} ) );
	COfflineBox* box = dynamic_cast< COfflineBox* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "connecting_to", box->GetName() );
	EXPECT_EQ( CRect< int >( 276, -300, 472, 261 ), box->GetRect() );
	EXPECT_EQ( -40, box->GetSpriteAdapter()->GetZOffset() );

	const std::vector< vorn::ui::CWidget* > made = InOrderMade( *box );
	ExpectChildren( *box, made, {
		{ "login_decoration", CRect< int >( 64, 51, 365, 90 ) },
		{ "remember_me", CRect< int >( 74, 185, 200, 50 ) },
		{ "play offline", CRect< int >( 290, 218, 148, 43 ) },
		{ "login", CRect< int >( 173, 218, 109, 43 ) },
	} );
	ASSERT_EQ( 2u, box->GetDecorations().size() );
	// The first slot stays empty and the text is in the second, so code that walks the decorations
	// has to expect null.
	EXPECT_EQ( nullptr, box->GetDecorations()[ 0 ] );
	EXPECT_EQ( made[ 0 ], box->GetDecorations()[ 1 ] );
	EXPECT_EQ( made[ 1 ], box->GetPermanentCheckBox() );
	EXPECT_EQ( made[ 2 ], box->GetPlayOfflineButton() );
	EXPECT_EQ( made[ 3 ], box->GetCancelButton() );
	EXPECT_FALSE( box->GetPermanentCheckBox()->IsChecked() );

	EXPECT_EQ( Localize( "LOL_SOME_OF_THE" ), TextOf( made[ 0 ] ) );
	EXPECT_EQ( Localize( "LOL_PERMANENTLY_OFFLINE" ), TextOf( made[ 1 ] ) );
	EXPECT_EQ( Localize( "LOL_PLAY_OFFLINE" ), TextOf( made[ 2 ] ) );
	EXPECT_EQ( Localize( "LOL_CANCEL" ), TextOf( made[ 3 ] ) );
	// Localize answers with the key itself when a text is missing, so the comparisons above would
	// hold with no translation at all; this one shows that a real text was found.
	EXPECT_NE( "LOL_SOME_OF_THE", TextOf( made[ 0 ] ) );
}

// The permanent choice follows the check box whatever it was, and only the
// play-offline button changes it.
TEST_F( PopUpBoxTest, OfflineBoxPlayOfflineSetsTheOptionFromTheCheckBox )
{
	const struct
	{
		// The check box starts unchecked whatever the option was. That is why "was on, checked"
		// toggles it once and expects the option on, while "was on, unchecked" leaves it alone and
		// expects the option off.
		bool before;
		bool checked;
	} cases[] = { { true, false }, { false, true }, { false, false }, { true, true } };
	// A reference into the global options, so each assignment here changes what the box sees; the
	// value found at the start is put back at the end.
	bool& playOffline = GameOptions().playOffline;
	const bool kept = playOffline;
	for( const auto& c : cases )
	{
		SCOPED_TRACE( std::string( c.before ? "was on" : "was off" ) + ( c.checked ? ", checked" : ", unchecked" ) );
		playOffline = c.before;
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_OFFLINE, {} ) );
		COfflineBox* box = dynamic_cast< COfflineBox* >( handler.GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		StepUntilStill( handler );
		if( c.checked )
			box->GetPermanentCheckBox()->Toggle();
		EXPECT_EQ( c.before, playOffline ) << "the check box alone changes nothing";
		box->GetPlayOfflineButton()->myOnClicked.Emit();
		EXPECT_EQ( c.checked, playOffline );
		EXPECT_TRUE( box->IsDone() );
		StepUntilStill( handler );
		EXPECT_TRUE( handler.IsFinished() );
	}

	// Checked, then closed by Escape: the option stays.
	playOffline = false;
	{
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_OFFLINE, {} ) );
		COfflineBox* box = dynamic_cast< COfflineBox* >( handler.GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		StepUntilStill( handler );
		box->GetPermanentCheckBox()->Toggle();
		handler.ClosePopUp();
		StepUntilStill( handler );
		EXPECT_TRUE( handler.IsFinished() );
	}
	EXPECT_FALSE( playOffline );
	playOffline = kept;
}

// Stands in for the game task: notes the lines sent to "Game".
class CGameLinesTask : public vorn::CTask
{
public:
	void Update() override {}
	bool HandleConsoleCommand( const std::string& line ) override
	{
		ourLines.push_back( line );
		return true;
	}
	// Static because the factory creates the task from its registered name and the test never
	// holds the object.
	static std::vector< std::string > ourLines;
};
std::vector< std::string > CGameLinesTask::ourLines;

TEST_F( PopUpBoxTest, OfflineBoxCancelGoesBackToTheLoginBox )
{
	vorn::CTaskFactory::GetSingleton()->GetMakers().Register< CGameLinesTask >( "popupboxes_gamelines" );
	// The task has to run under the name "Game", since that is where the Cancel button sends its
	// line.
	ASSERT_TRUE( vorn::CTaskFactory::GetSingleton()->StartTask( "popupboxes_gamelines", "Game", 10, nullptr ) );
	CGameLinesTask::ourLines.clear();
	GameOptions().playOffline = true;
	{
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( POPUP_OFFLINE, {} ) );
		COfflineBox* box = dynamic_cast< COfflineBox* >( handler.GetCurrentWindow() );
		ASSERT_NE( nullptr, box );
		StepUntilStill( handler );
		box->GetPermanentCheckBox()->Toggle();
		box->GetCancelButton()->myOnClicked.Emit();
		// The task receives the line without the name it was addressed to. Cancel asks for the
		// login box and leaves the option as it was, although the check box was toggled.
		EXPECT_EQ( std::vector< std::string >{ "OpenPopUp(popup_login)" }, CGameLinesTask::ourLines );
		EXPECT_TRUE( GameOptions().playOffline );
	}
	// The task is stopped and then removed, so that no "Game" is left to catch lines in later
	// tests.
	vorn::CTaskFactory::GetSingleton()->StopTask( "Game" );
	vorn::CTaskFactory::GetSingleton()->RemoveDeadTasks();
	GameOptions().playOffline = false;
}

TEST_F( PopUpBoxTest, NewStarBoxKeepsItsEnglishLinesInAnyLanguage )
{
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( POPUP_NEWSTARBOX, {} ) );
	CNewStarBox* box = dynamic_cast< CNewStarBox* >( handler.GetCurrentWindow() );
	ASSERT_NE( nullptr, box );
	EXPECT_EQ( "connecting_to", box->GetName() );
	EXPECT_EQ( CRect< int >( 251, -300, 521, 171 ), box->GetRect() );
	const std::vector< vorn::ui::CWidget* > made = InOrderMade( *box );
	ExpectChildren( *box, made, {
		{ "login_decoration", CRect< int >( 172, 51, 315, 30 ) },
		{ "login_decoration", CRect< int >( 172, 84, 315, 30 ) },
		{ "login_decoration", CRect< int >( 208, 124, 109, 43 ) },
	} );
	ASSERT_EQ( 3u, box->GetDecorations().size() );
	EXPECT_EQ( made[ 0 ], box->GetDecorations()[ 0 ] );
	EXPECT_EQ( made[ 1 ], box->GetDecorations()[ 1 ] );
	EXPECT_EQ( nullptr, box->GetDecorations()[ 2 ] );
	EXPECT_EQ( made[ 2 ], box->GetCloseButton() );
	EXPECT_EQ( "You've earned a new star!", TextOf( made[ 0 ] ) );
	EXPECT_EQ( "For doing multiple solutions.", TextOf( made[ 1 ] ) );
	EXPECT_EQ( "OK", TextOf( made[ 2 ] ) );

	// In a language without those lines (here: a table with no texts, so
	// keys answer themselves) the button follows it, the lines stay English.
	vorn::CLocalization::SetSingleton( new vorn::CLocalization );
	// Built directly on the desktop because the texts are chosen during construction; the
	// handler's own box keeps the English ones it was made with.
	CNewStarBox other( Desktop() );
	EXPECT_EQ( "You've earned a new star!", TextOf( other.GetDecorations()[ 0 ] ) );
	EXPECT_EQ( "For doing multiple solutions.", TextOf( other.GetDecorations()[ 1 ] ) );
	EXPECT_EQ( Localize( "LOL_OK" ), TextOf( other.GetCloseButton() ) );
	// The line above compares two results from the same table; this one proves that the table
	// really changed.
	EXPECT_NE( "OK", TextOf( other.GetCloseButton() ) );
	SetLanguage( "en" );

	// Enter does nothing; the button closes it.
	StepUntilStill( handler );
	// Sent once the box is at rest, so it is the box that ignores Enter and not the handler
	// holding the key back during a slide.
	handler.EnterPressed();
	EXPECT_FALSE( box->IsDone() );
	box->GetCloseButton()->myOnClicked.Emit();
	EXPECT_TRUE( box->IsDone() );
	StepUntilStill( handler );
	EXPECT_TRUE( handler.IsFinished() );
}
