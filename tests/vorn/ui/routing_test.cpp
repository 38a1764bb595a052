/*
 * Sends pointer, key and focus events through widget trees and checks which widget gets what, and
 * in which order. Probe widgets record the events that reach them; a test builds a tree, feeds its
 * root or the desktop, then compares the records with the hovered widget, the focused widget and
 * the keyboard receiver, which are shared by all trees. The desktop tests also run key repeats on
 * a clock moved by hand: time passes through Advance(), and a due repeat is sent by the next
 * UpdateKeyRepeat(). Several helpers delete widgets or receivers in the middle of an event, so the
 * order of statements inside them matters.
 */
#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/ui/keyrepeatstate.h"
#include "vorn/ui/tests/cwidget_test.h"

namespace vorn {
namespace test {
namespace {

using ui::CWidget;
using ui::test::CWidgetTester;
// Given as x, y, width, height.
typedef CRect< int > R;

// Notes every event it gets, by kind, in order.
class CProbe : public CWidget
{
public:
	CProbe(CWidget* parent, const R& rect, const std::string& name = "") : CWidget( parent, rect, false, name, "" ) {}
	void OnMouseEvent(ui::IEvent* event) override { kinds.push_back( event->type ); }
	void OnKeyboardEvent(ui::IEvent* event) override
	{
		kinds.push_back( event->type );
		// The cast is unchecked: it holds as long as only keyboard events are passed to this
		// handler.
		keys.push_back( static_cast< ui::CKeyboardEvent* >( event )->key );
	}
	void OnFocusEvent(ui::IEvent* event) override { kinds.push_back( event->type ); }
	// Until this is called a probe is passed over when a widget is sought for the focus. Both
	// kinds are opened together, so that the loss is recorded as well as the gain.
	void Focusable()
	{
		SetEventIgnored( ui::EVENT_FOCUS_GAINED, false );
		SetEventIgnored( ui::EVENT_FOCUS_LOST, false );
	}
	std::vector< int > kinds;
	std::vector< int > keys;
};

// The expected lists give event types as numbers: 1 move, 2 leave, 3 enter, 4 button down, 8 focus
// gained, 9 focus lost. So { 3, 4, 8 } is a press on a widget the pointer was not on before:
// entered, pressed, then focused.
typedef std::vector< int > Kinds;

class RoutingTest : public CUiTest {};

// The three children all cover (15, 15). The child added later is in front, and the search goes
// down into it before it looks at the sibling behind, so inner, covering 10 to 19 both ways, gets
// the event alone.
TEST_F(RoutingTest, PointerEventsEndAtTheDeepestFrontmostWidget)
{
	CProbe root( nullptr, R( 0, 0, 100, 100 ) );
	CProbe* back = new CProbe( &root, R( 0, 0, 50, 50 ) );
	CProbe* front = new CProbe( &root, R( 0, 0, 50, 50 ) );
	CProbe* inner = new CProbe( front, R( 10, 10, 10, 10 ) );

	Mouse( &root, ui::EVENT_MOUSE_MOVE, 15, 15 );
	EXPECT_EQ( Kinds( { 3, 1 } ), inner->kinds );
	EXPECT_TRUE( back->kinds.empty() );
	EXPECT_TRUE( front->kinds.empty() );
	EXPECT_EQ( inner, ui::GetHoveredWidget() );

	// Leave comes before enter, and only on a change of receiver.
	Mouse( &root, ui::EVENT_MOUSE_MOVE, 30, 30 );
	Mouse( &root, ui::EVENT_MOUSE_MOVE, 31, 31 );
	EXPECT_EQ( Kinds( { 3, 1, 2 } ), inner->kinds );
	// At (30, 30) the pointer is off inner but still on front, which gives 3, 1; (31, 31) keeps
	// the same receiver and adds just a 1.
	EXPECT_EQ( Kinds( { 3, 1, 1 } ), front->kinds );
}

TEST_F(RoutingTest, AChildIgnoringTheKindIsSkippedWithItsSubtree)
{
	CProbe root( nullptr, R( 0, 0, 100, 100 ) );
	CProbe* back = new CProbe( &root, R( 0, 0, 50, 50 ) );
	CProbe* front = new CProbe( &root, R( 0, 0, 50, 50 ) );
	CProbe* inner = new CProbe( front, R( 10, 10, 10, 10 ) );
	// Only front ignores moves. inner does not, yet it is cut off, because the search never enters
	// a child it passes over.
	front->SetEventIgnored( ui::EVENT_MOUSE_MOVE, true );

	Mouse( &root, ui::EVENT_MOUSE_MOVE, 15, 15 );
	EXPECT_TRUE( inner->kinds.empty() );
	EXPECT_EQ( Kinds( { 3, 1 } ), back->kinds );

	back->SetEventIgnored( ui::EVENT_MOUSE_MOVE, true );
	Mouse( &root, ui::EVENT_MOUSE_MOVE, 15, 15 );
	// With both children passed over, the root itself is the receiver. back still gets its leave,
	// the 2: ignoring moves does not hold back the leave of a widget that was hovered.
	EXPECT_EQ( Kinds( { 3, 1 } ), root.kinds );
	EXPECT_EQ( Kinds( { 3, 1, 2 } ), back->kinds );
}

TEST_F(RoutingTest, PointerOutsideTheRootReachesNobody)
{
	CProbe root( nullptr, R( 0, 0, 100, 100 ) );
	Mouse( &root, ui::EVENT_MOUSE_MOVE, 5, 5 );
	// A width of 100 from x 0 covers 0 to 99, so 100 is already outside, as is -1. Neither move
	// sends a leave: the record stays at 3, 1 and the root stays hovered.
	Mouse( &root, ui::EVENT_MOUSE_MOVE, 100, 5 );
	Mouse( &root, ui::EVENT_MOUSE_MOVE, -1, 5 );
	EXPECT_EQ( Kinds( { 3, 1 } ), root.kinds );
	EXPECT_EQ( &root, ui::GetHoveredWidget() );
}

TEST_F(RoutingTest, FocusRequestSearchesThroughUnfocusableWidgets)
{
	ui::CDesktopWidget* desktop = Desktop();
	CProbe* window = new CProbe( desktop, R( 0, 0, 200, 200 ) );
	CProbe* field = new CProbe( window, R( 10, 10, 50, 20 ) );
	CProbe* other = new CProbe( desktop, R( 300, 300, 50, 20 ) );
	field->Focusable();
	other->Focusable();
	// other holds the focus first, so that the press has someone to take it from. Clearing its
	// record drops its own gain and leaves the 9 as the one event to be seen.
	other->SetFocus( other );
	other->kinds.clear();

	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 15, 15 );
	EXPECT_EQ( field, ui::GetFocusedWidget() );
	EXPECT_TRUE( ui::IsKeyboardFocus( field ) );
	EXPECT_EQ( Kinds( { 9 } ), other->kinds );
	EXPECT_EQ( Kinds( { 3, 4, 8 } ), field->kinds );

	// Asking again on the focused widget sends nothing.
	field->kinds.clear();
	ui::CFocusEvent again( ui::EVENT_FOCUS_GAINED, 15, 15 );
	desktop->OnEvent( &again );
	// The request counts as handled although no widget was notified: the one it found has the
	// focus already.
	EXPECT_TRUE( again.handled );
	EXPECT_TRUE( field->kinds.empty() );
}

// The focus follows the press: a window that lets presses through (a box on
// its way out) gives the focus to none of its fields, and the press and the
// focus go to what lies behind it.
TEST_F(RoutingTest, AWindowIgnoringPressesGivesNoFocusToItsFields)
{
	ui::CDesktopWidget* desktop = Desktop();
	CProbe* behind = new CProbe( desktop, R( 0, 0, 300, 300 ) );
	behind->Focusable();
	CProbe* window = new CProbe( desktop, R( 0, 0, 200, 200 ) );
	CProbe* field = new CProbe( window, R( 10, 10, 50, 20 ) );
	field->Focusable();
	// Set on the window alone: field lies under the pointer and can take the focus, so only its
	// parent's refusal keeps it out.
	window->SetEventIgnored( ui::EVENT_MOUSE_BUTTON_DOWN, true );

	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 15, 15 );
	EXPECT_TRUE( field->kinds.empty() );
	EXPECT_EQ( behind, ui::GetFocusedWidget() );
	EXPECT_EQ( Kinds( { 3, 4, 8 } ), behind->kinds );

	// A window that takes presses again gives its field the focus.
	window->SetEventIgnored( ui::EVENT_MOUSE_BUTTON_DOWN, false );
	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 15, 15 );
	EXPECT_EQ( field, ui::GetFocusedWidget() );
}

TEST_F(RoutingTest, LeftPressOnNothingFocusableRemovesTheFocus)
{
	ui::CDesktopWidget* desktop = Desktop();
	CProbe* field = new CProbe( desktop, R( 10, 10, 50, 20 ) );
	field->Focusable();

	// Button 4 is not the left one: the press reaches field but moves no focus, while the same
	// press with button 1 does. The press at (500, 500) then takes the pointer off field before
	// the focus goes, hence 2, 9.
	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 15, 15, 4 );
	EXPECT_EQ( nullptr, ui::GetFocusedWidget() );
	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 15, 15, 1 );
	EXPECT_EQ( field, ui::GetFocusedWidget() );
	field->kinds.clear();
	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 500, 500, 1 );
	EXPECT_EQ( nullptr, ui::GetFocusedWidget() );
	EXPECT_EQ( nullptr, ui::GetKeyboardReceiver() );
	EXPECT_EQ( Kinds( { 2, 9 } ), field->kinds );
}

TEST_F(RoutingTest, SetFocusOnTheFocusedWidgetSendsLostThenGained)
{
	CProbe widget( nullptr, R( 0, 0, 10, 10 ) );
	widget.Focusable();
	widget.SetFocus( &widget );
	widget.kinds.clear();
	// A direct SetFocus() runs the whole change even if the holder stays the same: 9 to the old
	// holder, then 8 to the new one, here a single widget. A focus request sent through the
	// desktop stops short of that.
	widget.SetFocus( &widget );
	EXPECT_EQ( Kinds( { 9, 8 } ), widget.kinds );
}

TEST_F(RoutingTest, DestroyedWidgetsLeaveTheRoutingState)
{
	// Made with new so that it can be deleted while it is focused, hovered, keyboard receiver and
	// registered mouse receiver at once. The getters must then give null, not the address of the
	// dead widget.
	CProbe* widget = new CProbe( nullptr, R( 0, 0, 10, 10 ) );
	widget->Focusable();
	widget->SetFocus( widget );
	ui::RegisterMouseReceiver( widget );
	Mouse( widget, ui::EVENT_MOUSE_MOVE, 1, 1 );
	delete widget;
	EXPECT_EQ( nullptr, ui::GetFocusedWidget() );
	EXPECT_EQ( nullptr, ui::GetHoveredWidget() );
	EXPECT_EQ( nullptr, ui::GetKeyboardReceiver() );
	EXPECT_EQ( 0, ui::GetMouseReceiverCount() );
}

// A pop-up that closes itself when it loses the focus, or a widget that goes
// as soon as it gets it: the routing must not touch them afterwards.
TEST_F(RoutingTest, WidgetsMayDeleteThemselvesOnFocusEvents)
{
	class CSelfDeleting : public CProbe
	{
	public:
		// gone refers to a flag of the test, since the widget cannot be asked once it is deleted;
		// the flag has to outlive it.
		CSelfDeleting(CWidget* parent, const R& rect, int kind, bool& gone) : CProbe( parent, rect ), myKind( kind ), myGone( gone ) { Focusable(); }
		~CSelfDeleting() override { myGone = true; }
		void OnFocusEvent(ui::IEvent* event) override
		{
			// The type is compared before the deletion, and nothing of the widget may be used
			// after it: a statement added below would work on a dead object.
			if( event->type == myKind )
				delete this;
		}
	private:
		int myKind;
		bool& myGone;
	};
	// deletesOn is the focus event at which the pop-up deletes itself, and fieldFocused tells
	// whether the field holds the focus in the end.
	struct { const char* what; int deletesOn; bool focusedBefore; int pressX; bool fieldFocused; } cases[] = {
		{ "the focused pop-up goes when the press lands on a field", ui::EVENT_FOCUS_LOST, true, 15, true },
		{ "the focused pop-up goes when the press lands on nothing", ui::EVENT_FOCUS_LOST, true, 700, false },
		{ "the pressed widget goes when it gets the focus", ui::EVENT_FOCUS_GAINED, false, 405, false },
	};
	for( const auto& entry : cases )
	{
		ResetUi();
		ui::CDesktopWidget* desktop = Desktop();
		CProbe* field = new CProbe( desktop, R( 10, 10, 50, 20 ) );
		field->Focusable();
		bool gone = false;
		CSelfDeleting* popup = new CSelfDeleting( desktop, R( 400, 400, 50, 20 ), entry.deletesOn, gone );
		// In the third case this call would delete the pop-up before any press, as it goes on
		// gaining the focus; so that case starts without it.
		if( entry.focusedBefore )
			popup->SetFocus( popup );

		// The y is 15 except for x 405, where 15 + 390 = 405 puts the press on the pop-up at (400,
		// 400). At y 15, x 15 hits the field and x 700 hits nothing.
		Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, entry.pressX, 15 + ( entry.pressX == 405 ? 390 : 0 ) );
		EXPECT_TRUE( gone ) << entry.what;
		EXPECT_EQ( entry.fieldFocused ? field : nullptr, ui::GetFocusedWidget() ) << entry.what;
		EXPECT_EQ( entry.fieldFocused ? field : nullptr, ui::GetKeyboardReceiver() ) << entry.what;
		// Keys and pointer moves afterwards reach only the living.
		Key( desktop, ui::EVENT_KEY_DOWN, 'a', 'a' );
		// This is the spot where the pop-up stood, so a hover or receiver entry left behind would
		// show up here.
		Mouse( desktop, ui::EVENT_MOUSE_MOVE, 405, 405 );
	}
}

// A widget that goes when the pointer enters it, or that the widget the
// pointer leaves deletes: it never becomes the hovered widget.
TEST_F(RoutingTest, WidgetsMayBeDeletedWhenThePointerEntersThem)
{
	class CEnterProbe : public CProbe
	{
	public:
		CEnterProbe(CWidget* parent, const R& rect) : CProbe( parent, rect ) {}
		// The flag is set for second only. first keeps a null pointer and writes nothing when it
		// is destroyed.
		~CEnterProbe() override { if( gone ) *gone = true; }
		void OnMouseEvent(ui::IEvent* event) override
		{
			// deleteOnEnter may be this very widget, so unlike in the other branch the member is
			// not reset after the deletion: it would no longer exist.
			if( event->type == ui::EVENT_MOUSE_ENTER && deleteOnEnter )
				delete deleteOnEnter;
			else if( event->type == ui::EVENT_MOUSE_LEAVE && deleteOnLeave )
			{
				delete deleteOnLeave;
				// first lives on and is left again later in the test; without the reset it would
				// delete second twice.
				deleteOnLeave = nullptr;
			}
		}
		CWidget* deleteOnEnter = nullptr;
		CWidget* deleteOnLeave = nullptr;
		bool* gone = nullptr;
	};
	// One move takes the pointer from first to second, with the leave sent before the enter. With
	// byLeave second dies during first's leave, before it could be entered; otherwise it dies
	// inside its own enter.
	for( bool byLeave : { false, true } )
	{
		ResetUi();
		ui::CDesktopWidget* desktop = Desktop();
		CEnterProbe* first = new CEnterProbe( desktop, R( 0, 0, 50, 50 ) );
		CEnterProbe* second = new CEnterProbe( desktop, R( 100, 0, 50, 50 ) );
		bool gone = false;
		second->gone = &gone;
		Mouse( desktop, ui::EVENT_MOUSE_MOVE, 10, 10 );
		ASSERT_EQ( first, ui::GetHoveredWidget() );
		if( byLeave )
			first->deleteOnLeave = second;
		else
			second->deleteOnEnter = second;

		Mouse( desktop, ui::EVENT_MOUSE_MOVE, 110, 10 );
		EXPECT_TRUE( gone ) << byLeave;
		EXPECT_NE( static_cast< ui::CWidget* >( second ), ui::GetHoveredWidget() ) << byLeave;
		// Goes once more over the place where second was, now that the desktop has to do without
		// it.
		Mouse( desktop, ui::EVENT_MOUSE_MOVE, 10, 10 );
		Mouse( desktop, ui::EVENT_MOUSE_MOVE, 110, 10 );
	}
}

// Unregisters or deletes receivers while it is called.
class CUnruly : public ui::IEventBase
{
public:
	void OnEvent(ui::IEvent*) override {}
	void OnMouseEvent(ui::IEvent*) override
	{
		++calls;
		// Changes the list of receivers while the broadcast is still going through it.
		if( unregisterSelf )
			ui::UnregisterMouseReceiver( this );
		if( victim )
		{
			delete victim;
			// Reset so that a later call does not delete the same receiver again.
			victim = nullptr;
		}
	}
	int calls = 0;
	bool unregisterSelf = false;
	CUnruly* victim = nullptr;
};

TEST_F(RoutingTest, BroadcastSurvivesReceiversLeavingDuringIt)
{
	CUnruly first, second, third;
	CUnruly* doomed = new CUnruly;
	first.unregisterSelf = true;
	second.victim = doomed;
	ui::RegisterMouseReceiver( &first );
	ui::RegisterMouseReceiver( &second );
	ui::RegisterMouseReceiver( doomed );
	ui::RegisterMouseReceiver( &third );
	// Registering the same receiver twice counts once: first, second, doomed and third make 4, and
	// third is called a single time.
	ui::RegisterMouseReceiver( &third );
	EXPECT_EQ( 4, ui::GetMouseReceiverCount() );

	ui::CMouseEvent move( ui::EVENT_MOUSE_MOVE, 0, 0, 0, nullptr );
	ui::BroadcastMouseEvent( &move );
	EXPECT_EQ( 1, first.calls );
	EXPECT_EQ( 1, second.calls );
	EXPECT_EQ( 1, third.calls );
	EXPECT_FALSE( ui::IsMouseReceiverRegistered( &first ) );
	// These two live on the stack and are still registered, so they are taken out before they go;
	// first took itself out, and doomed left when it was deleted.
	ui::UnregisterMouseReceiver( &second );
	ui::UnregisterMouseReceiver( &third );
}

// An event made from another takes its own type and the source's position, buttons and mouse. The
// position is not clamped: (-5, 2000) comes through unchanged. A null source is allowed and gives
// no mouse and no buttons.
TEST_F(RoutingTest, DerivedPointerEventsCopyTheSource)
{
	CMouseProbe mouse;
	ui::CMouseEvent source( ui::EVENT_MOUSE_MOVE, -5, 2000, 3, &mouse );
	ui::CMouseEvent derived( ui::EVENT_MOUSE_LEAVE, &source );
	EXPECT_EQ( -5, derived.x );
	EXPECT_EQ( 2000, derived.y );
	EXPECT_EQ( 3, derived.buttons );
	EXPECT_EQ( &mouse, derived.mouse );
	EXPECT_EQ( -5, derived.GetPosition().x );
	EXPECT_EQ( 2000, derived.GetPosition().y );
	ui::CMouseEvent empty( ui::EVENT_MOUSE_ENTER, nullptr );
	EXPECT_EQ( nullptr, empty.mouse );
	EXPECT_EQ( 0, empty.buttons );
}

//=============================================================================

class DesktopTest : public CUiTest {};

TEST_F(DesktopTest, KeepsChildrenInsideUnlessToldOtherwise)
{
	ui::CDesktopWidget* desktop = Desktop();
	CWidget* wide = new CWidget( desktop, R( 0, 0, 1200, 10 ), false, "", "" );
	// The desktop is 1024 wide, so a child of 1200 is moved left until its right edge fits: 1024 -
	// 1200 = -176.
	EXPECT_EQ( -176, wide->GetRect().x );
	desktop->SetKeepChildrenInside( false );
	CWidget* free = new CWidget( desktop, R( 0, 0, 1200, 10 ), false, "", "" );
	EXPECT_EQ( 0, free->GetRect().x );
}

// A widget that notes, for each event, whether it came as the player's.
class CInputWitness : public CProbe
{
public:
	using CProbe::CProbe;
	void OnMouseEvent(ui::IEvent* event) override { Note( event ); }
	void OnKeyboardEvent(ui::IEvent* event) override { Note( event ); }
	void OnFocusEvent(ui::IEvent* event) override { Note( event ); }
	// Runs parallel to kinds, one entry an event. The keys list stays empty here, as the keyboard
	// handler is replaced too.
	std::vector< bool > players;

private:
	void Note(ui::IEvent* event)
	{
		kinds.push_back( event->type );
		// Has to be asked during the event: the answer holds only while the input is being
		// handled, and is false again afterwards.
		players.push_back( ui::IsHandlingPlayerInput() );
	}
};

// What the desktop hands on, pointer, keys, focus and key repeats alike,
// the widgets do as the player's doing; what reaches a widget otherwise is
// not the player's.
TEST_F(DesktopTest, EverythingTheDesktopHandsOnIsThePlayers)
{
	ui::CDesktopWidget* desktop = Desktop();
	CInputWitness* field = new CInputWitness( desktop, R( 0, 0, 10, 10 ) );
	field->Focusable();
	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 5, 5 );
	Key( desktop, ui::EVENT_KEY_DOWN, 'a', 'a' );
	// 60 steps of 16 ms make 960 ms, well past the delay before the first repeat.
	for( int i = 0; i < 60; ++i )
	{
		Advance( 16 );
		desktop->UpdateKeyRepeat();
	}
	const size_t byPlayer = field->players.size();
	// Enter, press, focus and key down are four events, so more than 4 needs at least one repeat.
	EXPECT_GT( byPlayer, 4u ) << "press, focus, key and its repeats";
	ui::CKeyboardEvent release( ui::EVENT_KEY_UP, 'a', 'a' );
	// Called on the widget directly, past the desktop, so this one event must be noted as false
	// while all before it are true.
	field->OnKeyboardEvent( &release );
	EXPECT_FALSE( ui::IsHandlingPlayerInput() );
	ASSERT_EQ( byPlayer + 1, field->players.size() );
	EXPECT_EQ( std::vector< bool >( byPlayer, true ), std::vector< bool >( field->players.begin(), field->players.end() - 1 ) );
	EXPECT_FALSE( field->players.back() );
}

TEST_F(DesktopTest, KeyRepeatStartsAfterTheDelayAndStopsOnRelease)
{
	ui::CDesktopWidget* desktop = Desktop();
	CProbe* field = new CProbe( desktop, R( 0, 0, 10, 10 ) );
	field->Focusable();
	field->SetFocus( field );
	field->kinds.clear();

	Key( desktop, ui::EVENT_KEY_DOWN, 'a', 'a' );
	std::vector< unsigned int > repeats;
	// t is the time since the press, as the clock moves by the same 16 ms at the end of each
	// round. The press itself was recorded before the loop and is not taken for a repeat.
	for( unsigned int t = 0; t <= 1000; t += 16 )
	{
		const size_t before = field->keys.size();
		desktop->UpdateKeyRepeat();
		if( field->keys.size() > before )
			repeats.push_back( t );
		Advance( 16 );
	}
	ASSERT_FALSE( repeats.empty() );
	// In steps of 16 the first repeat may be seen at 656, 672 or 688. A gap above 25 means at
	// least two steps, 32 ms, between repeats.
	EXPECT_GT( repeats.front(), 650u );
	EXPECT_LT( repeats.front(), 700u );
	for( size_t i = 1; i < repeats.size(); ++i )
		EXPECT_GT( repeats[ i ] - repeats[ i - 1 ], 25u );

	Key( desktop, ui::EVENT_KEY_UP, 'a', 'a' );
	// Counted after the release, because the probe records the key of a release too.
	const size_t released = field->keys.size();
	for( int i = 0; i < 20; ++i )
	{
		Advance( 16 );
		desktop->UpdateKeyRepeat();
	}
	EXPECT_EQ( released, field->keys.size() );
}

TEST_F(DesktopTest, HeldKeysRepeatTogetherLowerCodeFirst)
{
	ui::CDesktopWidget* desktop = Desktop();
	CProbe* field = new CProbe( desktop, R( 0, 0, 10, 10 ) );
	field->Focusable();
	field->SetFocus( field );
	Key( desktop, ui::EVENT_KEY_DOWN, 300, 0 );
	Key( desktop, ui::EVENT_KEY_DOWN, 'b', 'b' );
	field->keys.clear();
	Advance( 700 );
	desktop->UpdateKeyRepeat();
	// 300 was pressed first, but 'b' is 98 and comes out first: the order is that of the codes.
	// One update after 700 ms gives each held key one repeat.
	EXPECT_EQ( std::vector< int >( { 'b', 300 } ), field->keys );
}

TEST_F(DesktopTest, FocusChangeForgetsHeldKeys)
{
	ui::CDesktopWidget* desktop = Desktop();
	CProbe* first = new CProbe( desktop, R( 0, 0, 10, 10 ) );
	CProbe* second = new CProbe( desktop, R( 20, 0, 10, 10 ) );
	first->Focusable();
	second->Focusable();
	first->SetFocus( first );
	Key( desktop, ui::EVENT_KEY_DOWN, 'a', 'a' );
	Mouse( desktop, ui::EVENT_MOUSE_BUTTON_DOWN, 25, 5 );
	EXPECT_EQ( second, ui::GetFocusedWidget() );
	second->keys.clear();
	Advance( 1000 );
	desktop->UpdateKeyRepeat();
	EXPECT_TRUE( second->keys.empty() );

	// The release still comes, and later keys repeat again.
	Key( desktop, ui::EVENT_KEY_UP, 'a', 'a' );
	Key( desktop, ui::EVENT_KEY_DOWN, 'c', 'c' );
	// Drops the release of 'a' and the press of 'c', which second received as well, so that what
	// follows is the repeat alone.
	second->keys.clear();
	Advance( 700 );
	desktop->UpdateKeyRepeat();
	EXPECT_EQ( std::vector< int >( { 'c' } ), second->keys );
}

// Keys held while the keyboard receiver changes repeat into no one: not
// into a receiver set without the focus, nor into one that comes after the
// receiver went.
TEST_F(DesktopTest, AChangeOfKeyboardReceiverForgetsHeldKeys)
{
	ui::CDesktopWidget* desktop = Desktop();
	CProbe* first = new CProbe( desktop, R( 0, 0, 10, 10 ) );
	CProbe* second = new CProbe( desktop, R( 20, 0, 10, 10 ) );
	first->Focusable();
	first->SetFocus( first );
	Key( desktop, ui::EVENT_KEY_DOWN, 'a', 'a' );
	ui::SetKeyboardReceiver( second );
	Advance( 1000 );
	desktop->UpdateKeyRepeat();
	EXPECT_TRUE( second->keys.empty() );

	Key( desktop, ui::EVENT_KEY_DOWN, 'b', 'b' );
	second->keys.clear();
	delete second;
	// third may be given the very address second had, so a change of receiver cannot be told by
	// comparing addresses alone; the held keys have to go when second does.
	CProbe* third = new CProbe( desktop, R( 40, 0, 10, 10 ) );
	ui::SetKeyboardReceiver( third );
	Advance( 1000 );
	desktop->UpdateKeyRepeat();
	EXPECT_TRUE( third->keys.empty() );
	EXPECT_EQ( 0, desktop->GetKeyRepeatState()->GetHeldCount() );
}

TEST_F(DesktopTest, KeyCodesOutsideTheTableChangeNothing)
{
	ui::CKeyRepeatState keys;
	keys.KeyDown( -1, 'x' );
	keys.KeyDown( 324, 'x' );
	keys.KeyUp( 400 );
	// Key 0 brings a character composed from several keys; no release of
	// it comes, so it is never held.
	keys.KeyDown( 0, 0xE9 );
	EXPECT_FALSE( keys.IsHeld( 0 ) );
	EXPECT_EQ( 0, keys.GetHeldCount() );
	// Releasing a key that is not held must leave the count at 0, not take it below.
	keys.KeyUp( 10 );
	EXPECT_EQ( 0, keys.GetHeldCount() );
}

// Only the release of a held key ends a repeat: a release that matches no
// press held (a key pressed before the window had the focus, a second
// release, the release of a key forgotten at a change of focus) leaves a
// key held afterwards repeating.
TEST_F(DesktopTest, AReleaseOfAKeyNotHeldKeepsNoOtherKeyFromRepeating)
{
	// A kind of 0 is no key event: it stands for taking the keyboard receiver away, which forgets
	// the held keys.
	struct Step { int kind; int key; };
	const struct
	{
		const char* what;
		std::vector< Step > before;
	} cases[] = {
		{ "a release without a press", { { ui::EVENT_KEY_UP, 'x' } } },
		{ "two releases of one press", { { ui::EVENT_KEY_DOWN, 'x' }, { ui::EVENT_KEY_UP, 'x' }, { ui::EVENT_KEY_UP, 'x' } } },
		{ "a press forgotten at a focus change", { { ui::EVENT_KEY_DOWN, 'x' }, { 0, 0 }, { ui::EVENT_KEY_UP, 'x' } } },
		{ "two presses of one key", { { ui::EVENT_KEY_DOWN, 'x' }, { ui::EVENT_KEY_DOWN, 'x' }, { ui::EVENT_KEY_UP, 'x' } } },
	};
	for( const auto& c : cases )
	{
		ResetUi();
		ui::CDesktopWidget* desktop = Desktop();
		CProbe* field = new CProbe( desktop, R( 0, 0, 10, 10 ) );
		field->Focusable();
		field->SetFocus( field );
		for( const Step& step : c.before )
		{
			if( step.kind == 0 )
				ui::SetKeyboardReceiver( nullptr );
			else
				Key( desktop, step.kind, step.key, step.key );
			// Puts field back after a { 0, 0 } step, so that the next key reaches it. In the third
			// case the count goes 1 on the press, 0 on the change, and stays 0 on the release.
			ui::SetKeyboardReceiver( field );
		}
		EXPECT_EQ( 0, desktop->GetKeyRepeatState()->GetHeldCount() ) << c.what;
		Key( desktop, ui::EVENT_KEY_DOWN, 'a', 'a' );
		field->keys.clear();
		Advance( 700 );
		desktop->UpdateKeyRepeat();
		EXPECT_EQ( std::vector< int >{ 'a' }, field->keys ) << c.what;
	}
}

TEST_F(DesktopTest, CameraModeSpreadsTheDesktopOverTheWorld)
{
	Desktop();
	ui::SetUseScreenCoordinates( false );
	ui::CDesktopWidget* desktop = ui::CDesktopWidget::GetSingleton();
	desktop->Resize( 1024, 768 );
	// Ten screens each way from the origin: 10 * 1024 = 10240 to the left and to the right, 20480
	// in all, and 2 * 7680 = 15360 in height. The size given to Resize() does not become the
	// desktop's own.
	const R world( -10240, -7680, 20480, 15360 );
	EXPECT_EQ( world, desktop->GetRect() );
	delete desktop;
	// After the deletion GetSingleton() makes a new desktop, which covers the world at once,
	// without a Resize().
	EXPECT_EQ( world, ui::CDesktopWidget::GetSingleton()->GetRect() );
	// The coordinate mode belongs to no desktop and outlasts the deletion above, so it is set back
	// here.
	ui::SetUseScreenCoordinates( true );
	ui::CWidgetSpriteAdapter::FreeDefault();
}

//=============================================================================

TEST_F(DesktopTest, BuiltInSuiteLeavesTheTreeAsItFoundIt)
{
	ui::CDesktopWidget* desktop = Desktop();
	// The second run starts from whatever the first left behind, so leftovers would show.
	for( int run = 0; run < 2; ++run )
	{
		EXPECT_EQ( 0, ui::test::RunWidgetTests() );
		EXPECT_EQ( 0, CWidgetTester::GetLiveCount() );
		EXPECT_TRUE( desktop->GetChildren().empty() );
		EXPECT_EQ( R( 0, 0, 1024, 768 ), desktop->GetRect() );
		EXPECT_EQ( nullptr, ui::GetFocusedWidget() );
	}
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
