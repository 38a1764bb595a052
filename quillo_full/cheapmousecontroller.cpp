#include "quillo_full/cheapmousecontroller.h"

#include "quillo_full/cheapwidgetlist.h"
#include "vorn/mouse.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::math::TruncateToInt;

namespace {

const int leftButton = 1;

CFloatPoint ToScene( const CFloatPoint& display )
{
	return CCamera::GetSingleton()->DisplayToScreen( CIntPoint( TruncateToInt( display.x ), TruncateToInt( display.y ) ) );
}

} // end of anonymous namespace

CCheapMouseController::CCheapMouseController( CCheapWidgetList* list ) :
	myBlockingThreshold( 1 ),
	myEnabled( true ),
	myList( list ),
	myPressPending( false ),
	myReleasePending( false ),
	myButtonHeld( false ),
	myPointer( 0, 0 ),
	myAppliedPointer( 0, 0 ),
	mySeenPointer( 0, 0 ),
	myPressPointer( 0, 0 )
{
	vorn::CMouse* mouse = vorn::CMouse::GetSingleton();
	// Buttons made under a pointer at rest (a menu that comes after its
	// logo) take its press without a move first.
	mySeenPointer = CFloatPoint( static_cast< float >( mouse->GetMouseX() ), static_cast< float >( mouse->GetMouseY() ) );
	mouse->AddMouseable( this );
}

CCheapMouseController::~CCheapMouseController()
{
	if( vorn::CMouse::HasSingleton() )
		vorn::CMouse::GetSingleton()->RemoveMouseable( this );
}

bool CCheapMouseController::TakesEvents() const
{
	if( !myEnabled )
		return false;
	const std::size_t children = vorn::ui::CDesktopWidget::GetSingleton()->GetChildren().size();
	return static_cast< long long >( children ) <= myBlockingThreshold;
}

void CCheapMouseController::OnMouseMove( int x, int y )
{
	mySeenPointer = CFloatPoint( static_cast< float >( x ), static_cast< float >( y ) );
	if( TakesEvents() )
		myPointer = mySeenPointer;
}

void CCheapMouseController::OnMouseButtonDown( int button )
{
	if( button != leftButton || !TakesEvents() )
		return;
	// The pointer may have come to rest while the buttons were not
	// listening (a logo, a pop-up): the press belongs to the button under it
	// now, not to the one under the last move they heard.
	myPointer = mySeenPointer;
	myPressPointer = mySeenPointer;
	myPressPending = true;
	myButtonHeld = true;
}

void CCheapMouseController::OnMouseButtonUp( int button )
{
	if( button != leftButton || !TakesEvents() )
		return;
	myReleasePending = true;
	myButtonHeld = false;
}

vorn::CRect< int > CCheapMouseController::GetRect() const
{
	return vorn::CRect< int >( -100, -100, 1224, 968 );
}

void CCheapMouseController::Update()
{
	if( myList == nullptr )
		return;
	myList->SetButtonHeld( myButtonHeld );

	// A press goes to the button it came on: the pointer may have gone on
	// in the same frame (a quick flick off a toolbar icon), and its move
	// follows at the next update.
	const CFloatPoint& pointer = myPressPending ? myPressPointer : myPointer;
	bool moved = false;
	if( pointer.x != myAppliedPointer.x || pointer.y != myAppliedPointer.y )
	{
		myAppliedPointer = pointer;
		myList->OnMouseMove( ToScene( pointer ) );
		moved = true;
	}

	if( myPressPending )
	{
		myPressPending = false;
		myList->OnMouseButtonDown();
		return;
	}
	if( myReleasePending )
	{
		myReleasePending = false;
		myList->OnMouseButtonUp();
		return;
	}
	// While the pointer keeps moving the hover texts stand still.
	if( !moved )
		myList->StepAnimations();
}

void CCheapMouseController::SetEnabled( bool enabled )
{
	myEnabled = enabled;
	if( !enabled && myList )
		myList->ResetHover();
}

CFloatPoint CCheapMouseController::GetPointer() const
{
	return ToScene( myPointer );
}

} // end of namespace quillo
