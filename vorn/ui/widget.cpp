/*
 * Keeps a tree of rectangles, their sprites and their depths in step. A move or resize works out a
 * rectangle, lets the parent clamp it, stores it through SetRect, which updates the sprite, and
 * then tells the children what really changed. Adding or removing a child restacks the depths, and
 * the child list runs from front to back, an order the point searches rely on. Deleting a widget
 * takes its subtree with it and clears the shared hover and focus if they point to it.
 */
#include "vorn/ui/widget.h"

#include <algorithm>

#include "vorn/ui/widgetgeometry.h"
#include "vorn/ui/widgetrouting.h"
#include "vorn/utils/math/mathutils.h"

namespace vorn {
namespace ui {

CWidget::CWidget() :
	myLayoutMode( LAYOUT_SCALE ),
	mySpriteAdapter( CWidgetSpriteAdapter::GetDefault() ),
	myParent( nullptr ),
	myGeometry( nullptr ),
	myZOrder( new CWidgetZOrder( this ) )
{
	SetEventIgnored( EVENT_FOCUS_LOST, true );
	SetEventIgnored( EVENT_FOCUS_GAINED, true );
}

CWidget::CWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile) :
	myLayoutMode( LAYOUT_SCALE ),
	mySpriteAdapter( parent ? parent->GetSpriteAdapter() : CWidgetSpriteAdapter::GetDefault() ),
	myParent( parent ),
	myName( name ),
	myGeometry( nullptr ),
	myZOrder( nullptr )
{
	// Created before the rectangle is set, so that SetRect below can place and size it.
	mySprite = mySpriteAdapter->CreateSprite( spriteFile );

	CRect< int > r = rect;
	if( parent )
	{
		if( relativeToParent )
		{
			r.x = math::SaturatingAdd( r.x, parent->myRect.x );
			r.y = math::SaturatingAdd( r.y, parent->myRect.y );
		}
		r = parent->ClampChildRect( r );
	}
	SetRect( r );

	// Must exist before AddChild, which makes the parent restack its children, and GetZ reads
	// through this pointer without a check.
	myZOrder = new CWidgetZOrder( this );
	if( parent )
		parent->AddChild( this );

	SetEventIgnored( EVENT_FOCUS_LOST, true );
	SetEventIgnored( EVENT_FOCUS_GAINED, true );
}

CWidget::~CWidget()
{
	// Ends the watch first, so whoever holds the weak pointer sees the widget as gone for the rest
	// of the teardown.
	myLife.reset();
	// Handlers further up the call stack may still be running in this widget. Their guards are
	// flagged so that they can stop instead of touching its members.
	for( CDeletionGuard* guard = myDeletionGuard; guard; guard = guard->myOuter )
		guard->myDestroyed = true;

	if( GetHoveredWidget() == this )
		SetHoveredWidget( nullptr );
	if( GetFocusedWidget() == this )
		SetFocusedWidget( nullptr );

	// Takes the front child again and again instead of iterating, since a child's destructor
	// removes it from this list through RemoveChild.
	while( !myChildren.empty() )
	{
		CWidget* child = myChildren.front();
		delete child;
		// A child that did not leave the list by itself must not be met again.
		if( !myChildren.empty() && myChildren.front() == child )
			myChildren.pop_front();
	}

	if( myParent )
		myParent->RemoveChild( this );

	delete myGeometry;
	myGeometry = nullptr;
	// Deleted this late because the children leaving above still restack through it.
	delete myZOrder;
	myZOrder = nullptr;
	mySprite = nullptr;
	myIgnoredEvents.clear();
}

CWidget::CDeletionGuard::CDeletionGuard(CWidget* widget) :
	myWidget( widget ),
	myDestroyed( false ),
	myOuter( widget->myDeletionGuard )
{
	// Guards form a stack linked through myOuter, so nested handlers of one widget are each told.
	// They must go in the reverse of their order of creation, as local variables do.
	widget->myDeletionGuard = this;
}

CWidget::CDeletionGuard::~CDeletionGuard()
{
	// A destroyed widget has no member left to restore, so it is not written to.
	if( !myDestroyed )
		myWidget->myDeletionGuard = myOuter;
}

bool CWidget::IsEventIgnored(int kind) const
{
	return std::find( myIgnoredEvents.begin(), myIgnoredEvents.end(), kind ) != myIgnoredEvents.end();
}

void CWidget::SetEventIgnored(int kind, bool ignored)
{
	// Looking first keeps a kind in the list at most once, which is why erasing a single entry is
	// enough to let it in again.
	std::list< int >::iterator found = std::find( myIgnoredEvents.begin(), myIgnoredEvents.end(), kind );
	if( ignored && found == myIgnoredEvents.end() )
		myIgnoredEvents.push_back( kind );
	else if( !ignored && found != myIgnoredEvents.end() )
		myIgnoredEvents.erase( found );
}

void CWidget::SetPointerIgnored(bool ignored)
{
	for( int kind : { EVENT_MOUSE_MOVE, EVENT_MOUSE_BUTTON_DOWN, EVENT_MOUSE_BUTTON_UP } )
		SetEventIgnored( kind, ignored );
}

void CWidget::SetPosition(const CPoint& point)
{
	// Turned into an offset so that clamping and the children's move happen in one place. From 10,
	// 10 to 0, 0 it is a move by -10, -10.
	MoveBy( CPoint( math::SaturatingSubtract( point.x, myRect.x ), math::SaturatingSubtract( point.y, myRect.y ) ) );
}

void CWidget::MoveBy(const CPoint& offset)
{
	if( offset.x == 0 && offset.y == 0 )
		return;

	// Positions stay inside the int range: a move past its edge stops there.
	CRect< int > r( math::SaturatingAdd( myRect.x, offset.x ), math::SaturatingAdd( myRect.y, offset.y ), myRect.w, myRect.h );
	if( myParent )
		r = myParent->ClampChildRect( r );

	// The children follow the distance left after clamping, not the one asked for. If the parent
	// allows 20 of a move by 50, they move by 20 and keep their place in the widget.
	const CPoint actual( math::SaturatingSubtract( r.x, myRect.x ), math::SaturatingSubtract( r.y, myRect.y ) );
	if( actual.x == 0 && actual.y == 0 )
		return;

	SetRect( r );
	// A child may leave the list while it moves (a slot deleting it): the
	// walk steps past it before the call. No copy of the list is made, since
	// a dragged window moves its whole subtree on every pointer move.
	for( std::list< CWidget* >::iterator i = myChildren.begin(); i != myChildren.end(); )
		( *i++ )->MoveBy( actual );
}

void CWidget::Resize(const CPoint& size)
{
	if( size.x == myRect.w && size.y == myRect.h )
		return;

	CRect< int > r( myRect.x, myRect.y, size.x, size.y );
	if( myParent )
		r = myParent->ClampChildRect( r );
	if( r.w == myRect.w && r.h == myRect.h )
		return;

	// The children need the rectangle from before the change to compare it with the new one, which
	// is already stored when they are called.
	const CRect< int > old = myRect;
	SetRect( r );
	for( std::list< CWidget* >::iterator i = myChildren.begin(); i != myChildren.end(); )
		( *i++ )->OnParentResized( old );
}

void CWidget::SetRect(const CRect< int >& rect)
{
	myRect = rect;
	UpdateSprite();
}

void CWidget::UpdateSprite()
{
	if( !mySprite.IsValid() )
		return;
	mySpriteAdapter->SetPosition( mySprite, myRect.x, myRect.y );
	mySpriteAdapter->SetSize( mySprite, myRect.w, myRect.h );
}

void CWidget::ApplyZ()
{
	if( mySprite.IsValid() )
		mySpriteAdapter->SetZ( mySprite, GetZ() );
}

CRect< int > CWidget::GetRelativeRect() const
{
	CRect< int > r = myRect;
	if( myParent )
	{
		r.x = math::SaturatingSubtract( r.x, myParent->myRect.x );
		r.y = math::SaturatingSubtract( r.y, myParent->myRect.y );
	}
	return r;
}

void CWidget::AddChild(CWidget* child)
{
	// The front of the list is the frontmost, so a new child covers its siblings. The child's own
	// parent pointer is not set here; the constructor and SetParent do that.
	myChildren.push_front( child );
	myZOrder->Restack( false, true );
}

void CWidget::RemoveChild(CWidget* child)
{
	// A widget that is not in the list is passed over without restacking. The child is neither
	// deleted nor told.
	std::list< CWidget* >::iterator found = std::find( myChildren.begin(), myChildren.end(), child );
	if( found == myChildren.end() )
		return;
	myChildren.erase( found );
	myZOrder->Restack( false, true );
}

// Keeps the absolute position unless the new parent clamps it. With null the widget becomes a root
// that no parent will delete, and naming the same parent again brings it to the front.
void CWidget::SetParent(CWidget* parent)
{
	if( myParent )
		myParent->RemoveChild( this );
	myParent = parent;
	SetRect( parent ? parent->ClampChildRect( myRect ) : myRect );
	if( parent )
		parent->AddChild( this );
}

void CWidget::BringToFront()
{
	if( myParent )
		myParent->myZOrder->MoveChildToFront( this );
}

CWidget* CWidget::FindChildAt(const CPoint& point, const CWidget* after) const
{
	if( !IsPointInside( point, myRect ) )
		return nullptr;
	if( after == this )
		return nullptr;

	std::list< CWidget* >::const_iterator i = myChildren.begin();
	if( after )
	{
		// Picks up behind the last candidate, so repeated calls walk through what lies under the
		// point. With children A and B there, they answer A, B, this widget and then null.
		i = std::find( myChildren.begin(), myChildren.end(), after );
		// A previous candidate that left the list ends the walk at this widget.
		if( i != myChildren.end() )
			++i;
	}
	for( ; i != myChildren.end(); ++i )
	{
		if( IsPointInside( point, ( *i )->myRect ) )
			return *i;
	}
	return const_cast< CWidget* >( this );
}

CWidget* CWidget::FindDeepestAt(const CPoint& point)
{
	if( !IsPointInside( point, myRect ) )
		return nullptr;
	CWidget* current = this;
	for( ;; )
	{
		CWidget* next = nullptr;
		// Takes the frontmost child at the point and goes down into it without coming back to its
		// siblings. Ignored events play no part, and a grandchild reaching outside its parent is
		// not found there.
		for( CWidget* child : current->myChildren )
		{
			if( IsPointInside( point, child->myRect ) )
			{
				next = child;
				break;
			}
		}
		if( next == nullptr )
			return current;
		current = next;
	}
}

// Tests itself, then searches each child's whole subtree from front to back, so with duplicate
// names the first one met on that walk wins.
CWidget* CWidget::FindByName(const std::string& name)
{
	if( myName == name )
		return this;
	for( CWidget* child : myChildren )
	{
		CWidget* found = child->FindByName( name );
		if( found )
			return found;
	}
	return nullptr;
}

void CWidget::SetSprite(CSpriteHandle sprite)
{
	mySprite = sprite;
	if( !mySprite.IsValid() )
		return;
	// The new sprite comes with its own place, size and depth, so the widget's are put on it. An
	// invalid handle just leaves the widget without a sprite.
	UpdateSprite();
	ApplyZ();
}

void CWidget::SetSpriteAdapter(CWidgetSpriteAdapter* adapter)
{
	// Null keeps the present adapter. The change is for this widget alone: existing children keep
	// the adapter they took when they were built.
	if( adapter == nullptr )
		return;
	mySpriteAdapter = adapter;
	if( !mySprite.IsValid() )
		return;
	UpdateSprite();
	ApplyZ();
}

void CWidget::PlayAnimation(const std::string& name)
{
	if( mySprite.IsValid() )
		mySpriteAdapter->PlayAnimation( mySprite, name );
}

} // end of namespace ui
} // end of namespace vorn
