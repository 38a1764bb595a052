#ifndef VORN_GFX_SCREENLAYERDIRTYRECTS_H
#define VORN_GFX_SCREENLAYERDIRTYRECTS_H

#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/screensprite.h"

namespace vorn {

// Redraws only the sprites whose area changed, erasing them with their saved
// backgrounds; it is itself a sprite layer whose children are the screen's
// sprites. A sprite is erased from its old place only when it keeps a
// background surface.
class CScreenLayerDirtyRects : public IScreenLayer, public CSpriteLayer
{
public:
	CScreenLayerDirtyRects();
	~CScreenLayerDirtyRects() override;

	// The strategy operations.
	int GetType() const override { return SPRITE_TYPE_SCREENLAYER; }
	bool IsEmpty() const override { return myChildren.empty(); }
	void AddSprite(CSprite* sprite) override { CSpriteLayer::AddChild( sprite ); }
	void RemoveSprite(CSprite* sprite) override;
	void SortSprites() override { CSpriteLayer::SortChildren(); }
	void OnSpriteZChanged(int z) override { CSpriteLayer::OnZChanged( z ); }
	void OnSpriteDirty(CSprite* sprite) override { CSpriteLayer::OnChildDirty( sprite ); }
	CSprite* GetTargetSprite() const override { return myTarget; }
	bool RedrawDirty(CSprite* target) override;
	bool DrawAll(CSprite* target) override;
	void ShowSprite(CSprite* sprite) override { CSpriteLayer::ShowChild( sprite ); }
	void HideSprite(CSprite* sprite) override;
	void Update() override;
	void MakeDirty() override {}
	void ForceRedraw() override { myForceRedraw = true; }
	void SetTargetSprite(CSprite*) override {}
	void DetachSprites(CSpriteLayer* layer) override;

	// The layer operations, forwarded to the strategy ones.
	void SetParent(CSpriteLayer*) override {}
	void AddChild(CSprite* child) override { AddSprite( child ); }
	void RemoveChild(CSprite* child) override { RemoveSprite( child ); }
	void SortChildren() override { SortSprites(); }
	void OnZChanged(int z) override { OnSpriteZChanged( z ); }
	void OnChildDirty(CSprite* child) override { OnSpriteDirty( child ); }
	void HideChild(CSprite* child) override { HideSprite( child ); }
	void ShowChild(CSprite* child) override { ShowSprite( child ); }
	bool RedrawOn(CSprite* target) override { return RedrawDirty( target ); }

private:
	void ReportDirtyRects(CSprite* sprite);

	bool myForceRedraw;
	IPixel* myScreen;
};

} // end of namespace vorn

#endif
