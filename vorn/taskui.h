#ifndef VORN_TASKUI_H
#define VORN_TASKUI_H

#include <string>

#include "vorn/eventbridge.h"
#include "vorn/keyevent.h"
#include "vorn/tasks/task.h"
#include "vorn/ui/uimouse.h"

namespace vorn {

// The ui's view of the engine mouse: the position and buttons the task has
// seen, and the cursor requests through the event bridge.
class CVornToUiMouse : public ui::IMouse
{
public:
	CVornToUiMouse() : myButtons( 0 ), myX( 0 ), myY( 0 ), myPreviousX( 0 ), myPreviousY( 0 ) {}

	ui::CPoint GetPosition() const override { return ui::CPoint( myX, myY ); }
	ui::CPoint GetRelativeMotion() const override { return ui::CPoint( myPreviousX - myX, myPreviousY - myY ); }
	int GetButtons() const override { return myButtons; }
	void HideCursor() override;
	void ShowCursor() override;
	void SetCursor(int kind) override;

	void MoveTo(int x, int y);
	void SetButton(int button, bool down);

private:
	int myButtons;
	int myX;
	int myY;
	int myPreviousX;
	int myPreviousY;
};

class CVornToUiKeyboard : public ui::IKeyboard
{
public:
	void OnKeyDown(int key) override {}
	void OnKeyUp(int key) override {}
};

namespace impl {

// The keyboard listener and the key event both name their key handlers
// OnKeyDown and OnKeyUp; these two layers keep the two roles apart.
class CUiKeyboardListenerPart : public IKeyboardListener
{
public:
	void OnKeyDown(int key) final { OnEngineKeyDown( key ); }
	void OnKeyUp(int key) final { OnEngineKeyUp( key ); }
	virtual void OnEngineKeyDown(int key) = 0;
	virtual void OnEngineKeyUp(int key) = 0;
};

class CUiKeyEventPart : public IKeyEvent
{
public:
	void OnKeyDown(int key) final { Execute( key ); }
	void OnKeyUp(int key) final { Execute( key ); }
};

} // end of namespace impl

// Task type "ui": turns the engine's key and mouse events into widget events
// for the desktop, repeats held keys every frame, and pastes the clipboard on
// the line "PasteText()". A key that arrives while a text input has the
// keyboard focus is typed there, and no binding of key-event priority 5 and
// above hears it or its release, wherever the focus has gone by the frame's
// dispatch; a key that arrives while none has it reaches the bindings even
// when an earlier key of the frame gives one the focus.
class CUiTask : public CTask, public impl::CUiKeyboardListenerPart, public IMouseListener, public IWindowListener, public impl::CUiKeyEventPart
{
public:
	enum { KEY_EVENT_PRIORITY = 5 };
	// A paste types at most this many characters. Every character re-lays
	// the whole text of the field it goes to, so a clipboard holding a long
	// document would otherwise freeze the game for minutes.
	enum { MAX_PASTE_CHARACTERS = 4096 };

	CUiTask();
	~CUiTask() override;

	using CTask::Init;
	bool Init() override;
	void Update() override;
	void OnKill() override;
	// Answers false for every line, as not taken.
	bool HandleConsoleCommand(const std::string& line) override;

	void OnEngineKeyDown(int key) override;
	void OnEngineKeyUp(int key) override;

	void OnMouseMove(int x, int y) override;
	void OnMouseRelativeMove(int dx, int dy) override {}
	void OnMouseButtonDown(int button) override;
	void OnMouseButtonUp(int button) override;

	void OnResize(int width, int height) override {}
	// Key releases made while the window has no focus never arrive: held
	// keys are forgotten when it goes, so none keeps typing into a widget.
	void OnFocus(bool focused) override;
	void OnFileDropped(const std::string& path) override {}

	void Execute(int key) override {}
	bool FiresOnKeyDown() const override { return true; }
	bool FiresOnKeyUp() const override { return true; }
	bool ClaimsKeyOnArrival(int key) const override;

	// The clipboard's text typed into the focused widget.
	void PasteText();
	// Types the printable characters (32 to 126) of the text as key presses
	// and releases, past the key bindings; past the first
	// MAX_PASTE_CHARACTERS of them the rest is left out, with a warning.
	void PasteText(const std::string& text);

	CVornToUiMouse* GetUiMouse() const { return myMouse; }

private:
	CVornToUiMouse* myMouse;
	CVornToUiKeyboard* myKeyboard;
	bool myListening;
};

} // end of namespace vorn

#endif
