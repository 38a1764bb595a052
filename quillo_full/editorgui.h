#ifndef QUILLO_EDITORGUI_H
#define QUILLO_EDITORGUI_H

#include <memory>

#include "quillo_full/camera.h"
#include "quillo_full/cheapwidgetlist.h"
#include "quillo_full/lifetoken.h"
#include "quillo_full/reasontext.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

class CCheapMouseController;
class CEditorAdvancedToolbar;
class CEditorBasicToolbar;
class CEditorDrawingToolbar;
class CEditorMenuToolbar;
class CEditorPlayToolbar;
class CLevelEditorStopMenuWindow;
class ILevelEditorCommandSet;

// Where one of the editor's sliding things wants to be (1 or 2), the state
// whose movement last finished (or the one before the last change), and
// when the target last changed.
struct CEditorSlideState
{
	int target;
	int settled;
	unsigned int changedAt;

	CEditorSlideState(int target, int settled) : target( target ), settled( settled ), changedAt( 0 ) {}
	// A new target; the same target changes nothing, not even the time.
	void Change(int to, unsigned int now)
	{
		if( to == target )
			return;
		settled = target;
		target = to;
		changedAt = now;
	}
	// Whether the thing moves now: toward 1 at once, toward 2 only after
	// more than 100 ms.
	bool MovesAt(unsigned int now) const
	{
		return target != settled && ( target == 1 || now - changedAt > 100 );
	}
};

// The editor's controls: the five toolbars of sprite buttons below the
// level (in the scene, drawn through the camera) and, during test play, the
// stop window at the bottom right of the screen. Presses on the toolbars
// belong to them while the pointer is over them; the advanced toolbar
// slides out of sight when the pointer leaves it; the stop window peeks in
// during test play and rises when the pointer comes near the bottom. A
// note at the top of the screen says for a while why the editor refused a
// key.
class CEditorGui
{
public:
	enum
	{
		OVER = 1,	// toolbar hover: the pointer is over the toolbars
		AWAY = 2,	// toolbar hover: every press goes to the mouse controller
		SHOWN = 1,
		HIDDEN = 2
	};
	// How long a note of a refused key stays on screen.
	enum { NOTE_MS = 3000 };

	CEditorGui();
	~CEditorGui();

	// Every toolbar and the stop window act on it; not owned.
	void SetCommandSet(ILevelEditorCommandSet* commands);
	void SetEditing(bool editing);
	// Once per frame: the buttons' signals fire here, and the advanced
	// toolbar and the stop window slide, at most every 18 ms.
	void Update();
	// A screen point; the editor passes it only while its mouse controller
	// is not busy.
	void OnMouseMove(const CIntPoint& point);
	// Whether a press at the screen point belongs to the controls.
	bool IsPressOnControls(const CIntPoint& point) const;
	bool IsOverToolbars(const CIntPoint& point) const;
	void ShowStopWindow();
	void PeekStopWindow();
	void HideStopWindow();
	// Says on screen, and in the log, why a key was refused: what was not
	// done, and the text of the key of the reason.
	void TellRefusal(const std::string& what, const std::string& reasonKey);
	// The note shown now; "" while none shows.
	const std::string& GetNote() const { return myNote.GetText(); }
	const CReasonText& GetNoteText() const { return myNote; }

	void SetToolbarHover(int state);
	const CEditorSlideState& GetToolbarHover() const { return myToolbarHover; }
	const CEditorSlideState& GetAdvancedSlide() const { return myAdvancedSlide; }
	const CEditorSlideState& GetStopWindowSlide() const { return myStopWindowSlide; }
	bool IsEditing() const { return myEditing; }

	CEditorBasicToolbar* GetBasicToolbar() const { return myBasicToolbar.get(); }
	CEditorAdvancedToolbar* GetAdvancedToolbar() const { return myAdvancedToolbar.get(); }
	CEditorPlayToolbar* GetPlayToolbar() const { return myPlayToolbar.get(); }
	CEditorMenuToolbar* GetMenuToolbar() const { return myMenuToolbar.get(); }
	CEditorDrawingToolbar* GetDrawingToolbar() const { return myDrawingToolbar.get(); }
	// Null once the window went with the desktop widget.
	CLevelEditorStopMenuWindow* GetStopWindow() const { return myStopWindowLife.IsAlive() ? myStopWindow : nullptr; }
	CCheapWidgetList& GetButtons() { return myButtons; }
	CCheapMouseController* GetButtonMouse() const { return myButtonMouse.get(); }

private:
	CEditorGui(const CEditorGui&) = delete;
	CEditorGui& operator=(const CEditorGui&) = delete;

	CEditorSlideState myToolbarHover;
	CEditorSlideState myAdvancedSlide;
	CEditorSlideState myStopWindowSlide;
	unsigned int myLastUpdate;
	// The application clock: it stands still while the window has no focus.
	vorn::CTimer myTimer;
	bool myEditing;
	CCheapWidgetList myButtons;
	std::unique_ptr< CCheapMouseController > myButtonMouse;
	std::unique_ptr< CEditorBasicToolbar > myBasicToolbar;
	std::unique_ptr< CEditorAdvancedToolbar > myAdvancedToolbar;
	std::unique_ptr< CEditorPlayToolbar > myPlayToolbar;
	std::unique_ptr< CEditorMenuToolbar > myMenuToolbar;
	std::unique_ptr< CEditorDrawingToolbar > myDrawingToolbar;
	// A child of the desktop widget, which deletes it if it is still there
	// when the desktop goes (the user-interface task may end first).
	CLevelEditorStopMenuWindow* myStopWindow;
	CLifeWatch myStopWindowLife;
	CReasonText myNote;
	unsigned int myNoteShownAt;
};

} // end of namespace quillo

#endif
