#ifndef VORN_UI_CONSOLEWINDOW_H
#define VORN_UI_CONSOLEWINDOW_H

#include <string>
#include <vector>

#include "vorn/utils/signalslot/slottarget.h"

namespace vorn {

namespace ui {
class CTextInputWidget;
class CWindowWidget;
}

// The in-game developer console: a window on the desktop with the log above
// a line input. Return runs the line on the main console with echo; up and
// down recall earlier lines. The history outlives the window.
class CConsoleWindow : public CSlotTarget
{
public:
	CConsoleWindow();
	~CConsoleWindow() override;

	// Opens the window, or deletes it with everything in it.
	void Toggle();
	bool IsOpen() { ForgetLostWindow(); return myWindow != nullptr; }
	// Whether the open window's close button was pressed.
	bool IsCloseRequested();

	void OnEnter();
	void OnHistoryUp();
	void OnHistoryDown();

	ui::CWindowWidget* GetWindow() const { return myWindow; }
	ui::CTextInputWidget* GetInput() const { return myInput; }
	const std::vector< std::string >& GetHistory() const { return myHistory; }
	int GetHistoryIndex() const { return myHistoryIndex; }

private:
	void Open();
	void ForgetLostWindow();
	void ShowHistoryEntry();

	ui::CWindowWidget* myWindow;
	ui::CTextInputWidget* myInput;
	std::vector< std::string > myHistory;
	int myHistoryIndex;
};

} // end of namespace vorn

#endif
