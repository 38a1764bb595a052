/*
 * Switches collisions between pairs of bodies on and off through the world's pair table. The
 * filter consults that table whenever the physics engine asks about two shapes, and the functions
 * below change its entries.
 */
#include "quillo_full/collisionpairrules.h"

#include "quillo_full/collisionpairtable.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/physics/box2d/Source/Dynamics/b2WorldCallbacks.h"

namespace quillo {

bool CCollisionPairFilter::ShouldCollide(b2Shape* shape1, b2Shape* shape2)
{
	// A pair ruled out by the table is refused at once; other pairs must still pass Box2D's
	// default filter.
	if( !myCollisionPairs.ShouldCollide( shape1->GetBody(), shape2->GetBody() ) )
		return false;
	return vorn::physics::b2_defaultFilter.ShouldCollide( shape1, shape2 );
}

void CCollisionPairRule::Remove()
{
	if( table )
		table->RemoveRule( first, second );
}

void ResetBodyProxies(b2PhysWorld* world, b2PhysBody* body)
{
	if( world == nullptr || body == nullptr )
		return;
	// Box2D filters pairs as its broad phase forms them, so bodies already close together need new
	// proxies before a changed rule reaches them.
	for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
		shape->ResetProxy( world->GetBroadPhase() );
}

void DisableCollisionBetween(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b)
{
	if( CCollisionPairTable* table = CCollisionPairTable::Of( world ) )
		table->Reset( a, b, false );
	ResetBodyProxies( world, a );
	ResetBodyProxies( world, b );
}

void EnableCollisionBetween(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b)
{
	if( CCollisionPairTable* table = CCollisionPairTable::Of( world ) )
		table->Reset( a, b, true );
}

CCollisionPairRule* AddCollisionPairRule(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b)
{
	CCollisionPairTable* table = CCollisionPairTable::Of( world );
	if( table )
		table->AddRule( a, b );
	ResetBodyProxies( world, a );
	ResetBodyProxies( world, b );
	// The caller gets a rule even when the world has no table; its Remove then does nothing.
	return new CCollisionPairRule( table, a, b );
}

} // end of namespace quillo
