#ifndef VORN_GFX_SCREENLAYERIMMEDIATEMODE_H
#define VORN_GFX_SCREENLAYERIMMEDIATEMODE_H

#include <list>

#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/screensprite.h"

namespace vorn {

// Draws every sprite every frame, deepest first, once anything has changed.
// It keeps no state per sprite, which suits back ends that redraw the whole
// frame anyway.
class CScreenLayerImmediateMode : public IScreenLayer
{
public:
	// Takes the screen surface current now, so the screen must be set first.
	CScreenLayerImmediateMode();
	~CScreenLayerImmediateMode() override;

	int GetType() const override { return SPRITE_TYPE_SCREENLAYER; }
	bool IsEmpty() const override { return mySprites.empty(); }
	void AddSprite(CSprite* sprite) override;
	void RemoveSprite(CSprite* sprite) override;
	void SortSprites() override;
	void OnSpriteZChanged(int) override { myRedrawNeeded = true; }
	void OnSpriteDirty(CSprite*) override { myRedrawNeeded = true; }
	void SetTargetSprite(CSprite*) override {}
	CSprite* GetTargetSprite() const override { return myScreenSprite; }
	bool RedrawDirty(CSprite* target) override { return DrawAll( target ); }
	bool DrawAll(CSprite* target) override;
	void ShowSprite(CSprite* sprite) override;
	void HideSprite(CSprite* sprite) override;
	void Update() override;
	void MakeDirty() override { myRedrawNeeded = true; }
	void ForceRedraw() override { myRedrawNeeded = true; }
	void DetachSprites(CSpriteLayer* layer) override;

	const std::list< CSprite* >& GetSprites() const { return mySprites; }
	const std::list< CSprite* >& GetHiddenSprites() const { return myHiddenSprites; }

private:
	bool myRedrawNeeded;
	IPixel* myScreen;
	std::list< CSprite* > myHiddenSprites;
	std::list< CSprite* > mySprites;
	CScreenSprite* myScreenSprite;
};

} // end of namespace vorn

#endif
