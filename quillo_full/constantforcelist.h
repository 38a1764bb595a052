#ifndef QUILLO_CONSTANTFORCELIST_H
#define QUILLO_CONSTANTFORCELIST_H

#include <vector>

namespace vorn {
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

class IPhysicsConstantForce;

// The constant forces of a level, applied once per step in list order. The
// list owns its forces. Removing an entry overwrites it with the last one,
// so the order is not kept.
class CConstantForceList
{
public:
	CConstantForceList() = default;
	~CConstantForceList();

	// Takes ownership; null is ignored.
	void Add(IPhysicsConstantForce* force);
	// Takes every entry of the force out without deleting it: the caller
	// owns it again.
	void Remove(IPhysicsConstantForce* force);
	// Deletes every force that pushes the body, so that none is left
	// pointing at a body that goes.
	void DeleteForcesOfBody(const vorn::physics::b2PhysBody* body);
	// Deletes every force.
	void Clear();

	void Apply(float timeStep) const;

	int GetCount() const { return static_cast< int >( myForces.size() ); }
	IPhysicsConstantForce* Get(int index) const { return myForces[ index ]; }
	bool Contains(const IPhysicsConstantForce* force) const;

private:
	CConstantForceList(const CConstantForceList&) = delete;
	CConstantForceList& operator=(const CConstantForceList&) = delete;

	std::vector< IPhysicsConstantForce* > myForces;
};

} // end of namespace quillo

#endif
