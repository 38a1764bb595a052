/*
 * Turns pointer moves, presses and releases into hover, press, drag and click events of the
 * buttons it owns. OnMouseMove settles which button is hovered, and OnMouseButtonDown and
 * OnMouseButtonUp work from that result, so a move to the current point has to come before them.
 * The buttons share the list's animations, which StepAnimations advances.
 */
#include "quillo_full/cheapwidgetlist.h"

#include "vorn/utils/math/mathutils.h"

namespace quillo {

using vorn::math::TruncateToInt;

namespace {

// Animation steps come at most this often; shorter gaps add up.
const unsigned int minAnimationStepMs = 10;

} // end of anonymous namespace

CCheapWidgetList::CCheapWidgetList() :
	myHovered( nullptr ),
	myPressed( nullptr ),
	myLastPoint( 0, 0 ),
	myDragOffset( 0, 0 ),
	myButtonHeld( false )
{
}

CCheapWidgetList::~CCheapWidgetList()
{
	// The buttons go first: their destructors stop hover texts in myAnimations, which must still
	// be there.
	Clear();
	myAnimations.Clear();
}

CCheapWidget* CCheapWidgetList::AddWidget( const CCheapSpriteHandle& sprite )
{
	CCheapWidget* widget = new CCheapWidget( sprite, &myAnimations );
	myWidgets.push_back( widget );
	return widget;
}

void CCheapWidgetList::RemoveWidget( CCheapWidget* widget )
{
	for( std::size_t i = 0; i < myWidgets.size(); )
	{
		if( myWidgets[ i ] == widget )
		{
			// The index stays put after this, since the entry moved in from the end has not been
			// compared yet.
			myWidgets[ i ] = myWidgets.back();
			myWidgets.pop_back();
		}
		else
			++i;
	}
	if( myHovered == widget )
		myHovered = nullptr;
	if( myPressed == widget )
		myPressed = nullptr;
	delete widget;
}

void CCheapWidgetList::Clear()
{
	// Emptied first: a slot run by a deleted widget's signals may reach
	// back into the list.
	std::vector< CCheapWidget* > widgets;
	widgets.swap( myWidgets );
	myHovered = nullptr;
	myPressed = nullptr;
	for( CCheapWidget* widget : widgets )
		delete widget;
}

void CCheapWidgetList::OnMouseMove( const CFloatPoint& point )
{
	myLastPoint = point;

	// A hovered button keeps the pointer until the pointer leaves it, even where an earlier button
	// overlaps it; FindWidgetAt is asked only when nothing is hovered.
	if( myHovered && !myHovered->ContainsPoint( point ) )
	{
		CCheapWidget* left = myHovered;
		myHovered = nullptr;
		left->SetMouseOver( false );
	}

	if( myPressed )
	{
		// The pressed button is remembered while the pointer is off it: it shows as released there
		// and as pressed again when the pointer returns.
		const bool onIt = myPressed->ContainsPoint( point );
		if( myPressed->IsDraggable() && onIt && myButtonHeld )
			myPressed->mySignalDrag.Emit( TruncateToInt( point.x + myDragOffset.x ), TruncateToInt( point.y + myDragOffset.y ) );
		// The drag slot may have removed the widget.
		if( myPressed )
			myPressed->SetPressed( myPressed->ContainsPoint( point ) );
	}

	if( myHovered == nullptr )
	{
		CCheapWidget* found = FindWidgetAt( point );
		if( found )
		{
			myHovered = found;
			found->SetMouseOver( true );
		}
	}
}

void CCheapWidgetList::OnMouseButtonDown()
{
	myPressed = myHovered;
	if( myPressed == nullptr )
		return;
	CCheapWidget* pressed = myPressed;
	pressed->SetPressed( true );
	if( pressed->GetSprite().Get() )
	{
		const vorn::CRect< int > rect = pressed->GetSprite()->GetRect();
		// Keeps the grabbed spot under the pointer. A corner at x = 200 pressed at 210 gives -10,
		// so a move to 260 reports a corner at 250.
		myDragOffset = CFloatPoint( rect.x - myLastPoint.x, rect.y - myLastPoint.y );
		pressed->mySignalPress.Emit( TruncateToInt( myLastPoint.x ), TruncateToInt( myLastPoint.y ) );
	}
}

void CCheapWidgetList::OnMouseButtonUp()
{
	CCheapWidget* pressed = myPressed;
	// Cleared before the click goes out, so a slot finds no button pressed. A release away from
	// the pressed button emits no click.
	myPressed = nullptr;
	if( pressed && pressed == myHovered )
	{
		pressed->SetPressed( false );
		pressed->mySignalClick.Emit( pressed->GetValue() );
	}
}

void CCheapWidgetList::ResetHover()
{
	CCheapWidget* hovered = myHovered;
	myHovered = nullptr;
	myPressed = nullptr;
	if( hovered )
	{
		// This may start a fly-out, so the text is then also taken out of its layer to vanish at
		// once.
		hovered->SetMouseOver( false );
		if( hovered->GetTooltipSprite().Get() )
			hovered->HideTooltip( hovered->GetTooltipSprite(), CCheapWidget::TOOLTIP_AT_ONCE );
	}
}

CCheapWidget* CCheapWidgetList::FindWidgetAt( const CFloatPoint& point ) const
{
	for( CCheapWidget* widget : myWidgets )
	{
		if( widget->ContainsPoint( point ) )
			return widget;
	}
	return nullptr;
}

void CCheapWidgetList::StepAnimations()
{
	const unsigned int delta = myAnimationTimer.GetDelta();
	// The timer is left alone here, so short gaps add up: 6 ms does nothing, and 12 ms since the
	// last step moves the animations by 12.
	if( delta <= minAnimationStepMs )
		return;
	myAnimationTimer.UpdateDelta();
	myAnimations.Update( delta );
}

} // end of namespace quillo
