#ifndef VORN_GFX_SLIDERSPRITE_H
#define VORN_GFX_SLIDERSPRITE_H

#include <string>

#include "vorn/gfx/sprite.h"

namespace vorn {

// Shows a value from 0 to 1 with two sprites of its own: the bottom sprite
// (the track) lies in BottomRect; the top sprite either fills the value's
// share of TopRect (resize_rect set, a filling bar) or sits with its middle
// at the value's point of TopRect (a knob). The slider draws nothing itself.
class CSliderSprite : public CSprite
{
public:
	CSliderSprite();
	~CSliderSprite() override;

	int GetType() const override { return SPRITE_TYPE_SLIDER; }
	void Serialize(CXmlSerializer& xml) override;
	// The parts' depths; the slider's own depth stays.
	void SetZ(int z) override;
	void Resize(int w, int h) override {}
	void SetAlpha(int alpha) override;
	// Moves the rectangles, so that BottomRect's corner lies at (x, y).
	void MoveTo(int x, int y) override;
	void PlayAnimation(const std::string& name) override;
	void SetUseCamera(bool useCamera) override;

	// Clamped to 0..1; an unchanged value does not re-place the parts.
	void SetValue(float value);
	float GetValue() const { return myValue; }
	void UpdateSlider();

	// The slider owns its parts; a part set here replaces and deletes the
	// one before.
	void SetTopSprite(CSprite* sprite);
	void SetBottomSprite(CSprite* sprite);
	CSprite* GetTopSprite() const { return myTopSprite; }
	CSprite* GetBottomSprite() const { return myBottomSprite; }
	void SetTopRect(const CRect< int >& rect) { myTopRect = rect; }
	void SetBottomRect(const CRect< int >& rect) { myBottomRect = rect; }
	const CRect< int >& GetTopRect() const { return myTopRect; }
	const CRect< int >& GetBottomRect() const { return myBottomRect; }
	void SetResizeRect(bool resize) { myResizeRect = resize; }
	bool GetResizeRect() const { return myResizeRect; }

private:
	CSprite* myTopSprite;
	CSprite* myBottomSprite;
	CRect< int > myTopRect;
	CRect< int > myBottomRect;
	float myValue;
	bool myResizeRect;
};

} // end of namespace vorn

#endif
