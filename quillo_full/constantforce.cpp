/*
 * Adds a force and its torque to what a body has gathered for the step, unless the body already
 * moves fast enough along the force. Apply decides this from the velocity first, then turns the
 * force and its lever arm by the body's rotation.
 */
#include "quillo_full/constantforce.h"

#include <cmath>

#include "quillo_full/options/globaloptions.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

namespace {

// Shared by every force, so that every 11th application in the whole
// program is traced.
int traceCounter = 0;

} // end of anonymous namespace

bool CPhysicsRelativeForce::IsTraceOn()
{
	static const bool trace = DebugOptions().runningDebug;
	return trace;
}

CPhysicsRelativeForce::CPhysicsRelativeForce(b2PhysBody* body, const b2PhysVec2& force, float angularForce, const b2PhysVec2& applicationPoint, bool isRelative) :
	myBody( body ),
	myForce( force ),
	myAngularForce( angularForce ),
	myApplicationPoint( applicationPoint ),
	myIsRelative( isRelative ),
	myForceLength( std::sqrt( force.x * force.x + force.y * force.y ) )
{
}

void CPhysicsRelativeForce::Apply(float timeStep)
{
	if( myBody == nullptr )
		return;

	// The engine does not move a sleeping body, so it is woken before the force is added.
	myBody->WakeUp();

	const b2PhysVec2 velocity = myBody->GetLinearVelocity();
	const float speed = velocity.Length();
	const float difference = ( velocity - myForce ).Length();
	// With force (10, 0) and velocity (12, 0), the speed 12 exceeds both the difference 2 and the
	// length 10: no push. At velocity (-12, 0) the difference is 22, so the force still acts.
	const bool heldBack = speed > difference && speed > myForceLength;

	const vorn::physics::b2PhysMat22& R = myBody->GetRotationMatrix();
	const b2PhysVec2 force = myIsRelative ? vorn::physics::b2Mul( R, myForce ) : myForce;
	const b2PhysVec2 point = myBody->GetCenterPosition() + vorn::physics::b2Mul( R, myApplicationPoint );

	if( !heldBack )
	{
		myBody->m_force += force;
		myBody->m_torque += vorn::physics::b2Cross( point - myBody->GetCenterPosition(), force );
		myBody->m_torque += myAngularForce;
	}

	if( IsTraceOn() )
	{
		if( ++traceCounter > 10 )
		{
			traceCounter = 0;
			vorn::CLog::GetSingleton()->Debug() << "Rocket_force: " << speed << std::endl;
		}
	}
}

} // end of namespace quillo
