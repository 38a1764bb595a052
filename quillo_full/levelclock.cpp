#include "quillo_full/levelclock.h"

namespace quillo {

namespace {

// The game runs one level at a time, on the main thread.
unsigned int levelTime = 0;

} // end of anonymous namespace

unsigned int GetLevelTime()
{
	return levelTime;
}

void SetLevelTime(unsigned int ms)
{
	levelTime = ms;
}

} // end of namespace quillo
