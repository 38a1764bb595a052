#ifndef QUILLO_LOADLEVELWIDGET_H
#define QUILLO_LOADLEVELWIDGET_H

#include <string>
#include <vector>

#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/modifiedbuttonwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/utils/signalslot/signal.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The full-screen menu in which the player picks any level of the level
// list by its number: a strip of numbered buttons that two arrows scroll by
// one button, and an exit button. The first entry of the level list (index
// 0) and the last get no button. The menu never starts a level or closes
// itself: it reports the chosen index through mySignalLevelChosen, and its
// exit only fades to black and marks it closing; its owner deletes it more
// than 1450 ms later.
class CLoadLevelWidget : public vorn::ui::CWidget
{
public:
	enum
	{
		FIRST_BUTTON_X = 92,
		BUTTON_Y = 603,
		BUTTON_W = 112,
		BUTTON_H = 125,
		// A button's width and the gap of 10 after it.
		SCROLL_STEP = 122
	};

	CLoadLevelWidget( vorn::ui::CWidget* parent, const vorn::CRect< int >& rect, const std::string& name );
	~CLoadLevelWidget() override;

	// Fades to black over 1400 ms and marks the menu closing; a second
	// call does nothing.
	void StartClosing();

	bool IsClosing() const { return myIsClosing; }
	unsigned int GetClosingTime() const { return myClosingTime; }
	// The menu's clock, on the global timer; its owner reads it too.
	const vorn::CTimer& GetTimer() const { return myTimer; }

	// Moves the strip one button back (only when it has been scrolled on)
	// or on (only while the last button is not fully in view).
	void StepBack();
	void StepForward();

	const std::vector< vorn::ui::CModifiedButtonWidget* >& GetLevelButtons() const { return myLevelButtons; }
	vorn::ui::CButtonWidget* GetPrevButton() const { return myPrevButton; }
	vorn::ui::CButtonWidget* GetNextButton() const { return myNextButton; }
	vorn::ui::CButtonWidget* GetExitButton() const { return myExitButton; }

	// (int index) of the clicked level button.
	vorn::CSignal mySignalLevelChosen;

private:
	CLoadLevelWidget( const CLoadLevelWidget& ) = delete;
	CLoadLevelWidget& operator=( const CLoadLevelWidget& ) = delete;

	void OnLevelButton( int index );
	void MoveStrip( int dx );

	bool myIsClosing;
	unsigned int myClosingTime;
	vorn::CTimer myTimer;
	vorn::ui::CButtonWidget* myPrevButton;
	vorn::ui::CButtonWidget* myNextButton;
	vorn::ui::CButtonWidget* myExitButton;
	std::vector< vorn::ui::CModifiedButtonWidget* > myLevelButtons;
};

} // end of namespace quillo

#endif
