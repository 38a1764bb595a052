#ifndef QUILLO_LOGINBOX_H
#define QUILLO_LOGINBOX_H

#include "quillo_full/popupbox.h"
#include "vorn/ui/checkboxwidget.h"
#include "vorn/ui/textinputwidget.h"

namespace quillo {

// Asks for the account's e-mail address and password, offers to remember
// them and leads on to sign-up, to the lost-password page and to playing
// offline. The login itself, its checks and messages are the web
// interface's. Whenever the box goes, whatever replaced or closed it, the
// account data go into the web interface's user-info record and its file is
// written.
class CLoginBox : public CPopUpBox
{
public:
	explicit CLoginBox( vorn::ui::CWidget* parent );
	~CLoginBox() override;

	// Ignored while the box slides.
	void Close() override;

	// E-mail input to password input and back.
	void FocusStep();
	// Hands the two texts, as typed, to the login.
	void LoginAction();
	void LostPasswordAction();
	void RegisterAction();
	void PlayOfflineAction();

	vorn::ui::CTextInputWidget* GetEmailInput() const { return myEmailInput; }
	vorn::ui::CTextInputWidget* GetPasswordInput() const { return myPasswordInput; }
	vorn::ui::CButtonWidget* GetPlayOfflineButton() const { return myPlayOfflineButton; }
	vorn::ui::CButtonWidget* GetRegisterButton() const { return myRegisterButton; }
	vorn::ui::CButtonWidget* GetLoginButton() const { return myLoginButton; }
	vorn::ui::CButtonWidget* GetTroubleLink() const { return myTroubleLink; }
	vorn::ui::CCheckboxWidget* GetRememberMe() const { return myRememberMe; }

private:
	void StoreAccount();

	vorn::ui::CTextInputWidget* myEmailInput;
	vorn::ui::CTextInputWidget* myPasswordInput;
	vorn::ui::CButtonWidget* myPlayOfflineButton;
	vorn::ui::CButtonWidget* myRegisterButton;
	vorn::ui::CButtonWidget* myLoginButton;
	vorn::ui::CButtonWidget* myTroubleLink;
	vorn::ui::CCheckboxWidget* myRememberMe;
};

} // end of namespace quillo

#endif
