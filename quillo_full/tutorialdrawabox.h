#ifndef QUILLO_TUTORIALDRAWABOX_H
#define QUILLO_TUTORIALDRAWABOX_H

#include <string>
#include <vector>

#include "quillo_full/tutorialrunner.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The built-in first tutorial, four pages: draw a box, a right click erases,
// Escape opens the menu, the space bar resets the level. Each page comes
// 2000 ms into its time and leaves on its own action (no sooner than 3500
// ms into its time); once the menu was opened, the last two pages also
// leave by themselves after 15000 ms.
//
// Runner time moves by exactly 15 ms per update that comes at least 15 ms
// after the last, on the application clock, so a slow frame or a window
// without focus slows the tutorial instead of skipping pages.
class CTutorialDrawABox : public ITutorialRunner
{
public:
	CTutorialDrawABox();
	~CTutorialDrawABox() override;

	int GetType() const override { return 0; }
	bool IsFinished() const override { return myIsFinished; }
	void Update() override;
	// Sends the current page away; lost before the page has appeared, and
	// held until 3500 ms into the page's time.
	void NextStep() override;

	void OnDrawObject(int shapeKind) override;
	void OnEraseObject() override;
	void OnResetLevel() override;
	void OnAccessMenu() override;

	int GetStep() const { return myStep; }
	int GetElapsed() const { return myElapsed; }
	bool HasLateTimeout() const { return myLateTimeout; }
	bool IsAdvancePending() const { return myAdvancePending; }
	const std::vector< std::string >& GetPages() const { return myPages; }
	const vorn::CSmartPtr< vorn::CSprite >& GetPageSprite() const { return myPageSprite; }

	enum
	{
		STEP_DRAW = 0,
		STEP_ERASE = 1,
		STEP_MENU = 2,
		STEP_RESET = 3
	};

private:
	CTutorialDrawABox( const CTutorialDrawABox& ) = delete;
	CTutorialDrawABox& operator=( const CTutorialDrawABox& ) = delete;

	void AdvanceOn(int step);

	vorn::CTimer myClock;
	int myElapsed;
	std::vector< std::string > myPages;
	int myStep;
	vorn::CSmartPtr< vorn::CSprite > myPageSprite;
	bool myIsFinished;
	bool myLateTimeout;
	bool myAdvancePending;
};

} // end of namespace quillo

#endif
