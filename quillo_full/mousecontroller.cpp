/*
 * Turns mouse moves and button events into drawn strokes, ball kicks, erasing and colour changes,
 * and keeps the cursor in step with them. A left press tries a kick first and otherwise opens a
 * stroke; moves feed both the ink and the recorded path, and the release either finishes the
 * stroke or throws it away. Update replays the last mouse position, so the cursor follows a ball
 * that rolls under a resting mouse, and it also runs the pause after a kick. The drawing flag, the
 * ball cursor flags and the kick bar are shared by these steps and decide what the next event
 * does.
 */
#include "quillo_full/mousecontroller.h"

#include <algorithm>
#include <cmath>

#include "quillo_full/ballkickbar.h"
#include "quillo_full/mousecontrollerlistener.h"
#include "quillo_full/mousecursor.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/strokedrawer.h"
#include "vorn/log.h"
#include "vorn/utils/timer/timer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const float SCREEN_WIDTH = 1024.0f;
const float SCREEN_HEIGHT = 768.0f;

CMouseCursor* Cursor()
{
	return CMouseCursor::GetSingleton();
}

} // end of anonymous namespace

CMouseController::CMouseController() :
	myPhysicsTask( nullptr ),
	myDrawing( false ),
	myMoveCount( 0 ),
	myMousePosition( 0.0f, 0.0f ),
	myStrokeDrawer( new CStrokeDrawer( true ) ),
	myRemoveable( true ),
	myColorSchemeLoaded( false ),
	myLastReleaseTime( 0 ),
	myReleasedBefore( false ),
	myBallCursor( false ),
	myBallCursorPushed( false ),
	myKickBar( nullptr ),
	myCursorUpdates( true ),
	myStatic( false ),
	myRopeMode( false ),
	myListener( nullptr )
{
	// Stays on the cursor stack for the controller's whole life; the destructor pops it.
	Cursor()->PushCursor( CMouseCursor::CURSOR_DRAW );
}

CMouseController::~CMouseController()
{
	Cursor()->PopCursor( CMouseCursor::CURSOR_DRAW );
	delete myKickBar;
	delete myStrokeDrawer;
}

CIntPoint CMouseController::MousePoint() const
{
	// The cast cuts the fraction off towards zero: 12.9 becomes 12.
	return CIntPoint( static_cast< int >( myMousePosition.x ), static_cast< int >( myMousePosition.y ) );
}

CFloatPoint CMouseController::ScreenToWorld(const CIntPoint& screen)
{
	return CCamera::GetSingleton()->ScreenToWorldUnrotated( screen );
}

bool CMouseController::CustomCursors() const
{
	return myCursorUpdates && GameplayOptions().customCursorsInUse;
}

bool CMouseController::IsOnBall(const CFloatPoint& world) const
{
	if( myPhysicsTask == nullptr )
		return false;
	const b2PhysVec2 ball = myPhysicsTask->GetBallPosition();
	const float dx = ball.x - world.x;
	const float dy = ball.y - world.y;
	const float radius = GameplayOptions().quilloBallRadius;
	// Squared lengths are compared, which needs no root. The edge counts as outside: with a radius
	// of 10, an offset of (6, 8) gives 100 < 100, which is false.
	return dx * dx + dy * dy < radius * radius;
}

//.............................................................................

void CMouseController::OnMouseMove(const CFloatPoint& point)
{
	// Update calls this again with an unchanged position. Such a call must neither count as a move
	// nor add a point, but it still refreshes the cursor below.
	const bool moved = point.x != myMousePosition.x || point.y != myMousePosition.y;
	if( moved )
		++myMoveCount;
	myMousePosition = point;
	if( moved && myDrawing )
	{
		const CIntPoint pixel = MousePoint();
		myStrokeDrawer->DrawTo( pixel.x, pixel.y );
		myMousePath.AddPoint( point );
	}
	UpdateCursor();
}

void CMouseController::OnMouseMoveClamped(const CFloatPoint& point)
{
	OnMouseMove( ClampToScreen( point ) );
}

CFloatPoint CMouseController::ClampToScreen(const CFloatPoint& point) const
{
	// Clamping applies during a stroke, to keep its points on the screen: (1100, -5) becomes
	// (1024, 0). Otherwise the point passes unchanged.
	if( !myDrawing )
		return point;
	return CFloatPoint( std::clamp( point.x, 0.0f, SCREEN_WIDTH ), std::clamp( point.y, 0.0f, SCREEN_HEIGHT ) );
}

void CMouseController::OnMouseButtonDown(int button)
{
	// Counts the moves from this press on; the release uses the count to tell a click from a
	// stroke.
	if( button == BUTTON_LEFT )
		myMoveCount = 0;

	// A click on the ball kicks it, with the right button too.
	if( ( button == BUTTON_LEFT || button == BUTTON_RIGHT ) && myBallCursor )
	{
		// The sign of x carries the button. When the kick is refused, for instance because the
		// ball has rolled away, the click goes on to draw or erase.
		if( KickBall( MousePoint(), CFloatPoint( button == BUTTON_LEFT ? 1.0f : -1.0f, 0.0f ) ) )
			return;
	}
	if( Cursor()->GetCursorType() == CMouseCursor::CURSOR_HIDDEN )
		return;

	if( button == BUTTON_LEFT && !myDrawing )
	{
		const CIntPoint pixel = MousePoint();
		myDrawing = true;
		// The path keeps the exact position while the ink gets whole pixels.
		myMousePath.AddPoint( myMousePosition );
		myStrokeDrawer->BeginStroke( pixel.x, pixel.y );
		// The pin under the start of the stroke is looked up now, in world coordinates, because
		// the ball game goes on while the player draws.
		if( myPhysicsTask )
			myMousePath.SetStartPin( myPhysicsTask->GetUserPinAt( ScreenToWorld( pixel ), GameplayOptions().ropeUserPinExtraRadius ) );
	}
	else if( button == BUTTON_RIGHT && GameplayOptions().useTheRightMouseButton )
	{
		EraseAt( MousePoint() );
		if( myListener )
			myListener->OnRightClick( MousePoint() );
	}
}

void CMouseController::OnMouseButtonUp(int button)
{
	bool doubleClick = false;
	if( button == BUTTON_LEFT )
	{
		// The time runs from release to release. It is noted even when no stroke is open, so a
		// click that kicked the ball can be the first half of a double click.
		const unsigned int now = vorn::CGlobalAppTimer::GetSingleton()->GetTime();
		// The first release of all is no second click.
		doubleClick = myReleasedBefore && now - myLastReleaseTime < GameplayOptions().touchpadDoubleClickTime && myMoveCount < 3;
		myLastReleaseTime = now;
		myReleasedBefore = true;
	}
	// Wheel turns arrive as button releases. They are handled before the drawing check, so the
	// colour can change in the middle of a stroke.
	if( button == BUTTON_WHEEL_UP )
		NextColor();
	else if( button == BUTTON_WHEEL_DOWN )
		PrevColor();

	if( button != BUTTON_LEFT || !myDrawing )
		return;
	myDrawing = false;

	// Three or more moves make a stroke; with zero to two, the release must complete a double
	// click to make anything.
	if( myMoveCount > 2 || doubleClick )
	{
		vorn::CSmartPtr< vorn::CSprite > noPicture;
		const bool made = FinishStroke( doubleClick, &myMousePath, noPicture );
		// A double click without a single move keeps the colour, as does a stroke that made
		// nothing.
		if( myMoveCount != 0 && made && myColorSchemeLoaded )
			RandomDrawingColor();
		return;
	}
	// A plain click makes nothing; the ink of its few moves goes with it,
	// so that it neither stays on the screen nor ends up in the next stroke.
	myMousePath.Clear();
	myStrokeDrawer->TakeStrokeSprite();
}

void CMouseController::DropGesture()
{
	// Once the gesture is dropped, the button release that follows finds no stroke open and makes
	// nothing.
	if( !myDrawing )
		return;
	myDrawing = false;
	myMousePath.Clear();
	myStrokeDrawer->TakeStrokeSprite();
}

//.............................................................................

void CMouseController::SetDrawColor(const Color& color)
{
	myStrokeDrawer->SetColor( color );
	vorn::CLog::GetSingleton()->Debug() << "CMouseController - drawing colour " << int( color.r ) << " " << int( color.g ) << " "
		<< int( color.b ) << std::endl;
	if( CustomCursors() )
		Cursor()->SetCursorColor( color );
}

void CMouseController::LoadBrush(const std::string& file)
{
	myStrokeDrawer->SetBrushFile( file );
}

void CMouseController::NextColor()
{
	SetDrawColor( myColors.NextColor() );
}

void CMouseController::PrevColor()
{
	SetDrawColor( myColors.PrevColor() );
}

void CMouseController::RandomDrawingColor()
{
	SetDrawColor( myColors.RandomColor() );
}

void CMouseController::LoadColorScheme(const std::string& file)
{
	vorn::LoadObjectFromXmlFile( myColors, file, "ColorScheme" );
}

//.............................................................................

bool CMouseController::KickBall(const CIntPoint& screen, const CFloatPoint& direction)
{
	const CFloatPoint world = ScreenToWorld( screen );
	const COptionsGameplay& options = GameplayOptions();
	// The result says whether the click is used up, not whether the ball moved. The pause is
	// tested before the position, so a click during it is swallowed even if the ball is no longer
	// under the mouse.
	if( !options.ballClickForceInUse || myPhysicsTask == nullptr )
		return false;
	// The pause after a kick swallows the click.
	if( myKickBar )
		return true;
	if( !IsOnBall( world ) )
		return false;

	// The spin follows the sign of y: (0, -1) gives -1, while the mouse buttons pass y = 0 and
	// both get 1.
	const float spin = std::atan2( direction.y, direction.x ) >= 0.0f ? 1.0f : -1.0f;
	// The unit direction; none for a zero vector.
	const float length = direction.Length();
	// Scaling to length one makes the push independent of the length passed in: (3, 4) becomes
	// (0.6, 0.8).
	const CFloatPoint unit = length > 0.0f ? CFloatPoint( direction.x / length, direction.y / length ) : CFloatPoint( 0.0f, 0.0f );
	myPhysicsTask->KickBall( b2PhysVec2( options.ballClickForceLinear * unit.x, options.ballClickForceLinear * unit.y ),
		options.ballClickForceAngular * spin );
	if( myListener )
	{
		if( direction.x > 0.0f )
			myListener->OnLeftClick( MousePoint() );
		else
			myListener->OnRightClick( MousePoint() );
	}
	// With a timeout of zero there is no bar, and the next click can kick at once.
	if( options.ballClickTimeout != 0 )
	{
		delete myKickBar;
		myKickBar = new CBallKickBar( options.ballClickTimeout );
	}
	// Must follow the making of the bar: the replayed move runs UpdateCursor, which picks the
	// cannot-kick cursor when a bar exists.
	if( myBallCursor && CustomCursors() )
	{
		LeaveBallCursor( CMouseCursor::CURSOR_ANY );
		OnMouseMoveClamped( myMousePosition );
	}
	return true;
}

void CMouseController::EraseAt(const CIntPoint& screen)
{
	if( myPhysicsTask )
		myPhysicsTask->EraseObjectAt( ScreenToWorld( screen ) );
}

bool CMouseController::AddGamePin(const CFloatPoint& world, const vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	if( myPhysicsTask == nullptr )
		return false;
	return myPhysicsTask->AddGamePin( world, 0, myStrokeDrawer->GetColor() );
}

//.............................................................................

void CMouseController::LeaveBallCursor(int popType)
{
	myBallCursor = false;
	// Only the cursor this controller pushed: while scripts held the cursor
	// nothing was pushed, and theirs must stay.
	if( myBallCursorPushed )
	{
		myBallCursorPushed = false;
		Cursor()->PopCursor( popType );
	}
}

void CMouseController::UpdateCursor()
{
	if( myDrawing || IsEditorMode() || Cursor()->GetCursorType() == CMouseCursor::CURSOR_HIDDEN )
		return;
	if( IsOnBall( ScreenToWorld( MousePoint() ) ) )
	{
		if( myBallCursor )
			return;
		// Set even when no custom cursor is shown, because a press consults this flag to decide on
		// a kick.
		myBallCursor = true;
		if( CustomCursors() )
		{
			Cursor()->PushCursor( myKickBar ? CMouseCursor::CURSOR_CANNOT_KICK_BALL : CMouseCursor::CURSOR_KICK_BALL );
			myBallCursorPushed = true;
		}
	}
	else if( myBallCursor )
		LeaveBallCursor( CMouseCursor::CURSOR_ANY );
}

void CMouseController::Update()
{
	const bool cursorUpdates = CustomCursors();
	if( cursorUpdates && !myDrawing )
		OnMouseMoveClamped( myMousePosition );
	if( myKickBar == nullptr )
		return;

	myKickBar->Advance();
	if( myKickBar->IsOver() )
	{
		delete myKickBar;
		// Nulled before the replayed move below, so that UpdateCursor picks the kick cursor again.
		myKickBar = nullptr;
		if( !myBallCursor )
			return;
		if( cursorUpdates && Cursor()->GetCursorType() == CMouseCursor::CURSOR_CANNOT_KICK_BALL )
		{
			LeaveBallCursor( CMouseCursor::CURSOR_CANNOT_KICK_BALL );
			OnMouseMoveClamped( myMousePosition );
		}
	}
	// During the pause, a ball cursor other than the cannot-kick one is taken off and chosen anew.
	if( myBallCursor && cursorUpdates && Cursor()->GetCursorType() != CMouseCursor::CURSOR_CANNOT_KICK_BALL )
	{
		LeaveBallCursor( CMouseCursor::CURSOR_ANY );
		OnMouseMoveClamped( myMousePosition );
	}
}

void CMouseController::FinishStrokeFromPath(const CMousePath& path)
{
	// Finishing takes a path it may change, so it works on a copy and the caller's stays as it
	// was.
	CMousePath copy( path );
	vorn::CSmartPtr< vorn::CSprite > noPicture;
	FinishStrokeFromPath( &copy, noPicture );
}

bool CMouseController::FinishStrokeFromPath(CMousePath* path, vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	// A path handed in this way never counts as a double click.
	return FinishStroke( false, path, sprite );
}

} // end of namespace quillo
