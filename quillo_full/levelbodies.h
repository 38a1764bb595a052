#ifndef QUILLO_LEVELBODIES_H
#define QUILLO_LEVELBODIES_H

#include <string>

namespace vorn {
namespace physics {
class b2PhysBody;
class b2PhysWorld;
class b2Shape;
}
}

namespace quillo {

using vorn::physics::b2PhysBody;
using vorn::physics::b2PhysWorld;
using vorn::physics::b2Shape;

// The ball's object name.
extern const char* const BALL_NAME;

// Level bodies are known by the names of their graphics bridges. Bodies are
// visited in the world's list order, newest first; bodies without a bridge
// are skipped.

// The first body whose bridge bears exactly the name (the newest of several),
// or null.
b2PhysBody* FindBodyByName(b2PhysWorld* world, const std::string& name);
b2PhysBody* FindBall(b2PhysWorld* world);

// Writes the reset record of every resettable body from its pose now, at
// rest; the ball gets a record when it has none.
void StoreResetPositions(b2PhysWorld* world);

// Shapes without bounce get the options' default restitution: the ball's
// always, every other body's only in an old level.
void ApplyDefaultRestitution(b2PhysWorld* world, bool oldLevel);

// The newest level version that bodies without bounce were saved with: its
// levels get the default restitution on every body.
extern const char* const LAST_LEVEL_VERSION_WITHOUT_RESTITUTION;
// Versions compare as plain text, character by character.
bool IsLevelWithoutRestitution(const std::string& version);

} // end of namespace quillo

#endif
