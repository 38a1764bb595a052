#ifndef VORN_GFX_GUIELEMENT_H
#define VORN_GFX_GUIELEMENT_H

#include "vorn/gfx/mouseable.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace z3gui {

// Wraps a sprite and lets the user drag it with the left mouse button. The
// element's own sprite part shows nothing and is in no layer; only the
// wrapped sprite is drawn.
class CGuiElement : public CSprite, public CMouseableImpl
{
public:
	// Owns the sprite and registers with the mouse's hit-tested list.
	explicit CGuiElement(CSprite* sprite);
	// No sprite: never registered, never dragged.
	CGuiElement();
	~CGuiElement() override;

	int GetZ() const override;
	CRect< int > GetRect() const override;

	void OnMouseMove(int x, int y) override;
	void OnMouseOut(int x, int y) override {}
	void OnMouseButtonDown(int button) override;
	void OnMouseButtonUp(int button) override;
	bool StopsEvents() const override { return true; }

	CSprite* GetSprite() const { return mySprite; }
	bool IsDragging() const { return myDragging; }

private:
	CSprite* mySprite;
	bool myDragging;
	int myGrabOffsetX;
	int myGrabOffsetY;
	bool myDraggable;
};

} // end of namespace z3gui
} // end of namespace vorn

#endif
