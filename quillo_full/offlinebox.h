#ifndef QUILLO_OFFLINEBOX_H
#define QUILLO_OFFLINEBOX_H

#include "quillo_full/popupbox.h"
#include "vorn/ui/checkboxwidget.h"

namespace quillo {

// Follows the login box's play-offline button: says what needs the
// internet, offers to stay offline at the next starts too, and either plays
// offline or goes back to the login box. The permanent choice is the game
// option playOffline, changed only by the play-offline button.
class COfflineBox : public CPopUpBox
{
public:
	explicit COfflineBox( vorn::ui::CWidget* parent );

	// playOffline becomes the check box's state (so an earlier permanent
	// choice is undone when it is unchecked); then done.
	void PlayOffline();
	// Back to the login box, which replaces this one.
	void Cancel();

	vorn::ui::CButtonWidget* GetCancelButton() const { return myCancelButton; }
	vorn::ui::CButtonWidget* GetPlayOfflineButton() const { return myPlayOfflineButton; }
	vorn::ui::CCheckboxWidget* GetPermanentCheckBox() const { return myPermanentCheckBox; }

private:
	vorn::ui::CButtonWidget* myCancelButton;
	vorn::ui::CButtonWidget* myPlayOfflineButton;
	vorn::ui::CCheckboxWidget* myPermanentCheckBox;
};

} // end of namespace quillo

#endif
