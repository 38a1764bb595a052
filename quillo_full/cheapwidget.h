#ifndef QUILLO_CHEAPWIDGET_H
#define QUILLO_CHEAPWIDGET_H

#include <string>

#include "quillo_full/camera.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/signalslot/signal.h"
#include "vorn/utils/signalslot/slottarget.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CSimpleUpdatableList;

typedef vorn::CSmartPtr< vorn::CSprite > CCheapSpriteHandle;

// A light sprite button: a sprite that plays its "mouse_over", "mouse_out",
// "mouse_down" and "mouse_up" animations as the pointer comes, goes, presses
// and lets go, may carry a hover text that flies in beside it, and reports
// through signals. It lives in a CCheapWidgetList, which does the hit tests
// and runs the hover texts' animations; a widget without a sprite is inert.
class CCheapWidget : public vorn::CSlotTarget
{
public:
	enum
	{
		TOOLTIP_AT_ONCE = 1,	// the hover text is shown and hidden at once
		TOOLTIP_FLYING = 2		// it flies in and out
	};

	// animations: the list's running animations, used for the hover text;
	// not owned, may be null (then a flying hover text does nothing).
	CCheapWidget( const CCheapSpriteHandle& sprite, CSimpleUpdatableList* animations );
	// Stops the hover text's running animations.
	~CCheapWidget() override;

	// Points are in the scene (screen) coordinates the controller hands
	// over. A sprite drawn without the camera is tested where the player
	// sees it: the point is first taken back to the display.
	virtual bool ContainsPoint( const CFloatPoint& point ) const;
	virtual void SetMouseOver( bool over );
	virtual void SetPressed( bool pressed );

	// Plays the hover animation for the current hover and selected state.
	void UpdateHoverAnimation();

	// The editor's current tool; the hover animations get a "selected_"
	// prefix while it is set.
	void SetSelected( bool selected );
	bool IsSelected() const { return myIsSelected; }

	// Shows or hides the text at once by the hover state.
	void SetTooltipSprite( const CCheapSpriteHandle& tooltip );
	const CCheapSpriteHandle& GetTooltipSprite() const { return myTooltip; }
	void SetTooltipMode( int mode ) { myTooltipMode = mode; }
	int GetTooltipMode() const { return myTooltipMode; }

	void ShowTooltip( const CCheapSpriteHandle& tooltip, int mode );
	void HideTooltip( const CCheapSpriteHandle& tooltip, int mode );

	// Empties the text sprite when it still shows the text.
	static void ClearTextIfShowing( const CCheapSpriteHandle& textSprite, const std::string& text );

	const CCheapSpriteHandle& GetSprite() const { return mySprite; }
	void SetValue( int value ) { myValue = value; }
	int GetValue() const { return myValue; }
	void SetDraggable( bool draggable ) { myIsDraggable = draggable; }
	bool IsDraggable() const { return myIsDraggable; }
	bool IsMouseOver() const { return myIsMouseOver; }
	bool IsPressed() const { return myIsPressed; }
	CSimpleUpdatableList* GetAnimations() const { return myAnimations; }

	// (value) on a release over the widget that was pressed.
	vorn::CSignal mySignalClick;
	// (value) when the pointer comes onto the widget and when it leaves.
	vorn::CSignal mySignalMouseOver;
	vorn::CSignal mySignalMouseOut;
	// (x, y): the new top-left corner of the sprite of a dragged widget;
	// the owner moves the sprite.
	vorn::CSignal mySignalDrag;
	// (x, y): the pointer, truncated, when the widget is pressed.
	vorn::CSignal mySignalPress;

private:
	CCheapWidget( const CCheapWidget& ) = delete;
	CCheapWidget& operator=( const CCheapWidget& ) = delete;

	CCheapSpriteHandle mySprite;
	int myValue;
	bool myIsDraggable;
	CCheapSpriteHandle myTooltip;
	int myTooltipMode;
	bool myIsSelected;
	CSimpleUpdatableList* myAnimations;
	bool myIsMouseOver;
	bool myIsPressed;
};

// Gives an editor button a hover text: a text sprite loaded from the file
// with the text, shown and hidden at once. The text is laid out by the rule
// of textframe.h: its paper grows upwards by the lines it takes, away from
// the toolbars below it.
void SetWidgetTooltip( CCheapWidget* widget, const std::string& text, const std::string& spriteFile );

// Where a hover text comes from and goes to: distance d beyond the side edge
// of the display nearer to the point p (a scene point), 3d above it. The
// answer is a scene point again.
CFloatPoint TooltipOffscreenPoint( const CFloatPoint& p, float distance );
// Where a hover text rests: d above p on the display, pushed in by d near
// the side edges and by 2.3d near the top and bottom.
CFloatPoint TooltipRestPoint( const CFloatPoint& p, float distance );

} // end of namespace quillo

#endif
