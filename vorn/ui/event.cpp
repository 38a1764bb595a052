/*
 * Builds pointer events and maps the points of pointer and focus events to ui coordinates. The
 * mapping runs at each request and not when the event is made, so the answer follows the
 * coordinate mode and the camera of that moment.
 */
#include "vorn/ui/event.h"

#include "vorn/gfx/gfx.h"
#include "vorn/ui/widgetrouting.h"

namespace vorn {
namespace ui {

CMouseEvent::CMouseEvent(int kind, int x_, int y_, int buttons_, IMouse* mouse_) :
	IEvent( kind ),
	x( x_ ),
	y( y_ ),
	buttons( buttons_ ),
	mouse( mouse_ )
{
}

CMouseEvent::CMouseEvent(int kind, const CMouseEvent* source) :
	IEvent( kind ),
	x( source ? source->x : 0 ),
	y( source ? source->y : 0 ),
	buttons( source ? source->buttons : 0 ),
	mouse( source ? source->mouse : nullptr )
{
}

CPoint CMouseEvent::GetPosition() const
{
	return ToUiCoordinates( x, y );
}

CPoint CFocusEvent::GetPosition() const
{
	return ToUiCoordinates( x, y );
}

CPoint ToUiCoordinates(int x, int y)
{
	if( GetUseScreenCoordinates() )
		return CPoint( x, y );

	const int point[ 2 ] = { x, y };
	int result[ 2 ] = { 0, 0 };
	Gfx::GetCamera()->DisplayToScreen( point, result );
	return CPoint( result[ 0 ], result[ 1 ] );
}

IEventBase::~IEventBase()
{
	// The derived parts are already destroyed here, so no event may reach the object from now on.
	UnregisterMouseReceiver( this );
	ClearKeyboardReceiver( this );
}

} // end of namespace ui
} // end of namespace vorn
