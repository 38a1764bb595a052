/*
 * Lets the editor move, turn, highlight and store pins, stars and force arrows through one handle
 * interface. Each operation first looks up the live object, by a life watch for pins and arrows
 * and by index and serial for stars, and falls back to doing nothing when it is gone. Positions
 * pass between screen and world through the handle's place, except for the wall pin, which works
 * in screen pixels and remembers its own drag point. Reading makes a new pin or arrow that the
 * handle owns until TakeCreated, whereas a star is read into its existing list entry.
 */
#include "quillo_full/draggablepins.h"

#include "quillo_full/forceobject.h"
#include "quillo_full/userpin.h"
#include "quillo_full/wallpin.h"
#include "vorn/log.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// The sprite depth at which a dragged star is drawn in front of the scene.
const int DRAGGED_STAR_DEPTH = -10;

// Drops the fractions for objects that sit on whole pixels: (10.6, 20.2) becomes (10, 20).
CIntPoint TruncatePoint(const CFloatPoint& p)
{
	return CIntPoint( vorn::math::TruncateToInt( p.x ), vorn::math::TruncateToInt( p.y ) );
}

// A handle that keeps the base rotation: the drag point turns about the
// centre.
void RotateDragPoint(IDraggableInterface& draggable, const CFloatPoint& centre, float angle)
{
	// This is a real drag, so for a wall pin or a star it also starts the lifted state, and
	// EndDrag has to follow. A stale handle reports (0, 0) here, but its DragTo then moves
	// nothing.
	draggable.DragTo( RotateScreenPoint( draggable.GetScreenPosition(), centre, angle ) );
}

// The handle's object while it lives; null once it is gone, with one log
// line the first time.
template< class T >
T* LiveObject(T* object, const CLifeWatch& life, bool& logged, const char* handle, const char* operation)
{
	// A handle that never had an object returns null without a log line; only one whose object has
	// gone is reported.
	if( object == nullptr || life.IsAlive() )
		return object;
	// The flag belongs to the handle and is shared by its operations, so the line names just the
	// first one that found the object gone.
	if( !logged )
	{
		logged = true;
		vorn::CLog::GetSingleton()->Error() << handle << "::" << operation << "() - the handle's object isn't there anymore, the handle does nothing" << std::endl;
	}
	return nullptr;
}

// A null object gives an empty watch, so handles can be made before they have anything to watch.
template< class T >
CLifeWatch WatchOf(const T* object)
{
	return object ? object->WatchLife() : CLifeWatch();
}

} // end of anonymous namespace

CDraggableUserPin::CDraggableUserPin(CUserPin* pin, b2PhysWorld* world) :
	myPin( pin ),
	myLife( WatchOf( pin ) ),
	myStaleLogged( false ),
	myWorld( world )
{
}

// Defined here because the header only declares CUserPin, and the unique_ptr needs the full class
// to delete a pin nobody took.
CDraggableUserPin::~CDraggableUserPin()
{
}

CUserPin* CDraggableUserPin::GetPin() const
{
	// Quiet counterpart of LivePin: it neither logs nor uses up the handle's one log line.
	return myLife.IsAlive() ? myPin : nullptr;
}

CUserPin* CDraggableUserPin::LivePin(const char* operation)
{
	return LiveObject( myPin, myLife, myStaleLogged, "CDraggableUserPin", operation );
}

bool CDraggableUserPin::IsSame(const IDraggableInterface* other) const
{
	const CDraggableUserPin* same = SameKindAs< CDraggableUserPin >( this, other );
	// The address alone isn't enough: a new pin can be allocated where a deleted one was. The
	// watches tell the two apart, and neither pin is dereferenced.
	return same && same->myPin == myPin && same->myLife.Watches( myLife );
}

CFloatPoint CDraggableUserPin::GetScreenPosition()
{
	const CUserPin* pin = LivePin( "GetScreenPosition" );
	if( pin == nullptr )
		return CFloatPoint( 0, 0 );
	const b2PhysVec2& world = pin->GetPosition();
	return myPlace.Report( CFloatPoint( world.x, world.y ) );
}

void CDraggableUserPin::DragTo(const CFloatPoint& screen)
{
	CUserPin* pin = LivePin( "DragTo" );
	if( pin == nullptr )
		return;
	// Uses the same place that GetScreenPosition reported through, so both directions of the
	// conversion stay matched.
	const CFloatPoint world = myPlace.WorldFor( screen );
	pin->SetPosition( b2PhysVec2( world.x, world.y ) );
}

void CDraggableUserPin::RotateAround(const CFloatPoint& centre, float angle)
{
	RotateDragPoint( *this, centre, angle );
}

void CDraggableUserPin::Serialize(vorn::CXmlSerializer& xml)
{
	// The type goes first in either direction. A stale handle therefore still writes its type, but
	// no "UserPin" child.
	SerializeDraggableType( xml, GetType() );
	if( xml.IsWriting() )
	{
		if( CUserPin* pin = LivePin( "Serialize" ) )
			xml.WriteChildObject( *pin, "UserPin" );
		return;
	}
	// Resetting deletes a pin from an earlier read that was never taken. The pointer, the watch
	// and the log flag must then all follow the new pin, or the handle would count as stale. After
	// TakeCreated the pointer stays usable, as the watch follows the pin and not its owner.
	myCreated.reset( new CUserPin( myWorld ) );
	myPin = myCreated.get();
	myLife = myPin->WatchLife();
	myStaleLogged = false;
	xml.ReadChildObject( *myPin, "UserPin" );
}

//.............................................................................

CDraggableWallPin::CDraggableWallPin(CWallPin* pin) :
	myPin( pin ),
	myLife( WatchOf( pin ) ),
	myStaleLogged( false ),
	myDragPosition( 0, 0 )
{
	// Starts the drag point at the pin's whole-pixel place; without a pin it stays at (0, 0) until
	// a drag or a read sets it.
	if( myPin )
	{
		const CIntPoint& screen = myPin->GetScreenPosition();
		myDragPosition = CFloatPoint( static_cast< float >( screen.x ), static_cast< float >( screen.y ) );
	}
}

CDraggableWallPin::~CDraggableWallPin()
{
}

CWallPin* CDraggableWallPin::GetPin() const
{
	return myLife.IsAlive() ? myPin : nullptr;
}

CWallPin* CDraggableWallPin::LivePin(const char* operation)
{
	return LiveObject( myPin, myLife, myStaleLogged, "CDraggableWallPin", operation );
}

bool CDraggableWallPin::IsSame(const IDraggableInterface* other) const
{
	const CDraggableWallPin* same = SameKindAs< CDraggableWallPin >( this, other );
	return same && same->myPin == myPin && same->myLife.Watches( myLife );
}

CFloatPoint CDraggableWallPin::GetScreenPosition()
{
	// Testing myPin first separates an empty handle, which reports its remembered drag point, from
	// a stale one, which reports (0, 0).
	if( myPin && LivePin( "GetScreenPosition" ) == nullptr )
		return CFloatPoint( 0, 0 );
	return myDragPosition;
}

void CDraggableWallPin::DragTo(const CFloatPoint& screen)
{
	// An empty handle only remembers the point; LivePin would return null for it too and the point
	// would be lost.
	if( myPin == nullptr )
	{
		myDragPosition = screen;
		return;
	}
	CWallPin* pin = LivePin( "DragTo" );
	if( pin == nullptr )
		return;
	// The handle keeps the fractions that the pin loses: dragged to 10.6, the pin gets 10 but the
	// next GetScreenPosition gives 10.6. Many small turns in a row thus don't add up rounding
	// errors.
	myDragPosition = screen;
	pin->StartDrag( TruncatePoint( screen ) );
}

void CDraggableWallPin::EndDrag()
{
	if( CWallPin* pin = LivePin( "EndDrag" ) )
		pin->EndDrag();
}

void CDraggableWallPin::RotateAround(const CFloatPoint& centre, float angle)
{
	RotateDragPoint( *this, centre, angle );
}

void CDraggableWallPin::Serialize(vorn::CXmlSerializer& xml)
{
	SerializeDraggableType( xml, GetType() );
	if( xml.IsWriting() )
	{
		if( CWallPin* pin = LivePin( "Serialize" ) )
			xml.WriteChildObject( *pin, "WallPin" );
		return;
	}
	// Same sequence as for the user pin: own the new pin, point at it, watch it, then read into
	// it.
	myCreated.reset( new CWallPin );
	myPin = myCreated.get();
	myLife = myPin->WatchLife();
	myStaleLogged = false;
	xml.ReadChildObject( *myPin, "WallPin" );
	// Dragged from where it was read, as a handle made with the pin is.
	const CIntPoint& screen = myPin->GetScreenPosition();
	myDragPosition = CFloatPoint( static_cast< float >( screen.x ), static_cast< float >( screen.y ) );
}

//.............................................................................

CDraggableCollectable::CDraggableCollectable(std::vector< CCollectable >* stars, unsigned int index) :
	myStars( stars ),
	myIndex( index ),
	mySavedDepth( -1 ),
	mySerial( 0 )
{
	// For an index outside the list the serial stays 0, and GetStar refuses the handle by the
	// range check while the index stays outside.
	if( myStars && myIndex < myStars->size() )
		mySerial = ( *myStars )[ myIndex ].serial;
}

bool CDraggableCollectable::IsSame(const IDraggableInterface* other) const
{
	const CDraggableCollectable* same = SameKindAs< CDraggableCollectable >( this, other );
	return same && same->myStars == myStars && same->myIndex == myIndex;
}

bool CDraggableCollectable::IsValid() const
{
	return GetStar() != nullptr;
}

// The pointer leads into the vector, so it is good only until the list grows or shrinks; callers
// fetch it anew in each operation.
CCollectable* CDraggableCollectable::GetStar() const
{
	if( myStars == nullptr || myIndex >= myStars->size() )
		return nullptr;
	// The index may hold another star after a removal. With serials 5, 6, 7 and a handle on index
	// 1 (serial 6), removing the first star puts 7 at index 1, and the handle gets null.
	CCollectable& star = ( *myStars )[ myIndex ];
	return star.serial == mySerial ? &star : nullptr;
}

CFloatPoint CDraggableCollectable::GetScreenPosition()
{
	const CCollectable* star = GetStar();
	if( star == nullptr )
	{
		vorn::CLog::GetSingleton()->Error() << "CDraggableCollectable::GetScreenPosition() - myDragPos isn't legal anymore." << std::endl;
		return CFloatPoint( 0, 0 );
	}
	return myPlace.Report( star->position );
}

void CDraggableCollectable::DragTo(const CFloatPoint& screen)
{
	CCollectable* star = GetStar();
	if( star == nullptr )
	{
		vorn::CLog::GetSingleton()->Error() << "CDraggableCollectable::DragTo() - myDragPos isn't legal anymore." << std::endl;
		return;
	}
	// The position changes even for a star without a sprite; what follows only concerns the
	// picture.
	star->position = myPlace.WorldFor( screen );
	if( !star->sprite.IsValid() )
		return;
	// Only the first call of a drag finds another depth: the later ones keep
	// the depth from before the drag.
	if( star->sprite->GetZ() != DRAGGED_STAR_DEPTH )
	{
		// A sprite at depth 5 is saved as 5 and set to -10; the next call finds -10 and leaves the
		// saved 5 for EndDrag.
		mySavedDepth = star->sprite->GetZ();
		star->sprite->SetZ( DRAGGED_STAR_DEPTH );
	}
	// The sprite is centred on whole pixels, while the star's position above keeps the fractions.
	const CIntPoint at = TruncatePoint( screen );
	star->sprite->SetCenterPos( at.x, at.y );
}

void CDraggableCollectable::EndDrag()
{
	CCollectable* star = GetStar();
	if( star && star->sprite.IsValid() )
		star->sprite->SetZ( mySavedDepth );
}

void CDraggableCollectable::RotateAround(const CFloatPoint& centre, float angle)
{
	RotateDragPoint( *this, centre, angle );
}

void CDraggableCollectable::SetHighlight(bool on)
{
	// A stale handle or a star without a sprite is passed over without a log line.
	CCollectable* star = GetStar();
	if( star && star->sprite.IsValid() )
		star->sprite->PlayAnimation( on ? "highlight" : "default" );
}

void CDraggableCollectable::Serialize(vorn::CXmlSerializer& xml)
{
	SerializeDraggableType( xml, GetType() );
	// Fetched before the direction is known, because reading also needs an existing star:
	// CreateByType has appended it by then.
	CCollectable* star = GetStar();
	if( star == nullptr )
	{
		vorn::CLog::GetSingleton()->Error() << "CDraggableCollectable::Serialize() - myDragPos isn't legal anymore." << std::endl;
		return;
	}
	if( xml.IsWriting() )
	{
		xml.WriteChildObject( *star, "Collectable" );
		return;
	}
	xml.ReadChildObject( *star, "Collectable" );
	// The star is in the list: it keeps its place there rather than the
	// "outside a list" that reading leaves.
	star->index = static_cast< int >( myIndex );
}

//.............................................................................

CDraggableForceObject::CDraggableForceObject(CForceObject* force) :
	myForce( force ),
	myLife( WatchOf( force ) ),
	myStaleLogged( false )
{
}

// Needs the full CForceObject for the unique_ptr, as with the pins.
CDraggableForceObject::~CDraggableForceObject()
{
}

CForceObject* CDraggableForceObject::GetForceObject() const
{
	return myLife.IsAlive() ? myForce : nullptr;
}

CForceObject* CDraggableForceObject::LiveForce(const char* operation)
{
	return LiveObject( myForce, myLife, myStaleLogged, "CDraggableForceObject", operation );
}

bool CDraggableForceObject::IsSame(const IDraggableInterface* other) const
{
	const CDraggableForceObject* same = SameKindAs< CDraggableForceObject >( this, other );
	// As for pins, the watch guards against a new arrow at an old address.
	return same && same->myForce == myForce && same->myLife.Watches( myLife );
}

CFloatPoint CDraggableForceObject::GetScreenPosition()
{
	const CForceObject* force = LiveForce( "GetScreenPosition" );
	return force ? myPlace.Report( force->GetPosition() ) : CFloatPoint( 0, 0 );
}

void CDraggableForceObject::DragTo(const CFloatPoint& screen)
{
	if( CForceObject* force = LiveForce( "DragTo" ) )
		force->SetPosition( myPlace.WorldFor( screen ) );
}

void CDraggableForceObject::RotateAround(const CFloatPoint& centre, float angle)
{
	// The arrow turns itself instead of going through RotateDragPoint, since its direction must
	// change along with its tail. It works in world coordinates, so the centre is converted first.
	if( CForceObject* force = LiveForce( "RotateAround" ) )
		force->RotateAround( angle, DraggableScreenToWorld( centre ) );
}

CFloatPoint CDraggableForceObject::GetRotationHandlePosition()
{
	const CForceObject* force = LiveForce( "GetRotationHandlePosition" );
	return force ? force->GetArrowTipScreenPosition() : CFloatPoint( 0, 0 );
}

void CDraggableForceObject::DragScaleHandle(const CFloatPoint& from, const CFloatPoint& to)
{
	// Only the distance between the two points counts, not the direction: from (10, 10) to (13,
	// 14) gives a length of 5. Equal points give 0.
	if( CForceObject* force = LiveForce( "DragScaleHandle" ) )
		force->SetLength( ( to - from ).Length() );
}

void CDraggableForceObject::Serialize(vorn::CXmlSerializer& xml)
{
	SerializeDraggableType( xml, GetType() );
	if( xml.IsWriting() )
	{
		if( CForceObject* force = LiveForce( "Serialize" ) )
			xml.WriteChildObject( *force, "ForceObject" );
		return;
	}
	// The arrow belongs to the handle until TakeCreated hands it over; a second read deletes one
	// that wasn't taken. The watch is renewed before reading so that later calls find the new
	// arrow alive.
	myCreated.reset( new CForceObject );
	myForce = myCreated.get();
	myLife = myForce->WatchLife();
	myStaleLogged = false;
	xml.ReadChildObject( *myForce, "ForceObject" );
}

} // end of namespace quillo
