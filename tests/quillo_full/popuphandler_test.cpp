#include "quillo_full/popuphandler.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

using namespace quillo;

namespace {

typedef IPopUpWindow::Position Position;

// A window that notes what the handler asks of it.
class CProbeWindow : public IPopUpWindow
{
public:
	CProbeWindow( const Position& shown, const Position& hidden, int* alive = nullptr ) :
		IPopUpWindow( shown, hidden ),
		myAlive( alive )
	{
		if( myAlive )
			++*myAlive;
	}
	~CProbeWindow() override
	{
		if( myAlive )
			--*myAlive;
	}

	void MoveTo( const Position& position ) override
	{
		moves.push_back( position );
	}
	void OnEscPressed() override { ++escapes; }
	void OnEnterPressed() override { ++enters; }

	std::vector< Position > moves;
	int escapes = 0;
	int enters = 0;

private:
	int* myAlive;
};

// A box on the desktop, as the game's boxes are.
class CProbeBox : public CProbeWindow, public vorn::ui::CWidget
{
public:
	explicit CProbeBox( int* alive ) :
		CProbeWindow( Position( 276, 250 ), Position( 276, -300 ), alive ),
		vorn::ui::CWidget( vorn::ui::CDesktopWidget::GetSingleton(), vorn::CRect< int >( 0, 0, 100, 100 ), false, "box", "" )
	{
	}
};

int StepsToArrive( IPopUpWindow& window )
{
	int steps = 0;
	while( window.IsMoving() && steps < 1000 )
	{
		window.Update();
		++steps;
	}
	return steps;
}

class PopUpHandlerTest : public vorn::test::CUiTest
{
protected:
	// Frames of the owner, some milliseconds apart.
	void Frames( CPopUpHandler& handler, int count, unsigned int ms )
	{
		for( int i = 0; i < count; ++i )
		{
			Advance( ms );
			handler.Update();
		}
	}

	CProbeWindow* Probe( int* alive = nullptr )
	{
		return new CProbeWindow( Position( 276, 250 ), Position( 276, -300 ), alive );
	}
};

} // namespace

TEST( PopUpWindow, SlidesAThirdOfTheWayEachStep )
{
	CProbeWindow login( Position( 276, 250 ), Position( 276, -300 ) );
	EXPECT_FALSE( login.IsMoving() );
	login.SlideIn();
	login.Update();
	EXPECT_FLOAT_EQ( -107.5f, login.GetCurrentPosition().y );
	EXPECT_EQ( 18, 1 + StepsToArrive( login ) );
	EXPECT_EQ( 18u, login.moves.size() );
	EXPECT_NEAR( 249.76f, login.moves.back().y, 0.01f );
	// The snapping step stores the target and moves nothing.
	login.Update();
	EXPECT_EQ( 250.0f, login.GetCurrentPosition().y );
	EXPECT_EQ( 18u, login.moves.size() );

	login.SlideOut();
	EXPECT_EQ( 18, StepsToArrive( login ) );

	CProbeWindow registration( Position( 543, 371 ), Position( 543, -400 ) );
	registration.SlideIn();
	EXPECT_EQ( 19, StepsToArrive( registration ) );
}

TEST( PopUpWindow, ASquaredDistanceOfOneTenthHasArrived )
{
	const float d = std::sqrt( 0.1f );
	CProbeWindow window( Position( d, 0 ), Position( 0, 0 ) );
	window.SlideIn();
	EXPECT_EQ( d * d > 0.1f, window.IsMoving() );
	CProbeWindow still( Position( 5, 5 ), Position( 5, 5 ) );
	still.SlideIn();
	EXPECT_FALSE( still.IsMoving() );
	still.Close();
	EXPECT_TRUE( still.IsDone() );
}

TEST( PopUpKinds, Names )
{
	EXPECT_EQ( 2, PopUpKindFromName( "popup_messagebox" ) );
	EXPECT_EQ( 12, PopUpKindFromName( "popup_newstarbox" ) );
	EXPECT_EQ( 7, PopUpKindFromName( "popup_register" ) );
	EXPECT_EQ( 0, PopUpKindFromName( "POPUP_LOGIN" ) );
	EXPECT_EQ( 0, PopUpKindFromName( "anything" ) );
}

TEST_F( PopUpHandlerTest, StepsAtMostEverySeventeenMilliseconds )
{
	CPopUpHandler handler;
	CProbeWindow* window = Probe();
	handler.ShowPopUp( window );
	Frames( handler, 10, 10 );
	// Frames 10 ms apart: a step on every second frame.
	EXPECT_EQ( 5u, window->moves.size() );
	Frames( handler, 3, 17 );
	EXPECT_EQ( 8u, window->moves.size() );
}

TEST_F( PopUpHandlerTest, KeysWhileSliding )
{
	CPopUpHandler handler;
	CProbeWindow* window = Probe();
	handler.ShowPopUp( window );
	Frames( handler, 2, 17 );
	handler.EnterPressed();
	EXPECT_EQ( 0, window->enters );
	handler.ClosePopUp();
	EXPECT_EQ( 1, window->escapes );
	EXPECT_EQ( window, handler.GetCurrentWindow() );

	Frames( handler, 40, 17 );
	handler.EnterPressed();
	EXPECT_EQ( 1, window->enters );
}

TEST_F( PopUpHandlerTest, DoneWhileSlidingClosesAtTheFirstStillStep )
{
	CPopUpHandler handler;
	CProbeWindow* window = Probe();
	handler.ShowPopUp( window );
	window->Close();
	int steps = 0;
	while( handler.GetCurrentWindow() == window && steps < 100 )
	{
		Frames( handler, 1, 17 );
		++steps;
	}
	EXPECT_EQ( nullptr, handler.GetCurrentWindow() );
	EXPECT_EQ( window, handler.GetLeavingWindow() );
	// Every step while it slid asked it again.
	EXPECT_EQ( steps, window->escapes );
	Frames( handler, 40, 17 );
	EXPECT_TRUE( handler.IsFinished() );
}

TEST_F( PopUpHandlerTest, AThirdWindowSendsTheFirstAway )
{
	int alive = 0;
	CPopUpHandler handler;
	handler.ShowPopUp( Probe( &alive ) );
	Frames( handler, 30, 17 );
	handler.ShowPopUp( Probe( &alive ) );
	Frames( handler, 2, 17 );
	EXPECT_EQ( 2, alive );
	handler.ShowPopUp( Probe( &alive ) );
	EXPECT_EQ( 2, alive );
	Frames( handler, 40, 17 );
	EXPECT_EQ( 1, alive );
	EXPECT_FALSE( handler.IsFinished() );
}

TEST_F( PopUpHandlerTest, CloseThenOpenDoesNotFinish )
{
	// The kind is registered once in the program, its count anew in each run.
	static int made;
	made = 0;
	static const CPopUpKindRegistration probeKind( 90, []( const std::vector< std::string >& texts ) -> IPopUpWindow* {
		++made;
		return texts.empty() ? nullptr : new CProbeWindow( Position( 276, 250 ), Position( 276, -300 ) );
	} );
	CPopUpHandler handler;
	EXPECT_TRUE( handler.OpenPopUp( 90, { "a" } ) );
	Frames( handler, 30, 17 );
	handler.ClosePopUp();
	Frames( handler, 2, 17 );
	EXPECT_TRUE( handler.OpenPopUp( 90, { "b" } ) );
	Frames( handler, 40, 17 );
	EXPECT_FALSE( handler.IsFinished() );
	EXPECT_NE( nullptr, handler.GetCurrentWindow() );

	// A request that builds nothing does not undo a close under way.
	handler.ClosePopUp();
	EXPECT_FALSE( handler.OpenPopUp( 90, {} ) );
	EXPECT_FALSE( handler.OpenPopUp( 55, { "x" } ) );
	Frames( handler, 40, 17 );
	EXPECT_TRUE( handler.IsFinished() );

	// Shown after the handler finished: it is shown, not finished again.
	EXPECT_TRUE( handler.OpenPopUp( 90, { "c" } ) );
	EXPECT_FALSE( handler.IsFinished() );
	EXPECT_EQ( 4, made );
}

TEST_F( PopUpHandlerTest, StopEventsCoverTheScreenWhileTheHandlerLives )
{
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	const size_t before = desktop->GetChildren().size();
	{
		CPopUpHandler handler;
		ASSERT_EQ( before + 1, desktop->GetChildren().size() );
		EXPECT_EQ( "stop_events", desktop->GetChildren().back()->GetName() );
	}
	EXPECT_EQ( before, desktop->GetChildren().size() );
}

// When the program ends, the UI task may end before the game: the desktop
// goes first with every box on it. The handler then lets go of its boxes
// without deleting them again; a window that is no widget it still deletes.
TEST_F( PopUpHandlerTest, TheDesktopGoingFirstLeavesTheHandlerNothingToDeleteTwice )
{
	int boxes = 0;
	int others = 0;
	std::unique_ptr< CPopUpHandler > handler( new CPopUpHandler );
	handler->ShowPopUp( new CProbeBox( &boxes ) );
	handler->ShowPopUp( new CProbeBox( &boxes ) );
	ASSERT_EQ( 2, boxes );
	ASSERT_NE( nullptr, handler->GetLeavingWindow() );
	delete vorn::ui::CDesktopWidget::GetSingleton();
	EXPECT_EQ( 0, boxes );
	handler.reset();

	handler.reset( new CPopUpHandler );
	handler->ShowPopUp( Probe( &others ) );
	handler->ShowPopUp( new CProbeBox( &boxes ) );
	delete vorn::ui::CDesktopWidget::GetSingleton();
	handler.reset();
	EXPECT_EQ( 0, others );
	EXPECT_EQ( 0, boxes );
}

// A window that stays on Escape (the welcome page's sign-up box) hears it
// and stays, and a box asked for meanwhile keeps waiting behind it; a close
// request closes it and brings the waiting one. Any other window goes on
// Escape.
TEST_F( PopUpHandlerTest, EscapeLeavesAWindowThatStaysOnEscape )
{
	class CStayingProbe : public CProbeWindow
	{
	public:
		CStayingProbe() : CProbeWindow( Position( 276, 250 ), Position( 276, -300 ) ) {}
		bool ClosesOnEscape() const override { return false; }
	};
	static const CPopUpKindRegistration waitingKind( 95, []( const std::vector< std::string >& ) -> IPopUpWindow* {
		return new CProbeWindow( Position( 276, 250 ), Position( 276, -300 ) );
	} );
	CPopUpHandler handler;
	CStayingProbe* staying = new CStayingProbe;
	handler.ShowPopUp( staying );
	Frames( handler, 40, 17 );
	ASSERT_TRUE( handler.OpenPopUp( 95, {} ) );
	handler.EscPressed();
	EXPECT_EQ( 1, staying->escapes );
	EXPECT_EQ( staying, handler.GetCurrentWindow() );
	EXPECT_EQ( 1u, handler.GetWaitingCount() );

	handler.ClosePopUp();
	EXPECT_EQ( staying, handler.GetLeavingWindow() );
	EXPECT_EQ( 0u, handler.GetWaitingCount() );
	IPopUpWindow* next = handler.GetCurrentWindow();
	ASSERT_NE( nullptr, next );
	Frames( handler, 40, 17 );
	handler.EscPressed();
	EXPECT_EQ( nullptr, handler.GetCurrentWindow() );
	EXPECT_EQ( next, handler.GetLeavingWindow() );
}

// A screen below may make widgets while a box shows (the logo's stop widget
// comes over a box asked for at the start): they go behind the boxes, the
// one shown in front, and the stop widget, so that the boxes take their
// clicks and show over them.
TEST_F( PopUpHandlerTest, WidgetsMadeWhileBoxesShowGoBehindThem )
{
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	desktop->Resize( 1024, 768 );
	int boxes = 0;
	CPopUpHandler handler;
	handler.ShowPopUp( new CProbeBox( &boxes ) );
	CProbeBox* shown = new CProbeBox( &boxes );
	handler.ShowPopUp( shown );
	vorn::ui::CWidget* leaving = dynamic_cast< vorn::ui::CWidget* >( handler.GetLeavingWindow() );
	ASSERT_NE( nullptr, leaving );
	const vorn::CRect< int > whole( 0, 0, 1024, 768 );
	std::unique_ptr< vorn::ui::CWidget > screen( new vorn::ui::CWidget( desktop, whole, false, "screen", "" ) );
	std::unique_ptr< vorn::ui::CWidget > later( new vorn::ui::CWidget( desktop, whole, false, "later", "" ) );
	ASSERT_EQ( later.get(), desktop->GetChildren().front() );

	handler.KeepInFront();
	const std::vector< vorn::ui::CWidget* > order( desktop->GetChildren().begin(), desktop->GetChildren().end() );
	ASSERT_EQ( 5u, order.size() );
	EXPECT_EQ( shown, order[ 0 ] );
	EXPECT_EQ( leaving, order[ 1 ] );
	EXPECT_EQ( "stop_events", order[ 2 ]->GetName() );
	EXPECT_EQ( later.get(), order[ 3 ] );
	EXPECT_EQ( screen.get(), order[ 4 ] );
	EXPECT_LT( shown->GetZ(), later->GetZ() );
	EXPECT_LT( order[ 2 ]->GetZ(), later->GetZ() );
	EXPECT_EQ( shown, desktop->FindDeepestAt( vorn::ui::CPoint( 50, 50 ) ) );

	// In front already: the order stays.
	handler.KeepInFront();
	EXPECT_EQ( order, std::vector< vorn::ui::CWidget* >( desktop->GetChildren().begin(), desktop->GetChildren().end() ) );
}

namespace {

// A window of the probe kind 92: named by its first text, it notes the
// order in which the windows came in, and may ask for another window on
// Escape, on Enter or at its first step, as a window's own line does.
std::vector< std::string > theShown;
CPopUpHandler* theAskingHandler = nullptr;

class CNamedProbe : public CProbeWindow
{
public:
	explicit CNamedProbe( const std::vector< std::string >& texts ) :
		CProbeWindow( Position( 276, 250 ), Position( 276, -300 ) ),
		myName( texts.empty() ? std::string() : texts[ 0 ] ),
		myAsks( texts.size() >= 2 ? texts[ 1 ] : std::string() )
	{
		theShown.push_back( myName );
	}
	void OnEscPressed() override
	{
		CProbeWindow::OnEscPressed();
		Ask( "escape" );
	}
	void OnEnterPressed() override
	{
		CProbeWindow::OnEnterPressed();
		Ask( "enter" );
	}
	void Update() override
	{
		// Once on its way: a window that never moved is gone at once.
		if( !moves.empty() )
			Ask( "step" );
		CProbeWindow::Update();
	}
	bool WaitsForAnswer() const override { return myAsks != "nothing"; }

private:
	void Ask( const std::string& when )
	{
		if( myAsks != when )
			return;
		myAsks.clear();
		theAskingHandler->OpenPopUp( 92, { myName + " then" } );
	}

	std::string myName;
	std::string myAsks;
};

const CPopUpKindRegistration theNamedKind( 92, []( const std::vector< std::string >& texts ) -> IPopUpWindow* {
	return texts.empty() ? nullptr : new CNamedProbe( texts );
} );

// What a button of the window shown does when the player clicks it.
void AskFromTheClick()
{
	theAskingHandler->OpenPopUp( 92, { "asked then" } );
}

class PopUpTurnsTest : public PopUpHandlerTest
{
protected:
	void SetUp() override
	{
		PopUpHandlerTest::SetUp();
		theShown.clear();
	}
	void TearDown() override
	{
		theAskingHandler = nullptr;
		PopUpHandlerTest::TearDown();
	}

	// The player closes the window shown once it is in place.
	void Answer( CPopUpHandler& handler )
	{
		for( int i = 0; i < 100 && handler.GetCurrentWindow() != nullptr && handler.GetCurrentWindow()->IsMoving(); ++i )
			Frames( handler, 1, 17 );
		handler.ClosePopUp();
	}
};

} // namespace

// Boxes asked for while one waits for the player's answer (the boxes of one
// start: a folder without a lock, a player id not saved, files kept aside)
// come one after the other as each is closed, in the order asked; a request
// that builds nothing when its turn comes is passed over, and the handler
// finishes only after the last.
TEST_F( PopUpTurnsTest, WindowsAskedForWhileOneWaitsComeOneAfterTheOther )
{
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( 92, { "no lock" } ) );
	ASSERT_TRUE( handler.OpenPopUp( 92, { "not saved" } ) );
	ASSERT_TRUE( handler.OpenPopUp( 92, {} ) );
	ASSERT_TRUE( handler.OpenPopUp( 92, { "kept aside" } ) );
	EXPECT_EQ( std::vector< std::string >{ "no lock" }, theShown );
	EXPECT_EQ( 3u, handler.GetWaitingCount() );
	IPopUpWindow* first = handler.GetCurrentWindow();
	Frames( handler, 40, 17 );
	EXPECT_EQ( first, handler.GetCurrentWindow() ) << "the first stays until it is answered";
	EXPECT_EQ( nullptr, handler.GetLeavingWindow() );

	Answer( handler );
	EXPECT_EQ( ( std::vector< std::string >{ "no lock", "not saved" } ), theShown );
	EXPECT_EQ( first, handler.GetLeavingWindow() ) << "the next slides in as the first slides out";
	Answer( handler );
	EXPECT_EQ( ( std::vector< std::string >{ "no lock", "not saved", "kept aside" } ), theShown );
	EXPECT_EQ( 0u, handler.GetWaitingCount() );
	Frames( handler, 40, 17 );
	EXPECT_FALSE( handler.IsFinished() );
	Answer( handler );
	Frames( handler, 40, 17 );
	EXPECT_TRUE( handler.IsFinished() );
}

// A box closed at once (its screen has faded to black under it) slides
// nowhere: it is gone at once, and the box waiting behind it comes in; the
// last one closed at once finishes the handler.
TEST_F( PopUpTurnsTest, ABoxClosedAtOnceLeavesNothingOnItsWayOut )
{
	CPopUpHandler handler;
	ASSERT_TRUE( handler.OpenPopUp( 92, { "sign-up" } ) );
	ASSERT_TRUE( handler.OpenPopUp( 92, { "not saved" } ) );
	Frames( handler, 40, 17 );
	handler.ClosePopUpAtOnce();
	EXPECT_EQ( nullptr, handler.GetLeavingWindow() ) << "nothing slides out over what comes next";
	EXPECT_EQ( ( std::vector< std::string >{ "sign-up", "not saved" } ), theShown );
	EXPECT_NE( nullptr, handler.GetCurrentWindow() );
	Frames( handler, 40, 17 );
	handler.ClosePopUpAtOnce();
	EXPECT_TRUE( handler.IsEmpty() );
	EXPECT_TRUE( handler.IsFinished() );
}

// Only the answer of the window shown takes its place: a line the window
// runs on Escape, on Enter or in its own step, or what the player's click on
// a widget does. A window that asks the player nothing (the connecting box)
// gives way to any request; any other request waits its turn.
TEST_F( PopUpTurnsTest, OnlyTheAnswerOfTheWindowShownTakesItsPlace )
{
	const struct
	{
		const char* what;
		const char* asks;
		bool replaced;
	} cases[] = {
		{ "a line of its Escape", "escape", true },
		{ "a line of its Enter", "enter", true },
		{ "a line of its step", "step", true },
		{ "the player's click", "click", true },
		{ "a window that asks nothing", "nothing", true },
		{ "a line of the game", "", false },
	};
	for( const auto& c : cases )
	{
		SCOPED_TRACE( c.what );
		CPopUpHandler handler;
		theAskingHandler = &handler;
		theShown.clear();
		const std::string asks = c.asks;
		ASSERT_TRUE( handler.OpenPopUp( 92, { "asked", asks } ) );
		IPopUpWindow* asked = handler.GetCurrentWindow();
		for( int i = 0; i < 40 && asks != "step" && handler.GetCurrentWindow()->IsMoving(); ++i )
			Frames( handler, 1, 17 );
		if( asks == "step" )
			Frames( handler, 1, 17 );
		if( asks == "escape" )
			handler.ClosePopUp();
		else if( asks == "enter" )
			handler.EnterPressed();
		else if( asks == "click" )
		{
			// A button over the stop-events widget, as a box's own are.
			vorn::ui::CButtonWidget* button = new vorn::ui::CButtonWidget( Desktop(), vorn::CRect< int >( 300, 300, 100, 40 ), false,
				"button", "" );
			button->myOnClicked.Connect( new vorn::CSlotConnection( &AskFromTheClick ) );
			Mouse( Desktop(), vorn::ui::EVENT_MOUSE_BUTTON_DOWN, 320, 320 );
			Mouse( Desktop(), vorn::ui::EVENT_MOUSE_BUTTON_UP, 320, 320 );
			delete button;
		}
		else if( asks != "step" )
			handler.OpenPopUp( 92, { "asked then" } );
		Frames( handler, 1, 17 );
		if( c.replaced )
		{
			EXPECT_EQ( ( std::vector< std::string >{ "asked", "asked then" } ), theShown );
			EXPECT_EQ( asked, handler.GetLeavingWindow() );
			EXPECT_EQ( 0u, handler.GetWaitingCount() );
		}
		else
		{
			EXPECT_EQ( std::vector< std::string >{ "asked" }, theShown );
			EXPECT_EQ( asked, handler.GetCurrentWindow() );
			EXPECT_EQ( 1u, handler.GetWaitingCount() );
		}
	}
}

namespace {

// A box of the probe kind 93 on the desktop; with the text "typing" it
// takes the keys as it is built, as a box with a text input does.
const CPopUpKindRegistration theBoxKind( 93, []( const std::vector< std::string >& texts ) -> IPopUpWindow* {
	CProbeBox* box = new CProbeBox( nullptr );
	if( !texts.empty() && texts[ 0 ] == "typing" )
		vorn::ui::SetFocusedWidget( box );
	return box;
} );

} // namespace

// A box that comes after another, from the queue or in its place, hears the
// keys as if it had come first: the box on its way out keeps none of them
// (a focused text input there would take the Escape and Return meant for the
// new box), and a box that takes the keys as it is built keeps them.
TEST_F( PopUpTurnsTest, TheBoxOnItsWayOutKeepsNoKeys )
{
	for( const char* next : { "plain", "typing" } )
	{
		SCOPED_TRACE( next );
		CPopUpHandler handler;
		ASSERT_TRUE( handler.OpenPopUp( 93, { "typing" } ) );
		vorn::ui::CWidget* first = dynamic_cast< vorn::ui::CWidget* >( handler.GetCurrentWindow() );
		ASSERT_EQ( first, vorn::ui::GetFocusedWidget() );
		ASSERT_TRUE( handler.OpenPopUp( 93, { next } ) );
		EXPECT_EQ( 1u, handler.GetWaitingCount() );
		Answer( handler );
		ASSERT_EQ( first, dynamic_cast< vorn::ui::CWidget* >( handler.GetLeavingWindow() ) );
		vorn::ui::CWidget* second = dynamic_cast< vorn::ui::CWidget* >( handler.GetCurrentWindow() );
		ASSERT_NE( nullptr, second );
		EXPECT_EQ( std::string( next ) == "typing" ? second : nullptr, vorn::ui::GetFocusedWidget() );
	}
}

// The owner's work stands still while a box asked for with the hold shows;
// a box that waited takes its own request's hold when it comes in, as if it
// had come first, and an answer that takes a box's place goes on with that
// box's hold. The last hold stands while the last box slides out.
TEST_F( PopUpTurnsTest, TheHoldIsTheShownBoxsOwn )
{
	CPopUpHandler handler;
	theAskingHandler = &handler;
	ASSERT_TRUE( handler.OpenPopUp( 92, { "holding" }, true ) );
	ASSERT_TRUE( handler.OpenPopUp( 92, { "soft", "escape" }, false ) );
	ASSERT_TRUE( handler.OpenPopUp( 92, { "holding again" }, true ) );
	EXPECT_TRUE( handler.HoldsOwner() );
	Answer( handler );
	EXPECT_EQ( ( std::vector< std::string >{ "holding", "soft" } ), theShown );
	EXPECT_FALSE( handler.HoldsOwner() ) << "the box that waited holds as its own request asks";
	// Escape on it opens its answer in its place: the hold stays soft.
	Answer( handler );
	EXPECT_EQ( ( std::vector< std::string >{ "holding", "soft", "soft then" } ), theShown );
	EXPECT_FALSE( handler.HoldsOwner() ) << "an answer goes on with the hold of the box it answers";
	Answer( handler );
	EXPECT_EQ( ( std::vector< std::string >{ "holding", "soft", "soft then", "holding again" } ), theShown );
	EXPECT_TRUE( handler.HoldsOwner() );
	Answer( handler );
	EXPECT_TRUE( handler.HoldsOwner() ) << "while the last box slides out";
	Frames( handler, 40, 17 );
	EXPECT_TRUE( handler.IsFinished() );
}
