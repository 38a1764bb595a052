/*
 * Drives cheap widgets with a simulated pointer and checks what they report, which animations they
 * play and where their hover texts go. Moves, presses and releases go into the mouse singleton;
 * the controller acts on them when its Update runs, passes them through the camera to the widget
 * list, and the hit widget answers through its signals and its sprite. Helper sprites and a signal
 * log write these answers down as text, so that order can be compared as well as content. The
 * camera is shared between tests and so is deleted before and after each one, and the clock
 * advances only when a test says so.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/camera.h"
#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/cheapwidgetlist.h"
#include "quillo_full/numericfilter.h"
#include "tests/vorn/ui/uitestfixture.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/mouse.h"

namespace quillo {
namespace {

// A button picture that notes the animations it is asked to play.
class CButtonSprite : public vorn::CSprite
{
public:
	// The pixel size is the button's size before scaling, and so decides which points hit it.
	CButtonSprite( int w, int h, vorn::test::CGfxFactoryMemory* factory ) :
		vorn::CSprite( new vorn::test::CPixelMemory( w, h, false, factory ) )
	{
	}
	// Only records the name and does not call the base class, so no animation runs and a test can
	// compare the exact order of the requests.
	void PlayAnimation( const std::string& name ) override { played.push_back( name ); }
	std::vector< std::string > played;
};

// What the signals of one button reported, as text.
class CSignalLog : public vorn::CSlotTarget
{
public:
	// Connects all five signals before the pointer is moved, so the log holds everything from the
	// first hover on. A log is a local of its test and is therefore gone before TearDown deletes
	// the list.
	void Watch( CCheapWidget* widget )
	{
		widget->mySignalClick.Connect( new vorn::CSlotConnection( this, &CSignalLog::OnClick ) );
		widget->mySignalMouseOver.Connect( new vorn::CSlotConnection( this, &CSignalLog::OnOver ) );
		widget->mySignalMouseOut.Connect( new vorn::CSlotConnection( this, &CSignalLog::OnOut ) );
		widget->mySignalDrag.Connect( new vorn::CSlotConnection( this, &CSignalLog::OnDrag ) );
		widget->mySignalPress.Connect( new vorn::CSlotConnection( this, &CSignalLog::OnPress ) );
	}
	// The number is the one given to SetValue, 0 for a button that never got one: after SetValue(
	// 7 ) a click is logged as "click 7".
	void OnClick( int value ) { events.push_back( "click " + std::to_string( value ) ); }
	void OnOver( int value ) { events.push_back( "over " + std::to_string( value ) ); }
	void OnOut( int value ) { events.push_back( "out " + std::to_string( value ) ); }
	void OnDrag( int x, int y ) { events.push_back( "drag " + std::to_string( x ) + "," + std::to_string( y ) ); }
	void OnPress( int x, int y ) { events.push_back( "press " + std::to_string( x ) + "," + std::to_string( y ) ); }

	// Compares only the start of each entry, so "click" counts clicks of every value, while "click
	// 7" would also count "click 70". An entry shorter than the prefix simply does not match.
	int Count( const std::string& prefix ) const
	{
		int count = 0;
		for( const std::string& event : events )
			if( event.compare( 0, prefix.size(), prefix ) == 0 )
				++count;
		return count;
	}

	std::vector< std::string > events;
};

class CheapWidgetTest : public vorn::test::CUiTest
{
protected:
	void SetUp() override
	{
		vorn::test::CUiTest::SetUp();
		Desktop();
		// Drops a camera left over from earlier, so that its zoom and offset cannot shift where
		// this test's buttons are hit.
		CCamera::Delete();
		list.reset( new CCheapWidgetList );
		// The controller gets a bare pointer to the list, so the list has to exist first and must
		// outlive it.
		controller.reset( new CCheapMouseController( list.get() ) );
	}

	void TearDown() override
	{
		// The reverse of SetUp: with the list gone first, the controller would be left with a
		// dangling pointer.
		controller.reset();
		list.reset();
		CCamera::Delete();
		vorn::test::CUiTest::TearDown();
	}

	// A w x h button with its top-left corner at (x, y).
	CCheapWidget* Button( int x, int y, int w, int h, CButtonSprite** sprite = nullptr )
	{
		CButtonSprite* picture = new CButtonSprite( w, h, factory );
		picture->MoveTo( x, y );
		if( sprite )
			*sprite = picture;
		// The list owns the widget it returns. Tests keep bare pointers to it, which are no longer
		// valid once RemoveWidget or Clear has been called.
		return list->AddWidget( CCheapSpriteHandle( picture ) );
	}

	// A hover text in the screen layer, so that hiding it can be seen.
	CCheapSpriteHandle HoverText()
	{
		vorn::CSprite* text = new vorn::CSprite( new vorn::test::CPixelMemory( 80, 20, false, factory ) );
		// Without a parent IsShown would be false from the start, and a test that expects the text
		// to vanish would pass without anything being hidden.
		text->SetParent( vorn::CScreenLayer::GetSingleton() );
		return CCheapSpriteHandle( text );
	}

	static bool IsShown( const CCheapSpriteHandle& sprite )
	{
		// Being shown takes both a parent and no entry in GetHiddenFrom, so a text taken out of
		// the layer and one merely hidden both count as not shown.
		return sprite->GetParent() != nullptr && sprite->GetHiddenFrom() == nullptr;
	}

	// The pointer as the event task hands it to the mouse.
	static void Move( int x, int y ) { vorn::CMouse::GetSingleton()->OnMouseMove( x, y ); }
	// A press carries no position. It falls where the last Move left the pointer, so a test has to
	// move first.
	static void Press( int button = 1 ) { vorn::CMouse::GetSingleton()->OnMouseButtonDown( button ); }
	static void Release( int button = 1 ) { vorn::CMouse::GetSingleton()->OnMouseButtonUp( button ); }

	// One frame of the owner, 16 ms after the last.
	void Frame()
	{
		// 16 ms lies above the 10 ms gap at which the controller still waits and below its cap of
		// 20 ms a step, so with a resting pointer every frame moves the hover texts on by its full
		// length.
		Advance( 16 );
		controller->Update();
	}

	void Frames( int count )
	{
		for( int i = 0; i < count; ++i )
			Frame();
	}

	std::unique_ptr< CCheapWidgetList > list;
	std::unique_ptr< CCheapMouseController > controller;
};

TEST_F(CheapWidgetTest, TheFirstAddedOfOverlappingButtonsWinsWhateverTheDepths_RemovingOneMayReorderTheRest)
{
	CButtonSprite* a = nullptr;
	CButtonSprite* b = nullptr;
	CButtonSprite* c = nullptr;
	CCheapWidget* first = Button( 100, 100, 100, 50, &a );
	CCheapWidget* second = Button( 120, 110, 100, 50, &b );
	CCheapWidget* third = Button( 130, 120, 100, 50, &c );
	a->SetZ( 1 );
	b->SetZ( 50 );
	c->SetZ( 99 );

	// (150, 130) lies in all three rectangles, so the earliest added wins although its depth is
	// the lowest. (210, 130) is past the first button's right edge at 200 but inside the other
	// two, so the second wins.
	EXPECT_EQ( first, list->FindWidgetAt( CFloatPoint( 150, 130 ) ) ) << "depths play no part";
	EXPECT_EQ( second, list->FindWidgetAt( CFloatPoint( 210, 130 ) ) );

	// Removal fills the gap with the last entry instead of shifting the rest: first, second, third
	// becomes third, second. The third button then beats the second where they overlap, although
	// it was added later. The removed widget is deleted, so its pointer must not be used again.
	list->RemoveWidget( first );
	ASSERT_EQ( 2u, list->GetWidgets().size() );
	EXPECT_EQ( third, list->GetWidgets()[ 0 ] ) << "the last entry takes the removed one's place";
	EXPECT_EQ( third, list->FindWidgetAt( CFloatPoint( 150, 130 ) ) ) << "now the third is tested first";

	// A widget that was never in the list is deleted all the same, and the
	// list is left as it was.
	list->RemoveWidget( new CCheapWidget( CCheapSpriteHandle(), nullptr ) );
	EXPECT_EQ( 2u, list->GetWidgets().size() );
}

TEST_F(CheapWidgetTest, TheRectangleIsTheScaledSpriteTruncated_InclusiveAtTheLeftAndTop)
{
	CButtonSprite* sprite = nullptr;
	CCheapWidget* widget = Button( 100, 200, 30, 20, &sprite );
	sprite->SetScale( 1.5f, 0.55f );	// drawn 45 x 11
	sprite->MoveTo( 100, 200 );

	// 30 x 1.5 = 45 and 20 x 0.55 = 11, so the button covers x from 100 up to but not including
	// 145, and y from 200 up to but not including 211. The cases sit on either side of each edge.
	struct { float x, y; bool inside; } cases[] = {
		{ 100, 200, true }, { 144.9f, 210.9f, true }, { 145, 205, false }, { 120, 211, false },
		{ 99.9f, 205, false }, { 120, 199.9f, false }
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.inside, widget->ContainsPoint( CFloatPoint( c.x, c.y ) ) ) << c.x << "," << c.y;

	EXPECT_FALSE( list->AddWidget( CCheapSpriteHandle() )->ContainsPoint( CFloatPoint( 0, 0 ) ) ) << "no sprite, no hit";
}

TEST_F(CheapWidgetTest, PressMoveOffReleaseClicksNothing_ComingBackBeforeTheReleaseClicks)
{
	CButtonSprite* sprite = nullptr;
	CCheapWidget* widget = Button( 100, 100, 100, 50, &sprite );
	widget->SetValue( 7 );
	CSignalLog log;
	log.Watch( widget );

	Move( 150, 120 );
	Frame();
	Press();
	Frame();
	EXPECT_EQ( ( std::vector< std::string >{ "mouse_over", "mouse_down" } ), sprite->played );
	EXPECT_EQ( ( std::vector< std::string >{ "over 7", "press 150,120" } ), log.events );

	sprite->played.clear();
	Move( 300, 300 );
	Frame();
	// The button stays the pressed one while the pointer is away; only its picture goes back up.
	// That is why coming back with the mouse button still held can press it again.
	EXPECT_EQ( ( std::vector< std::string >{ "mouse_out", "mouse_up" } ), sprite->played ) << "both in the step that leaves";
	Release();
	Frame();
	EXPECT_EQ( 0, log.Count( "click" ) );
	EXPECT_EQ( nullptr, list->GetPressed() );

	// Once more, coming back before the release.
	Move( 150, 120 );
	Frame();
	Press();
	Frame();
	Move( 300, 300 );
	Frame();
	sprite->played.clear();
	Move( 160, 125 );
	Frame();
	// Coming back plays the pressed picture first and the hover second. Leaving does it the other
	// way round, with the hover ending before the picture goes up.
	EXPECT_EQ( ( std::vector< std::string >{ "mouse_down", "mouse_over" } ), sprite->played );
	Release();
	Frame();
	// The count runs over the whole log, so it also shows that the first round, released off the
	// button, added no click.
	EXPECT_EQ( 1, log.Count( "click 7" ) );
	EXPECT_EQ( "mouse_up", sprite->played.back() );
}

// A quick flick: the pointer leaves the button within the frame of the
// press. The press still belongs to the button, where it came; the move
// off it follows at the next update.
TEST_F(CheapWidgetTest, APressGoesToTheButtonItCameOnThoughThePointerLeftInTheSameFrame)
{
	CCheapWidget* widget = Button( 100, 100, 100, 50 );
	CSignalLog log;
	log.Watch( widget );
	Move( 150, 120 );
	Frame();
	Press();
	Move( 400, 300 );
	Frame();
	// The press reports (150, 120), where it came, and not (400, 300), where the pointer is by the
	// time of the update. The log has no "out" yet, because the move off the button is held over.
	EXPECT_EQ( ( std::vector< std::string >{ "over 0", "press 150,120" } ), log.events );
	EXPECT_EQ( widget, list->GetPressed() );
	Frame();
	EXPECT_EQ( "out 0", log.events.back() );
	Release();
	Frame();
	EXPECT_EQ( 0, log.Count( "click" ) );

	// Pressed, moved and let go all in one frame, on a pointer that came
	// onto the button in that frame too.
	log.events.clear();
	Move( 160, 130 );
	Press();
	Move( 400, 300 );
	Release();
	// One update does not work off everything that came in a frame, so a few are run before
	// looking. There is no click, since the release came at (400, 300), off the button.
	Frames( 3 );
	EXPECT_EQ( ( std::vector< std::string >{ "over 0", "press 160,130", "out 0" } ), log.events );
}

TEST_F(CheapWidgetTest, APressOnNothingPressesNothing_AndItsReleaseOverAButtonClicksNothing)
{
	CCheapWidget* widget = Button( 100, 100, 100, 50 );
	CSignalLog log;
	log.Watch( widget );

	Move( 20, 20 );
	Frame();
	Press();
	Frame();
	EXPECT_EQ( nullptr, list->GetPressed() );
	// Moving onto the button with the mouse button still down does not make it the pressed one, so
	// the release has nothing to click.
	Move( 150, 120 );
	Frame();
	Release();
	Frame();
	EXPECT_EQ( 0, log.Count( "click" ) );
	EXPECT_EQ( 0, log.Count( "press" ) );
}

TEST_F(CheapWidgetTest, EventsAreDroppedOverTheThreshold_OtherButtonsIgnored_APressAndReleaseTakeTwoUpdates)
{
	CCheapWidget* widget = Button( 100, 100, 100, 50 );
	CSignalLog log;
	log.Watch( widget );
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();

	// Two windows on the desktop: more than the threshold of 1.
	vorn::ui::CWidget* window = new vorn::ui::CWidget( desktop, vorn::CRect< int >( 0, 0, 10, 10 ), false, "one", "" );
	vorn::ui::CWidget* popup = new vorn::ui::CWidget( desktop, vorn::CRect< int >( 0, 0, 10, 10 ), false, "two", "" );
	Move( 150, 120 );
	Press();
	Release();
	Frames( 3 );
	EXPECT_TRUE( log.events.empty() ) << "dropped, not queued";

	controller->myBlockingThreshold = 1000;
	Move( 150, 120 );
	Frame();
	EXPECT_EQ( widget, list->GetHovered() ) << "a raised threshold lets them through";
	// Events are dropped only when there are more windows than the threshold. With the pop-up gone
	// one window is left, and 1 is not more than 1, so the rest of the test gets its events with
	// that window still open.
	controller->myBlockingThreshold = 1;
	delete popup;

	Press( 4 );
	Release( 4 );
	Press( 2 );
	Release( 2 );
	Frames( 3 );
	EXPECT_EQ( 0, log.Count( "press" ) ) << "only the left button counts";

	Press();
	Release();
	// Updates without advancing the clock. Presses and releases are handled even when no time has
	// passed, unlike the steps of the hover texts.
	controller->Update();
	EXPECT_EQ( 1, log.Count( "press" ) );
	EXPECT_EQ( 0, log.Count( "click" ) ) << "the release waits for the next update";
	controller->Update();
	EXPECT_EQ( 1, log.Count( "click" ) );
	delete window;
}

// The pointer came to rest on the button while a window held the buttons
// back (the logo, a pop-up); once it has gone, a click without a move
// presses the button under the pointer.
TEST_F(CheapWidgetTest, APointerThatCameToRestWhileEventsWereDroppedClicksTheButtonUnderIt)
{
	CCheapWidget* widget = Button( 100, 100, 100, 50 );
	CSignalLog log;
	log.Watch( widget );
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	Move( 20, 20 );
	Frame();

	vorn::ui::CWidget* window = new vorn::ui::CWidget( desktop, vorn::CRect< int >( 0, 0, 10, 10 ), false, "one", "" );
	vorn::ui::CWidget* popup = new vorn::ui::CWidget( desktop, vorn::CRect< int >( 0, 0, 10, 10 ), false, "two", "" );
	Move( 150, 120 );
	Frame();
	EXPECT_EQ( nullptr, list->GetHovered() ) << "a held-back button is not hovered";
	delete popup;

	// No Move comes before this press. The one to (150, 120) was dropped, so the controller has to
	// look up where the pointer rests; going by the last move it handled would put the press at
	// (20, 20), off the button.
	Press();
	Frame();
	Release();
	Frame();
	EXPECT_EQ( 1, log.Count( "press" ) );
	EXPECT_EQ( 1, log.Count( "click" ) ) << "the resting pointer's click";
	delete window;
}

TEST_F(CheapWidgetTest, ASwitchedOffControllerLetsGoOfTheHoveredButtonAndIgnoresThePointer)
{
	CCheapWidget* widget = Button( 100, 100, 100, 50 );
	CCheapSpriteHandle text = HoverText();
	widget->SetTooltipSprite( text );
	Move( 150, 120 );
	Frame();
	ASSERT_TRUE( IsShown( text ) );

	// Takes effect within the call, with no update in between. The text is hidden directly and
	// does not fly out as it does when the pointer leaves.
	controller->SetEnabled( false );
	EXPECT_FALSE( widget->IsMouseOver() );
	EXPECT_FALSE( IsShown( text ) ) << "the hover text vanishes at once";
	Move( 160, 130 );
	Press();
	Frame();
	EXPECT_EQ( nullptr, list->GetHovered() );
	EXPECT_EQ( nullptr, list->GetPressed() );

	controller->SetEnabled( true );
	Move( 161, 130 );
	Frame();
	EXPECT_EQ( widget, list->GetHovered() );
}

TEST_F(CheapWidgetTest, ASpriteOffTheCameraIsHitWhereItIsShown_ACameraSpriteWhereTheCameraShowsIt)
{
	CButtonSprite* fixedSprite = nullptr;
	CButtonSprite* sceneSprite = nullptr;
	CCheapWidget* fixed = Button( 100, 100, 100, 50, &fixedSprite );
	fixedSprite->SetUseCamera( false );
	CCheapWidget* scene = Button( 600, 400, 100, 50, &sceneSprite );

	struct { float zoom; CFloatPoint offset; } cameras[] = {
		{ 2.0f, CFloatPoint( 512, 384 ) },
		{ 0.5f, CFloatPoint( 512, 384 ) },
		{ 1.0f, CFloatPoint( 700, 300 ) },
		{ 2.0f, CFloatPoint( 612, 384 ) }
	};
	for( const auto& c : cameras )
	{
		CCamera::GetSingleton()->SetScale( c.zoom );
		CCamera::GetSingleton()->SetOffset( c.offset );
		CCamera::CCameraTransformer* view = CCamera::GetSingleton()->GetTransformer();

		// The list expects points already taken through the camera, so display points are
		// converted first. The fixed button stays at 100 to 200 by 100 to 150 on the display under
		// every camera; the points keep a pixel or two off its edges, which leaves room for
		// rounding.
		EXPECT_EQ( fixed, list->FindWidgetAt( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( 101, 101 ) ) ) ) << c.zoom;
		EXPECT_EQ( fixed, list->FindWidgetAt( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( 198, 148 ) ) ) ) << c.zoom;
		EXPECT_EQ( nullptr, list->FindWidgetAt( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( 202, 120 ) ) ) ) << c.zoom;

		// The scene button's middle, wherever the camera shows it.
		const float rect[ 4 ] = { 650, 425, 0, 0 };
		const vorn::STransformedRect shown = view->TransformRect( rect, 0 );
		const CIntPoint display( static_cast< int >( shown.x ), static_cast< int >( shown.y ) );
		EXPECT_EQ( scene, list->FindWidgetAt( CCamera::GetSingleton()->DisplayToScreen( display ) ) ) << c.zoom;
	}

	// The controller takes the pointer through the camera on its own.
	CCamera::GetSingleton()->SetScale( 2.0f );
	CCamera::GetSingleton()->SetOffset( CFloatPoint( 612, 384 ) );
	Move( 150, 120 );
	Frame();
	EXPECT_EQ( fixed, list->GetHovered() );
	// GetPointer gives the point after the camera, not the mouse's own 150.
	EXPECT_EQ( CCamera::GetSingleton()->DisplayToScreen( CIntPoint( 150, 120 ) ).x, controller->GetPointer().x );
}

TEST_F(CheapWidgetTest, HoverTextPointsLeaveByTheNearerEdgeAndRestAboveTheButton_PushedInNearTheEdges)
{
	// Off screen, x is d beyond the nearer side (512 counts as right: 1024 + 100 = 1124) and y is
	// 3 x d above the point. At rest the text sits d above it and is pushed in near an edge: for
	// (50, 50), x is 50 + 100 = 150 and y is 50 - 100 + 230 = 180; for (1000, 790), x is 1000 -
	// 100 = 900 and y is 790 - 100 - 230 = 460. A fraction is cut off, so 99.5 rests at 199.
	struct { float zoom; CFloatPoint p; float d; CFloatPoint offscreen; CFloatPoint rest; } cases[] = {
		{ 1, CFloatPoint( 300, 400 ), 100, CFloatPoint( -100, 100 ), CFloatPoint( 300, 300 ) },
		{ 1, CFloatPoint( 512, 400 ), 100, CFloatPoint( 1124, 100 ), CFloatPoint( 512, 300 ) },
		{ 1, CFloatPoint( 700, 500 ), 400, CFloatPoint( 1424, -700 ), CFloatPoint( 300, 100 ) },
		{ 1, CFloatPoint( 50, 50 ), 100, CFloatPoint( -100, -250 ), CFloatPoint( 150, 180 ) },
		{ 1, CFloatPoint( 1000, 790 ), 100, CFloatPoint( 1124, 490 ), CFloatPoint( 900, 460 ) },
		{ 1, CFloatPoint( 99.5f, 300 ), 100, CFloatPoint( -100, 0 ), CFloatPoint( 199, 200 ) },
		// Under a zoom the points go to the display and back: (300, 200) is
		// shown at (88, 16); 2.3 x 100 in single precision is exactly 230.
		{ 2, CFloatPoint( 300, 200 ), 100, CFloatPoint( 206, 50 ), CFloatPoint( 350, 265 ) },
	};
	for( const auto& c : cases )
	{
		CCamera::GetSingleton()->SetScale( c.zoom );
		// In the zoomed case the distances are applied at (88, 16) on the display, giving (-100,
		// -284) off screen and (188, 146) at rest. Going back halves the distance from (512, 384),
		// which makes (206, 50) and (350, 265).
		const CFloatPoint offscreen = TooltipOffscreenPoint( c.p, c.d );
		const CFloatPoint rest = TooltipRestPoint( c.p, c.d );
		EXPECT_EQ( c.offscreen.x, offscreen.x ) << c.p.x << "," << c.p.y;
		EXPECT_EQ( c.offscreen.y, offscreen.y ) << c.p.x << "," << c.p.y;
		EXPECT_EQ( c.rest.x, rest.x ) << c.p.x << "," << c.p.y;
		EXPECT_EQ( c.rest.y, rest.y ) << c.p.x << "," << c.p.y;
	}
}

TEST_F(CheapWidgetTest, AHoverTextFliesInFromTheNearerSide_RestsAboveTheButton_AndLeavesFarOut)
{
	// The text comes in from 100 beyond the side but leaves to 400 beyond it. Heights follow the
	// same distances: it starts at 425 - 3 x 100 = 125 and ends at 425 - 3 x 400 = -775.
	struct { int x; float from; float to; } sides[] = { { 150, -100, -400 }, { 750, 1124, 1424 } };
	for( const auto& side : sides )
	{
		CCheapWidget* widget = Button( side.x, 400, 100, 50 );	// centre (x + 50, 425)
		CCheapSpriteHandle text = HoverText();
		widget->SetTooltipSprite( text );
		// 30 frames are 480 ms, enough for the flight out that setting the text begins, so the
		// hover below starts from a text at rest and hidden.
		Frames( 30 );
		EXPECT_FALSE( IsShown( text ) ) << "set while not hovered: it flies out of view";

		Move( side.x + 50, 425 );
		Frame();
		EXPECT_TRUE( IsShown( text ) );
		EXPECT_EQ( side.from, text->GetCenterPos().x );
		EXPECT_EQ( 125, text->GetCenterPos().y ) << "300 above the button";

		Frames( 12 );	// 175 ms at most 20 ms a step
		EXPECT_EQ( side.x + 50, text->GetCenterPos().x );
		EXPECT_EQ( 325, text->GetCenterPos().y ) << "100 above the button";

		Move( 5, 5 );
		Frame();
		// 25 frames are 400 ms, which covers the flight and the hider only because they run side
		// by side; one after the other they would need 728 ms.
		Frames( 25 );	// the 345 ms fly-out and the hider's 383 ms
		EXPECT_EQ( side.to, text->GetCenterPos().x );
		EXPECT_EQ( 425 - 1200, text->GetCenterPos().y );
		EXPECT_FALSE( IsShown( text ) );
		list->Clear();
	}
}

TEST_F(CheapWidgetTest, AMovingPointerFreezesTheHoverText_OnceItStopsItStepsAtMost20Ms)
{
	CCheapWidget* widget = Button( 150, 400, 100, 50 );
	CCheapSpriteHandle text = HoverText();
	widget->SetTooltipSprite( text );

	Move( 160, 410 );
	Frame();
	const CFloatPoint start = text->GetCenterPos();
	for( int i = 0; i < 20; ++i )
	{
		Move( 161 + i, 410 );
		Frame();
	}
	EXPECT_EQ( start.x, text->GetCenterPos().x ) << "frozen while the pointer moves";

	Advance( 500 );
	controller->Update();
	// The expected place after one capped step: 20 of the flight's 175 ms, eased by the filter,
	// along the way from the start to the button's centre at x = 200.
	const float eased = GetNumericFilter( 1 )->Filter( 20.0f / 175.0f, false );
	EXPECT_NEAR( start.x + ( 200 - start.x ) * eased, text->GetCenterPos().x, 1.0f ) << "one step of 20 ms, not 500";

	// Gaps of 10 ms or less wait until more time has passed.
	const CFloatPoint before = text->GetCenterPos();
	Advance( 10 );
	controller->Update();
	EXPECT_EQ( before.x, text->GetCenterPos().x );
	// Time is counted from the last step and not from the last update, so the 10 ms passed over
	// above are kept: 10 + 5 = 15 ms is enough for a step, though 5 ms alone would not be.
	Advance( 5 );
	controller->Update();
	EXPECT_NE( before.x, text->GetCenterPos().x ) << "15 ms since the last step";
}

TEST_F(CheapWidgetTest, ADraggableButtonReportsItsNewCornerWhileHeldOverIt)
{
	CButtonSprite* sprite = nullptr;
	CCheapWidget* widget = Button( 100, 100, 100, 50, &sprite );
	CSignalLog log;
	log.Watch( widget );

	// Not draggable: no drag.
	Move( 120, 110 );
	Frame();
	Press();
	Frame();
	Move( 130, 115 );
	Frame();
	Release();
	Frame();
	EXPECT_EQ( 0, log.Count( "drag" ) );

	widget->SetDraggable( true );
	log.events.clear();
	Move( 120, 110 );
	Frame();
	Press();
	Frame();
	Move( 140, 125 );
	Frame();
	// Pressed at (120, 110) on a button with its corner at (100, 100), then moved to (140, 125):
	// 140 - 20 = 120 and 125 - 10 = 115.
	EXPECT_EQ( "drag 120,115", log.events.back() ) << "the corner keeps its offset (-20, -10) from the pointer";
	Move( 600, 600 );
	Frame();
	EXPECT_EQ( 1, log.Count( "drag" ) ) << "not while off the button";
	Release();
	Frame();
	// This point is on the button again, so it is the release, and not the position, that keeps
	// the drag from being reported.
	Move( 150, 130 );
	Frame();
	EXPECT_EQ( 1, log.Count( "drag" ) ) << "not once released";
}

TEST_F(CheapWidgetTest, AtOnceHoverTextsAndSelectedAnimations)
{
	CButtonSprite* sprite = nullptr;
	CCheapWidget* widget = Button( 100, 100, 100, 50, &sprite );
	CCheapSpriteHandle text = HoverText();
	// The mode is set before the text, because in the default mode a text given to a button that
	// is not hovered flies out, and the check for running animations below would then find one.
	widget->SetTooltipMode( CCheapWidget::TOOLTIP_AT_ONCE );
	widget->SetTooltipSprite( text );
	widget->SetSelected( true );
	widget->SetSelected( true );
	EXPECT_EQ( ( std::vector< std::string >{ "selected_mouse_out" } ), sprite->played ) << "played once, when it changes";

	Move( 150, 120 );
	Frame();
	EXPECT_TRUE( IsShown( text ) );
	// A selected button plays its usual hover animations with "selected_" in front of the name.
	EXPECT_EQ( "selected_mouse_over", sprite->played.back() );
	EXPECT_EQ( 0, list->GetAnimations().GetCount() ) << "nothing flies";
	Move( 5, 5 );
	Frame();
	EXPECT_FALSE( IsShown( text ) );
}

// A sprite that keeps a text, as a text sprite does.
class CTextHolder : public vorn::CSprite
{
public:
	void SetText( const std::string& text ) override { myText = text; }
	std::string GetText() const override { return myText; }

private:
	std::string myText;
};

TEST_F(CheapWidgetTest, ClearTextIfShowingEmptiesOnlyTheSameText)
{
	CCheapSpriteHandle text( new CTextHolder );
	text->SetText( "Island one" );
	// The text is emptied only while it still holds the given string, so one that has been
	// replaced in the meantime stays.
	CCheapWidget::ClearTextIfShowing( text, "Island two" );
	EXPECT_EQ( "Island one", text->GetText() );
	CCheapWidget::ClearTextIfShowing( text, "Island one" );
	EXPECT_EQ( "", text->GetText() );
	// An empty handle has to be accepted. Nothing is compared afterwards; getting through the call
	// is the check.
	CCheapWidget::ClearTextIfShowing( CCheapSpriteHandle(), "Island one" );
}

} // namespace
} // namespace quillo
