/*
 * Routes the event bridge's pointer events to two lists of mouseables, the global ones first and
 * then those under the pointer. Handlers may add or remove mouseables, or end the gesture, while
 * they are being called. The loops therefore note the object being called in myCurrent, which
 * RemoveMouseable empties, and the lists keep their places until the last walk ends. Two button
 * masks tie presses to releases: one for buttons held, one for buttons whose release was already
 * delivered early by EndGestures.
 */
#include "vorn/mouse.h"

namespace vorn {

namespace {

IMouseableRegistry* GetMouseRegistry()
{
	return CMouse::GetSingleton();
}

// Mouseables unregister through the registry, which makes the mouse when it
// does not exist yet.
struct CMouseRegistryInstaller
{
	CMouseRegistryInstaller() { SetMouseableRegistryGetter( &GetMouseRegistry ); }
};

// Installs only the getter during static initialization; the mouse itself, whose constructor needs
// the event bridge, is made at the first use.
CMouseRegistryInstaller ourMouseRegistryInstaller;

} // end of anonymous namespace

void CMouse::CMouseableList::Add(IMouseable* object)
{
	myEntries.push_back( object );
	++myCount;
}

bool CMouse::CMouseableList::Remove(IMouseable* object)
{
	if( object == nullptr )
		return false;
	for( Iterator i = myEntries.begin(); i != myEntries.end(); ++i )
	{
		if( *i != object )
			continue;
		// Erasing here would invalidate the iterator of a walk standing on this entry, so the node
		// stays and only its pointer goes.
		if( myWalks > 0 )
		{
			*i = nullptr;
			myHasHoles = true;
		}
		else
		{
			myEntries.erase( i );
		}
		// The count drops at once even when the node stays, so IsEmpty is right in the middle of a
		// walk.
		--myCount;
		return true;
	}
	return false;
}

void CMouse::CMouseableList::Clear()
{
	if( myWalks > 0 )
	{
		for( IMouseable*& entry : myEntries )
			entry = nullptr;
		myHasHoles = true;
	}
	else
	{
		myEntries.clear();
	}
	myCount = 0;
}

// Walks nest when a handler sets off another event: with two under way the inner end takes myWalks
// from 2 to 1 and keeps the holes, and the outer end drops them.
void CMouse::CMouseableList::EndWalk()
{
	--myWalks;
	if( myWalks == 0 && myHasHoles )
	{
		myEntries.remove( nullptr );
		myHasHoles = false;
	}
}

// Until the first move arrives, presses are hit-tested at (0, 0).
CMouse::CMouse()
	: myPressed( nullptr )
	, myHovered( nullptr )
	, myCurrent( nullptr )
	, mySuspended( nullptr )
	, myX( 0 )
	, myY( 0 )
	, myHeldButtons( 0 )
	, myEndedButtons( 0 )
{
	CEventBridge::GetSingleton()->AddMouseListener( this );
	CEventBridge::GetSingleton()->AddWindowListener( this );
}

CMouse::~CMouse()
{
	// The mouseables stay as they are; the listener part leaves the bridge
	// in its own destructor.
	myHitList.Clear();
	myGlobalList.Clear();
}

void CMouse::AddMouseable(IMouseable* object)
{
	myHitList.Add( object );
}

void CMouse::AddGlobalMouseable(IMouseable* object)
{
	myGlobalList.Add( object );
}

void CMouse::RemoveGlobalMouseable(IMouseable* object)
{
	myGlobalList.Remove( object );
}

void CMouse::RemoveMouseable(IMouseable* object)
{
	myHitList.Remove( object );
	RemoveGlobalMouseable( object );
	if( myPressed == object )
		myPressed = nullptr;
	if( myHovered == object )
		myHovered = nullptr;
	// An emptied myCurrent tells the loop that is calling this object not to touch it again, since
	// it may be deleted by then.
	if( myCurrent == object )
		myCurrent = nullptr;
	if( mySuspended == object )
		mySuspended = nullptr;
}

void CMouse::HideCursor()
{
	CEventBridge::GetSingleton()->HideCursor();
}

void CMouse::ShowCursor()
{
	CEventBridge::GetSingleton()->ShowCursor();
}

template <class Deliver>
void CMouse::MoveToGlobals(Deliver deliver)
{
	CWalk walk( myGlobalList );
	for( CMouseableList::Iterator i = myGlobalList.Begin(); i != myGlobalList.End(); ++i )
	{
		if( *i != nullptr )
			deliver( *i );
	}
}

template <class Deliver, class Heard>
IMouseable* CMouse::EventToHits(int x, int y, Deliver deliver, Heard heard)
{
	CWalk walk( myHitList );
	for( CMouseableList::Iterator i = myHitList.Begin(); i != myHitList.End(); ++i )
	{
		IMouseable* object = *i;
		if( object == nullptr || !math::IsPointInsideRect( object->GetRect(), x, y ) )
			continue;
		myCurrent = object;
		deliver( object );
		// The object was removed during its own call, so it is not asked whether it stops events
		// and the walk goes on behind it.
		if( myCurrent == nullptr )
			continue;
		myCurrent = nullptr;
		heard( object );
		if( object->StopsEvents() )
			return object;
	}
	return nullptr;
}

void CMouse::OnMouseMove(int x, int y)
{
	MoveToGlobals( [&]( IMouseable* object ) { object->OnMouseMove( x, y ); } );

	IMouseable* stopper = EventToHits( x, y,
		[&]( IMouseable* object ) { object->OnMouseMove( x, y ); },
		[]( IMouseable* ) {} );

	if( myHovered != nullptr && myHovered != stopper )
	{
		// OnMouseOut may remove the new stopper; holding it in myCurrent makes that visible, so
		// that myHovered does not keep a removed object.
		myCurrent = stopper;
		myHovered->OnMouseOut( x, y );
		if( stopper != nullptr && myCurrent == nullptr )
			stopper = nullptr;
		myCurrent = nullptr;
	}
	myHovered = stopper;

	// Stored last: a handler that asks for the mouse position during a move still gets the
	// previous one.
	myX = x;
	myY = y;
}

void CMouse::OnMouseRelativeMove(int dx, int dy)
{
	MoveToGlobals( [&]( IMouseable* object ) { object->OnMouseRelativeMove( dx, dy ); } );
}

void CMouse::ButtonToGlobals(int button, bool down)
{
	CWalk walk( myGlobalList );
	for( CMouseableList::Iterator i = myGlobalList.Begin(); i != myGlobalList.End() && !myGlobalList.IsEmpty(); ++i )
	{
		IMouseable* object = *i;
		if( object == nullptr )
			continue;
		myCurrent = object;
		if( down )
			object->OnMouseButtonDown( button );
		else
			object->OnMouseButtonUp( button );
		if( myCurrent == nullptr )
			return;
		// A press that took the pointer goes no further.
		if( down && ( myHeldButtons & button ) == 0 )
			break;
	}
	myCurrent = nullptr;
}

void CMouse::OnMouseButtonDown(int button)
{
	myHeldButtons |= button;
	// A new press starts a new gesture, so its release must be delivered even if an earlier one
	// was ended early.
	myEndedButtons &= ~button;
	ButtonToGlobals( button, true );
	// A global mouseable ended the gesture during the press, so nothing under the pointer may
	// start one.
	if( ( myHeldButtons & button ) == 0 )
		return;

	IMouseable* stopper = nullptr;
	{
		CWalk walk( myHitList );
		for( CMouseableList::Iterator i = myHitList.Begin(); i != myHitList.End(); ++i )
		{
			IMouseable* object = *i;
			if( object == nullptr || !math::IsPointInsideRect( object->GetRect(), myX, myY ) )
				continue;
			myCurrent = object;
			// Asked before the call, because the object may be gone after it.
			const bool swallows = object->StopsEvents();
			object->OnMouseButtonDown( button );
			if( myCurrent == nullptr || ( myHeldButtons & button ) == 0 )
				return;
			if( swallows )
			{
				stopper = object;
				break;
			}
		}
	}
	myCurrent = nullptr;

	if( stopper != nullptr )
		myPressed = stopper;
}

void CMouse::OnMouseButtonUp(int button)
{
	// This release was already delivered by EndGestures. With button 1 held, that call leaves held
	// 0 and ended 1; the player's release then only sets ended back to 0.
	if( ( myEndedButtons & button ) != 0 )
	{
		myEndedButtons &= ~button;
		return;
	}
	myHeldButtons &= ~button;
	ButtonToGlobals( button, false );

	bool pressedHeardIt = false;
	EventToHits( myX, myY,
		[&]( IMouseable* object ) { object->OnMouseButtonUp( button ); },
		[&]( IMouseable* object ) { if( object == myPressed ) pressedHeardIt = true; } );
	myCurrent = nullptr;

	// The pointer has left the pressed object or another one stopped the event before it, so it is
	// told directly.
	if( myPressed != nullptr && !pressedHeardIt )
		myPressed->OnMouseButtonUp( button );
	myPressed = nullptr;
}

void CMouse::EndGestures()
{
	const int held = myHeldButtons;
	if( held == 0 )
		return;
	// The masks change before any handler runs: a release handler that calls EndGestures again
	// finds nothing held and returns.
	myHeldButtons = 0;
	myEndedButtons |= held;
	myPressed = nullptr;
	// It may be called by a mouseable that is being called itself (a press
	// that opens a pop-up): that walk goes on with its own current object,
	// unless the releases removed it.
	mySuspended = myCurrent;
	// Visits one bit at a time: held 5 releases button 1, skips 2 and releases 4.
	for( int button = 1; button != 0 && button <= held; button <<= 1 )
	{
		if( ( held & button ) != 0 )
			ButtonToGlobals( button, false );
	}
	// RemoveMouseable empties mySuspended too, so the interrupted walk sees null if its object was
	// removed by a release.
	myCurrent = mySuspended;
	mySuspended = nullptr;
}

void CMouse::OnFocus(bool focused)
{
	if( !focused )
		EndGestures();
}

} // end of namespace vorn
