#ifndef QUILLO_UI_SLIDESHOW_H
#define QUILLO_UI_SLIDESHOW_H

#include <list>
#include <memory>
#include <string>

#include "quillo_full/popupwindow.h"
#include "vorn/gfx/sprite.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetspriteadapter.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

// A pop-up window that shows pictures one after the other, each for its own
// time, and then runs a console line (the credits). It never slides and has
// no controls: its slides' sprites, fixed to the screen, are all it draws.
// Like a box it is a widget on the desktop, over the whole screen, and its
// slide lies where a box's pictures lie: in front of every widget made
// before it (the menu it was opened from), lifted as far as a box's, so
// that the box it was opened from slides out under the first slide.
//
// The file: a root of any name with an optional "CommandAtEnd" child and
// "Slide" children whose "filename" (a sprite file or an image under data/)
// and "wait_time" (milliseconds) attributes describe the slides in order.
class CSlideShow : public IPopUpWindow, public vorn::ui::CWidget
{
public:
	struct CSlide
	{
		CSlide();
		~CSlide();
		// Reading takes each attribute the element has.
		void Serialize( vorn::CXmlSerializer& xml );

		std::string myFileName;
		// 0 when no "wait_time" was read.
		unsigned int myWaitTime;
		vorn::CSmartPtr< vorn::CSprite > mySprite;
		// The sprite was asked for once (a refused file is not asked for
		// again at every step).
		bool myIsMade;
	};

	// Reads the file at once; the first slide's time counts from here. A
	// missing or unreadable file leaves one empty slide and no command.
	CSlideShow( vorn::ui::CWidget* parent, const std::string& fileName );
	~CSlideShow() override;

	// Reading clears the slides first (the command stays unless the file
	// has one).
	void Serialize( vorn::CXmlSerializer& xml );
	// No slides, the timer restarted, not finished.
	void Clear();

	// One step: ends the first slide once its time is over its wait (at
	// most one per step), runs the command after the last one, and makes the
	// sprite of the slide now first.
	void Update() override;
	bool IsMoving() const override { return false; }
	bool IsDone() const override { return myIsFinished; }
	void Close() override { myIsFinished = true; }
	// Escape ends the show as its last slide would: the command runs (the
	// credits go back to the options they came from).
	void OnEscPressed() override;
	// The slide shown takes the show's depth.
	void ApplyZ() override;

	const std::list< std::unique_ptr< CSlide > >& GetSlides() const { return mySlides; }
	const std::string& GetCommandAtEnd() const { return myCommandAtEnd; }

	// Where the example file is written when its folder exists.
	static const char* const EXAMPLE_FILE;

private:
	// No slides left; finished, then the command runs, once.
	void Finish();

	vorn::ui::CWidgetSpriteAdapter mySpriteAdapterOfShow;
	bool myIsFinished;
	std::list< std::unique_ptr< CSlide > > mySlides;
	// On the application clock, which stands still while the window has no
	// focus.
	vorn::CTimer mySlideTimer;
	std::string myCommandAtEnd;
};

} // end of namespace quillo

#endif
