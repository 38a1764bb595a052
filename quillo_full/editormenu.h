#ifndef QUILLO_EDITORMENU_H
#define QUILLO_EDITORMENU_H

#include <memory>
#include <string>
#include <vector>

#include "vorn/gfx/sprite.h"
#include "vorn/ui/ownedwidget.h"
#include "vorn/utils/signalslot/slottarget.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

class CMainMenuWidget;
class IFileDialogs;

// The editor's pause menu: the menu window in its editor form over four
// full-screen faders whose transparency drifts towards targets drawn anew
// every 65 steps, and a title fader that rises while the menu is open. A
// button records what the player asked for and starts closing the menu;
// the editor task carries the requests out while the window slides away and
// deletes the menu 1500 ms after closing began. Load and save first ask for
// a file through the file dialogs; a cancelled dialog keeps the menu open.
// Save and Upload keep the menu open: the editor task carries them out at
// once, so that a box they bring comes over the menu and leaves the player
// in it; a level saved closes the menu.
class CEditorMenu : public vorn::CSlotTarget
{
public:
	enum { FADER_COUNT = 4, STEP_PERIOD = 17, LAST_STEP = 64, TITLE_TOP = 175, FADER_TARGET_MAX = 96 };

	CEditorMenu();
	~CEditorMenu() override;

	// Once per frame.
	void Update();
	void StartClosing();

	void OnCloseClicked();
	void OnClearLevelClicked();
	void OnLoadClicked();
	void OnSaveClicked();
	void OnQuitClicked();
	void OnUploadClicked();

	bool IsClosing() const { return myClosing; }
	// Milliseconds of the closing timer since closing began; 0 while open.
	unsigned int GetTimeSinceClosingBegan() const;

	bool IsClearRequested() const { return myClearRequest; }
	bool IsLoadRequested() const { return myLoadRequest; }
	bool IsSaveRequested() const { return mySaveRequest; }
	bool IsUploadRequested() const { return myUploadRequest; }
	bool IsQuitRequested() const { return myQuitRequest; }
	void ClearClearRequest() { myClearRequest = false; }
	void ClearLoadRequest() { myLoadRequest = false; }
	void ClearSaveRequest() { mySaveRequest = false; }
	void ClearUploadRequest() { myUploadRequest = false; }
	void ClearQuitRequest() { myQuitRequest = false; }
	const std::string& GetLoadFileName() const { return myLoadFileName; }
	const std::string& GetSaveFileName() const { return mySaveFileName; }

	// Whether an Escape belongs to a file dialog, and cancelling it.
	bool DialogTakesEscape() const;
	void CancelDialog();
	// Return for the file dialogs (IFileDialogs::ReturnPressed).
	void DialogReturnPressed();

	CMainMenuWidget* GetWindow() const { return myWindow.Get(); }
	IFileDialogs* GetDialogs() const { return myDialogs.get(); }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetFaders() const { return myFaders; }
	const std::vector< int >& GetFaderTargets() const { return myFaderTargets; }
	const vorn::CSmartPtr< vorn::CSprite >& GetTitleFader() const { return myTitleFader; }
	int GetStepCount() const { return myStepCount; }

	// alpha + (target - alpha) / divisor, truncated toward zero, as a byte.
	static int FaderStep( int alpha, int target, int divisor );

private:
	CEditorMenu( const CEditorMenu& ) = delete;
	CEditorMenu& operator=( const CEditorMenu& ) = delete;

	void PickFaderTargets();
	IFileDialogs& Dialogs();
	void OnLoadAnswered( const std::string& path );
	void OnSaveAnswered( const std::string& path );
	void RequestSave( const std::string& path );

	std::vector< vorn::CSmartPtr< vorn::CSprite > > myFaders;
	std::vector< int > myFaderTargets;
	vorn::CSmartPtr< vorn::CSprite > myTitleFader;
	vorn::CTimer myStepTimer;
	int myStepPeriod;
	int myStepCount;
	vorn::ui::COwnedWidget< CMainMenuWidget > myWindow;
	vorn::CTimer myClosingTimer;
	bool myClosing;
	// Said once in the log, when the window has slid into its place.
	bool myInPlace;
	unsigned int myClosingStart;
	bool myClearRequest;
	bool myLoadRequest;
	bool mySaveRequest;
	bool myUploadRequest;
	bool myQuitRequest;
	std::string myLoadFileName;
	std::string mySaveFileName;
	std::unique_ptr< IFileDialogs > myDialogs;
};

} // end of namespace quillo

#endif
