#ifndef VORN_GFX_SCREENLAYERIMMEDIATEMODE_H
#define VORN_GFX_SCREENLAYERIMMEDIATEMODE_H

#include <list>
#include <unordered_map>
#include <vector>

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
	typedef std::list< CSprite* > SpriteList;
	// Where each sprite stands in its list, so that taking one out does not
	// search the list: thousands of sprites leave a level at once.
	typedef std::unordered_map< CSprite*, SpriteList::iterator > SpritePlaces;

	static bool Take(CSprite* sprite, SpriteList& list, SpritePlaces& places);
	void Insert(CSprite* sprite);

	bool myRedrawNeeded;
	// The shown sprites in the order they are drawn, taken from mySprites
	// again after a change: walking an array instead of the list's nodes
	// spares a cache miss per sprite every frame, and the sprites ahead can
	// be fetched while one draws.
	std::vector< CSprite* > myDrawOrder;
	bool myDrawOrderStale;
	IPixel* myScreen;
	SpriteList myHiddenSprites;
	SpriteList mySprites;
	SpritePlaces myHiddenPlaces;
	SpritePlaces myPlaces;
	CScreenSprite* myScreenSprite;
};

} // end of namespace vorn

#endif
