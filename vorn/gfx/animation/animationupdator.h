#ifndef VORN_GFX_ANIMATION_ANIMATIONUPDATOR_H
#define VORN_GFX_ANIMATION_ANIMATIONUPDATOR_H

#include <vector>

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {

class CAnimatedSprite;
class CSprite;
class IExternalAnimator;

// Drives everything in the scene that changes with time on its own: the
// external animators that fade and move sprites, and the animated sprites,
// which it visits only when their next update time has come. The graphics
// task calls Update once per drawn frame with its clock's time.
class CAnimationUpdator : public CStaticSingleton< CAnimationUpdator >
{
public:
	CAnimationUpdator();
	// Deletes neither the sprites nor the animators.
	~CAnimationUpdator() override;

	void Update(unsigned int now);
	unsigned int GetTime() const { return myTime; }

	// Lists the sprite by its next update time, after every sprite due no
	// later; a listed sprite is moved.
	void AddSprite(CAnimatedSprite* sprite);
	void RemoveSprite(CAnimatedSprite* sprite);
	bool HasSprite(const CAnimatedSprite* sprite) const;
	int GetSpriteCount() const { return static_cast< int >( mySprites.size() ); }
	CAnimatedSprite* GetSprite(int index) const;

	void AddAnimator(IExternalAnimator* animator);
	void RemoveAnimator(IExternalAnimator* animator);
	// Deletes every animator working on the sprite.
	void RemoveAnimatorsOf(CSprite* sprite);
	// The first animator of the sprite listed after the given one (from the
	// start for null); null when the given one is not listed.
	IExternalAnimator* FindAnimatorOf(CSprite* sprite, IExternalAnimator* after = nullptr) const;
	bool HasAnimator(const IExternalAnimator* animator) const;
	int GetAnimatorCount() const { return static_cast< int >( myAnimators.size() ); }

private:
	void UpdateAnimators(unsigned int now);
	void UpdateSprites(unsigned int now);
	int IndexOfSprite(const CAnimatedSprite* sprite) const;
	int IndexOfAnimator(const IExternalAnimator* animator) const;
	void InsertSprite(CAnimatedSprite* sprite);

	unsigned int myTime;
	// Ordered by next update time, so that the walk stops at the first
	// sprite that is not due.
	std::vector< CAnimatedSprite* > mySprites;
	CAnimatedSprite* myCurrentSprite;
	std::vector< IExternalAnimator* > myAnimators;
	IExternalAnimator* myCurrentAnimator;
	// Counts ticks, so that a walk visits each sprite at most once.
	unsigned int myTick;
};

} // end of namespace vorn

#endif
