#ifndef QUILLO_CHEAPWIDGETLIST_H
#define QUILLO_CHEAPWIDGETLIST_H

#include <vector>

#include "quillo_full/cheapwidget.h"
#include "quillo_full/ui/simpleupdatable.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The sprite buttons of one owner: hit tests in the order the buttons were
// added (the first added wins, whatever the sprites' depths), the hovered
// and the pressed button, and the running hover-text animations. Points are
// scene (screen) coordinates.
class CCheapWidgetList
{
public:
	CCheapWidgetList();
	// Deletes the buttons, then the running animations.
	~CCheapWidgetList();

	// A new button over the sprite (the button keeps its own reference),
	// owned by the list.
	CCheapWidget* AddWidget( const CCheapSpriteHandle& sprite );
	// Takes every entry of the widget out, each by moving the last entry
	// into its place (the order of the others changes), and deletes the
	// widget, also when it was not in the list.
	void RemoveWidget( CCheapWidget* widget );
	// Deletes every button; the running animations go on.
	void Clear();

	void OnMouseMove( const CFloatPoint& point );
	void OnMouseButtonDown();
	void OnMouseButtonUp();
	// The hovered button lets go of the pointer: it mouses out and its
	// hover text vanishes at once; nothing stays hovered or pressed.
	void ResetHover();

	CCheapWidget* FindWidgetAt( const CFloatPoint& point ) const;

	// Steps the hover-text animations by the time since the last step,
	// once more than 10 ms have passed (the global clock).
	void StepAnimations();

	void SetButtonHeld( bool held ) { myButtonHeld = held; }
	CCheapWidget* GetHovered() const { return myHovered; }
	CCheapWidget* GetPressed() const { return myPressed; }
	const std::vector< CCheapWidget* >& GetWidgets() const { return myWidgets; }
	CSimpleUpdatableList& GetAnimations() { return myAnimations; }

private:
	CCheapWidgetList( const CCheapWidgetList& ) = delete;
	CCheapWidgetList& operator=( const CCheapWidgetList& ) = delete;

	std::vector< CCheapWidget* > myWidgets;
	CCheapWidget* myHovered;
	CCheapWidget* myPressed;
	CSimpleUpdatableList myAnimations;
	CFloatPoint myLastPoint;
	// The sprite's top-left corner minus the pointer, at the press.
	CFloatPoint myDragOffset;
	bool myButtonHeld;
	vorn::CTimer myAnimationTimer;
};

} // end of namespace quillo

#endif
