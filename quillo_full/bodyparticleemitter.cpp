/*
 * Converts a body's position plus an offset into a screen position and starts a named effect
 * there, at most once per interval of the time passed to Update.
 */
#include "quillo_full/bodyparticleemitter.h"

#include "quillo_full/camera.h"
#include "quillo_full/particleeffects.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

using namespace vorn::physics;

CBodyParticleEmitter::CBodyParticleEmitter(CParticleSystem* system, b2PhysBody* body, const std::string& effect, unsigned int interval, const CParticleVector& offset) :
	myEffectName( effect ),
	myBody( body ),
	myLastTime( 0 ),
	myInterval( interval ),
	myParticleSystem( system ),
	myOffset( offset )
{
}

void CBodyParticleEmitter::Update(unsigned int now)
{
	// With an interval of 100, the first effect comes at 101 and the next at 202 or later.
	if( now - myLastTime <= myInterval )
		return;
	myLastTime = now;
	if( myBody == nullptr || myParticleSystem == nullptr )
		return;

	// The offset is in world units, since it is added before the conversion to pixels.
	const b2PhysVec2 world = myBody->GetCenterPosition() + b2Mul( b2PhysMat22( myBody->GetRotation() ), b2PhysVec2( myOffset.x, myOffset.y ) );
	const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( CFloatPoint( world.x, world.y ) );
	PlayParticleEffect( *myParticleSystem, CParticleVector( static_cast< float >( screen.x ), static_cast< float >( screen.y ) ), myEffectName );
}

} // end of namespace quillo
