#ifndef VORN_GFX_ANIMATION_EXTERNALANIMATOR_H
#define VORN_GFX_ANIMATION_EXTERNALANIMATOR_H

#include <string>

#include "vorn/utils/calculator/calculator.h"

namespace vorn {

class CSprite;
class ISpriteMasker;

// Something that changes a sprite over time from outside the sprite. An
// animator lists itself with the animation updater when it is made and
// unlists itself when it is deleted, so deleting it is enough to end it; the
// updater deletes it once it reports finished, and the sprite's destructor
// deletes every animator still working on it.
class IExternalAnimator
{
public:
	explicit IExternalAnimator(CSprite* sprite);
	virtual ~IExternalAnimator();

	virtual void Update(unsigned int time) = 0;
	virtual bool UsesSprite(const CSprite* sprite) const { return sprite == mySprite; }
	virtual bool IsFinished() const { return myFinished; }
	virtual void SetFinished(bool finished) { myFinished = finished; }
	virtual void Pause() {}
	virtual void Resume() {}
	virtual void SetSpeed(float speed) {}

	CSprite* GetSprite() const { return mySprite; }

protected:
	CSprite* mySprite;
	bool myFinished;

private:
	IExternalAnimator(const IExternalAnimator&) = delete;
	IExternalAnimator& operator=(const IExternalAnimator&) = delete;
};

// The timing that the animators over a fixed duration share: turns the
// updater's time into a progress from 0 to 1, lets the animation pause and
// changes its speed without a jump in progress.
class CAnimatorTiming
{
public:
	// Starts at the updater's current time.
	explicit CAnimatorTiming(unsigned int duration);

	// False while paused or for a duration of 0, when nothing is to be
	// applied and the start moves with the clock; otherwise the progress,
	// which may exceed 1.
	bool Advance(unsigned int time, float& progress);
	// Keeps the progress reached at the last update; 2 halves the remaining
	// time. Speeds of 0 or less are ignored.
	void SetSpeed(float speed);

	bool paused;
	unsigned int startTime;
	unsigned int duration;
	unsigned int lastTime;
	// The reciprocal of the speed last set.
	float speedFactor;
};

// An animator over a fixed duration: each update turns the time into a
// progress and applies it, and the last update applies exactly 1 and finishes.
class CTimedAnimator : public IExternalAnimator
{
public:
	CTimedAnimator(CSprite* sprite, unsigned int duration);

	void Update(unsigned int time) override;
	void Pause() override { myTiming.paused = true; }
	void Resume() override { myTiming.paused = false; }
	void SetSpeed(float speed) override { myTiming.SetSpeed( speed ); }

	virtual void Apply(float progress) = 0;

	const CAnimatorTiming& GetTiming() const { return myTiming; }

private:
	CAnimatorTiming myTiming;
};

// Replaces every letter t of the formula by the progress, written with six
// significant digits, and evaluates the result; an empty formula gives 0.
// The t in names such as "sqrt" and "tan" is replaced as well.
float EvaluateTimeFormula(CCalculator< float >& calculator, const std::string& formula, float progress);

// start + trunc(progress x (target - start)), kept within int whatever the
// progress: formulas without clamp may answer any number.
int Interpolate(int start, int target, float progress);

// The general animator: progress through an optional formula in t, handed
// to a sprite masker that makes the visible change.
class CExternalAnimator : public CTimedAnimator
{
public:
	// Takes ownership of the masker. With clamp set the formula's value is
	// kept within 0 to 1.
	CExternalAnimator(ISpriteMasker* masker, unsigned int duration, const std::string& formula, bool clamp);
	~CExternalAnimator() override;

	void Apply(float progress) override;

private:
	ISpriteMasker* myMasker;
	bool myClamp;
	std::string myFormula;
	CCalculator< float > myCalculator;
};

} // end of namespace vorn

#endif
