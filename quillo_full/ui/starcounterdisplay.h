#ifndef QUILLO_UI_STARCOUNTERDISPLAY_H
#define QUILLO_UI_STARCOUNTERDISPLAY_H

#include "quillo_full/numericfilter.h"
#include "quillo_full/ui/simpleupdatable.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The island map's small star counter: a star icon and "x N" in the top-left
// corner of the screen, drawn without the camera. It fades in when the map
// shows it and out again by itself 5 seconds later unless pinned. A star the
// ball collects flies in as a big star, swells on its way and melts into the
// counter, where a second big star pulses; the number changes only when the
// star has arrived. A star that does not count floats up and away.
//
// It runs on the application clock (its timer part): nothing moves while the
// window has no focus. The map owns it and drives it: Update every frame,
// the collections, the hover of the top-left corner and recounts.
class StarCounterDisplay : public vorn::CTimer
{
public:
	// Reads the player's star total from the level list's star manager.
	StarCounterDisplay();
	~StarCounterDisplay() override;

	// Steps the animations by a fixed 16 ms at most every 17 ms of the
	// clock, shows a number that has come due and hides the counter when
	// its time is up.
	void Update();

	// Shown for 5000 ms from now; each Show pushes the time out again.
	void Show();
	// Shown while the mouse is over the corner; a hidden counter only.
	void ShowByHover();
	void HideIfShownByHover();
	// Shown for good, above the map.
	void ShowPinned();
	// Fades out; a fade still running turns back from where it stands.
	void Hide();

	// One more star; the number changes 1500 ms from now, when the star
	// that flies in has arrived.
	void AddStar();
	// Reads the total again; with pulse the counter's star pulses.
	void Recount( bool pulse );

	// A big star from the screen position to the counter (a star that
	// counts).
	void FlyStarToCounter( const vorn::math::CVector2< float >& position );
	// A big star that floats up from the screen position and fades (a star
	// that does not count).
	void FloatStarAway( const vorn::math::CVector2< float >& position );

	// True for 1650 ms after a fly-in and 1500 ms after a float-away.
	bool IsFlyInRunning() const;
	bool IsPending() const { return false; }

	// Makes the two counter sprites when they are missing, and writes the
	// number when it is due.
	void RefreshText();

	// A big star over the counter's star: invisible until shortly before
	// arrival ms, opaque at arrival - 75 ms, then growing to five times its
	// size while it fades out over growth ms. arrival is at least 75.
	void PulseStar( int arrival, int growth );

	// Read by the tests and the map.
	int GetStarCount() const { return myStarCount; }
	int GetShownMode() const { return myShownMode; }
	unsigned int GetAutoHideTime() const { return myAutoHideTime; }
	const vorn::CSmartPtr< vorn::CSprite >& GetTextSprite() const { return myTextSprite; }
	const vorn::CSmartPtr< vorn::CSprite >& GetStarSprite() const { return myStarSprite; }
	// The running tweens; the tests step them by exact amounts.
	CSimpleUpdatableList& GetAnimations() { return myAnimations; }

	enum
	{
		MODE_HIDDEN = 0,
		MODE_SHOWN = 1,
		MODE_SHOWN_BY_HOVER = 2
	};

private:
	StarCounterDisplay( const StarCounterDisplay& ) = delete;
	StarCounterDisplay& operator=( const StarCounterDisplay& ) = delete;

	void MakeCounterSprites();
	// Fades a counter sprite towards the alpha; a fade still running on it
	// is turned around instead.
	void FadeCounterSprite( const vorn::CSmartPtr< vorn::CSprite >& sprite, int from, int to );
	// A new big star, its turning centre and size set, centred on the start
	// of a fly-in or float-away from position.
	vorn::CSmartPtr< vorn::CSprite > LaunchBigStar( const vorn::math::CVector2< float >& position, vorn::math::CVector2< float >& start );

	unsigned int myLastUpdate;
	unsigned int myBusyUntil;
	unsigned int myTextRefreshTime;
	unsigned int myAutoHideTime;
	int myStarCount;
	int myShownMode;
	CSimpleUpdatableList myAnimations;
	CFilterWaitTill myArrivalFilter;
	CFilterWaitTill myPulseFilter;
	vorn::CSmartPtr< vorn::CSprite > myTextSprite;
	vorn::CSmartPtr< vorn::CSprite > myStarSprite;
};

} // end of namespace quillo

#endif
