#ifndef QUILLO_TUTORIALGENERIC_H
#define QUILLO_TUTORIALGENERIC_H

#include <list>
#include <string>

#include "quillo_full/tutorialrunner.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// One page of a tutorial file ("TutorialPage"): its sprite file, the event
// that sends it away, and a timeout that does so when useTimeout is set.
struct TutorialPage
{
	std::string imageFilename;
	int eventTrigger = ITutorialRunner::EVENT_DRAW_NONE;
	unsigned int timeout = 0;
	bool useTimeout = false;

	// The attributes "image_filename", "event_trigger" (an event name),
	// "timeout" and "use_timeout"; a missing one keeps its default, an
	// unknown event name reads as "event_draw_none".
	void Serialize( vorn::CXmlSerializer& xml );
};

// A tutorial read from a file (root "TutorialGeneric", one "TutorialPage"
// per page): the front page comes 2000 ms into its time and leaves on its
// event or its timeout, never before 3500 ms. A page that waits for
// "event_draw_none" without a timeout stays for good. The pages go at the
// same fixed pace as the draw-a-box tutorial's.
class CTutorialGeneric : public ITutorialRunner
{
public:
	CTutorialGeneric();
	~CTutorialGeneric() override;

	int GetType() const override { return 1; }
	bool IsFinished() const override { return myIsFinished; }
	// Replaces the pages by those of the file; a file that cannot be read
	// leaves none, and the tutorial finishes at its first step.
	void Load(const std::string& file) override;
	void Update() override;
	void NextStep() override;
	// Sends the front page away when it waits for this event.
	void OnEvent(int code) override;

	// Writes the pages back in the file's form, event names and all.
	bool Save(const std::string& file) const;
	// The root element's children, both ways.
	void Serialize( vorn::CXmlSerializer& xml );

	const std::list< TutorialPage >& GetPages() const { return myPages; }
	int GetElapsed() const { return myElapsed; }
	bool IsAdvancePending() const { return myAdvancePending; }
	const vorn::CSmartPtr< vorn::CSprite >& GetPageSprite() const { return myPageSprite; }

private:
	CTutorialGeneric( const CTutorialGeneric& ) = delete;
	CTutorialGeneric& operator=( const CTutorialGeneric& ) = delete;

	vorn::CTimer myClock;
	int myElapsed;
	std::list< TutorialPage > myPages;
	vorn::CSmartPtr< vorn::CSprite > myPageSprite;
	bool myIsFinished;
	bool myAdvancePending;
};

} // end of namespace quillo

#endif
