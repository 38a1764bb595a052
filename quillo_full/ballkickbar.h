#ifndef QUILLO_BALLKICKBAR_H
#define QUILLO_BALLKICKBAR_H

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The pause after a kick of the ball, shown as a bar that empties. The time
// is the application clock's, taken once per simulation step in pieces of at
// most 50 ms, so a stalled frame does not swallow the pause at once. The bar
// appears over half a second and fades out as the pause ends; its place and
// look come from its sprite file.
class CBallKickBar : public vorn::CTimer
{
public:
	explicit CBallKickBar(unsigned int timeout);
	~CBallKickBar() override;

	// Once per simulation step.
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
	unsigned int myElapsed;
	vorn::CSmartPtr< vorn::CSprite > myBar;
	bool myFading;
};

} // end of namespace quillo

#endif
