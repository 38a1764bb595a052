#ifndef QUILLO_NEWSTARBOX_H
#define QUILLO_NEWSTARBOX_H

#include <string>

#include "quillo_full/popupbox.h"

namespace quillo {

// Tells the player that a new star was earned for finding more than one
// solution of a level. Its two lines are English whatever the language;
// only its button follows the language.
class CNewStarBox : public CPopUpBox
{
public:
	explicit CNewStarBox( vorn::ui::CWidget* parent );

	vorn::ui::CButtonWidget* GetCloseButton() const { return myCloseButton; }

	static const char* const FIRST_LINE;
	static const char* const SECOND_LINE;

private:
	void CloseBox() { myIsDone = true; }

	vorn::ui::CButtonWidget* myCloseButton;
};

} // end of namespace quillo

#endif
