/*
 * Slides two tabs in and out at the screen's edge and reports clicks on them. A CScreenTab owner
 * turns pointer moves, Hide and Show into target heights for its CScreenTabWidget, and its Update
 * paces the steps that bring the widget there. Clicks travel the other way: the button's signal
 * sets a flag in the widget, which stays until WasClicked fetches and clears it. An owner may have
 * no widget, so its methods test for one before using it.
 */
#include "quillo_full/onscreenbuttons.h"

#include "quillo_full/options/globaloptions.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

using vorn::math::TruncateToInt;

namespace {

const char* const buttonName = "budget_button";
const unsigned int stepMs = 20;
// A squared distance: the slide snaps when less than about 0.71 pixels remain.
const float snapSquared = 0.5f;

// The menu tab's target x is 886 while it is made at 889: its first slide
// drifts three pixels to the left.
const SScreenTabLayout menuTab = {
	"MenuButton", vorn::CRect< int >( 889, -28, 116, 84 ), "data/gfx/ui/openmenu_background.xml",
	889.0f, -100.0f, 886.0f, -28.0f,
	vorn::CRect< int >( 0, 0, 116, 84 ), "data/gfx/ui/openmenu_menu_button.xml", false
};

const SScreenTabLayout stopTab = {
	"StopButton", vorn::CRect< int >( 824, 718, 159, 107 ), "data/gfx/editor/editor_play_background.xml",
	824.0f, 718.0f, 824.0f, 662.0f,
	vorn::CRect< int >( 23, 5, 110, 102 ), "data/gfx/editor/editor_stop_button.xml", true
};

// Read once, when the tab is made; a later change of the option does not reach the copied heights.
// For values other than 1 the shown height equals the hidden one, and a tab 84 high at y -100 ends
// at -16, above the screen.
SScreenTabHeights MenuTabHeights()
{
	const float shown = GameplayOptions().mouseOnlyMenu == 1 ? -28.0f : -100.0f;
	return SScreenTabHeights{ -100.0f, shown, 0.0f, vorn::CRect< int >( 889, -28, 116, 72 ) };
}

// The hot area is fixed where the raised tab lies, so it starts 56 pixels above the resting tab's
// top edge (718 - 662).
const SScreenTabHeights stopTabHeights = { 718.0f, 718.0f, 662.0f, vorn::CRect< int >( 824, 662, 159, 107 ) };

} // end of anonymous namespace

//.............................................................................

CScreenTabWidget::CScreenTabWidget( vorn::ui::CWidget* parent, const SScreenTabLayout& layout ) :
	CWidget( parent, layout.widgetRect, false, layout.widgetName, layout.backgroundSprite ),
	myWasClicked( false ),
	myPosition( layout.startX, layout.startY ),
	myTarget( layout.targetX, layout.targetY ),
	myIsMoving( true ),
	myButton( nullptr ),
	myScreenAdapter( 0, true )
{
	// The button takes the adapter of its parent: installed before it is
	// made, this one puts its picture at its screen place.
	if( layout.screenAdapter )
		SetSpriteAdapter( &myScreenAdapter );
	myButton = new vorn::ui::CButtonWidget( this, layout.buttonRect, true, buttonName, layout.buttonSprite );
	myButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CScreenTabWidget::OnClicked ) );
	// The start point overrides the place in widgetRect: the menu tab's rectangle says y -28, but
	// the tab begins at -100.
	PlaceAtPosition();
}

CScreenTabWidget::~CScreenTabWidget()
{
	// The children go while the adapter they were made through still lives.
	while( !myChildren.empty() )
	{
		CWidget* child = myChildren.front();
		delete child;
		// Handles a child that did not take itself off the list when deleted; left there, it would
		// be deleted again on the next round.
		if( !myChildren.empty() && myChildren.front() == child )
			myChildren.pop_front();
	}
	myButton = nullptr;
}

void CScreenTabWidget::SetTargetY( float y )
{
	if( y == myTarget.y )
		return;
	myTarget.y = y;
	myIsMoving = true;
}

// Halving alone would only creep towards the target, hence the snap. From 718 to 662 the heights
// are 690, 676, 669, 665.5, 663.75 and 662.875; the seventh step leaves 0.4375 pixels, squared
// about 0.19, and lands on 662.
void CScreenTabWidget::Step()
{
	if( !myIsMoving || ( myPosition.x == myTarget.x && myPosition.y == myTarget.y ) )
		return;
	myPosition.x += 0.5f * ( myTarget.x - myPosition.x );
	myPosition.y += 0.5f * ( myTarget.y - myPosition.y );
	const float dx = myTarget.x - myPosition.x;
	const float dy = myTarget.y - myPosition.y;
	if( dx * dx + dy * dy < snapSquared )
	{
		myPosition = myTarget;
		myIsMoving = false;
	}
	PlaceAtPosition();
}

// Reading clears the flag, so several clicks between two calls count as one.
bool CScreenTabWidget::TakeClick()
{
	const bool clicked = myWasClicked;
	myWasClicked = false;
	return clicked;
}

// Only the widget gets whole pixels; myPosition keeps its fraction for the next step.
void CScreenTabWidget::PlaceAtPosition()
{
	SetPosition( TruncateToInt( myPosition.x ), TruncateToInt( myPosition.y ) );
}

//.............................................................................

CScreenTab::CScreenTab( const SScreenTabHeights& heights ) :
	myPointerInside( false ),
	myIsHidden( false ),
	myTimer( *vorn::CGlobalAppTimer::GetSingleton() ),
	myHeights( heights )
{
	// Runs before a derived constructor makes its widget, which may start beyond the screen's
	// edge.
	ReleaseDesktopClamp();
}

CScreenTab::~CScreenTab()
{
	// Unless the desktop took it down first, at the program's end.
	myWidget.Reset();
}

void CScreenTab::ReleaseDesktopClamp()
{
	vorn::ui::CDesktopWidget::GetSingleton()->SetKeepChildrenInside( false );
}

bool CScreenTab::WasClicked()
{
	return myWidget && myWidget->TakeClick();
}

void CScreenTab::Update()
{
	if( myTimer.GetTime() <= stepMs )
		return;
	// Restarts even when nothing moves. A late call makes one step, not several to catch up: after
	// 100 ms the way is still halved once.
	myTimer.Reset();
	if( myWidget && myWidget->IsMoving() )
		myWidget->Step();
}

void CScreenTab::Hide()
{
	if( myIsHidden )
		return;
	if( myWidget )
		myWidget->SetTargetY( myHeights.hiddenY );
	// Set even without a widget. From here on OnMouseMove returns early, so hovering cannot pull
	// the tab back into view.
	myIsHidden = true;
}

void CScreenTab::Show()
{
	if( !myIsHidden )
		return;
	myIsHidden = false;
	if( myWidget )
		myWidget->SetTargetY( myHeights.shownY );
}

void CScreenTab::OnMouseMove( int x, int y )
{
	if( myIsHidden || !myWidget )
		return;
	const bool inside = vorn::ui::IsPointInside( vorn::ui::CPoint( x, y ), myHeights.hotArea );
	// Only crossing the border of the hot area picks a new target; moves within it or outside it
	// change nothing.
	if( inside == myPointerInside )
		return;
	myWidget->SetTargetY( inside ? myHeights.hoverY : myHeights.shownY );
	myPointerInside = inside;
}

//.............................................................................

COpenMenuButton::CMenuButtonWidget::CMenuButtonWidget( vorn::ui::CWidget* parent ) :
	CScreenTabWidget( parent, menuTab )
{
}

COpenMenuButton::CMenuButtonWidget::~CMenuButtonWidget()
{
}

COpenMenuButton::COpenMenuButton() :
	CScreenTab( MenuTabHeights() )
{
	if( GameplayOptions().mouseOnlyMenu == 0 )
		return;
	myWidget.Reset( new CMenuButtonWidget( vorn::ui::CDesktopWidget::GetSingleton() ) );
	// Replaces the layout's target height of -28, which would be wrong for an option value of 2,
	// where the tab rests at -100.
	myWidget->SetTargetY( myHeights.shownY );
}

void COpenMenuButton::Show()
{
	// Tested here as well, before the base call clears the flag, so that the line is logged only
	// when a hidden tab is really shown.
	if( !myIsHidden )
		return;
	CScreenTab::Show();
	vorn::CLog::GetSingleton()->Debug() << "Show called: " << myHeights.shownY << std::endl;
}

//.............................................................................

CStopMenuButton::CStopButtonWidget::CStopButtonWidget( vorn::ui::CWidget* parent ) :
	CScreenTabWidget( parent, stopTab )
{
}

CStopMenuButton::CStopButtonWidget::~CStopButtonWidget()
{
}

CStopMenuButton::CStopMenuButton() :
	CScreenTab( stopTabHeights )
{
	myWidget.Reset( new CStopButtonWidget( vorn::ui::CDesktopWidget::GetSingleton() ) );
	// The shown height equals the layout's start and target, 718, so the tab is at rest from the
	// beginning.
	myWidget->SetTargetY( myHeights.shownY );
}

} // end of namespace quillo
