#ifndef QUILLO_BODYPARTICLEEMITTER_H
#define QUILLO_BODYPARTICLEEMITTER_H

#include <string>

#include "quillo_full/particle.h"

namespace vorn {
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

class CParticleSystem;

using vorn::physics::b2PhysBody;

// Starts an effect at a body, again and again: every time more than the
// interval has passed on the level's clock since it last did. The offset is
// in the body's own frame, so it turns with the body.
class CBodyParticleEmitter
{
public:
	CBodyParticleEmitter(CParticleSystem* system, b2PhysBody* body, const std::string& effect, unsigned int interval, const CParticleVector& offset);

	// now is the level time in ms. A new emitter fires at the first update
	// at which the level time exceeds its interval.
	void Update(unsigned int now);

	b2PhysBody* GetBody() const { return myBody; }
	const std::string& GetEffectName() const { return myEffectName; }
	unsigned int GetInterval() const { return myInterval; }
	unsigned int GetLastTime() const { return myLastTime; }
	const CParticleVector& GetOffset() const { return myOffset; }

private:
	std::string myEffectName;
	b2PhysBody* myBody;
	unsigned int myLastTime;
	unsigned int myInterval;
	CParticleSystem* myParticleSystem;
	CParticleVector myOffset;
};

} // end of namespace quillo

#endif
