/*
 * Builds and drives the editor's on-screen controls: the toolbars, the stop window of test play
 * and a note that vanishes by itself. Mouse moves and the switch between editing and test play set
 * targets in slide states; Update later moves the advanced toolbar and the stop window toward them
 * and marks a slide settled on arrival. The toolbars share myButtons with the button mouse, so
 * they are built after it and torn down before it.
 */
#include "quillo_full/editorgui.h"

#include "quillo_full/cheapmousecontroller.h"
#include "quillo_full/editortoolbars.h"
#include "quillo_full/leveleditorstopmenuwindow.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::math::TruncateToInt;

namespace {

// The slides move at most this often, by half the remaining way each time.
const unsigned int SLIDE_STEP_MS = 17;
// Below this squared distance a slide snaps onto its target.
const float SLIDE_SNAP = 0.5f;

// The rects are left, top, width, height. Two areas keep the window from flapping: at (850, 750)
// the pointer is in the strip and the window rises, at (850, 650) it is still in the keep area,
// and at (850, 600) the window goes back to peeking.
const vorn::CRect< int > STOP_REVEAL_STRIP( 700, 743, 324, 35 );
const vorn::CRect< int > STOP_KEEP_AREA( 775, 608, 150, 160 );
// The note's tag lies at the top of the screen, clear of the toolbars and
// of the hover texts above them.
const int NOTE_X = 192;
const int NOTE_Y = 24;
// A note of many lines grows down to the middle of the screen at most.
const int NOTE_MOST_HEIGHT = 384 - NOTE_Y;

bool Inside(const CIntPoint& point, const vorn::CRect< int >& rect)
{
	return vorn::ui::IsPointInside( vorn::ui::CPoint( point.x, point.y ), rect );
}

bool InsideSprite(const CIntPoint& point, const CCheapSpriteHandle& sprite)
{
	return sprite.Get() && Inside( point, sprite->GetRect() );
}

// One step of a slide: half the remaining way; true when it arrived.
bool StepToward(CFloatPoint& position, const CFloatPoint& target)
{
	// Halving alone would creep on for long, so the snap ends it: a way of 100 shrinks to 50, 25
	// and so on to 0.78, whose square 0.61 is still too large, then to 0.39, whose square 0.15
	// snaps on the eighth step.
	if( !( position == target ) )
		position = position + 0.5f * ( target - position );
	const CFloatPoint rest = target - position;
	if( rest.x * rest.x + rest.y * rest.y < SLIDE_SNAP )
	{
		position = target;
		return true;
	}
	return false;
}

} // end of anonymous namespace

// The advanced slide starts with target and settled apart, so Update begins to move that toolbar
// once the clock is past 100 ms, with no mouse move needed. The stop window's slide starts at
// rest.
CEditorGui::CEditorGui() :
	myToolbarHover( AWAY, AWAY ),
	myAdvancedSlide( HIDDEN, SHOWN ),
	myStopWindowSlide( HIDDEN, HIDDEN ),
	myLastUpdate( 0 ),
	myTimer( *vorn::CGlobalAppTimer::GetSingleton() ),
	myEditing( true ),
	myButtonMouse( new CCheapMouseController( &myButtons ) ),
	myStopWindow( nullptr ),
	myNote( "CLevelEditor" ),
	myNoteShownAt( 0 )
{
	vorn::ui::CDesktopWidget* desktop = vorn::ui::CDesktopWidget::GetSingleton();
	desktop->SetKeepChildrenInside( false );

	myBasicToolbar.reset( new CEditorBasicToolbar( &myButtons ) );
	myAdvancedToolbar.reset( new CEditorAdvancedToolbar( &myButtons ) );
	myPlayToolbar.reset( new CEditorPlayToolbar( &myButtons ) );
	myMenuToolbar.reset( new CEditorMenuToolbar( &myButtons ) );
	myDrawingToolbar.reset( new CEditorDrawingToolbar( &myButtons ) );
	myStopWindow = new CLevelEditorStopMenuWindow( desktop, "StopMenu Window" );
	myStopWindowLife = myStopWindow->WatchLife();
	// The stop window is always there; a menu or a pop-up over the editor
	// adds to the desktop, and then the buttons take no pointer.
	myButtonMouse->myBlockingThreshold = static_cast< int >( desktop->GetChildren().size() );

	// Asking for AWAY alone would change nothing, as it is the target already. Going through OVER
	// leaves target AWAY, settled OVER and a new change time.
	SetToolbarHover( OVER );
	SetToolbarHover( AWAY );

	CCheapSpriteHandle note( vorn::CSpriteFactory::GetSingleton()->LoadSprite( EDITOR_TEXT_SPRITE ) );
	if( note.Get() )
	{
		note->SetUseCamera( false );
		note->MoveTo( NOTE_X, NOTE_Y );
		note->SetInLayer( false );
	}
	myNote.SetSprite( note, NOTE_MOST_HEIGHT );
}

CEditorGui::~CEditorGui()
{
	// Null if the desktop has already deleted the window, and deleting null does nothing.
	delete GetStopWindow();
	myStopWindow = nullptr;
	myDrawingToolbar.reset();
	myMenuToolbar.reset();
	myPlayToolbar.reset();
	myAdvancedToolbar.reset();
	myBasicToolbar.reset();
	myButtonMouse.reset();
	myButtons.Clear();
}

void CEditorGui::SetCommandSet(ILevelEditorCommandSet* commands)
{
	if( myBasicToolbar )
		myBasicToolbar->SetCommandSet( commands );
	if( myAdvancedToolbar )
		myAdvancedToolbar->SetCommandSet( commands );
	if( myPlayToolbar )
		myPlayToolbar->SetCommandSet( commands );
	if( myMenuToolbar )
		myMenuToolbar->SetCommandSet( commands );
	if( myDrawingToolbar )
		myDrawingToolbar->SetCommandSet( commands );
	if( CLevelEditorStopMenuWindow* window = GetStopWindow() )
		window->SetCommandSet( commands );
}

void CEditorGui::SetToolbarHover(int state)
{
	myToolbarHover.Change( state, myTimer.GetTime() );
}

void CEditorGui::SetEditing(bool editing)
{
	if( editing == myEditing )
		return;
	myEditing = editing;
	// During test play the player's input belongs to the test play alone.
	myButtonMouse->SetEnabled( editing );
	SetToolbarHover( OVER );
	SetToolbarHover( AWAY );
	// Peeking and hidden are both HIDDEN, so going straight from one to the other would not
	// register as a change. Passing through SHOWN leaves target HIDDEN and settled SHOWN, and
	// Update then moves the window to its new height after the 100 ms wait.
	ShowStopWindow();
	if( editing )
		HideStopWindow();
	else
		PeekStopWindow();
}

void CEditorGui::ShowStopWindow()
{
	if( myStopWindowSlide.target != SHOWN )
	{
		// The draw tool goes back to 0 just when the target changes, not on a repeated call.
		myStopWindowSlide.Change( SHOWN, myTimer.GetTime() );
		if( myDrawingToolbar )
			myDrawingToolbar->SelectDrawTool( 0 );
	}
	if( CLevelEditorStopMenuWindow* window = GetStopWindow() )
		window->TargetPosition().y = CLevelEditorStopMenuWindow::SHOWN_Y;
}

void CEditorGui::PeekStopWindow()
{
	myStopWindowSlide.Change( HIDDEN, myTimer.GetTime() );
	if( CLevelEditorStopMenuWindow* window = GetStopWindow() )
		window->TargetPosition().y = CLevelEditorStopMenuWindow::PEEKING_Y;
}

void CEditorGui::HideStopWindow()
{
	myStopWindowSlide.Change( HIDDEN, myTimer.GetTime() );
	if( CLevelEditorStopMenuWindow* window = GetStopWindow() )
		window->TargetPosition().y = CLevelEditorStopMenuWindow::HIDDEN_Y;
}

void CEditorGui::TellRefusal(const std::string& what, const std::string& reasonKey)
{
	myNote.Tell( what, reasonKey );
	// A second refusal starts the NOTE_MS wait again.
	myNoteShownAt = myTimer.GetTime();
	if( myNote.GetSprite().Get() )
		myNote.GetSprite()->SetInLayer( true );
}

void CEditorGui::OnMouseMove(const CIntPoint& point)
{
	const unsigned int now = myTimer.GetTime();
	if( !myEditing )
	{
		if( myStopWindowSlide.target == SHOWN && !Inside( point, STOP_KEEP_AREA ) )
			PeekStopWindow();
		else if( myStopWindowSlide.target == HIDDEN && Inside( point, STOP_REVEAL_STRIP ) )
			ShowStopWindow();
		return;
	}

	const bool overToolbars = IsOverToolbars( point );
	if( myToolbarHover.target == OVER && !overToolbars )
		SetToolbarHover( AWAY );
	else if( myToolbarHover.target == AWAY && overToolbars )
		SetToolbarHover( OVER );

	if( myAdvancedToolbar )
	{
		// The rect is the toolbar's resting place and its hit area at once: with y at 600 the
		// toolbar hides at 700 and returns to 600. This needs GetRect to stay put during the
		// slide, or the 100 would add up.
		const vorn::CRect< int >& rect = myAdvancedToolbar->GetRect();
		const bool overAdvanced = Inside( point, rect );
		if( myAdvancedSlide.target == SHOWN && !overAdvanced )
		{
			myAdvancedSlide.Change( HIDDEN, now );
			myAdvancedToolbar->TargetPosition().y = static_cast< float >( rect.y + 100 );
		}
		else if( myAdvancedSlide.target == HIDDEN && overAdvanced )
		{
			myAdvancedSlide.Change( SHOWN, now );
			myAdvancedToolbar->TargetPosition().y = static_cast< float >( rect.y );
		}
	}
}

bool CEditorGui::IsOverToolbars(const CIntPoint& point) const
{
	// The advanced toolbar is tested by its rect and not by a background sprite, so the pointer
	// finds it even while it is out of sight. A background that is missing counts as not hit.
	return ( myBasicToolbar && InsideSprite( point, myBasicToolbar->GetBackground() ) )
		|| ( myAdvancedToolbar && Inside( point, myAdvancedToolbar->GetRect() ) )
		|| ( myDrawingToolbar && InsideSprite( point, myDrawingToolbar->GetBackground() ) )
		|| ( myPlayToolbar && InsideSprite( point, myPlayToolbar->GetBackground() ) )
		|| ( myMenuToolbar && InsideSprite( point, myMenuToolbar->GetMenuButton()->GetSprite() ) );
}

bool CEditorGui::IsPressOnControls(const CIntPoint& point) const
{
	if( myEditing )
	{
		// The hover is the one left by the last OnMouseMove. While it is AWAY, a press goes to the
		// level even if the point lies over a toolbar.
		if( !myBasicToolbar || myToolbarHover.target == AWAY )
			return false;
		return IsOverToolbars( point );
	}
	const CLevelEditorStopMenuWindow* window = GetStopWindow();
	// A window that merely peeks takes no press.
	if( window == nullptr || myStopWindowSlide.target == HIDDEN )
		return false;
	return Inside( point, window->GetRect() );
}

void CEditorGui::Update()
{
	myButtonMouse->Update();

	const unsigned int now = myTimer.GetTime();
	// The unsigned difference stays right when the clock wraps round.
	if( !myNote.GetText().empty() && now - myNoteShownAt > NOTE_MS )
	{
		myNote.Show( std::string() );
		if( myNote.GetSprite().Get() )
			myNote.GetSprite()->SetInLayer( false );
	}
	if( now - myLastUpdate <= SLIDE_STEP_MS )
		return;
	myLastUpdate = now;

	if( myAdvancedToolbar && myAdvancedSlide.MovesAt( now ) )
	{
		// The float position is kept between steps and cut to whole pixels just for the move, so
		// lost fractions do not pile up.
		CFloatPoint& position = myAdvancedToolbar->Position();
		if( StepToward( position, myAdvancedToolbar->TargetPosition() ) )
			myAdvancedSlide.settled = myAdvancedSlide.target;
		myAdvancedToolbar->MoveTo( CIntPoint( TruncateToInt( position.x ), TruncateToInt( position.y ) ) );
		// Has to follow the update of settled: the arriving step is the last one to get here, and
		// it takes the hidden toolbar out of sight. Until then the toolbar stays visible while it
		// slides away.
		myAdvancedToolbar->SetInSight( myAdvancedSlide.settled != HIDDEN || myAdvancedSlide.target != HIDDEN );
	}

	CLevelEditorStopMenuWindow* window = GetStopWindow();
	if( window && myStopWindowSlide.MovesAt( now ) )
	{
		CFloatPoint& position = window->Position();
		if( StepToward( position, window->TargetPosition() ) )
			myStopWindowSlide.settled = myStopWindowSlide.target;
		window->SetPosition( TruncateToInt( position.x ), TruncateToInt( position.y ) );
	}
}

} // end of namespace quillo
