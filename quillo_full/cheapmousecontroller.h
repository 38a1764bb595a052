#ifndef QUILLO_CHEAPMOUSECONTROLLER_H
#define QUILLO_CHEAPMOUSECONTROLLER_H

#include "quillo_full/camera.h"
#include "vorn/gfx/mouseable.h"

namespace quillo {

class CCheapWidgetList;

// Feeds the engine mouse's pointer events to a list of sprite buttons. The
// events are stored as they come and applied once per frame by Update, on
// the owner's frame, where the buttons' signals then fire. While the
// desktop holds more widgets than the blocking threshold (a pop-up, a stop
// widget, a menu window) events are dropped, not queued.
class CCheapMouseController : public vorn::CMouseableImpl
{
public:
	// Registers with the mouse for its whole life. The owner deletes the
	// controller before the list.
	explicit CCheapMouseController( CCheapWidgetList* list );
	~CCheapMouseController() override;

	// Display pixels.
	void OnMouseMove( int x, int y ) override;
	void OnMouseButtonDown( int button ) override;
	void OnMouseButtonUp( int button ) override;
	// The whole screen and 100 pixels around it.
	vorn::CRect< int > GetRect() const override;

	// Applies the stored move to the list through the camera, then a press
	// or else a release (a press and a release of one frame take two
	// updates), and steps the hover animations in a frame without a move.
	// A press is applied where it came, a move after it in the same frame
	// at the next update.
	void Update();

	// Off, the hovered button lets go of the pointer and events are ignored
	// until it is set again.
	void SetEnabled( bool enabled );
	bool IsEnabled() const { return myEnabled; }

	// The last pointer received, in scene coordinates as Update converts it.
	CFloatPoint GetPointer() const;

	// Events are taken only while the desktop has at most this many child
	// widgets.
	int myBlockingThreshold;

private:
	bool TakesEvents() const;

	bool myEnabled;
	CCheapWidgetList* myList;
	bool myPressPending;
	bool myReleasePending;
	bool myButtonHeld;
	CFloatPoint myPointer;
	CFloatPoint myAppliedPointer;
	// Where the pointer is, heard also while events are not taken; at first
	// where the mouse last saw it.
	CFloatPoint mySeenPointer;
	// Where the pending press came.
	CFloatPoint myPressPointer;
};

} // end of namespace quillo

#endif
