/*
 * Implements the handles that move, turn, highlight and store one body or a group such as a rope.
 * Handles keep plain body pointers; Track enters a handle in a shared registry, whose ForgetBody
 * makes the tracked handles drop a body that goes. GetScreenPosition notes where the object is,
 * and DragTo uses that note or converts the screen point, sets the bodies and then updates their
 * sprites through the graphics bridge. Reading from XML gives a handle the bodies it has just
 * created.
 */
#include "quillo_full/draggablebodies.h"

#include <algorithm>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/draggablepins.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/physicsserializer.h"
#include "quillo_full/physicstaskimpl.h"
#include "quillo_full/rope.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const ROPE_HIGHLIGHT_PICTURE = "data/gfx/rope_highlight.png";

CFloatPoint ToPoint(const b2PhysVec2& v)
{
	return CFloatPoint( v.x, v.y );
}

// Places the body and moves its sprites there at once.
void PlaceBody(b2PhysBody* body, const b2PhysVec2& position, float rotation)
{
	body->SetCenterPosition( position, rotation );
	if( CQuilloGraphicsBridge* bridge = GetBridge( body ) )
		bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0, 0 ) );
}

// The rotation handle of a body: the point of its outline nearest to a point
// far out towards its upper right corner, turned with the body, and a little
// beyond it.
CFloatPoint RotationHandleOf(b2PhysBody* body)
{
	if( body == nullptr )
		return CFloatPoint( 0, 0 );
	const vorn::physics::b2PhysMat22& turn = body->GetRotationMatrix();
	// Both offsets are in the body's frame and turned by the same matrix, so the handle stays at
	// the same corner as the body turns. Unturned, with the nearest outline point at (3, -2), the
	// handle lies at world (3.25, -2.25).
	const b2PhysVec2 far = body->GetCenterPosition() + vorn::physics::b2Mul( turn, b2PhysVec2( 400.0f, -400.0f ) );
	const b2PhysVec2 beyond = vorn::physics::b2Mul( turn, b2PhysVec2( 0.25f, -0.25f ) );
	const CFloatPoint closest = GetClosestPointOnBody( ToPoint( far ), body );
	return DraggableWorldToScreen( CFloatPoint( closest.x + beyond.x, closest.y + beyond.y ) );
}

} // end of anonymous namespace

void CDraggableBodyRegistry::Add(IHolder* holder)
{
	// A holder is entered once at most, so a second Add does not make it hear of a body twice.
	if( holder && std::find( myHolders.begin(), myHolders.end(), holder ) == myHolders.end() )
		myHolders.push_back( holder );
}

void CDraggableBodyRegistry::Remove(IHolder* holder)
{
	myHolders.erase( std::remove( myHolders.begin(), myHolders.end(), holder ), myHolders.end() );
}

void CDraggableBodyRegistry::ForgetBody(b2PhysBody* body)
{
	// A holder's ForgetBody must not add or remove holders, as that would invalidate this loop's
	// iterators. The two handle classes change only their own state there.
	for( IHolder* holder : myHolders )
		holder->ForgetBody( body );
}

//.............................................................................

CDraggableBody::CDraggableBody(b2PhysBody* body, IGraphicsBridgeFactory* factory, b2PhysWorld* world) :
	myFactory( factory ),
	myWorld( world ),
	myBody( body )
{
}

CDraggableBody::~CDraggableBody()
{
	// The registry keeps a plain pointer to this handle, which must be out of the list before the
	// memory goes. A handle that was not tracked has no registry to leave.
	if( myRegistry )
		myRegistry->Remove( this );
}

void CDraggableBody::Track(const CDraggableBodyRegistryPtr& registry)
{
	// Leaves the old registry before joining the new one, so that the destructor has only one to
	// leave. A null registry ends the tracking.
	if( myRegistry )
		myRegistry->Remove( this );
	myRegistry = registry;
	if( myRegistry )
		myRegistry->Add( this );
}

void CDraggableBody::ForgetBody(b2PhysBody* body)
{
	// The handle outlives its body as an empty one: its position then reads (0, 0), and drags and
	// turns do nothing.
	if( body == myBody )
		myBody = nullptr;
}

bool CDraggableBody::IsSame(const IDraggableInterface* other) const
{
	const CDraggableBody* same = SameKindAs< CDraggableBody >( this, other );
	return same && same->myBody == myBody;
}

CFloatPoint CDraggableBody::GetScreenPosition()
{
	if( myBody == nullptr )
		return CFloatPoint( 0, 0 );
	return myPlace.Report( ToPoint( myBody->GetCenterPosition() ) );
}

void CDraggableBody::DragTo(const CFloatPoint& screen)
{
	if( myBody == nullptr )
		return;
	const CFloatPoint world = myPlace.WorldFor( screen );
	PlaceBody( myBody, b2PhysVec2( world.x, world.y ), myBody->GetRotation() );
}

void CDraggableBody::RotateAround(const CFloatPoint& centre, float angle)
{
	if( myBody == nullptr )
		return;
	// The target is worked out while the body is still at its old place. The rotation then changes
	// about the body's own centre, and DragTo moves the body with that new rotation and updates
	// its sprites.
	const CFloatPoint target = RotateScreenPoint( GetScreenPosition(), centre, angle );
	myBody->SetCenterPosition( myBody->GetCenterPosition(), myBody->GetRotation() + angle );
	DragTo( target );
}

void CDraggableBody::SetHighlight(bool on)
{
	if( CQuilloGraphicsBridge* bridge = GetBridge( myBody ) )
		bridge->SetSelectionHighlight( on ? 1 : 0 );
}

CFloatPoint CDraggableBody::GetRotationHandlePosition()
{
	return RotationHandleOf( myBody );
}

void CDraggableBody::Serialize(vorn::CXmlSerializer& xml)
{
	SerializeDraggableType( xml, GetType() );
	if( xml.IsWriting() )
	{
		// Without a body only the type attribute is written.
		if( myBody == nullptr )
			return;
		xml.StartNode( "Body" );
		CPhysicsSerializer::WriteBody( xml, myBody, 0, true );
		xml.EndNode( "Body" );
		return;
	}
	// Reading creates a body, which needs both the world and the factory given to the constructor;
	// without either the handle stays as it was.
	if( myWorld == nullptr || myFactory == nullptr )
		return;
	vorn::CXmlNode* element = xml.GetChild( "Body" );
	if( element == nullptr )
		return;
	vorn::CXmlSerializer body( element, vorn::CXmlSerializer::MODE_READ );
	// Every shape is checked as a level's are; a refused body is logged
	// there and leaves the handle empty.
	myBody = CPhysicsSerializer::ReadBody( body, myWorld, myFactory );
}

//.............................................................................

CDraggableBodies::CDraggableBodies(const std::vector< b2PhysBody* >& bodies, CPhysicsTask::CPhysicsTaskImpl* task) :
	myTask( task ),
	myBodies( bodies ),
	myReported( false ),
	myReportedScreen( 0, 0 )
{
}

CDraggableBodies::~CDraggableBodies()
{
	if( myRegistry )
		myRegistry->Remove( this );
}

void CDraggableBodies::Track(const CDraggableBodyRegistryPtr& registry)
{
	if( myRegistry )
		myRegistry->Remove( this );
	myRegistry = registry;
	if( myRegistry )
		myRegistry->Add( this );
}

void CDraggableBodies::ForgetBody(b2PhysBody* body)
{
	// The reported places match the bodies by index. With a body gone they no longer line up, so
	// the report is dropped and DragTo shifts the remaining pieces instead.
	myBodies.erase( std::remove( myBodies.begin(), myBodies.end(), body ), myBodies.end() );
	myReported = false;
}

bool CDraggableBodies::IsSame(const IDraggableInterface* other) const
{
	const CDraggableBodies* same = SameKindAs< CDraggableBodies >( this, other );
	// Compares the pointers in order, so the same bodies listed in another order count as a
	// different object.
	return same && same->myBodies == myBodies;
}

CFloatPoint CDraggableBodies::MiddleScreenPosition() const
{
	if( myBodies.empty() )
		return CFloatPoint( 0, 0 );
	// The drag point is the centre of a real piece, not an average: index 2 of 5 pieces, and also
	// index 2 of 4.
	const b2PhysBody* middle = myBodies[ myBodies.size() / 2 ];
	if( middle == nullptr )
		return CFloatPoint( 0, 0 );
	return DraggableWorldToScreen( ToPoint( middle->GetCenterPosition() ) );
}

CFloatPoint CDraggableBodies::GetScreenPosition()
{
	myReportedScreen = MiddleScreenPosition();
	myReportedPlaces.clear();
	// A null body gets a placeholder, so that index i means the same piece in both lists.
	for( const b2PhysBody* body : myBodies )
		myReportedPlaces.push_back( body ? body->GetCenterPosition() : b2PhysVec2( 0, 0 ) );
	myReported = true;
	return myReportedScreen;
}

void CDraggableBodies::DragTo(const CFloatPoint& screen)
{
	// Back at the place last reported, every piece goes back exactly where
	// it was then (as one body does, CDraggablePlace).
	const bool back = myReported && screen == myReportedScreen;
	// Measured from where the middle piece is now, not from the start of the drag, so that
	// repeated calls do not add up earlier moves. With the middle at x = 300, drags to 320 and
	// then 350 shift it by 20 and then 30 screen points.
	const CFloatPoint from = MiddleScreenPosition();
	const CFloatPoint delta = CCamera::GetSingleton()->ScreenToWorldSize( CFloatPoint( screen.x - from.x, screen.y - from.y ) );
	const b2PhysVec2 shift( delta.x, delta.y );
	// Every piece is in place before any sprite moves: a rope piece's
	// picture stretches between its neighbours.
	for( std::size_t i = 0; i < myBodies.size(); ++i )
		if( b2PhysBody* body = myBodies[ i ] )
			body->SetCenterPosition( back ? myReportedPlaces[ i ] : body->GetCenterPosition() + shift, body->GetRotation() );
	for( b2PhysBody* body : myBodies )
		if( CQuilloGraphicsBridge* bridge = GetBridge( body ) )
			bridge->Update( body->GetCenterPosition(), body->GetRotation(), b2PhysVec2( 0, 0 ) );
}

void CDraggableBodies::RotateAround(const CFloatPoint& centre, float angle)
{
	// The pieces lie otherwise to each other now.
	myReported = false;
	// The turn is done in world coordinates, so the centre is converted once and shared by all
	// pieces. RotateScreenPoint is a plain rotation and works on world points too.
	const CFloatPoint pivot = DraggableScreenToWorld( centre );
	for( b2PhysBody* body : myBodies )
	{
		if( body == nullptr )
			continue;
		const CFloatPoint turned = RotateScreenPoint( ToPoint( body->GetCenterPosition() ), pivot, angle );
		PlaceBody( body, b2PhysVec2( turned.x, turned.y ), body->GetRotation() + angle );
	}
}

void CDraggableBodies::SetHighlight(bool on)
{
	for( b2PhysBody* body : myBodies )
	{
		CQuilloGraphicsBridge* bridge = GetBridge( body );
		if( bridge == nullptr )
			continue;
		if( !on )
		{
			bridge->SetOverlaySprite( CSpritePtr() );
			continue;
		}
		CSpritePtr sprite = LoadLevelSprite( ROPE_HIGHLIGHT_PICTURE, "CDraggableBodies::SetHighlight" );
		// The picture is fitted to this piece before the bridge takes it as the overlay.
		bridge->FitSpriteToBody( sprite.Get() );
		bridge->SetOverlaySprite( sprite );
	}
}

CFloatPoint CDraggableBodies::GetRotationHandlePosition()
{
	// The rotation handle sits at the last piece, while the drag point is at the middle one.
	return myBodies.empty() ? CFloatPoint( 0, 0 ) : RotationHandleOf( myBodies.back() );
}

void CDraggableBodies::Serialize(vorn::CXmlSerializer& xml)
{
	SerializeDraggableType( xml, GetType() );
	if( xml.IsWriting() )
	{
		if( myBodies.empty() || myTask == nullptr )
			return;
		// The whole rope, from its first piece, whichever piece the handle
		// was made from.
		const CRopeInfo rope( myBodies.front() );
		myTask->WriteRope( xml, rope );
		return;
	}

	// Cleared before the checks, so a read that cannot go on leaves an empty handle rather than
	// the old bodies.
	myBodies.clear();
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr || myTask == nullptr || myTask->GetWorld() == nullptr )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "RopeBodies" )
			continue;
		// A rope of another level may share the number of one of this
		// level: it gets a name of its own.
		myBodies = myTask->ReadRope( child, true );
	}
}

} // end of namespace quillo
