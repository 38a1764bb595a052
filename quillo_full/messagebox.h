#ifndef QUILLO_MESSAGEBOX_H
#define QUILLO_MESSAGEBOX_H

#include <string>

#include "quillo_full/popupbox.h"

namespace quillo {

// The box that reports a result or a failure: a title, a text and one
// button. Confirming (the button or Enter) closes it and then runs its
// console line, if it has one; with a web link, clicking the text opens the
// link instead and closes the box without running the line. The texts are
// shown as given: callers localize them. The button says "Close" unless the
// box asks a question whose answer the button gives, which names it.
//
// A question may offer a second answer: a button to the left of the first
// that declines, closes the box and then runs a line of its own. Escape,
// and any other close, then declines too, so that the asker always hears
// one of the two answers. The second answer keeps things as they are (the
// first may lose what the player has): Return gives it as well, and its
// button shows so, in green with the Return key's arrow.
class CMessageBox : public CPopUpBox
{
public:
	// Opens web links; the game's is ShellOpen (http and https only).
	typedef bool ( *LinkOpener )( const std::string& link );

	// A long box has room for four lines of text instead of two; either
	// grows to its text (popupbox.h), so that its buttons lie below the
	// last line. A decline text makes the decline button. The shown command (if any) runs once,
	// as the box comes in: a question asked while another box waits for
	// its answer comes only after it.
	CMessageBox( vorn::ui::CWidget* parent, const std::string& text, const std::string& command,
		const std::string& title, const std::string& link, const std::string& buttonText = std::string(), bool isLong = false,
		const std::string& declineText = std::string(), const std::string& declineCommand = std::string(),
		const std::string& shownCommand = std::string() );

	void SlideIn() override;

	// Confirms; on a question, declines.
	void OnEnterPressed() override;
	void OnEscPressed() override;

	// Done, then the command (if any) runs, once.
	void Confirm();
	// Done, then the decline command (if any) runs, once.
	void Decline();
	// Done; the link is opened and the command does not run.
	void OpenLink();

	vorn::ui::CButtonWidget* GetButton() const { return myButton; }
	// Null unless the box offers the second answer.
	vorn::ui::CButtonWidget* GetDeclineButton() const { return myDeclineButton; }
	// The button whose answer Return gives.
	vorn::ui::CButtonWidget* GetReturnButton() const { return myDeclineButton ? myDeclineButton : myButton; }
	const std::string& GetCommand() const { return myCommand; }
	const std::string& GetLink() const { return myLink; }

	// Returns the opener used before.
	static LinkOpener SetLinkOpener( LinkOpener opener );

private:
	// The first answer given closes the box and runs its line.
	void Answer( const std::string& line );

	vorn::ui::CButtonWidget* myButton;
	vorn::ui::CButtonWidget* myDeclineButton;
	std::string myCommand;
	std::string myDeclineCommand;
	std::string myShownCommand;
	std::string myLink;
};

} // end of namespace quillo

#endif
