#ifndef QUILLO_UTILS_MAPTUTORIAL_H
#define QUILLO_UTILS_MAPTUTORIAL_H

#include "quillo_full/utils/maphint.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// Shows the pages of one map hint over the island map, one after the other.
// A page's picture fades in 2 s into the page and fades out when the page
// ends: on its map event or after its timeout, but never before the page
// has been up for 3.5 s, so that a hint cannot flash by.
//
// Page time advances by exactly 15 ms per step, at most one step per
// update, on the application clock: a slow frame or a window without focus
// slows the hint down rather than skipping pages.
class CMapTutorial
{
public:
	enum
	{
		STEP_MS = 15,
		PICTURE_DELAY_MS = 2000,
		FADE_MS = 1400,
		MINIMUM_PAGE_MS = 3500,
		REMOVAL_DELAY_MS = 1500
	};

	CMapTutorial();
	// A shown picture disappears at once.
	~CMapTutorial();

	// Takes a copy of the hint and starts at its first page; a picture still
	// shown goes without fading.
	void Start( const MapHint& hint );
	void Update();
	// Ends the current page when it waits for this event; an event that comes
	// before the page's picture is lost.
	void OnEvent( int event );
	// Ends the current page, or asks for its end at the minimum page time.
	void NextPage();

	// True once the last page has ended.
	bool IsFinished() const { return myHint.pages.empty(); }
	int GetElapsed() const { return myElapsed; }
	int GetPagesLeft() const { return static_cast< int >( myHint.pages.size() ); }
	// Null once the last page has ended.
	const MapTutorialPage* GetCurrentPage() const { return myHint.pages.empty() ? nullptr : &myHint.pages.front(); }
	const vorn::CSmartPtr< vorn::CSprite >& GetPicture() const { return myPicture; }

private:
	CMapTutorial( const CMapTutorial& ) = delete;
	CMapTutorial& operator=( const CMapTutorial& ) = delete;

	void ShowPicture( const MapTutorialPage& page );

	vorn::CTimer myStepTimer;
	int myElapsed;
	MapHint myHint;
	vorn::CSmartPtr< vorn::CSprite > myPicture;
	bool myEndRequested;
};

} // end of namespace quillo

#endif
