#ifndef QUILLO_POPUPHANDLER_H
#define QUILLO_POPUPHANDLER_H

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/popupwindow.h"
#include "vorn/ui/ownedwidget.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

class CGuiStopEvents;

// The pop-up kinds, as the console commands name them.
enum EPopUpKind
{
	POPUP_LOGIN = 0,
	POPUP_CONNECTING = 1,
	POPUP_MESSAGEBOX = 2,
	POPUP_UPLOAD = 3,
	POPUP_TIMEPLAYED = 4,
	POPUP_SLIDESHOW = 5,
	POPUP_OPTIONS = 6,
	POPUP_REGISTER = 7,
	POPUP_OFFLINE = 10,
	POPUP_LEVELSOLUTIONS = 11,
	POPUP_NEWSTARBOX = 12,
	// A message box with room for four lines of text (the game's own
	// notices; not opened from the console).
	POPUP_LONGMESSAGEBOX = 13
};

// "popup_login" and the others; 0 (the login box) for any other name.
int PopUpKindFromName( const std::string& name );

// Builds the window of one kind from the texts of its request (the console
// command's arguments after the pop-up name); null when the texts do not
// make a window. Each kind of box registers its maker from its own unit.
typedef IPopUpWindow* ( *PopUpWindowMaker )( const std::vector< std::string >& texts );

class CPopUpKindRegistration
{
public:
	CPopUpKindRegistration( int kind, PopUpWindowMaker maker );
};

PopUpWindowMaker FindPopUpWindowMaker( int kind );

// Shows the pop-up windows over whatever runs below them, one at a time: a
// new window slides in while the one it replaces slides out; a closed one
// slides out and is deleted. A window asked for while the one shown waits
// for the player's answer waits its turn behind it, and comes in as the
// windows before it close. Only the shown window's answer takes its place:
// a line it runs on Escape, Enter or a step of its own, or anything the
// player does to the widgets meanwhile. A window on its way out takes neither
// keys nor the pointer. While the handler lives, a widget over the whole
// screen keeps the pointer from the widgets below the windows.
class CPopUpHandler
{
public:
	CPopUpHandler();
	virtual ~CPopUpHandler();

	// One slide step of the windows, at most every 17 ms of application time.
	virtual void Update();
	// The last window was closed and has slid away; the owner deletes the
	// handler.
	virtual bool IsFinished() const { return myIsFinished; }
	// Tells the current window about the request (OnEscPressed) and closes
	// it unless it is sliding; the first window that waits comes in.
	virtual void ClosePopUp();
	// The player's Escape: tells the current window (OnEscPressed) and
	// closes it as ClosePopUp does, unless the window stays on Escape
	// (IPopUpWindow::ClosesOnEscape).
	void EscPressed();
	virtual void EnterPressed();

	// Takes the window over at once, in place of the current one (null
	// leaves no current window).
	void ShowPopUp( IPopUpWindow* window );
	// Builds the window of the kind and shows it; false when nothing was
	// built. While the current window waits for its answer, the request
	// waits behind it and is built when its turn comes. holdsOwner: whether
	// the owner's work below stands still while the window shows.
	bool OpenPopUp( int kind, const std::vector< std::string >& texts, bool holdsOwner = true );
	// Whether the owner's work below is to stand still now. A window takes
	// the hold of its own request when it comes in first or from the queue,
	// as if nothing had come before it; a window that answers the one shown
	// keeps that one's hold. The last hold stands while the last window
	// slides out.
	bool HoldsOwner() const { return myHoldsOwner; }

	// ClosePopUp, but the window closed goes at once instead of sliding out:
	// for a screen that has faded to black under it.
	void ClosePopUpAtOnce();

	// Brings the windows, the current one first, and the stop widget behind
	// them back to the front of the desktop when widgets made after them (a
	// screen's own, made while a box shows) came in front, where they would
	// take the windows' clicks and could show over them. The owner calls it
	// after the work below has run, before the frame is drawn.
	void KeepInFront();

	// Neither a current nor a leaving window, and none waiting.
	bool IsEmpty() const { return !myCurrentWindow.IsValid() && !myLeavingWindow.IsValid() && myWaiting.empty(); }
	size_t GetWaitingCount() const { return myWaiting.size(); }
	IPopUpWindow* GetCurrentWindow() const { return myCurrentWindow.Get(); }
	IPopUpWindow* GetLeavingWindow() const { return myLeavingWindow.Get(); }

private:
	CPopUpHandler( const CPopUpHandler& ) = delete;
	CPopUpHandler& operator=( const CPopUpHandler& ) = delete;

	struct SWaitingRequest
	{
		int kind;
		std::vector< std::string > texts;
		bool holdsOwner;
	};
	// Marks a call into the current window: what it asks for meanwhile is
	// its answer.
	class CAnswering;

	// Whether a pop-up asked for now takes the current window's place.
	bool IsAnswerOfCurrent() const;
	// Shows the first waiting request that builds a window; false when none
	// did.
	bool ShowNextWaiting();

	bool myIsFinished;
	bool myIsClosing;
	bool myHoldsOwner;
	int myAnswering;
	vorn::CTimer myStepTimer;
	// Lets go of the window: deleted, unless the desktop took it down first
	// (at the program's end, when the UI task ends before the game).
	static void LetGo( vorn::CSmartPtr< IPopUpWindow >& window, const std::weak_ptr< const void >& life );

	vorn::CSmartPtr< IPopUpWindow > myCurrentWindow;
	vorn::CSmartPtr< IPopUpWindow > myLeavingWindow;
	std::deque< SWaitingRequest > myWaiting;
	// Whether each window is still there.
	std::weak_ptr< const void > myCurrentLife;
	std::weak_ptr< const void > myLeavingLife;
	vorn::ui::COwnedWidget< CGuiStopEvents > myStopEvents;
};

} // end of namespace quillo

#endif
