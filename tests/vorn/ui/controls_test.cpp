/*
 * Sends mouse events through a desktop to buttons, check boxes and windows, and checks what comes
 * out: the signals, the animations played, and the rectangles and flags left behind. A CListener
 * connected to the signals records them, and probes from the fixture record animation names and
 * cursors. The check box fixtures build on the button fixture and share its desktop and listener.
 * Positions are desktop coordinates, and time passes for the widgets only through Advance, so
 * double clicks do not depend on the speed of the test.
 */
#include <gtest/gtest.h>

#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/font/fontalign.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/checkboxwidget.h"
#include "vorn/ui/modifiedbuttonwidget.h"
#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/windowwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {
namespace test {
namespace {

using namespace ui;
typedef CRect< int > R;
typedef std::vector< std::string > Looks;

// Counts the signals it is connected to.
class CListener : public CSlotTarget
{
public:
	void Clicked() { ++clicks; }
	void DoubleClicked() { ++doubleClicks; }
	// Keeps the offsets in order of arrival, so a test can look at the first one or count them.
	void Dragged(int dx, int dy) { drags.push_back( CPoint( dx, dy ) ); }
	void DragEnded() { ++dragEnds; }
	void Changed(bool value) { changes.push_back( value ); }
	// Takes the value an emission carries, unlike Clicked, which fits only signals without one.
	void ClickedId(int id) { ids.push_back( id ); }

	int clicks = 0;
	int doubleClicks = 0;
	int dragEnds = 0;
	std::vector< CPoint > drags;
	std::vector< bool > changes;
	std::vector< int > ids;
};

class ButtonTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		desktop = Desktop();
		// The button covers x 100 to 149 and y 100 to 119, so (110, 110) is on it and (10, 10) off
		// it.
		button = new CButtonWidget( desktop, R( 100, 100, 50, 20 ), false, "button", "" );
		look = GiveProbe( button );
		// The connection is handed over to the signal; the fixture keeps no pointer to it and
		// deletes none.
		button->myOnClicked.Connect( new CSlotConnection( &listener, &CListener::Clicked ) );
		button->myOnDoubleClicked.Connect( new CSlotConnection( &listener, &CListener::DoubleClicked ) );
		button->myOnDragged.Connect( new CSlotConnection( &listener, &CListener::Dragged ) );
		button->myOnDragEnded.Connect( new CSlotConnection( &listener, &CListener::DragEnded ) );
	}

	// Presses and releases at one point, without moving the pointer there first and without
	// letting time pass.
	void Click(int x, int y, int buttons = MOUSE_BUTTON_LEFT)
	{
		Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, x, y, buttons );
		Mouse( desktop, EVENT_MOUSE_BUTTON_UP, x, y, buttons );
	}

	CDesktopWidget* desktop = nullptr;
	CButtonWidget* button = nullptr;
	CAnimationProbe* look = nullptr;
	CListener listener;
};

TEST_F(ButtonTest, PressAndReleaseClicksOnce)
{
	Mouse( desktop, EVENT_MOUSE_MOVE, 110, 110 );
	Click( 110, 110 );
	EXPECT_EQ( Looks( { "mouse_over", "mouse_button_down", "mouse_button_up" } ), look->played );
	EXPECT_EQ( 1, listener.clicks );
}

TEST_F(ButtonTest, LeavingBetweenPressAndReleaseIsNoClick)
{
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 110, 110 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 10, 10 );
	// Coming back before the release does not make the press count again: leaving has ended it for
	// good.
	Mouse( desktop, EVENT_MOUSE_MOVE, 110, 110 );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 110, 110 );
	EXPECT_EQ( 0, listener.clicks );
}

TEST_F(ButtonTest, RightButtonDoesNothingWithDefaultMasks)
{
	// Dragging is switched on so that the right button could start a drag if the masks let it
	// through.
	button->SetDraggable( true );
	Click( 110, 110, 4 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 130, 115, 4 );
	EXPECT_EQ( Looks( { "mouse_over" } ), look->played );
	EXPECT_EQ( 0, listener.clicks );
	EXPECT_TRUE( listener.drags.empty() );
	EXPECT_EQ( 0, listener.dragEnds );
}

TEST_F(ButtonTest, DoubleClickNeedsTheSecondPressWithin300ms)
{
	// In the first case the second press comes after 200 and makes the double click. In the second
	// it comes after 400, too late, and does not start a new wait either, so a third press only
	// 100 later is still no double click.
	struct { unsigned int gap; unsigned int thirdGap; int doubles; } cases[] = {
		{ 200, 1000, 1 },
		{ 400, 100, 0 },
	};
	for( const auto& c : cases )
	{
		listener.clicks = 0;
		listener.doubleClicks = 0;
		Click( 110, 110 );
		Advance( c.gap );
		Click( 110, 110 );
		Advance( c.thirdGap );
		Click( 110, 110 );
		Advance( 1000 );
		Click( 110, 110 );
		Advance( 1000 );
		EXPECT_EQ( c.doubles, listener.doubleClicks ) << c.gap;
		// The presses of a double click count as single clicks too.
		EXPECT_EQ( 4, listener.clicks );
		// End any wait before the next case.
		Mouse( desktop, EVENT_MOUSE_MOVE, 10, 10 );
	}
}

TEST_F(ButtonTest, DragReportsTheOffsetThatPutsTheButtonBackUnderThePointer)
{
	button->SetDraggable( true );
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 105, 110 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 135, 120 );
	// Stops the test here if nothing was reported, as front() of an empty vector is undefined.
	ASSERT_FALSE( listener.drags.empty() );
	EXPECT_EQ( 30, listener.drags.front().x );
	EXPECT_EQ( 10, listener.drags.front().y );

	// The button only reports the offset and leaves moving to its owner. Grabbed 5 right of its
	// left edge, it now starts at 130, so the pointer at 135 is over the same spot and no offset
	// remains.
	button->MoveBy( 30, 10 );
	listener.drags.clear();
	Mouse( desktop, EVENT_MOUSE_MOVE, 135, 120 );
	for( const CPoint& d : listener.drags )
		EXPECT_TRUE( d.x == 0 && d.y == 0 );

	// Far outside the button the capture keeps the drag going.
	listener.drags.clear();
	Mouse( desktop, EVENT_MOUSE_MOVE, 600, 500 );
	ASSERT_EQ( 1u, listener.drags.size() );
	// 600 - 135 = 465, measured from the place where the pointer last held the button.
	EXPECT_EQ( 465, listener.drags.front().x );

	// The release arrives through the capture and again through the
	// routing; the drag ends once.
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 135, 120 );
	EXPECT_EQ( 1, listener.dragEnds );
	// A receiver left registered would keep getting mouse events after the drag.
	EXPECT_FALSE( IsMouseReceiverRegistered( button ) );
}

TEST_F(ButtonTest, ReleaseWithoutDragEndsNoDrag)
{
	button->SetDraggable( true );
	// No press came first, so there is no drag to end although dragging is allowed.
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 110, 110 );
	EXPECT_EQ( 0, listener.dragEnds );
}

TEST_F(ButtonTest, ASlotMayDeleteTheButton)
{
	struct CDeleter : public CSlotTarget
	{
		// Deletes the button while its own click signal is being sent; the button may not touch
		// its members after that.
		void Delete() { delete victim; victim = nullptr; }
		CWidget* victim = nullptr;
	} deleter;
	deleter.victim = button;
	// A draggable button captures the mouse on the press, so deleting it must also give back the
	// capture.
	button->SetDraggable( true );
	button->myOnClicked.Connect( new CSlotConnection( &deleter, &CDeleter::Delete ) );
	Click( 110, 110 );
	EXPECT_EQ( nullptr, deleter.victim );
	// The desktop must have dropped its pointer to the child, or it would later use a deleted
	// widget.
	EXPECT_TRUE( desktop->GetChildren().empty() );
	EXPECT_EQ( 0, GetMouseReceiverCount() );
}

TEST_F(ButtonTest, ModifiedButtonSignalsCarryItsIdentifier)
{
	CModifiedButtonWidget* level = new CModifiedButtonWidget( desktop, R( 300, 300, 20, 20 ), false, "", "", 7 );
	CAnimationProbe* levelLook = GiveProbe( level );
	level->myOnClicked.Connect( new CSlotConnection( &listener, &CListener::ClickedId ) );
	level->myOnClicked.Connect( new CSlotConnection( &listener, &CListener::Clicked ) );
	level->myOnMouseOver.Connect( new CSlotConnection( &listener, &CListener::ClickedId ) );
	Mouse( desktop, EVENT_MOUSE_MOVE, 305, 305 );
	Click( 305, 305 );
	// The first 7 comes from the pointer moving over the button, the second from the click.
	EXPECT_EQ( std::vector< int >( { 7, 7 } ), listener.ids );
	// A slot that takes no value is not called by an emission with one.
	EXPECT_EQ( 0, listener.clicks );

	levelLook->played.clear();
	level->SetSelected( true );
	// Selecting again what is already selected must not play the animation a second time.
	level->SetSelected( true );
	EXPECT_EQ( Looks( { "select_mouse_out" } ), levelLook->played );
}

//=============================================================================

class CheckboxTest : public ButtonTest
{
protected:
	void SetUp() override
	{
		// Comes first because it creates the desktop that the box is placed on.
		ButtonTest::SetUp();
		box = new CCheckboxWidget( desktop, R( 500, 500, 20, 20 ), false, "", "" );
		boxLook = GiveProbe( box );
		box->myOnChanged.Connect( new CSlotConnection( &listener, &CListener::Changed ) );
	}
	CCheckboxWidget* box = nullptr;
	CAnimationProbe* boxLook = nullptr;
};

TEST_F(CheckboxTest, LeftClickToggles)
{
	Click( 505, 505 );
	// No move was sent before, so the press itself brings the pointer over the box and plays
	// "mouse_over". The check animation follows the release.
	EXPECT_EQ( Looks( { "mouse_over", "mouse_button_down", "mouse_button_up", "check_true" } ), boxLook->played );
	EXPECT_EQ( std::vector< bool >( { true } ), listener.changes );
	EXPECT_TRUE( box->IsChecked() );
}

TEST_F(CheckboxTest, SettingTheSameStateChangesNothing)
{
	// A box starts unchecked, so this is no change, and neither animation nor signal may follow.
	box->SetChecked( false );
	EXPECT_TRUE( boxLook->played.empty() );
	EXPECT_TRUE( listener.changes.empty() );
}

TEST_F(CheckboxTest, PressLeaveReleaseOutsideDoesNotToggle)
{
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 505, 505 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 10, 10 );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 10, 10 );
	EXPECT_FALSE( box->IsChecked() );
}

TEST_F(CheckboxTest, MaskZeroMakesClicksIneffective)
{
	// The mask limits what clicks can do; code can still set the state.
	box->SetClickButtons( 0 );
	Click( 505, 505 );
	EXPECT_FALSE( box->IsChecked() );
	box->SetChecked( true );
	EXPECT_TRUE( box->IsChecked() );
}

// A check box drawn as large as a settings row: the box at its corner, the
// label "Tablet controls" after it (15 glyphs of 10 pixels from x 34, one
// line of 16 from y 2), and empty space below and beside them.
class LabelledCheckboxTest : public CheckboxTest
{
protected:
	void SetUp() override
	{
		CheckboxTest::SetUp();
		CFont* font = new CFont;
		// Codes 33 to 126 are the printable characters without the space, which gets the same 10
		// pixels through its own width.
		for( int code = 33; code < 127; ++code )
			font->SetGlyphRect( code, R( 0, 0, 10, 16 ) );
		font->SetSpaceWidth( 10 );
		font->SetLineHeight( 16 );
		font->SetAlignment( FONT_ALIGN_LEFT );
		CTextSprite* text = new CTextSprite( font, 288, 92 );
		// The rectangle is relative to the sprite. With the row at (300, 400), the label covers x
		// 334 to 483 (334 + 15 * 10 - 1) and y 402 to 417.
		text->SetFontRect( R( 34, 2, 250, 90 ) );
		text->SetText( "Tablet controls" );
		row = new CCheckboxWidget( desktop, R( 300, 400, 288, 92 ), false, "", "" );
		row->SetSprite( CSpriteHandle( text ) );
	}
	CCheckboxWidget* row = nullptr;
};

struct SRowClick
{
	int x, y;
	bool toggles;
};

TEST_F(LabelledCheckboxTest, OnlyTheBoxAndItsLabelAnswerAClick)
{
	const SRowClick clicks[] = {
		{ 305, 405, true },  // on the box
		{ 420, 410, true },  // on the label
		{ 483, 417, true },  // the label's last pixel
		{ 484, 410, false },  // just after the label
		{ 560, 410, false },  // the empty end of the row
		{ 310, 434, false },  // below the box
		{ 420, 470, false },  // below the label, where an owner writes a description
		{ 587, 491, false },  // the row's far corner
	};
	for( const SRowClick& c : clicks )
	{
		// The state carries over from one click to the next, so a toggle is seen as a change and
		// not as a fixed value.
		const bool before = row->IsChecked();
		Click( c.x, c.y );
		EXPECT_EQ( c.toggles, row->IsChecked() != before ) << c.x << ", " << c.y;
	}
}

TEST_F(LabelledCheckboxTest, APressBesideTheLabelIsNoClickOnIt)
{
	// The press decides as well as the release: starting on the empty end of the row, it arms
	// nothing, even if the pointer is on the label when the button comes up.
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 560, 410 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 420, 410 );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 420, 410 );
	EXPECT_FALSE( row->IsChecked() );
	// The same point does toggle when press and release both land there.
	Click( 420, 410 );
	EXPECT_TRUE( row->IsChecked() );
}

TEST_F(LabelledCheckboxTest, WithoutALabelTheWholeRectangleAnswers)
{
	row->GetSpriteAdapter()->SetText( row->GetSprite(), "" );
	// This point lies 280 right and 80 down in the row, far from the box and from where the label
	// was.
	Click( 580, 480 );
	EXPECT_TRUE( row->IsChecked() );
}

//=============================================================================

class WindowTest : public CUiTest
{
protected:
	void SetUp() override
	{
		CUiTest::SetUp();
		desktop = Desktop();
		window = new CWindowWidget( desktop, R( 100, 100, 300, 200 ), false, "window", "" );
	}
	CDesktopWidget* desktop = nullptr;
	CWindowWidget* window = nullptr;
	CMouseProbe mouse;
};

TEST_F(WindowTest, PartsFollowTheirExpressions)
{
	// The border is 2 wide and the title bar 20 high. The close button starts 25 from the right
	// edge (400 - 25 = 375), the maximize button another 25 further left, and the inside keeps 200
	// - 2 - 20 - 2 = 176 rows.
	EXPECT_EQ( R( 102, 102, 296, 20 ), window->GetTitleBar()->GetRect() );
	EXPECT_EQ( R( 350, 102, 20, 20 ), window->GetMaximizeButton()->GetRect() );
	EXPECT_EQ( R( 375, 102, 20, 20 ), window->GetCloseButton()->GetRect() );
	EXPECT_EQ( R( 102, 122, 296, 176 ), window->GetClientWidget()->GetRect() );
	const std::list< CWidget* >& parts = window->GetChildren();
	// Children are ordered front to back. The title bar has to come after the two buttons lying on
	// it, or it would take their clicks.
	EXPECT_EQ( std::vector< CWidget* >( { window->GetClientWidget(), window->GetCloseButton(), window->GetMaximizeButton(), window->GetTitleBar() } ),
			   std::vector< CWidget* >( parts.begin(), parts.end() ) );
}

TEST_F(WindowTest, BorderHitTest)
{
	// The edges add up as bits: 1 left, 2 right, 4 top, 8 bottom, so 9 is the lower left corner.
	// Corners reach further along an edge than the border is thick: (101, 290) is 10 above the
	// bottom and still counts. Opposite edges and opposite corners share a cursor. The points at
	// 99 and 400 are just outside, as the right edge is exclusive.
	struct { int x, y, edges, cursor; } cases[] = {
		{ 101, 150, 1, 6 }, { 102, 102, 5, 8 }, { 150, 101, 4, 7 }, { 397, 150, 2, 6 },
		{ 398, 298, 10, 8 }, { 101, 290, 9, 9 }, { 390, 101, 6, 9 }, { 150, 150, 0, 0 },
		{ 99, 150, 0, 0 }, { 400, 150, 0, 0 },
	};
	for( const auto& c : cases )
	{
		EXPECT_EQ( c.edges, window->HitTestBorder( CPoint( c.x, c.y ) ) ) << c.x << "," << c.y;
		EXPECT_EQ( c.cursor, window->GetResizeCursor( CPoint( c.x, c.y ) ) ) << c.x << "," << c.y;
	}
}

TEST_F(WindowTest, DraggingTheLeftBorderResizes)
{
	Mouse( desktop, EVENT_MOUSE_MOVE, 101, 150, 0, &mouse );
	EXPECT_EQ( std::vector< int >( { 6 } ), mouse.cursors );
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 101, 150, 1, &mouse );
	EXPECT_TRUE( window->IsResizing() );
	Mouse( desktop, EVENT_MOUSE_MOVE, 51, 150, 1, &mouse );
	// Moving 50 to the left takes the left edge from 100 to 50 and widens the window by the same
	// 50, so the right edge stays at 400.
	EXPECT_EQ( R( 50, 100, 350, 200 ), window->GetRect() );
	EXPECT_EQ( R( 52, 122, 346, 176 ), window->GetClientWidget()->GetRect() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 51, 150, 1, &mouse );
	EXPECT_FALSE( window->IsResizing() );
	EXPECT_EQ( 0, GetMouseReceiverCount() );
	EXPECT_EQ( 1, mouse.cursors.back() );
}

TEST_F(WindowTest, ResizeNeverGoesBelowTheMinimum)
{
	// The right border is dragged far past the left one; the width stops at 100 and the left edge
	// does not move.
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 398, 150 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 0, 150 );
	EXPECT_EQ( 100, window->GetRect().w );
	EXPECT_EQ( 100, window->GetRect().x );
	// Ends the first resize, so the next press can grab the other border.
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 0, 150 );

	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 101, 150 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 900, 150 );
	// The window now spans 100 to 200. Pulling its left edge to the right cannot make it narrower,
	// and must not push the whole window along either.
	EXPECT_EQ( R( 100, 100, 100, 200 ), window->GetRect() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 900, 150 );
}

TEST_F(WindowTest, MaximizeAndRestore)
{
	window->ToggleMaximize();
	EXPECT_EQ( R( 0, 0, 1024, 768 ), window->GetRect() );
	// One pixel inside the left edge would start a resize in a normal window, but not in a
	// maximized one.
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 1, 300 );
	EXPECT_FALSE( window->IsResizing() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 1, 300 );
	window->ToggleMaximize();
	// The rectangle from before maximizing is remembered and comes back exactly, and the parts
	// follow it.
	EXPECT_EQ( R( 100, 100, 300, 200 ), window->GetRect() );
	EXPECT_EQ( R( 102, 122, 296, 176 ), window->GetClientWidget()->GetRect() );
}

TEST_F(WindowTest, MaximizeButtonAndTitleDoubleClickToggleOnce)
{
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 355, 105 );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 355, 105 );
	EXPECT_TRUE( window->IsMaximized() );
	window->ToggleMaximize();
	// Lets any wait for a second press run out, so the clicks below are counted on their own.
	Advance( 1000 );

	// Two clicks 100 apart are within the 300 for a double click. Had they toggled twice, the
	// window would be back at its normal size and the check after the loop would fail.
	for( int i = 0; i < 2; ++i )
	{
		Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 150, 105 );
		Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 150, 105 );
		Advance( 100 );
	}
	EXPECT_TRUE( window->IsMaximized() );
}

TEST_F(WindowTest, TitleBarDragMovesTheWindowClampedByTheDesktop)
{
	// This point is on the title bar and left of both buttons, so the press starts a move and not
	// a click on one of them.
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 150, 110 );
	Mouse( desktop, EVENT_MOUSE_MOVE, 200, 160 );
	EXPECT_EQ( R( 150, 150, 300, 200 ), window->GetRect() );
	EXPECT_EQ( R( 152, 172, 296, 176 ), window->GetClientWidget()->GetRect() );
	Mouse( desktop, EVENT_MOUSE_MOVE, -500, -500 );
	// The window stops at the desktop's corner and keeps its size, while its parts move with it.
	EXPECT_EQ( R( 0, 0, 300, 200 ), window->GetRect() );
	EXPECT_EQ( R( 2, 2, 296, 20 ), window->GetTitleBar()->GetRect() );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, -500, -500 );
	EXPECT_EQ( 0, GetMouseReceiverCount() );
}

TEST_F(WindowTest, CloseButtonOnlyRequests)
{
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 380, 105 );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 380, 105 );
	// The click sets a flag and nothing more; deleting the window is left to its owner, so it can
	// still be found by name.
	EXPECT_TRUE( window->IsCloseRequested() );
	EXPECT_EQ( window, desktop->FindByName( "window" ) );
}

TEST_F(WindowTest, PressBringsTheWindowToTheFront)
{
	CWindowWidget* other = new CWindowWidget( desktop, R( 150, 150, 300, 200 ), false, "other", "" );
	// A new window starts in front of the older ones.
	EXPECT_EQ( other, desktop->GetChildren().front() );
	// The windows overlap, but x 110 is left of the other one's edge at 150, so the press reaches
	// the window behind.
	Mouse( desktop, EVENT_MOUSE_BUTTON_DOWN, 110, 250 );
	Mouse( desktop, EVENT_MOUSE_BUTTON_UP, 110, 250 );
	EXPECT_EQ( window, desktop->GetChildren().front() );
	// A smaller Z is nearer to the front.
	EXPECT_LT( window->GetZ(), other->GetZ() );
}

//=============================================================================

TEST(WidgetFactory, HoldsEveryClassOnce)
{
	CWidgetFactory* factory = CWidgetFactory::GetSingleton();
	for( const char* name : { "CButtonWidget", "CCheckboxWidget", "CDesktopWidget", "CModifiedButtonWidget", "CWidget", "CWindowWidget" } )
		EXPECT_NE( nullptr, factory->GetMaker( name ) ) << name;

	ui::impl::IGenericMaker* first = factory->GetMaker( "CWidget" );
	// The name is taken, so this second registration is ignored and the first maker stays. The
	// factory is shared by the whole program, and replacing the maker would reach other tests too.
	factory->RegisterWidget< CButtonWidget >( "CWidget" );
	EXPECT_EQ( first, factory->GetMaker( "CWidget" ) );

	// An ordinary maker builds a new widget on each call, and the caller has to delete it.
	CWidget* a = first->Create();
	CWidget* b = first->Create();
	EXPECT_NE( a, b );
	delete a;
	delete b;
	ui::impl::IGenericMaker* desktopMaker = factory->GetMaker( "CDesktopWidget" );
	// The desktop's maker hands out the one desktop both times.
	EXPECT_EQ( desktopMaker->Create(), desktopMaker->Create() );
	// That desktop would otherwise live on into the next test, so it is deleted once, through the
	// singleton.
	delete CDesktopWidget::GetSingleton();
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
