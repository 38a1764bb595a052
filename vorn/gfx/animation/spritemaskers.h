#ifndef VORN_GFX_ANIMATION_SPRITEMASKERS_H
#define VORN_GFX_ANIMATION_SPRITEMASKERS_H

namespace vorn {

class CSprite;

// Makes the visible change of an external animator: turns a progress value
// into a setting of its sprite.
class ISpriteMasker
{
public:
	explicit ISpriteMasker(CSprite* sprite) : mySprite( sprite ) {}
	virtual ~ISpriteMasker() {}

	virtual void Update(float progress) = 0;
	virtual CSprite* GetSprite() const { return mySprite; }

protected:
	CSprite* mySprite;
};

// Fades the sprite's alpha from its value at construction to the target.
// With an interval N above 1 only every Nth update is applied, and always
// the last one (progress 1).
class CSpriteSetAlphaUpdator : public ISpriteMasker
{
public:
	CSpriteSetAlphaUpdator(CSprite* sprite, unsigned char targetAlpha, int interval);

	void Update(float progress) override;

private:
	unsigned char myTargetAlpha;
	unsigned char myStartAlpha;
	int myInterval;
	int myCounter;
};

// Moves the sprite from its position at construction to the target point.
class CSpriteMoveToUpdator : public ISpriteMasker
{
public:
	CSpriteMoveToUpdator(CSprite* sprite, int targetX, int targetY);

	void Update(float progress) override;

private:
	int myTargetX;
	int myTargetY;
	int myStartX;
	int myStartY;
};

} // end of namespace vorn

#endif
