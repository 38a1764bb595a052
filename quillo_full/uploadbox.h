#ifndef QUILLO_UPLOADBOX_H
#define QUILLO_UPLOADBOX_H

#include <string>

#include "quillo_full/popupbox.h"
#include "vorn/ui/textinputwidget.h"

namespace quillo {

// Asks for the name, the description and the tags of a level before it is
// shared, and hands them with the level file to the web interface's upload.
// It keeps nothing: the next upload box starts empty.
class CUpload : public CPopUpBox
{
public:
	CUpload( vorn::ui::CWidget* parent, const std::string& levelFile );

	// Name to description, description to tags, tags back to the name.
	void FocusStep();
	void UploadAction();
	void CancelAction() { Close(); }

	const std::string& GetLevelFile() const { return myLevelFile; }
	vorn::ui::CTextInputWidget* GetNameInput() const { return myNameInput; }
	vorn::ui::CTextInputWidget* GetDescriptionInput() const { return myDescriptionInput; }
	vorn::ui::CTextInputWidget* GetTagsInput() const { return myTagsInput; }
	vorn::ui::CButtonWidget* GetCancelButton() const { return myCancelButton; }
	vorn::ui::CButtonWidget* GetUploadButton() const { return myUploadButton; }

private:
	vorn::ui::CTextInputWidget* myNameInput;
	vorn::ui::CTextInputWidget* myDescriptionInput;
	vorn::ui::CTextInputWidget* myTagsInput;
	vorn::ui::CButtonWidget* myCancelButton;
	vorn::ui::CButtonWidget* myUploadButton;
	std::string myLevelFile;
};

} // end of namespace quillo

#endif
