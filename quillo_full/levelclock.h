#ifndef QUILLO_LEVELCLOCK_H
#define QUILLO_LEVELCLOCK_H

namespace quillo {

// The time of the level being played, in ms: one step's worth (17 ms) for
// every simulation step since the level was loaded. It passes only while
// the world steps, the same at any frame rate, so the level's waits count
// it instead of the application clock (which passes once a frame, capped,
// while a slow frame runs several steps): the kick bar's pause, the
// cannon's cool-down, the collision rules' time-outs and a new body's first
// three seconds. A solution then replays alike whatever the frame rate.
// The physics task that steps sets it; it starts at 0 with every world.
unsigned int GetLevelTime();
void SetLevelTime(unsigned int ms);

} // end of namespace quillo

#endif
