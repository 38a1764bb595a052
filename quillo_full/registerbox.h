#ifndef QUILLO_REGISTERBOX_H
#define QUILLO_REGISTERBOX_H

#include <string>

#include "quillo_full/popupbox.h"
#include "vorn/ui/checkboxwidget.h"
#include "vorn/ui/textinputwidget.h"

namespace quillo {

// Creates an account on the level-sharing service: e-mail address, user
// name, the password twice and the acceptance of the terms of use. The form
// is kept in the web interface at every submit and when the box goes, and
// filled in again when a box opens, so a failed attempt comes back as it
// was typed. Opened with a place of its own (the main menu's welcome offer)
// the box is in welcome mode: skipping or closing it declines the offer.
class CRegisterBox : public CPopUpBox
{
public:
	CRegisterBox( vorn::ui::CWidget* parent, const Position& shown, bool welcomeMode );
	~CRegisterBox() override;

	// Ignored while the box slides; in welcome mode it declines the offer,
	// as Skip does, whether the box slides or not.
	void Close() override;
	// Every close request through the handler, also while sliding.
	void OnEscPressed() override;
	// In welcome mode Escape declines the offer as Skip does, and the box
	// stays until the welcome page, faded out, closes it: a box waiting
	// behind it then comes over the logo, not over the page.
	bool ClosesOnEscape() const override { return !myWelcomeMode; }

	// E-mail, user name, password, repeat and round again.
	void FocusStep();
	void SubmitAction();
	void TermsAction();
	void SkipAction();

	bool IsWelcomeMode() const { return myWelcomeMode; }
	vorn::ui::CTextInputWidget* GetEmailInput() const { return myEmailInput; }
	vorn::ui::CTextInputWidget* GetUserNameInput() const { return myUserNameInput; }
	vorn::ui::CTextInputWidget* GetPasswordInput() const { return myPasswordInput; }
	vorn::ui::CTextInputWidget* GetRepeatInput() const { return myRepeatInput; }
	vorn::ui::CCheckboxWidget* GetTermsCheckbox() const { return myTermsCheckbox; }
	vorn::ui::CButtonWidget* GetTermsLink() const { return myTermsLink; }
	vorn::ui::CButtonWidget* GetSkipButton() const { return mySkipButton; }
	vorn::ui::CButtonWidget* GetSubmitButton() const { return mySubmitButton; }

private:
	void KeepForm();

	vorn::ui::CTextInputWidget* myEmailInput;
	vorn::ui::CTextInputWidget* myUserNameInput;
	vorn::ui::CTextInputWidget* myPasswordInput;
	vorn::ui::CTextInputWidget* myRepeatInput;
	vorn::ui::CCheckboxWidget* myTermsCheckbox;
	vorn::ui::CButtonWidget* myTermsLink;
	vorn::ui::CButtonWidget* mySkipButton;
	vorn::ui::CButtonWidget* mySubmitButton;
	bool myWelcomeMode;
	bool mySubmitted;
	// What the skip button runs, chosen once with the mode.
	std::string mySkipLine;
};

} // end of namespace quillo

#endif
