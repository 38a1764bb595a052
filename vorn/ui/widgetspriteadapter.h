#ifndef VORN_UI_WIDGETSPRITEADAPTER_H
#define VORN_UI_WIDGETSPRITEADAPTER_H

#include <string>

#include "vorn/gfx/rect.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
namespace ui {

typedef CSmartPtr< CSprite > CSpriteHandle;

// How widgets make and place their sprites. Pop-ups install adapters of their
// own that lift their sprites in front of everything else; an adapter must
// outlive the widgets that use it. Every operation skips an empty handle.
class CWidgetSpriteAdapter
{
public:
	CWidgetSpriteAdapter(int zOffset = 0, bool screenSpace = true);
	virtual ~CWidgetSpriteAdapter() {}

	// The shared adapter of widgets without a parent, made on first use with
	// the screen-coordinate switch of that moment.
	static CWidgetSpriteAdapter* GetDefault();
	// The next GetDefault makes a fresh one; the old one stays valid for the
	// widgets that use it until the process ends.
	static void FreeDefault();

	// An empty file name gives an empty handle.
	virtual CSpriteHandle CreateSprite(const std::string& file);
	virtual void SetPosition(CSpriteHandle sprite, int x, int y);
	// Animated sprites keep the size of their frames.
	virtual void SetSize(CSpriteHandle sprite, int w, int h);
	virtual void SetZ(CSpriteHandle sprite, int z);
	// Without the adapter's offset.
	virtual int GetZ(CSpriteHandle sprite);
	virtual CRect< int > GetRect(CSpriteHandle sprite);
	virtual void PlayAnimation(CSpriteHandle sprite, const std::string& name);
	virtual void SetText(CSpriteHandle sprite, const std::string& text);

	// Slider sprites only.
	virtual void SetSliderValue(CSpriteHandle sprite, float value);
	// Text sprites only; other sprites answer (0, 0) and 0. SetSingleLine
	// also gives a font without a layout the left-aligned one.
	virtual void SetSingleLine(CSpriteHandle sprite, bool singleLine);
	virtual void SetCursorPosition(CSpriteHandle sprite, int cursor);
	virtual math::CVector2< int > GetCursorPosition(CSpriteHandle sprite, int cursor);
	virtual int GetCharacterAt(CSpriteHandle sprite, const math::CVector2< int >& point);
	// Fits the text rectangle into a widget of width x height: it keeps its
	// offset from the sprite's corner as a margin on both sides, and a
	// single-line font gets one line of height, so the text never runs out
	// of the widget. Nothing without a font.
	virtual void FitTextArea(CSpriteHandle sprite, int width, int height);
	// Where the text shows, relative to the sprite's corner; empty for
	// other sprites and for a text sprite without text.
	virtual CRect< int > GetTextBounds(CSpriteHandle sprite);

	int GetZOffset() const { return myZOffset; }
	bool IsScreenSpace() const { return myScreenSpace; }

private:
	int myZOffset;
	bool myScreenSpace;
};

} // end of namespace ui
} // end of namespace vorn

#endif
