/*
 * Joins two bodies by a revolute joint, so that they can turn about one shared world point.
 */
#include "quillo_full/pinjoint.h"

#include "vorn/physics/box2d/Source/Dynamics/Joints/b2RevoluteJoint.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"

namespace quillo {

b2Joint* CreatePinJoint(b2PhysWorld* world, b2PhysBody* body1, b2PhysBody* body2, const b2PhysVec2& anchor, void* userData)
{
	if( world == nullptr || body1 == nullptr || body2 == nullptr )
		return nullptr;
	vorn::physics::b2PhysRevoluteJointDef def;
	def.userData = userData;
	def.body1 = body1;
	def.body2 = body2;
	// Bodies pinned together often overlap at the pin, and contacts between them would push
	// against the joint.
	def.collideConnected = false;
	def.anchorPoint = anchor;
	return world->CreateJoint( &def );
}

} // end of namespace quillo
