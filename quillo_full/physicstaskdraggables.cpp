// The physics task's draggable handles as the rest of the game sees them:
// the handle at a point and the editor's object files.

#include "quillo_full/physicstask.h"

#include <algorithm>
#include <functional>

#include "quillo_full/draggablefactory.h"
#include "quillo_full/forceobject.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelobjectplaces.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/rope.h"
#include "quillo_full/userpin.h"
#include "quillo_full/userpincontainer.h"
#include "quillo_full/wallpin.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// The visitor gets both records by reference to locals of VisitObjects, so a visitor that needs
// one after its call must copy it, as GetDraggablesPlacedSince does.
typedef std::function< void( const CObjectPlace&, const CDraggableTarget& ) > CObjectVisit;

CObjectPlace PlaceOf(int kind, std::uintptr_t who, const CFloatPoint& at, const CFloatPoint& facing = CFloatPoint( 0, 0 ))
{
	CObjectPlace place;
	place.kind = kind;
	place.who = who;
	place.at = at;
	place.facing = facing;
	return place;
}

// The address serves as the identity of an object, so it tells objects apart only while they live:
// a new object may get the address of a deleted one.
std::uintptr_t Who(const void* object)
{
	return reinterpret_cast< std::uintptr_t >( object );
}

// Every object of the level, with where it lies and what a handle on it is
// made from.
void VisitObjects(CPhysicsTask::CPhysicsTaskImpl& level, const CObjectVisit& visit)
{
	if( b2PhysWorld* world = level.GetWorld() )
	{
		for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
		{
			if( GetBridge( body ) == nullptr )
				continue;
			CDraggableTarget target;
			target.kind = CDraggableTarget::BODY;
			// Only this one body goes in, also for a piece of a rope; GetDraggablesPlacedSince
			// reads it back with front().
			target.bodies.push_back( body );
			const b2PhysVec2& at = body->GetCenterPosition();
			// The rotation travels in the x of the facing, with y left at 0, so a body that only
			// turned still gives another place than before.
			visit( PlaceOf( target.kind, Who( body ), CFloatPoint( at.x, at.y ), CFloatPoint( body->GetRotation(), 0 ) ), target );
		}
	}
	for( CWallPin* pin : level.GetWallPins() )
	{
		CDraggableTarget target;
		target.kind = CDraggableTarget::WALL_PIN;
		target.wallPin = pin;
		visit( PlaceOf( target.kind, Who( pin ), pin->GetWorldPosition() ), target );
	}
	for( CUserPin* pin : level.GetUserPins()->GetPins() )
	{
		CDraggableTarget target;
		target.kind = CDraggableTarget::USER_PIN;
		target.userPin = pin;
		visit( PlaceOf( target.kind, Who( pin ), CFloatPoint( pin->GetPosition().x, pin->GetPosition().y ) ), target );
	}
	for( CForceObject* force : level.GetForceObjects() )
	{
		CDraggableTarget target;
		target.kind = CDraggableTarget::FORCE_OBJECT;
		target.forceObject = force;
		visit( PlaceOf( target.kind, Who( force ), force->GetPosition(), force->GetDirection() ), target );
	}
	const std::vector< CCollectable >& stars = level.GetStars();
	for( size_t i = 0; i < stars.size(); ++i )
	{
		CDraggableTarget target;
		target.kind = CDraggableTarget::STAR;
		target.star = static_cast< int >( i );
		// The serial is the star's identity, since the stars lie by value in a vector and their
		// addresses can change as it grows. The index in the target holds only until the list
		// changes.
		visit( PlaceOf( target.kind, stars[ i ].serial, stars[ i ].position ), target );
	}
}

} // end of anonymous namespace

IDraggableInterface* CPhysicsTask::GetDraggableAt(const CFloatPoint& world, bool allowAll)
{
	return myImpl->GetDraggableAt( world, allowAll );
}

CLevelObjectPlaces CPhysicsTask::GetObjectPlaces()
{
	CLevelObjectPlaces places;
	VisitObjects( *myImpl, [ &places ]( const CObjectPlace& place, const CDraggableTarget& ) { places.Add( place ); } );
	return places;
}

std::vector< IDraggableInterface* > CPhysicsTask::GetDraggablesPlacedSince(const CLevelObjectPlaces& before)
{
	// The targets are gathered first and turned into handles later, because whether a pin gets a
	// handle depends on which bodies were placed.
	std::vector< CDraggableTarget > placed;
	VisitObjects( *myImpl, [ &before, &placed ]( const CObjectPlace& place, const CDraggableTarget& target ) {
		if( !before.Holds( place ) )
			placed.push_back( target );
	} );
	const CPinCarriers& carriers = myImpl->GetPinCarriers();
	const auto isPlaced = [ &placed ]( const b2PhysBody* body ) {
		// front() is valid here because VisitObjects puts exactly one body into each target of
		// kind BODY, and the kind is tested first.
		return body && std::any_of( placed.begin(), placed.end(), [ body ]( const CDraggableTarget& target ) {
			return target.kind == CDraggableTarget::BODY && target.bodies.front() == body;
		} );
	};
	std::vector< IDraggableInterface* > handles;
	for( const CDraggableTarget& target : placed )
	{
		// A body moved with two pins riding on it gives three targets but one handle; with handles
		// of their own the pins could be moved twice, once by the body and once by themselves. A
		// pin whose carrier stayed put, or that has none, keeps its handle.
		if( isPlaced( carriers.CarrierOf( target.wallPin ) ) || isPlaced( carriers.CarrierOf( target.userPin ) ) )
			continue;
		if( IDraggableInterface* handle = myImpl->MakeDraggable( target ) )
			handles.push_back( handle );
	}
	return handles;
}

void CPhysicsTask::DeleteDraggable(IDraggableInterface* draggable)
{
	delete draggable;
}

b2PhysBody* CPhysicsTask::FindRopeHead(b2PhysBody* body)
{
	return GetFirstRopeBody( body );
}

bool CPhysicsTask::ImportObject(const std::string& file, const CFloatPoint& world)
{
	CDraggableInterfaceFactory factory( myImpl->MakeDraggableRecord() );
	IDraggableInterface* draggable = factory.CreateFromFile( file );
	if( draggable == nullptr )
		return false;
	// Placed as a drag that ends at once, so that nothing (a wall pin's
	// lifted look, a star drawn in front) stays as while dragging.
	draggable->DragTo( DraggableWorldToScreen( world ) );
	draggable->EndDrag();
	// Only the handle goes; the object it moved stays in the level.
	delete draggable;
	return true;
}

bool CPhysicsTask::ExportObject(IDraggableInterface* draggable, const std::string& file)
{
	if( draggable == nullptr )
		return false;
	// The tree belongs to this method and is released whether or not the saving works, so the
	// outcome is kept first.
	vorn::CXmlNode* root = DraggableToXmlNode( *draggable, "Draggable" );
	// A file that cannot be written is logged there, and an older file of
	// the name stays whole.
	const bool saved = vorn::SaveXmlTree( root, file );
	vorn::ReleaseXmlNode( root );
	return saved;
}

} // end of namespace quillo
