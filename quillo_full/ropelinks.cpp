/*
 * Joins rope pieces with pairs of identical breakable joints and keeps a list of the pairs to
 * watch. Link adds a pair, and BreakTwins, run after each world step, tears the half-broken ones.
 * ForgetJoint has to hear of a destroyed joint before the next BreakTwins, which reads through the
 * stored pointers.
 */
#include "quillo_full/ropelinks.h"

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

bool CRopeLinks::Link(b2PhysWorld* world, b2PhysBody* previous, b2PhysBody* current, const b2PhysVec2& anchor)
{
	if( world == nullptr || previous == nullptr || current == nullptr )
		return false;
	vorn::physics::b2PhysRevoluteJointDef def;
	def.body1 = previous;
	def.body2 = current;
	def.collideConnected = false;
	def.anchorPoint = anchor;
	def.breakable = true;
	b2Joint* first = world->CreateJoint( &def );
	b2Joint* second = world->CreateJoint( &def );
	if( first == nullptr || second == nullptr )
	{
		world->DestroyJoint( first );
		world->DestroyJoint( second );
		return false;
	}
	myLinks.push_back( CLink{ static_cast< b2RevoluteJoint* >( first ), static_cast< b2RevoluteJoint* >( second ) } );
	return true;
}

void CRopeLinks::BreakTwins()
{
	for( size_t i = 0; i < myLinks.size(); )
	{
		CLink& link = myLinks[ i ];
		if( !link.first->IsBroken() && !link.second->IsBroken() )
		{
			++i;
			continue;
		}
		link.first->Break();
		link.second->Break();
		// The last link fills the gap and i stays put, so the moved link is checked next: of A, B
		// and C with A torn, C lands in slot 0 and is looked at before B.
		link = myLinks.back();
		myLinks.pop_back();
	}
}

void CRopeLinks::ForgetJoint(const b2Joint* joint)
{
	for( size_t i = 0; i < myLinks.size(); )
	{
		if( myLinks[ i ].first == joint || myLinks[ i ].second == joint )
		{
			myLinks[ i ] = myLinks.back();
			myLinks.pop_back();
		}
		else
		{
			++i;
		}
	}
}

} // end of namespace quillo
