/*
 * Turns player input into calls on the widget tree, starting at its root. Pointer and key events
 * reach the widgets that asked for them first and are then routed by the base class, while key
 * presses and releases also feed the table from which UpdateKeyRepeat makes its repeats. The same
 * state object holds the switch that ClampChildRect consults before it lets ClampRectInside move a
 * child.
 */
#include "vorn/ui/desktopwidget.h"

#include <algorithm>

#include "vorn/ui/keyrepeatstate.h"
#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace ui {

namespace {

class CDesktopRegistration
{
public:
	CDesktopRegistration()
	{
		CWidgetFactory::GetSingleton()->RegisterMaker( "CDesktopWidget", new impl::CDesktopFactoryMaker );
	}
} ourRegistration;

} // end of anonymous namespace

CDesktopWidget::CDesktopWidget() :
	myKeyRepeat( new CKeyRepeatState )
{
	if( !GetUseScreenCoordinates() )
	{
		// Calls the base class by name, since this class's own Resize does nothing outside screen
		// coordinates.
		CWidget::Resize( CPoint( WORLD_WIDTH, WORLD_HEIGHT ) );
		// Half the size to the left and up puts the origin in the middle: x runs from -10240 to
		// 10240, y from -7680 to 7680.
		SetPosition( -WORLD_WIDTH / 2, -WORLD_HEIGHT / 2 );
	}
}

CDesktopWidget::~CDesktopWidget()
{
	delete myKeyRepeat;
	myKeyRepeat = nullptr;
}

void CDesktopWidget::OnEvent(IEvent* event)
{
	const CPlayerInputScope input;
	switch( event->type )
	{
	case EVENT_MOUSE_MOVE:
	case EVENT_MOUSE_BUTTON_DOWN:
	case EVENT_MOUSE_BUTTON_UP:
		BroadcastMouseEvent( event );
		break;
	case EVENT_KEY_DOWN:
	{
		CKeyboardEvent* key = static_cast< CKeyboardEvent* >( event );
		// Recorded before the event is sent, so a receiver that clears the table while it handles
		// the press forgets this key too.
		myKeyRepeat->KeyDown( key->key, key->character );
		SendToKeyboardFocus( event );
		break;
	}
	case EVENT_KEY_UP:
		myKeyRepeat->KeyUp( static_cast< CKeyboardEvent* >( event )->key );
		SendToKeyboardFocus( event );
		break;
	default:
		break;
	}

	CWidget::OnEvent( event );

	// The focus request runs through this same method; its type is not a button press, so the call
	// goes no deeper. When nobody marks it handled, the press hit nothing that takes the focus,
	// and the widget that still has it is told and loses it.
	if( event->type == EVENT_MOUSE_BUTTON_DOWN && ( static_cast< CMouseEvent* >( event )->buttons & MOUSE_BUTTON_LEFT ) )
	{
		CMouseEvent* press = static_cast< CMouseEvent* >( event );
		CFocusEvent request( EVENT_FOCUS_GAINED, press->x, press->y );
		OnEvent( &request );
		CWidget* focused = GetFocusedWidget();
		if( !request.handled && focused )
		{
			if( !focused->IsEventIgnored( EVENT_FOCUS_LOST ) )
			{
				CFocusEvent lost( EVENT_FOCUS_LOST, 0, 0 );
				focused->OnFocusEvent( &lost );
			}
			SetFocusedWidget( nullptr );
		}
	}
}

void CDesktopWidget::Resize(const CPoint& size)
{
	if( GetUseScreenCoordinates() )
		CWidget::Resize( size );
}

CRect< int > CDesktopWidget::ClampChildRect(const CRect< int >& rect) const
{
	if( !myKeyRepeat || !myKeyRepeat->keepChildrenInside )
		return rect;
	return ClampRectInside( rect, myRect );
}

void CDesktopWidget::SetKeepChildrenInside(bool keep) { myKeyRepeat->keepChildrenInside = keep; }
bool CDesktopWidget::GetKeepChildrenInside() const { return myKeyRepeat->keepChildrenInside; }

void CDesktopWidget::UpdateKeyRepeat()
{
	const CPlayerInputScope input;
	myKeyRepeat->Repeat();
}

CRect< int > ClampRectInside(const CRect< int >& rect, const CRect< int >& area)
{
	// The far edges are tested last and so win over the near ones. In an area from 0 to 100, a
	// width of 30 at x 90 moves to 70, and a width of 120 ends at x -20.
	CRect< int > r = rect;
	r.x = std::max( r.x, area.x );
	r.y = std::max( r.y, area.y );
	// In long long: a rectangle's far edge may lie beyond the int range.
	const long long right = static_cast< long long >( area.x ) + area.w;
	const long long bottom = static_cast< long long >( area.y ) + area.h;
	if( static_cast< long long >( r.x ) + r.w > right )
		r.x = math::TruncateToInt( static_cast< double >( right - r.w ) );
	if( static_cast< long long >( r.y ) + r.h > bottom )
		r.y = math::TruncateToInt( static_cast< double >( bottom - r.h ) );
	return r;
}

} // end of namespace ui
} // end of namespace vorn

