#ifndef QUILLO_OVERLOADMESSAGE_H
#define QUILLO_OVERLOADMESSAGE_H

#include <string>

namespace quillo {

// The console line that tells the player the physics engine ran out of pair
// slots, with a button that restarts the level.
std::string MakeOverloadMessageLine();

// While the engine's overload flag is set, runs that line on the main
// console: at every update, until a new world is made.
void ShowOverloadMessage();

} // end of namespace quillo

#endif
