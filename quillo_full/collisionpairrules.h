#ifndef QUILLO_COLLISIONPAIRRULES_H
#define QUILLO_COLLISIONPAIRRULES_H

namespace vorn {
namespace physics {
class b2PhysBody;
class b2PhysWorld;
class b2Shape;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysWorld;
using vorn::physics::b2Shape;

// One rule of the collision pair table; whoever holds it removes it again.
// The pins keep the rules they add.
struct CCollisionPairRule
{
	CCollisionPairRule(b2PhysBody* a, b2PhysBody* b) : first( a ), second( b ) {}

	// The pair's count drops by one, never below 0.
	void Remove();

	b2PhysBody* first;
	b2PhysBody* second;
};

// Recreates the broad-phase proxy of each shape of the body, so that the
// engine examines every pair of it again under the current rules. Nothing
// without a body or a world.
void ResetBodyProxies(b2PhysWorld* world, b2PhysBody* body);

// One more rule for the pair, and both bodies re-examined.
void DisableCollisionBetween(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b);
// The pair's count becomes 0 whatever rules it had. The proxies are not
// reset: the pair gets contacts again when the broad phase next reports it.
void EnableCollisionBetween(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b);
// A new rule for the caller to keep, both bodies re-examined.
CCollisionPairRule* AddCollisionPairRule(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b);

// The game's collision filter: the pair table first, then the engine's group
// and mask test.
bool ShouldShapesCollide(b2Shape* shape1, b2Shape* shape2);

} // end of namespace quillo

#endif
