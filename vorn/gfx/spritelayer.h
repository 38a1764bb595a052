#ifndef VORN_GFX_SPRITELAYER_H
#define VORN_GFX_SPRITELAYER_H

#include <list>

#include "vorn/gfx/sprite.h"

namespace vorn {

// A sprite that keeps child sprites in depth order and repaints them onto a
// target sprite with a painter's algorithm over their saved backgrounds. It
// never moves, turns or fades its children.
//
// Children lie in ascending z: the front of the list is drawn last, on top.
// A child that must be repainted is erased together with every child in
// front of it; the redraw mark remembers the deepest z that must be drawn
// again, so that an unchanged scene costs one comparison.
class CSpriteLayer : public CSprite
{
public:
	CSpriteLayer();
	~CSpriteLayer() override;

	int GetType() const override { return SPRITE_TYPE_LAYER; }
	bool HasNoImage() const override { return myChildren.empty(); }
	bool RedrawOn(CSprite* target) override;

	virtual void AddChild(CSprite* child);
	// Also forgets a hidden child, so a destroyed sprite leaves no trace.
	virtual void RemoveChild(CSprite* child);
	virtual void SortChildren();
	virtual void OnZChanged(int z);
	virtual void OnChildDirty(CSprite* child);
	virtual void SetTargetSprite(CSprite* target) { myTarget = target; }
	virtual CSprite* GetTargetSprite() const { return myTarget; }
	virtual void HideChild(CSprite* child);
	virtual void ShowChild(CSprite* child);

	const std::list< CSprite* >& GetChildren() const { return myChildren; }
	const std::list< CSprite* >& GetHiddenChildren() const { return myHiddenChildren; }
	int GetRedrawMark() const { return myRedrawMark; }

protected:
	void Erase(CSprite* child);
	// Erases from the front down to child; answers the child just before it
	// (null when child is the first) through before, and whether child was
	// found.
	bool EraseDownTo(CSprite* child, CSprite** before);
	void Insert(CSprite* child);
	// Every child outlives the layer: the shown ones lose their parent and
	// the hidden ones forget owner, so that none reaches it afterwards.
	void LetGoOfChildren(const CSpriteLayer* owner);

	std::list< CSprite* > myHiddenChildren;
	std::list< CSprite* > myChildren;
	CSprite* myTarget;
	int myRedrawMark;
};

} // end of namespace vorn

#endif
