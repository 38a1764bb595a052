#ifndef QUILLO_POPUPWINDOW_H
#define QUILLO_POPUPWINDOW_H

#include "vorn/utils/math/vector2.h"

namespace quillo {

// The base of every pop-up window: a hidden place off the screen and a
// shown one on it, between which the window slides a little at each step of
// the pop-up handler, a done flag through which the window asks to be
// closed, and the Escape and Enter hooks. What a position means is the
// window's own business (MoveTo).
class IPopUpWindow
{
public:
	typedef vorn::math::CVector2< float > Position;

	// How far in front of the widgets made before it a window's pictures
	// lie, so that it is also drawn over the pictures that are no widgets
	// but lie among them (the map's star counter, the shades of the editor's
	// menu, laid at its deepest picture's depth). Every window is lifted
	// alike: the one that came last, the frontmost widget, is drawn over all
	// the others, also over the window it took the place of as that slides
	// out under it.
	enum { SPRITE_Z_OFFSET = -40 };

	// Starts, still, at the hidden position.
	IPopUpWindow( const Position& shown, const Position& hidden );
	virtual ~IPopUpWindow() { }

	virtual void ApplyPosition() { MoveTo( myCurrentPosition ); }
	// One step: 35 % of the remaining way, or, within a squared distance of
	// 0.1, the target itself without a move.
	virtual void Update();
	virtual void MoveTo( const Position& ) { }
	virtual Position GetTargetPosition() const { return myTargetPosition; }
	virtual Position GetCurrentPosition() const { return myCurrentPosition; }
	virtual void SetCurrentPosition( const Position& position ) { myCurrentPosition = position; }
	virtual void SlideOut() { myTargetPosition = myHiddenPosition; }
	virtual void SlideIn() { myTargetPosition = myShownPosition; }
	virtual bool IsMoving() const;
	virtual bool IsDone() const { return myIsDone; }
	virtual void Close() { myIsDone = true; }
	virtual void OnEscPressed() { }
	virtual void OnEnterPressed() { }
	// Whether Escape closes the window once it has heard it; a window that
	// another closes when its answer has run its course answers false.
	virtual bool ClosesOnEscape() const { return true; }
	// Whether a pop-up asked for while this window is shown waits its turn
	// behind it; a window that asks the player nothing gives way.
	virtual bool WaitsForAnswer() const { return true; }

	const Position& GetShownPosition() const { return myShownPosition; }
	const Position& GetHiddenPosition() const { return myHiddenPosition; }

protected:
	Position myTargetPosition;
	Position myCurrentPosition;
	Position myHiddenPosition;
	Position myShownPosition;
	bool myIsDone;
};

} // end of namespace quillo

#endif
