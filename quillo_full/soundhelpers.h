#ifndef QUILLO_SOUNDHELPERS_H
#define QUILLO_SOUNDHELPERS_H

#include <string>

namespace vorn {
class CAnyContainer;
namespace physics {
class b2PhysBody;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;

// Plays a sound effect through the audio task: the line
// Audio::PlayEffect( "file" ); on the main console. A name that could end
// the quotes is refused with a log line and plays nothing.
void PlaySoundEffect(const std::string& file);
// That line; empty for a refused name.
std::string MakePlaySoundLine(const std::string& file);

// 1 and 2: a star flies to the counter or floats away; 3: a menu click. Any
// other code plays nothing. Answers the code.
int PlayUiSound(int code);

// The hit sound of an impact between two bodies, rate-limited: the same pair
// sounds at most once per 0.1 s, sounds come at least 10 ms apart (50 ms
// during a burst of more than 20 in a second), and the impact speed picks
// one of the sounds hit_002 to hit_007 (slow impacts play none).
void PlayImpactSound(b2PhysBody* a, b2PhysBody* b, float speed);
// Forgets every pair; the physics task calls it when its world goes.
void ClearImpactSounds();
// The number of pairs remembered.
int GetImpactSoundPairCount();

// A gameplay option by name for the collision rules: "rocketImpactThreshold"
// gives its value, any other name the integer 0.
vorn::CAnyContainer GetGameplayVariable(const std::string& name);

} // end of namespace quillo

#endif
