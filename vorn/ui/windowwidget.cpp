/*
 * Builds a window out of child widgets placed by geometry formulas, and turns mouse events on its
 * thin border into resizing. A press on an edge stores the edge flags and the press offset; until
 * the release, moves go to ResizeTo, which works out a new rectangle and applies it through
 * SetPosition and Resize. The title bar and buttons act through signal connections instead: they
 * move, raise, maximize or request closing. Maximizing clears myResizable, so no resize can start
 * until the saved rectangle is restored.
 */
#include "vorn/ui/windowwidget.h"

#include <algorithm>

#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/uimouse.h"
#include "vorn/ui/widgetfactory.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace vorn {
namespace ui {

namespace {

CWidgetRegistration< CWindowWidget > ourRegistration( "CWindowWidget" );

// The edges of r that p lies within the given distance of, inside r.
int EdgesWithin(const CPoint& p, const CRect< int >& r, int distance)
{
	int edges = 0;
	if( p.x < r.x + distance )
		edges |= CWindowWidget::EDGE_LEFT;
	// The far edges are exclusive: with x 100, w 200 and distance 3, 297 to 299 count as right.
	if( p.x >= r.x + r.w - distance )
		edges |= CWindowWidget::EDGE_RIGHT;
	if( p.y < r.y + distance )
		edges |= CWindowWidget::EDGE_TOP;
	if( p.y >= r.y + r.h - distance )
		edges |= CWindowWidget::EDGE_BOTTOM;
	return edges;
}

} // end of anonymous namespace

CWindowWidget::CWindowWidget()
{
	// Must come before CreateParts, as it nulls the part pointers and would wipe the new ones.
	InitFields();
	CreateParts();
}

CWindowWidget::CWindowWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile) :
	CWidget( parent, rect, relativeToParent, name, spriteFile )
{
	InitFields();
	CreateParts();
}

CWindowWidget::~CWindowWidget()
{
}

void CWindowWidget::InitFields()
{
	minimumWidth = 100;
	minimumHeight = 50;
	myMaximizeButton = nullptr;
	myCloseButton = nullptr;
	myTitleBar = nullptr;
	myClient = nullptr;
	myCloseRequested = false;
	myResizable = true;
	myMaximized = false;
	myResizeEdges = 0;
	myResizeButtons = MOUSE_BUTTON_LEFT;
	myResizing = false;
	myCursorChanged = false;
}

void CWindowWidget::CreateParts()
{
	const CRect< int > unit( 0, 0, 1, 1 );

	myTitleBar = new CButtonWidget( this, unit, false, "", "data/gui/titlebar.png" );
	// The formulas replace the 1x1 rectangle. The bar takes rows 2 to 21, so the client starts at
	// 22 and loses 24 in height: 22 above, 2 below.
	myTitleBar->SetGeometry( "parent.x + 2", "parent.y + 2", "parent.w - 4", "20" );
	myTitleBar->SetDraggable( true );
	myTitleBar->SetDragButtons( MOUSE_BUTTON_LEFT );

	myMaximizeButton = new CButtonWidget( this, unit, false, "", "data/gui/maximize.png" );
	myMaximizeButton->SetGeometry( "parent.x + parent.w - 50", "parent.y + 2", "20", "20" );
	myMaximizeButton->SetDoubleClickEnabled( false );

	myCloseButton = new CButtonWidget( this, unit, false, "", "data/gui/close.png" );
	myCloseButton->SetGeometry( "parent.x + parent.w - 25", "parent.y + 2", "20", "20" );
	myCloseButton->SetDoubleClickEnabled( false );

	myTitleBar->myOnClicked.Connect( new CSlotConnection( static_cast< CWidget* >( this ), &CWidget::BringToFront ) );
	// The inner cast picks the MoveBy overload taking two ints, to match the drag signal.
	myTitleBar->myOnDragged.Connect( new CSlotConnection( static_cast< CWidget* >( this ), static_cast< void ( CWidget::* )( int, int ) >( &CWidget::MoveBy ) ) );
	myTitleBar->myOnDoubleClicked.Connect( new CSlotConnection( this, &CWindowWidget::ToggleMaximize ) );
	myMaximizeButton->myOnClicked.Connect( new CSlotConnection( this, &CWindowWidget::ToggleMaximize ) );
	myCloseButton->myOnClicked.Connect( new CSlotConnection( this, &CWindowWidget::OnClose ) );

	myClient = new CWidget( this, unit, false, "", "" );
	myClient->SetGeometry( "parent.x + 2", "parent.y + 22", "parent.w - 4", "parent.h - 24" );

	myLayoutMode = LAYOUT_KEEP_INSIDE;
}

void CWindowWidget::OnEvent(IEvent* event)
{
	if( event->type == EVENT_MOUSE_BUTTON_DOWN )
		BringToFront();
	CWidget::OnEvent( event );
}

int CWindowWidget::HitTestBorder(const CPoint& p) const
{
	const CRect< int >& r = myRect;
	if( !IsPointInside( p, r ) )
		return 0;

	// The narrow test decides whether there is a hit at all, the wide one only adds edges. In a
	// window at (100, 100), the point (101, 110) hits the left edge and gains the top one.
	const int edges = EdgesWithin( p, r, BORDER_SIZE );
	if( edges == 0 )
		return 0;

	// Near a corner the neighbouring edge moves too, for a diagonal resize.
	return edges | EdgesWithin( p, r, CORNER_SIZE );
}

int CWindowWidget::GetResizeCursor(int edges)
{
	switch( edges )
	{
	case EDGE_LEFT:
	case EDGE_RIGHT:
		return CURSOR_RESIZE_HORIZONTAL;
	case EDGE_TOP:
	case EDGE_BOTTOM:
		return CURSOR_RESIZE_VERTICAL;
	case EDGE_LEFT | EDGE_TOP:
	case EDGE_RIGHT | EDGE_BOTTOM:
		return CURSOR_RESIZE_DIAGONAL_DOWN;
	case EDGE_RIGHT | EDGE_TOP:
	case EDGE_LEFT | EDGE_BOTTOM:
		return CURSOR_RESIZE_DIAGONAL_UP;
	// No edge, or opposite edges together, has no resize cursor.
	default:
		return 0;
	}
}

void CWindowWidget::RestoreCursor(IMouse* mouse)
{
	// Resets only a cursor this window has set; without a mouse the flag stays, so a later event
	// can still do it.
	if( myCursorChanged && mouse )
	{
		mouse->SetCursor( CURSOR_NORMAL );
		myCursorChanged = false;
	}
}

void CWindowWidget::OnMouseEvent(IEvent* event)
{
	CMouseEvent* mouse = static_cast< CMouseEvent* >( event );
	const CPoint p = mouse->GetPosition();

	switch( event->type )
	{
	case EVENT_MOUSE_MOVE:
		if( myResizing )
		{
			ResizeTo( myResizeEdges, p.x + myPressOffset.x, p.y + myPressOffset.y );
			return;
		}
		if( HitTestBorder( p ) != 0 )
		{
			if( mouse->mouse )
			{
				mouse->mouse->SetCursor( GetResizeCursor( p ) );
				myCursorChanged = true;
			}
		}
		else
			RestoreCursor( mouse->mouse );
		break;

	case EVENT_MOUSE_LEAVE:
		// During a resize the pointer may run off the border, so the cursor is kept until the
		// release.
		if( !myResizing )
			RestoreCursor( mouse->mouse );
		break;

	case EVENT_MOUSE_BUTTON_DOWN:
		if( myResizable && ( mouse->buttons & myResizeButtons ) && !myResizing )
		{
			const int edges = HitTestBorder( p );
			if( edges != 0 )
			{
				myResizing = true;
				// Added to later pointer positions, this gives where the window's origin would be
				// had it followed the pointer.
				myPressOffset = CPoint( myRect.x - p.x, myRect.y - p.y );
				RegisterMouseReceiver( this );
				myResizeEdges = edges;
			}
		}
		break;

	case EVENT_MOUSE_BUTTON_UP:
		if( myResizable && ( mouse->buttons & myResizeButtons ) )
		{
			myResizing = false;
			UnregisterMouseReceiver( this );
		}
		RestoreCursor( mouse->mouse );
		break;

	default:
		break;
	}
}

void CWindowWidget::ResizeTo(int edges, int x, int y)
{
	CRect< int > r = myRect;
	if( edges & EDGE_LEFT )
		r.x = x;
	if( edges & EDGE_TOP )
		r.y = y;
	// Taking the offset off again leaves the pointer itself: with r.x 100, a pointer at 350 gives
	// a width of 250.
	if( edges & EDGE_RIGHT )
		r.w = x - myPressOffset.x - r.x;
	if( edges & EDGE_BOTTOM )
		r.h = y - myPressOffset.y - r.y;

	// Done before the left and top shifts are added, so a right or bottom drag that is too small
	// stops here without moving the origin.
	r.w = std::max( r.w, minimumWidth );
	r.h = std::max( r.h, minimumHeight );

	// Keeps the opposite edge still: x going from 100 to 80 widens 200 to 220, and the right edge
	// stays at 300.
	r.w += myRect.x - r.x;
	r.h += myRect.y - r.y;

	if( myParent )
		r = myParent->ClampChildRect( r );

	// Checked last, so the minimum wins over the parent's clamping. The origin steps back to hold
	// the far edge: x 250, w 50 becomes x 200, w 100.
	if( r.w < minimumWidth )
	{
		r.x += r.w - minimumWidth;
		r.w = minimumWidth;
	}
	if( r.h < minimumHeight )
	{
		r.y += r.h - minimumHeight;
		r.h = minimumHeight;
	}

	SetPosition( r.x, r.y );
	Resize( r.w, r.h );
}

void CWindowWidget::ToggleMaximize()
{
	myMaximized = !myMaximized;
	if( myMaximized )
	{
		// Saved before the window takes the parent's rectangle, since the way back reads it.
		mySavedRect = myRect;
		myResizable = false;
		myLayoutMode = LAYOUT_SCALE;
		if( myParent )
		{
			const CRect< int > parent = myParent->GetRect();
			SetPosition( parent.x, parent.y );
			Resize( parent.w, parent.h );
		}
	}
	else
	{
		myResizable = true;
		myLayoutMode = LAYOUT_KEEP_INSIDE;
		Resize( mySavedRect.w, mySavedRect.h );
		SetPosition( mySavedRect.x, mySavedRect.y );
	}
	// Runs after the layout mode has changed, in both directions.
	if( myParent )
		OnParentResized( myParent->GetRect() );
}

void CWindowWidget::OnClose()
{
	// Stays set for the life of the window; no method clears it.
	myCloseRequested = true;
}

} // end of namespace ui
} // end of namespace vorn
