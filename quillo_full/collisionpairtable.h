#ifndef QUILLO_COLLISIONPAIRTABLE_H
#define QUILLO_COLLISIONPAIRTABLE_H

#include <cstdint>
#include <map>
#include <utility>

namespace vorn {
namespace physics {
class b2PhysBody;
class b2PhysWorld;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysWorld;

// Pairs of bodies that must not collide although the physics engine would
// let them: the bodies that one pin holds, and the pairs a level script
// switches off. Rules come and go independently (a pin is removed, a script
// switches collision back on), so the table counts the rules of each pair
// instead of storing a flag. Each world keeps a table of its own, in its
// collision filter (CCollisionPairFilter), which asks it before the engine's
// own group and mask test: the editor's test play runs a second world beside
// the edited one, and neither one's reset touches the other's rules.
//
// Entries refer to bodies by address: RemoveBody must run before a body's
// memory can be reused, which every removal path of the physics task does.
class CCollisionPairTable
{
public:
	typedef std::pair< b2PhysBody*, b2PhysBody* > Key;

	// The table of the world's collision filter; null for a world without
	// one (a world that no physics task made), which keeps no rules.
	static CCollisionPairTable* Of(b2PhysWorld* world);

	// (A, B) and (B, A) are the same pair: the lower address comes first.
	static Key MakeKey(b2PhysBody* a, b2PhysBody* b);

	// False while the pair has at least one rule.
	bool ShouldCollide(b2PhysBody* a, b2PhysBody* b) const;

	void AddRule(b2PhysBody* a, b2PhysBody* b);
	// Never below 0; a pair without an entry gets one at 0.
	void RemoveRule(b2PhysBody* a, b2PhysBody* b);
	// With allowCollision the count becomes 0 whatever rules were counted;
	// otherwise it grows by one.
	void Reset(b2PhysBody* a, b2PhysBody* b, bool allowCollision);

	// Erases every entry that names the body.
	void RemoveBody(b2PhysBody* body);
	void Clear();

	// -1 for a pair without an entry.
	int GetRuleCount(b2PhysBody* a, b2PhysBody* b) const;
	int GetEntryCount() const { return static_cast< int >( myPairs.size() ); }
	// The entries that name the body.
	int GetEntryCountOf(const b2PhysBody* body) const;

private:
	std::map< Key, std::int16_t > myPairs;
};

} // end of namespace quillo

#endif
