#include "quillo_full/bodyplacement.h"

#include "vorn/physics/box2d/Source/Collision/Shapes/b2CircleShape.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2PolyShape.h"
#include "vorn/physics/box2d/Source/Collision/b2BroadPhase.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

using namespace vorn::physics;

namespace {

bool ComputeShapeBox(const b2Shape* shape, b2PhysAABB& box)
{
	if( shape->GetType() == e_circleShape )
	{
		const float radius = static_cast< const b2CircleShape* >( shape )->m_radius;
		box.minVertex.Set( shape->GetPosition().x - radius, shape->GetPosition().y - radius );
		box.maxVertex.Set( shape->GetPosition().x + radius, shape->GetPosition().y + radius );
		return true;
	}
	if( shape->GetType() == e_polyShape )
	{
		box = static_cast< const b2PolyShape* >( shape )->ComputeAABB( shape->GetPosition(), shape->GetRotationMatrix() );
		return true;
	}
	return false;
}

// Gives every shape of a frozen body a proxy at the body's new pose.
bool Thaw(b2PhysBody* body, const b2PhysVec2& position, float angle)
{
	body->m_flags &= ~b2PhysBody::e_frozenFlag;
	// Moves the shapes; without proxies none is touched in the broad phase.
	body->SetCenterPosition( position, angle );

	b2SweepBroadPhase* broadPhase = body->m_world->GetBroadPhase();
	for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
	{
		b2PhysAABB box;
		if( shape->m_proxyId != b2_nullProxy || !ComputeShapeBox( shape, box ) || !broadPhase->InRange( box ) )
		{
			body->Freeze();
			return false;
		}
		shape->m_proxyId = broadPhase->CreateProxy( box, shape );
		if( shape->m_proxyId == b2_nullProxy )
		{
			body->Freeze();
			return false;
		}
	}
	broadPhase->Commit();
	return true;
}

} // end of anonymous namespace

bool PlaceBody(b2PhysBody* body, const b2PhysVec2& position, float angle, const b2PhysVec2& velocity, float angularVelocity)
{
	if( body == nullptr )
		return false;

	if( body->IsFrozen() )
	{
		if( !Thaw( body, position, angle ) )
			return false;
	}
	else
	{
		body->SetCenterPosition( position, angle );
	}

	// A static body never moves; the solver must not see a velocity on it.
	if( !body->IsStatic() )
	{
		body->SetLinearVelocity( velocity );
		body->SetAngularVelocity( angularVelocity );
	}
	body->m_force.Set( 0, 0 );
	body->m_torque = 0;
	body->WakeUp();
	return true;
}

} // end of namespace quillo
