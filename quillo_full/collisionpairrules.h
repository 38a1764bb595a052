#ifndef QUILLO_COLLISIONPAIRRULES_H
#define QUILLO_COLLISIONPAIRRULES_H

#include "quillo_full/collisionpairtable.h"
#include "vorn/physics/box2d/Source/Dynamics/b2WorldCallbacks.h"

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

// The game's collision filter, which keeps its world's collision pair table:
// the table first, then the engine's group and mask test. The physics task
// is the filter of its world.
class CCollisionPairFilter : public vorn::physics::b2CollisionFilter
{
public:
	bool ShouldCollide(b2Shape* shape1, b2Shape* shape2) override;

	CCollisionPairTable& GetCollisionPairs() { return myCollisionPairs; }
	const CCollisionPairTable& GetCollisionPairs() const { return myCollisionPairs; }

private:
	CCollisionPairTable myCollisionPairs;
};

// One rule of a world's collision pair table; whoever holds it removes it
// again, before the world goes. The pins keep the rules they add.
struct CCollisionPairRule
{
	CCollisionPairRule(CCollisionPairTable* pairs, b2PhysBody* a, b2PhysBody* b) : table( pairs ), first( a ), second( b ) {}

	// The pair's count drops by one, never below 0.
	void Remove();

	// Null when the world keeps no table.
	CCollisionPairTable* table;
	b2PhysBody* first;
	b2PhysBody* second;
};

// Recreates the broad-phase proxy of each shape of the body, so that the
// engine examines every pair of it again under the current rules. Nothing
// without a body or a world.
void ResetBodyProxies(b2PhysWorld* world, b2PhysBody* body);

// The rules go to the world's own table (CCollisionPairTable::Of); a world
// without one keeps none.

// One more rule for the pair, and both bodies re-examined.
void DisableCollisionBetween(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b);
// The pair's count becomes 0 whatever rules it had. The proxies are not
// reset: the pair gets contacts again when the broad phase next reports it.
void EnableCollisionBetween(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b);
// A new rule for the caller to keep, both bodies re-examined.
CCollisionPairRule* AddCollisionPairRule(b2PhysWorld* world, b2PhysBody* a, b2PhysBody* b);


} // end of namespace quillo

#endif
