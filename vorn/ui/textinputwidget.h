#ifndef VORN_UI_TEXTINPUTWIDGET_H
#define VORN_UI_TEXTINPUTWIDGET_H

#include <string>

#include "vorn/ui/widget.h"
#include "vorn/utils/signalslot/signal.h"

namespace vorn {
namespace ui {

// An editable line or block of text shown through a text sprite, with a
// cursor sprite while it has the keyboard focus. Editing keys become
// signals; the widget connects its own editing operations to most of them
// and leaves return, tab and escape (and up and down when single-line) to
// its owner.
//
// The text is UTF-8 and takes every typed character but the control
// characters; one that no font holds shows as the fonts' missing-glyph
// mark, so nothing of the text is hidden. The cursor is a byte index of the
// text that moves by whole characters: one step, one Backspace or Delete
// passes or takes a letter of any length.
class CTextInputWidget : public CWidget
{
public:
	// The engine's key codes of the editing keys.
	enum
	{
		KEY_BACKSPACE = 8,
		KEY_TAB = 9,
		KEY_RETURN = 13,
		KEY_ESCAPE = 27,
		KEY_DELETE = 127,
		KEY_UP = 273,
		KEY_DOWN = 274,
		KEY_RIGHT = 275,
		KEY_LEFT = 276,
		KEY_HOME = 278,
		KEY_END = 279
	};

	CTextInputWidget();
	CTextInputWidget(CWidget* parent, const CRect< int >& rect, bool relativeToParent, const std::string& name, const std::string& spriteFile, const std::string& cursorSpriteFile, bool singleLine);
	~CTextInputWidget() override;

	void OnMouseEvent(IEvent* event) override;
	void OnKeyboardEvent(IEvent* event) override;
	void OnFocusEvent(IEvent* event) override;
	void UpdateSprite() override;
	void ApplyZ() override;

	virtual void SetText(const std::string& text);
	virtual std::string GetText() const { return myText; }
	virtual void Backspace();
	virtual void DeleteChar();
	// The code point goes in at the cursor as UTF-8; a number that is no
	// code point is left out.
	virtual void InsertChar(int c);
	virtual void CursorLeft();
	virtual void CursorRight();
	virtual void CursorDown();
	virtual void CursorUp();
	virtual void CursorHome();
	virtual void CursorEnd();
	virtual void SetCursorAt(const CPoint& point);
	virtual void StoreText(const std::string& text);

	// What a key typed: inserted when the input takes it.
	void TypeCharacter(int character);
	// Whether the input takes the character (a Unicode code point): any but
	// the control characters (below 32, 127 to 159) and numbers that are no
	// code point.
	static bool TakesCharacter(int character);

	std::string GetDisplayText(const std::string& text) const;
	void SetPasswordMode(bool on) { myPasswordMode = on; }
	bool GetPasswordMode() const { return myPasswordMode; }
	int GetCursor() const { return myCursorPos; }
	bool IsCursorShown() const { return myCursorShown; }
	CSpriteHandle GetCursorSprite() const { return myCursorSprite; }

	CSignal myOnBackspace;
	CSignal myOnEnter;
	CSignal myOnTab;
	CSignal myOnUp;
	CSignal myOnDown;
	CSignal myOnLeft;
	CSignal myOnRight;
	CSignal myOnDelete;
	CSignal myOnHome;
	CSignal myOnEnd;
	CSignal myOnEscape;

protected:
	void ConnectDefaultKeys(bool singleLine);
	// The cursor's index in the text shown and back: the same but in
	// password mode, which shows a one-byte star for each character.
	int ToDisplayIndex(int index) const;
	int FromDisplayIndex(int index) const;
	void UpdateCursor();
	void ShowCursor();
	void HideCursor();

	std::string myText;
	std::string myCursorSpriteFile;
	CSpriteHandle myCursorSprite;
	int myCursorPos;
	bool myCursorShown;
	bool myPasswordMode;
};

} // end of namespace ui
} // end of namespace vorn

#endif
