#ifndef VORN_PLAYBACKTIMER_H
#define VORN_PLAYBACKTIMER_H

#include "vorn/utils/timer/timer.h"

namespace vorn {

// The global time source during an input playback: a time that the player
// sets. Once installed it belongs to the timers, which delete it when another
// source replaces it; the link given to it is cleared then, so that the
// player knows.
class CPlaybackTimer : public IGlobalTimerImpl
{
public:
	CPlaybackTimer() : myTime( 0 ), myLink( nullptr ) {}
	~CPlaybackTimer() override
	{
		if( myLink != nullptr )
			*myLink = nullptr;
	}

	unsigned int GetTime() override { return myTime; }
	void SetTime(unsigned int time) { myTime = time; }
	void SetLink(CPlaybackTimer** link) { myLink = link; }

private:
	unsigned int myTime;
	CPlaybackTimer** myLink;
};

} // end of namespace vorn

#endif
