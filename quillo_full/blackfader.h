#ifndef QUILLO_BLACKFADER_H
#define QUILLO_BLACKFADER_H

#include <string>
#include <vector>

#include "vorn/gfx/sprite.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// What the fader needs of the mouse cursor: it hides the cursor while the
// display is nearly black and shows it again as the picture clears. The
// game's cursor registers itself with SetFaderCursor; without one the fader
// leaves the pointer alone.
class IFaderCursor
{
public:
	virtual ~IFaderCursor() {}
	virtual bool IsHidden() const = 0;
	virtual void Hide() = 0;
	virtual void Show() = 0;
};

void SetFaderCursor( IFaderCursor* cursor );
IFaderCursor* GetFaderCursor();

// The black picture over the whole display that screen changes fade to and
// from. The progress p runs from 0 (black) to 1 (clear); the picture's alpha
// is (1 - p) x 280, so the display stays fully black for the first eleventh
// or so of a fade from black.
class CBlackFader
{
public:
	enum
	{
		MODE_IDLE = 0,
		MODE_TO_BLACK = 1,
		MODE_FROM_BLACK = 2
	};

	CBlackFader();

	// A new fade replaces a running one at once.
	void StartFadeToBlack( unsigned int ms );
	void StartFadeFromBlack( unsigned int ms );

	void Step();

	float GetProgress() const;
	int GetMode() const { return myMode; }
	int GetFrame() const { return myFrame; }
	vorn::CSprite* GetSprite() const { return mySprite.Get(); }

private:
	void Start( int mode, unsigned int ms );
	void ShowFrame( int frame );

	int myMode;
	int myFrame;
	vorn::CSmartPtr< vorn::CSprite > mySprite;
	vorn::CTimer myTimer;
	unsigned int myDuration;
	std::vector< std::string > myFrames;
};

// The one job that steps the fader every 8 ms. It lives until its end time,
// which every fade call moves to 250 ms past the fade's end; deleting it
// deletes the fader and so takes the black picture away.
class CBlackFaderUpdator : public vorn::CFakeThread
{
public:
	explicit CBlackFaderUpdator( unsigned int endTime );
	~CBlackFaderUpdator() override;

	void Update() override;

	CBlackFader* GetFader() const { return myFader; }
	unsigned int GetEndTime() const { return myEndTime; }
	void SetEndTime( unsigned int endTime ) { myEndTime = endTime; }

private:
	CBlackFaderUpdator( const CBlackFaderUpdator& ) = delete;
	CBlackFaderUpdator& operator=( const CBlackFaderUpdator& ) = delete;

	CBlackFader* myFader;
	unsigned int myEndTime;
};

// The live fader job, or null.
CBlackFaderUpdator* GetBlackFaderJob();

void FadeToBlack( unsigned int ms );
void FadeFromBlack( unsigned int ms );

// Loads the fader's pictures (and the brush pictures) into the graphics
// back end ahead of use, and frees the fader's pictures again.
void PreloadFaderImages();
void UnloadFaderImages();

} // end of namespace quillo

#endif
