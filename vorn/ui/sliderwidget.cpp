/*
 * Turns pointer positions on a track into a value from 0 to 1 and shows it on the sprite. A
 * matching press sets the value and captures the pointer, moves then follow it even outside the
 * slider, and the release ends the drag. Pointer changes go through SetValue, which signals them,
 * while ApplyValue changes the value silently. Slots may delete the slider, so the mouse handler
 * checks its guard after calls that can signal.
 */
#include "vorn/ui/sliderwidget.h"

#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace ui {

namespace {

CWidgetRegistration< CSliderWidget > ourRegistration( "CSliderWidget" );

float Clamp01(float value)
{
	// NaN compares false both ways and would stick; it counts as 0.
	if( !( value > 0.0f ) )
		return 0.0f;
	return value > 1.0f ? 1.0f : value;
}

} // end of anonymous namespace

CSliderWidget::CSliderWidget() :
	myClickButtons( MOUSE_BUTTON_LEFT ),
	myPressed( false ),
	myDragging( false ),
	myValue( 1.0f )
{
	myLayoutMode = LAYOUT_KEEP_CENTER;
}

CSliderWidget::CSliderWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, const CRect< int >& track) :
	CWidget( parent, rect, relativeToParent, name, spriteFile ),
	myClickButtons( MOUSE_BUTTON_LEFT ),
	myPressed( false ),
	myDragging( false ),
	// Anything but 1, so that applying 1 reaches the sprite.
	myValue( -1.0f ),
	myTrackRect( track )
{
	// Only a track without width and height is replaced by the widget's rectangle.
	if( myTrackRect.w == 0 && myTrackRect.h == 0 )
		myTrackRect = myRect;
	ApplyValue( 1.0f );
	myLayoutMode = LAYOUT_KEEP_CENTER;
}

CSliderWidget::~CSliderWidget()
{
}

void CSliderWidget::SetValue(float value)
{
	const float clamped = Clamp01( value );
	// Compared after clamping, so setting 1.5 on a slider at 1 signals nothing.
	if( clamped == myValue )
		return;
	ApplyValue( clamped );
	myOnValueChanged.Emit( myValue );
}

void CSliderWidget::ApplyValue(float value)
{
	const float clamped = Clamp01( value );
	if( clamped == myValue )
		return;
	myValue = clamped;
	if( mySprite.IsValid() )
		mySpriteAdapter->SetSliderValue( mySprite, myValue );
}

void CSliderWidget::SetValueFromPoint(const CPoint& point)
{
	// The point is first pulled onto the track. For a track at 100 with width 200, x 150 gives
	// 0.25, x 90 gives 0 and x 320 gives 1. A track of no width leaves the value alone, which
	// avoids dividing by zero.
	int x = point.x;
	if( x < myTrackRect.x )
		x = myTrackRect.x;
	if( x > myTrackRect.x + myTrackRect.w )
		x = myTrackRect.x + myTrackRect.w;
	if( myTrackRect.w == 0 )
		return;
	SetValue( static_cast< float >( x - myTrackRect.x ) / static_cast< float >( myTrackRect.w ) );
}

void CSliderWidget::MoveBy(const CPoint& offset)
{
	// The track is kept in the same coordinates as the pointer and not relative to the widget, so
	// it has to move along.
	myTrackRect.x += offset.x;
	myTrackRect.y += offset.y;
	CWidget::MoveBy( offset );
}

void CSliderWidget::OnMouseEvent(IEvent* event)
{
	CMouseEvent* mouse = static_cast< CMouseEvent* >( event );
	const bool matching = ( mouse->buttons & myClickButtons ) != 0;
	// A slot may delete the slider.
	CDeletionGuard guard( this );

	switch( event->type )
	{
	case EVENT_MOUSE_MOVE:
		if( myDragging )
			SetValueFromPoint( mouse->GetPosition() );
		break;

	case EVENT_MOUSE_LEAVE:
		PlayAnimation( "mouse_out" );
		// A drag goes on outside the slider, and so does its press: the
		// release anywhere ends it with one myOnReleased.
		if( !myDragging )
			myPressed = false;
		break;

	case EVENT_MOUSE_ENTER:
		PlayAnimation( "mouse_over" );
		break;

	case EVENT_MOUSE_BUTTON_DOWN:
		if( matching )
		{
			PlayAnimation( "mouse_button_down" );
			myPressed = true;
			SetValueFromPoint( mouse->GetPosition() );
			if( guard.IsDestroyed() )
				return;
			// A second press during a drag sets the value but does not register the slider again.
			if( !myDragging )
			{
				myDragging = true;
				RegisterMouseReceiver( this );
			}
		}
		break;

	case EVENT_MOUSE_BUTTON_UP:
		if( myPressed && matching )
		{
			PlayAnimation( "mouse_button_up" );
			SetValueFromPoint( mouse->GetPosition() );
			if( guard.IsDestroyed() )
				return;
			// Cleared before the signal, so the press is already over when the slots run.
			myPressed = false;
			myOnReleased.Emit();
			if( guard.IsDestroyed() )
				return;
		}
		// The drag is still on while the slots of myOnReleased run, and the capture ends only
		// here. If one of them deletes the slider, the early return is enough, since the
		// destructor of IEventBase takes it out of the registry.
		if( myDragging && matching )
		{
			SetValueFromPoint( mouse->GetPosition() );
			if( guard.IsDestroyed() )
				return;
			myDragging = false;
			UnregisterMouseReceiver( this );
		}
		myPressed = false;
		break;

	default:
		break;
	}
}

} // end of namespace ui
} // end of namespace vorn
