#ifndef VORN_GFX_SCREENLAYER_H
#define VORN_GFX_SCREENLAYER_H

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/gfx/spritelayer.h"

namespace vorn {

// How the screen layer keeps and draws its sprites. The graphics task of the
// running back end installs the strategy it wants.
class IScreenLayer
{
public:
	virtual ~IScreenLayer() {}

	virtual int GetType() const = 0;
	virtual bool IsEmpty() const = 0;
	virtual void AddSprite(CSprite* sprite) = 0;
	virtual void RemoveSprite(CSprite* sprite) = 0;
	virtual void SortSprites() = 0;
	virtual void OnSpriteZChanged(int z) = 0;
	virtual void OnSpriteDirty(CSprite* sprite) = 0;
	virtual void SetTargetSprite(CSprite* target) = 0;
	virtual CSprite* GetTargetSprite() const = 0;
	virtual bool RedrawDirty(CSprite* target) = 0;
	virtual bool DrawAll(CSprite* target) = 0;
	virtual void ShowSprite(CSprite* sprite) = 0;
	virtual void HideSprite(CSprite* sprite) = 0;
	// Once per drawn frame.
	virtual void Update() = 0;
	virtual void MakeDirty() = 0;
	virtual void ForceRedraw() = 0;
	// Lets go of every sprite, which outlives the screen layer.
	virtual void DetachSprites(CSpriteLayer* layer) = 0;
};

// The strategy before a back end installs one: it keeps and draws nothing.
class CScreenLayerNull : public IScreenLayer
{
public:
	int GetType() const override { return SPRITE_TYPE_SCREENLAYER; }
	bool IsEmpty() const override { return true; }
	void AddSprite(CSprite*) override {}
	void RemoveSprite(CSprite*) override {}
	void SortSprites() override {}
	void OnSpriteZChanged(int) override {}
	void OnSpriteDirty(CSprite*) override {}
	void SetTargetSprite(CSprite*) override {}
	CSprite* GetTargetSprite() const override { return nullptr; }
	bool RedrawDirty(CSprite*) override { return false; }
	bool DrawAll(CSprite*) override { return false; }
	void ShowSprite(CSprite*) override {}
	void HideSprite(CSprite*) override {}
	void Update() override {}
	void MakeDirty() override {}
	void ForceRedraw() override {}
	void DetachSprites(CSpriteLayer*) override {}
};

// The root of the scene: every sprite loaded from a file is its child. It
// keeps no children itself but hands them to its drawing strategy.
class CScreenLayer : public CSpriteLayer, public CStaticSingleton< CScreenLayer >
{
public:
	CScreenLayer();
	~CScreenLayer() override;

	// Takes ownership; the strategy it replaces is deleted.
	void SetStrategy(IScreenLayer* strategy);
	IScreenLayer* GetStrategy() const { return myStrategy; }

	int GetType() const override { return SPRITE_TYPE_SCREENLAYER; }
	bool HasNoImage() const override { return myStrategy->IsEmpty(); }
	bool RedrawOn(CSprite* target) override { return myStrategy->RedrawDirty( target ); }
	// The frame draw, once per drawn frame.
	void Update() override { myStrategy->Update(); }
	void MakeDirty() override { myStrategy->MakeDirty(); }

	void AddChild(CSprite* child) override { myStrategy->AddSprite( child ); }
	void RemoveChild(CSprite* child) override { myStrategy->RemoveSprite( child ); }
	void SortChildren() override { myStrategy->SortSprites(); }
	void OnZChanged(int z) override { myStrategy->OnSpriteZChanged( z ); }
	void OnChildDirty(CSprite* child) override { myStrategy->OnSpriteDirty( child ); }
	void SetTargetSprite(CSprite* target) override { myStrategy->SetTargetSprite( target ); }
	CSprite* GetTargetSprite() const override { return myStrategy->GetTargetSprite(); }
	void HideChild(CSprite* child) override { myStrategy->HideSprite( child ); }
	void ShowChild(CSprite* child) override { myStrategy->ShowSprite( child ); }

	virtual bool DrawAll(CSprite* target) { return myStrategy->DrawAll( target ); }
	// Everything is drawn again at the next frame.
	virtual void ForceRedraw() { myStrategy->ForceRedraw(); }

private:
	IScreenLayer* myStrategy;
};

} // end of namespace vorn

#endif
