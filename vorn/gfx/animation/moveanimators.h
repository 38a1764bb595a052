#ifndef VORN_GFX_ANIMATION_MOVEANIMATORS_H
#define VORN_GFX_ANIMATION_MOVEANIMATORS_H

#include <string>

#include "vorn/gfx/animation/externalanimator.h"

namespace vorn {

// Moves a sprite in a straight line from where it is to a target point over
// a duration.
class CMoveBasic : public CTimedAnimator
{
public:
	CMoveBasic(CSprite* sprite, int targetX, int targetY, unsigned int duration);

	void Apply(float progress) override;

protected:
	int myTargetX;
	int myTargetY;
	int myStartX;
	int myStartY;
};

class CMoveSlide : public CMoveBasic
{
public:
	CMoveSlide(CSprite* sprite, int targetX, int targetY, unsigned int duration) :
		CMoveBasic( sprite, targetX, targetY, duration )
	{
	}
};

// Moves along the straight line by a formula in t, unclamped, so that the
// sprite may overshoot the target and come back.
class CMoveFunction : public CMoveBasic
{
public:
	CMoveFunction(CSprite* sprite, int targetX, int targetY, unsigned int duration, const std::string& formula);

	void Apply(float progress) override;

private:
	std::string myFormula;
	CCalculator< float > myCalculator;
};

} // end of namespace vorn

#endif
