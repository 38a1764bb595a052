/*
 * Turns the world's contacts into impacts in two passes. The first filters the contact list and
 * records bodies, speed and position for each manifold point; the second hands these records to
 * listeners, sounds and debug drawing. Listeners are reached through each body's bridge, which is
 * looked up again in the second pass because an earlier listener may have changed it.
 */
#include "quillo_full/impactdispatch.h"

#include "quillo_full/collisionlistener.h"
#include "quillo_full/debugdraw.h"
#include "quillo_full/graphicsbridge.h"
#include "quillo_full/soundhelpers.h"
#include "vorn/physics/box2d/Source/Dynamics/Contacts/b2Contact.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

using namespace vorn::physics;

namespace {

ICollisionListener* ListenerOf(const b2PhysBody* body)
{
	const CQuilloGraphicsBridge* bridge = GetBridge( body );
	return bridge ? bridge->GetCollisionListener() : nullptr;
}

} // end of anonymous namespace

float CImpactDispatcher::DebugSquareHalfSize(float speed)
{
	// Speed 10 gives 1.1; from speed 29 on the size stays at 3.
	const float size = 0.1f * speed + 0.1f;
	return size < 3.0f ? size : 3.0f;
}

void CImpactDispatcher::Dispatch(b2PhysWorld* world, bool showCollisions, bool playSounds, const unsigned int& worldGeneration)
{
	if( world == nullptr )
		return;

	myImpacts.clear();
	for( b2Contact* contact = world->GetContactList(); contact; contact = contact->GetNext() )
	{
		if( contact->GetManifoldCount() <= 0 )
			continue;
		b2PhysBody* body1 = contact->GetShape1()->GetBody();
		b2PhysBody* body2 = contact->GetShape2()->GetBody();
		if( body1 == nullptr || body2 == nullptr )
			continue;

		const bool hasBridge1 = GetBridge( body1 ) != nullptr;
		const bool hasBridge2 = GetBridge( body2 ) != nullptr;
		// Together the three tests let everything through when collisions are shown, ask for at
		// least one bridge when only sounds play, and otherwise need two bridges and at least one
		// listener.
		if( !hasBridge1 && !hasBridge2 && !showCollisions )
			continue;
		if( !showCollisions && !( hasBridge1 && hasBridge2 ) && !playSounds )
			continue;
		if( ListenerOf( body1 ) == nullptr && ListenerOf( body2 ) == nullptr && !showCollisions && !playSounds )
			continue;

		const b2PhysManifold* manifold = contact->GetManifolds();
		for( int32 i = 0; i < manifold->pointCount; ++i )
		{
			const b2PhysVec2& p = manifold->points[ i ].position;
			// Spin adds to the velocity at the point: a body turning at 2 with the point 3 to its
			// right adds (0, 6) there.
			const b2PhysVec2 v1 = body1->GetLinearVelocity() + b2Cross( body1->GetAngularVelocity(), p - body1->GetCenterPosition() );
			const b2PhysVec2 v2 = body2->GetLinearVelocity() + b2Cross( body2->GetAngularVelocity(), p - body2->GetCenterPosition() );
			CImpact impact;
			impact.body1 = body1;
			impact.body2 = body2;
			impact.speed = ( v2 - v1 ).Length();
			impact.point = p;
			myImpacts.push_back( impact );
		}
	}

	// The parameter is a reference that listeners can change, so the starting value is copied for
	// comparison.
	const unsigned int generation = worldGeneration;
	for( size_t i = 0; i < myImpacts.size() && worldGeneration == generation; ++i )
	{
		const CImpact impact = myImpacts[ i ];
		if( ICollisionListener* listener = ListenerOf( impact.body1 ) )
			listener->OnCollision( impact.body2, impact.speed, impact.point );
		// After a reset the recorded body pointers are stale, so this check must come before body2
		// is looked at.
		if( worldGeneration != generation )
			break;
		if( ICollisionListener* listener = ListenerOf( impact.body2 ) )
			listener->OnCollision( impact.body1, impact.speed, impact.point );
		if( worldGeneration != generation )
			break;
		if( playSounds )
			PlayImpactSound( impact.body1, impact.body2, impact.speed );
		if( showCollisions )
		{
			const float s = DebugSquareHalfSize( impact.speed );
			const float rect[ 4 ] = { impact.point.x - s, impact.point.y - s, impact.point.x + s, impact.point.y + s };
			DebugDrawRect( rect, vorn::CColor< unsigned char >( 255, 255, 255, 255 ) );
		}
	}
}

} // end of namespace quillo
