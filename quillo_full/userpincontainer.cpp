#include "quillo_full/userpincontainer.h"

#include <algorithm>

#include "quillo_full/bodyqueries.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/levelbodies.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/rope.h"
#include "vorn/physics/box2d/Source/Dynamics/Joints/b2Joint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// The shapes a level pin looks at around its point; a level keeps far
// fewer there.
const int MAX_SHAPES_UNDER_PIN = 256;

// Whether the piece is the first or the last of its rope and that end of
// the rope lies on the pin.
bool IsRopeEndOnPin(b2PhysBody* piece, const CUserPin& pin)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( piece );
	const float half = GetRopePieceHalfLength( piece );
	if( bridge->GetPrevRopeBody() == nullptr )
	{
		const b2PhysVec2 start = piece->GetWorldPoint( b2PhysVec2( -half, 0 ) );
		if( pin.IsPointOver( CFloatPoint( start.x, start.y ), 0 ) )
			return true;
	}
	if( bridge->GetNextRopeBody() == nullptr )
	{
		const b2PhysVec2 end = piece->GetWorldPoint( b2PhysVec2( half, 0 ) );
		if( pin.IsPointOver( CFloatPoint( end.x, end.y ), 0 ) )
			return true;
	}
	return false;
}

} // end of anonymous namespace

bool CanUserPinHold(const b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	return GameplayOptions().userPinsCanBeAttachedToTheBall || bridge == nullptr || !bridge->HasName( BALL_NAME );
}

b2PhysBody* ChooseUserPinAnchor(const std::vector< b2PhysBody* >& bodies)
{
	for( b2PhysBody* body : bodies )
		if( !IsRopeBody( body ) && CanUserPinHold( body ) )
			return body;
	return nullptr;
}

CUserPinContainer::CUserPinContainer(b2PhysWorld* world) :
	myWorld( world )
{
}

CUserPinContainer::~CUserPinContainer()
{
	Clear();
}

CUserPin* CUserPinContainer::AddAt(const b2PhysVec2& world, const vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	CUserPin* pin = new CUserPin( myWorld );
	pin->SetPosition( world, sprite );
	myPins.push_back( pin );
	return pin;
}

CUserPin* CUserPinContainer::AddAttached(const b2PhysVec2& world, b2PhysBody* body, const vorn::CSmartPtr< vorn::CSprite >& sprite)
{
	CUserPin* pin = new CUserPin( myWorld );
	pin->AttachToBody( body, world, sprite );
	myPins.push_back( pin );
	return pin;
}

void CUserPinContainer::Add(CUserPin* pin)
{
	if( pin )
		myPins.push_back( pin );
}

void CUserPinContainer::AttachAll()
{
	if( myWorld == nullptr )
		return;
	const float buffer = GameplayOptions().normalPinBuffer;
	std::vector< CUserPin* > anchored;
	for( CUserPin* pin : myPins )
	{
		if( pin->IsAnchored() )
			continue;
		const b2PhysVec2 position = pin->GetPosition();
		const std::vector< b2PhysBody* > bodies = GetBodiesAtPointOrNear( CFloatPoint( position.x, position.y ), myWorld, true, buffer );
		// A pin anchored on a rope would ride it down: it holds the rope
		// instead, from the first other body there or from the background.
		b2PhysBody* anchor = ChooseUserPinAnchor( bodies );
		if( anchor == nullptr )
			anchor = myWorld->GetGroundBody();
		// An empty handle: every pin anchored here shows the default pin.
		pin->AttachToBody( anchor, position, vorn::CSmartPtr< vorn::CSprite >() );
		anchored.push_back( pin );
	}
	// Every pin is anchored before any joins, so that the bodies under
	// several pins are held by each of them.
	for( CUserPin* pin : anchored )
		JoinBodiesUnder( pin );
}

void CUserPinContainer::JoinBodiesUnder(CUserPin* pin)
{
	b2PhysBody* anchor = pin->GetAnchorBody();
	if( anchor == nullptr || myWorld == nullptr )
		return;
	const b2PhysVec2 p = pin->GetWorldPosition();
	const CFloatPoint at( p.x, p.y );
	const float radius = pin->GetRadius();
	// The distance to a polygon is compared squared, as for a drawn body:
	// below 1 it reaches further than the radius, never beyond 1.
	const float reach = std::max( radius, 1.0f );
	vorn::physics::b2PhysAABB box;
	box.minVertex.Set( p.x - reach, p.y - reach );
	box.maxVertex.Set( p.x + reach, p.y + reach );
	vorn::physics::b2Shape* shapes[ MAX_SHAPES_UNDER_PIN ];
	const int count = myWorld->Query( box, shapes, MAX_SHAPES_UNDER_PIN );

	std::vector< b2PhysBody* > bodies;
	for( int i = 0; i < count; ++i )
	{
		b2PhysBody* body = shapes[ i ]->GetBody();
		if( body != anchor && body != myWorld->GetGroundBody() && std::find( bodies.begin(), bodies.end(), body ) == bodies.end() )
			bodies.push_back( body );
	}
	for( b2PhysBody* body : bodies )
	{
		// Two bodies that never move need no joint.
		if( ( body->IsStatic() && anchor->IsStatic() ) || !CanUserPinHold( body ) )
			continue;
		// A body drawn over a pin is held when it lies on the pin; a rope is
		// held by the pieces that cover the pin's point and by an end that
		// lies on the pin, never by a piece that merely passes near it.
		const bool under = IsRopeBody( body ) ? GetDistanceToBody( at, body ) <= 0.0f || IsRopeEndOnPin( body, *pin )
			: GetDistanceToBody( at, body ) < radius;
		if( !under )
			continue;
		const std::vector< b2PhysBody* >& held = pin->GetAttachedBodies();
		if( std::find( held.begin(), held.end(), body ) == held.end() )
			pin->JoinToBody( body );
	}
}

void CUserPinContainer::AttachPinsTouching(b2PhysBody* body)
{
	if( body == nullptr )
		return;
	// Collected first: joining moves nothing, but the list may not change
	// under the walk either way.
	std::vector< CUserPin* > touching;
	for( CUserPin* pin : myPins )
	{
		const b2PhysVec2 p = pin->GetWorldPosition();
		if( GetDistanceToBody( CFloatPoint( p.x, p.y ), body ) < pin->GetRadius() )
			touching.push_back( pin );
	}
	for( CUserPin* pin : touching )
	{
		b2PhysBody* anchor = pin->GetAnchorBody();
		// A pin never joins its own anchor to itself, nor a body it holds
		// already a second time.
		if( anchor == nullptr || anchor == body )
			continue;
		const std::vector< b2PhysBody* >& held = pin->GetAttachedBodies();
		if( std::find( held.begin(), held.end(), body ) != held.end() )
			continue;
		pin->JoinToBody( body );
	}
}

bool CUserPinContainer::RemoveAt(const CFloatPoint& world, bool any)
{
	for( size_t i = 0; i < myPins.size(); ++i )
	{
		CUserPin* pin = myPins[ i ];
		if( !( any || pin->IsRemoveable() ) || !pin->IsPointOver( world, 0 ) )
			continue;
		return Remove( pin );
	}
	return false;
}

bool CUserPinContainer::Remove(CUserPin* pin)
{
	const std::vector< CUserPin* >::iterator at = std::find( myPins.begin(), myPins.end(), pin );
	if( pin == nullptr || at == myPins.end() )
		return false;
	*at = myPins.back();
	myPins.pop_back();
	DestroyPinJoints( pin );
	delete pin;
	return true;
}

void CUserPinContainer::OnBodyRemoved(b2PhysBody* body)
{
	if( body == nullptr )
		return;
	std::vector< CUserPin* > homeless;
	for( size_t i = 0; i < myPins.size(); )
	{
		CUserPin* pin = myPins[ i ];
		if( pin->GetAnchorBody() == body )
		{
			homeless.push_back( pin );
			myPins[ i ] = myPins.back();
			myPins.pop_back();
		}
		else
		{
			pin->OnBodyRemoved( body );
			++i;
		}
	}

	for( CUserPin* old : homeless )
	{
		// The first body, along the pin's joints, that stays.
		b2PhysBody* heir = nullptr;
		for( b2Joint* joint : old->GetJoints() )
		{
			if( joint->GetBody2() != body )
				heir = joint->GetBody2();
			else if( joint->GetBody1() != body )
				heir = joint->GetBody1();
			if( heir )
				break;
		}
		if( heir )
		{
			CUserPin* pin = new CUserPin( myWorld );
			pin->AttachToBody( heir, old->GetPosition(), old->GetSprite() );
			pin->SetRadius( old->GetRadius() );
			// A pin the player may not take away stays so on its new body.
			pin->SetRemoveable( old->IsRemoveable() );
			myPins.push_back( pin );
			for( b2Joint* joint : old->GetJoints() )
			{
				b2PhysBody* ends[ 2 ] = { joint->GetBody1(), joint->GetBody2() };
				for( b2PhysBody* other : ends )
				{
					if( other == nullptr || other == body || other == heir )
						continue;
					const std::vector< b2PhysBody* >& held = pin->GetAttachedBodies();
					if( std::find( held.begin(), held.end(), other ) != held.end() )
						continue;
					pin->JoinToBody( other );
				}
			}
		}
		// Its joints and rules go with it.
		delete old;
	}
}

void CUserPinContainer::ForgetJoint(const b2Joint* joint)
{
	for( CUserPin* pin : myPins )
		pin->ForgetJoint( joint );
}

void CUserPinContainer::DestroyPinJoints(CUserPin* pin)
{
	if( pin )
		pin->DestroyJoints();
}

void CUserPinContainer::Clear()
{
	for( CUserPin* pin : myPins )
		delete pin;
	myPins.clear();
}

void CUserPinContainer::UpdatePins()
{
	for( CUserPin* pin : myPins )
		pin->SetPosition( pin->GetWorldPosition() );
}

//.............................................................................

CUserPin* CUserPinContainer::PinAt(const CFloatPoint& world, float margin) const
{
	for( CUserPin* pin : myPins )
		if( pin->IsPointOver( world, margin ) )
			return pin;
	return nullptr;
}

bool CUserPinContainer::AnyPinInside(const std::vector< CFloatPoint >& outline) const
{
	if( myPins.empty() || outline.size() < 3 )
		return false;
	// The inside test walks consecutive points only.
	std::vector< CFloatPoint > closed( outline );
	closed.push_back( outline.front() );
	for( const CUserPin* pin : myPins )
	{
		const b2PhysVec2 p = pin->GetWorldPosition();
		if( vorn::math::IsPointInsidePolygon( CFloatPoint( p.x, p.y ), closed ) )
			return true;
	}
	return false;
}

int CUserPinContainer::CountPinsNear(const CFloatPoint& world, b2PhysBody* body, float squaredRadius) const
{
	(void)body;
	int count = 0;
	for( const CUserPin* pin : myPins )
	{
		const float dx = pin->GetPosition().x - world.x;
		const float dy = pin->GetPosition().y - world.y;
		if( dx * dx + dy * dy <= squaredRadius )
			++count;
	}
	return count;
}

void CUserPinContainer::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		for( CUserPin* pin : myPins )
			xml.WriteChildObject( *pin, "UserPin" );
		return;
	}
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "UserPin" )
			continue;
		CUserPin* pin = new CUserPin( myWorld );
		vorn::XmlNodeToObject( child, *pin );
		myPins.push_back( pin );
	}
}

} // end of namespace quillo
