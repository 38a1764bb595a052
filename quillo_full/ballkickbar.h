#ifndef QUILLO_BALLKICKBAR_H
#define QUILLO_BALLKICKBAR_H

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

// The pause after a kick of the ball, shown as a bar that empties. The time
// is level time (levelclock.h), so the pause lasts as many steps at any
// frame rate and a replay kicks when the play did. The bar appears over half
// a second and fades out as the pause ends; its place and look come from its
// sprite file.
class CBallKickBar
{
public:
	explicit CBallKickBar(unsigned int timeout);
	~CBallKickBar();

	// Once per simulation step, after the step.
	void Advance();
	bool IsOver() const { return myElapsed >= myTimeout; }

	unsigned int GetTimeout() const { return myTimeout; }
	unsigned int GetElapsed() const { return myElapsed; }
	bool IsFading() const { return myFading; }
	vorn::CSprite* GetSprite() const { return myBar.Get(); }

private:
	CBallKickBar(const CBallKickBar&) = delete;
	CBallKickBar& operator=(const CBallKickBar&) = delete;

	unsigned int myTimeout;
	unsigned int myStart;
	unsigned int myElapsed;
	vorn::CSmartPtr< vorn::CSprite > myBar;
	bool myFading;
};

} // end of namespace quillo

#endif
