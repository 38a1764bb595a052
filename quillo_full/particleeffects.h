#ifndef QUILLO_PARTICLEEFFECTS_H
#define QUILLO_PARTICLEEFFECTS_H

#include <string>

#include "quillo_full/particle.h"

namespace quillo {

class CParticleSystem;

// Starts a named effect at a point of the virtual screen: "smoke" (a few
// dark puffs that rise), "fire" (one quick flame), "explosion" (smoke, 15
// flames and 25 sparks that fall and turn along their path) or "zetor" (a
// growing puff of exhaust). Names are compared exactly; any other name does
// nothing. Flames, smoke and exhaust of priority -1 are left out while the
// system is over its live cap; sparks always come.
void PlayParticleEffect(CParticleSystem& system, const CParticleVector& point, const std::string& name);

// Whether the name is one of the effects.
bool IsParticleEffectName(const std::string& name);

// The pictures the effects use stay loaded from the first effect on, so that
// an effect never reads a file during play.
void PreloadParticlePictures();

} // end of namespace quillo

#endif
