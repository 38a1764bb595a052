/*
 * Keeps owned force pointers in a vector in which one force may stand several times. Deleting goes
 * through Remove first, which takes out every entry of the force, so that no second entry is left
 * pointing at freed memory.
 */
#include "quillo_full/constantforcelist.h"

#include <algorithm>

#include "quillo_full/constantforce.h"

namespace quillo {

CConstantForceList::~CConstantForceList()
{
	Clear();
}

void CConstantForceList::Add(IPhysicsConstantForce* force)
{
	if( force )
		myForces.push_back( force );
}

void CConstantForceList::Remove(IPhysicsConstantForce* force)
{
	for( size_t i = 0; i < myForces.size(); )
	{
		if( myForces[ i ] == force )
		{
			// The entry moved here is not tested yet, so i stays. Removing A from [A, B, A] gives
			// [A, B], then [B].
			myForces[ i ] = myForces.back();
			myForces.pop_back();
		}
		else
		{
			++i;
		}
	}
}

void CConstantForceList::DeleteForcesOfBody(const vorn::physics::b2PhysBody* body)
{
	for( size_t i = 0; i < myForces.size(); )
	{
		IPhysicsConstantForce* force = myForces[ i ];
		// Entries before i are not on this body, so Remove leaves them where they are.
		if( force->IsOnBody( body ) )
		{
			// A force added twice is deleted once.
			Remove( force );
			delete force;
		}
		else
		{
			++i;
		}
	}
}

void CConstantForceList::Clear()
{
	while( !myForces.empty() )
	{
		IPhysicsConstantForce* force = myForces.back();
		Remove( force );
		delete force;
	}
}

void CConstantForceList::Apply(float timeStep) const
{
	for( IPhysicsConstantForce* force : myForces )
		force->Apply( timeStep );
}

bool CConstantForceList::Contains(const IPhysicsConstantForce* force) const
{
	return std::find( myForces.begin(), myForces.end(), force ) != myForces.end();
}

} // end of namespace quillo
