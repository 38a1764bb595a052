#ifndef VORN_GFX_ANIMATION_ANIMATEDSPRITE_H
#define VORN_GFX_ANIMATION_ANIMATEDSPRITE_H

#include <string>
#include <vector>

#include "vorn/gfx/sprite.h"

namespace vorn {

class CAnimation;

// A sprite whose picture steps through named animations of a sprite sheet.
// While it plays, the animation updater visits it whenever its next update
// time has come.
class CAnimatedSprite : public CSprite
{
public:
	CAnimatedSprite();
	explicit CAnimatedSprite(IPixel* image);
	~CAnimatedSprite() override;

	int GetType() const override { return SPRITE_TYPE_ANIMATED; }
	void Serialize(CXmlSerializer& xml) override;
	void Resize(int w, int h) override { CSprite::Resize( w, h ); }
	void SetRotationDegrees(float degrees) override { CSprite::SetRotationDegrees( degrees ); }
	// Switches to the named animation from its first frame, unless it is the
	// one already playing. An unknown name keeps the current animation but
	// still rewinds and plays.
	void PlayAnimation(const std::string& name) override;
	void Update() override;

	void Play();
	void Stop();
	void StopAndRewind();

	// Takes ownership; the first animation added becomes the current one.
	void AddAnimation(CAnimation* animation);

	// In animation-clock milliseconds. A sprite without a current animation,
	// or whose current animation has no frames, is visited every
	// MinimumUpdateTime milliseconds and nothing changes.
	unsigned int GetNextUpdateTime() const;
	void AdvanceClock(unsigned int now);

	int GetFrameCount() const;
	int GetCurrentFrame() const { return myCurrentFrame; }
	void SetCurrentFrame(int frame) { myCurrentFrame = frame; }
	std::string GetCurrentAnimationName() const;
	void SetTimeDivisor(float divisor);

	bool IsPlaying() const { return myPlay; }
	unsigned int GetClock() const { return myClock; }
	float GetTimeMultiply() const { return myTimeMultiply; }
	unsigned int GetMinimumUpdateTime() const { return myMinimumUpdateTime; }
	void SetMinimumUpdateTime(unsigned int ms) { myMinimumUpdateTime = ms; }
	int GetAnimationCount() const { return static_cast< int >( myAnimations.size() ); }
	CAnimation* GetAnimation(int index) const;
	CAnimation* GetCurrentAnimation() const { return myCurrentAnimation; }

	// The updater's mark of the tick in which it last visited the sprite.
	unsigned int GetVisitMark() const { return myVisitMark; }
	void SetVisitMark(unsigned int mark) { myVisitMark = mark; }

private:
	void DeleteAnimations();

	std::vector< CAnimation* > myAnimations;
	CAnimation* myCurrentAnimation = nullptr;
	int myCurrentFrame = 0;
	unsigned int myClock = 0;
	unsigned int myLastTick = 0;
	unsigned int myMinimumUpdateTime = 250;
	bool myPlay = false;
	float myTimeMultiply = 1.0f;
	unsigned int myVisitMark = 0;
};

} // end of namespace vorn

#endif
