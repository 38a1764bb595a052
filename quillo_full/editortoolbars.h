#ifndef QUILLO_EDITORTOOLBARS_H
#define QUILLO_EDITORTOOLBARS_H

#include "quillo_full/camera.h"
#include "quillo_full/cheapwidget.h"
#include "vorn/gfx/rect.h"
#include "vorn/utils/signalslot/slottarget.h"

namespace quillo {

class CCheapWidgetList;
class ILevelEditorCommandSet;

// The look of the editor's short texts, the buttons' hover texts and the
// notes of what it refused: the small font on a paper tag, drawn on the
// display rather than through the camera.
extern const char* const EDITOR_TEXT_SPRITE;

// The editor's toolbars below the level. Each loads its background and its
// buttons (sprite files that put them in their place in the scene), adds
// the buttons to the shared button list, which owns them, and turns the
// buttons' signals into commands of the editor. A handler does nothing
// while the toolbar has no command set.

// Wall pins, the ball and stars. A press on a button takes out its object
// (the pin of the three under the press) at the pointer, and the press
// carries it to where the button comes up, however fast the pointer left
// the button.
class CEditorBasicToolbar : public vorn::CSlotTarget
{
public:
	explicit CEditorBasicToolbar(CCheapWidgetList* buttons);
	~CEditorBasicToolbar() override;
	void ConnectSignals();
	void SetCommandSet(ILevelEditorCommandSet* commands) { myCommands = commands; }

	void OnBallPressed(int x, int y);
	void OnStarPressed(int x, int y);
	void OnPinsPressed(int x, int y);

	const CCheapSpriteHandle& GetBackground() const { return myBackground; }
	CCheapWidget* GetPinsButton() const { return myPinsButton; }
	CCheapWidget* GetBallButton() const { return myBallButton; }
	CCheapWidget* GetStarButton() const { return myStarButton; }

private:
	CCheapSpriteHandle myBackground;
	CCheapWidget* myPinsButton;
	CCheapWidget* myBallButton;
	CCheapWidget* myStarButton;
	ILevelEditorCommandSet* myCommands;
};

// The player's pins as the level gives them, rockets and force arrows,
// taken out by a press as those of the basic toolbar. It slides down out of
// sight when the pointer leaves it, and back up when the pointer comes into
// the place where it shows.
class CEditorAdvancedToolbar : public vorn::CSlotTarget
{
public:
	enum
	{
		SHOWN_Y = 772,
		HIDDEN_Y = 872
	};

	explicit CEditorAdvancedToolbar(CCheapWidgetList* buttons);
	~CEditorAdvancedToolbar() override;
	void ConnectSignals();
	void SetCommandSet(ILevelEditorCommandSet* commands) { myCommands = commands; }

	void OnUserPinsPressed(int x, int y);
	void OnRocketPressed(int x, int y);
	void OnForcePressed(int x, int y);

	// Moves the background and the buttons so that the toolbar stands at the
	// point; the hover rectangle stays where the toolbar shows.
	void MoveTo(const CIntPoint& point);
	// Takes the background and the buttons off the screen (false) or puts
	// them back. The editor's view reaches a little below the hidden place,
	// where the toolbar's top edge would still peek in.
	void SetInSight(bool inSight);

	const vorn::CRect< int >& GetRect() const { return myRect; }
	const CIntPoint& GetLastPosition() const { return myLastPosition; }
	CFloatPoint& Position() { return myPosition; }
	CFloatPoint& TargetPosition() { return myTargetPosition; }
	const CCheapSpriteHandle& GetBackground() const { return myBackground; }
	CCheapWidget* GetUserPinsButton() const { return myUserPinsButton; }
	CCheapWidget* GetRocketButton() const { return myRocketButton; }
	CCheapWidget* GetForceButton() const { return myForceButton; }

private:
	CCheapSpriteHandle myBackground;
	CCheapWidget* myUserPinsButton;
	CCheapWidget* myRocketButton;
	CCheapWidget* myForceButton;
	vorn::CRect< int > myRect;
	CIntPoint myLastPosition;
	CFloatPoint myPosition;
	CFloatPoint myTargetPosition;
	bool myInSight;
	ILevelEditorCommandSet* myCommands;
};

// The drawing, moving and rope tools: one of them is the current tool, and
// its button shows selected.
class CEditorDrawingToolbar : public vorn::CSlotTarget
{
public:
	enum
	{
		DRAWING_TOOL = 0,
		MOVING_TOOL = 1,
		ROPE_TOOL = 2
	};

	explicit CEditorDrawingToolbar(CCheapWidgetList* buttons);
	~CEditorDrawingToolbar() override;
	void ConnectSignals();
	void SetCommandSet(ILevelEditorCommandSet* commands) { myCommands = commands; }

	void SelectDrawTool(int value);
	void SelectMoveTool(int value);
	void SelectRopeTool(int value);
	// The current tool applied to the editor again.
	void ApplyTool();
	void UpdateHighlight();

	int GetTool() const { return myTool; }
	const CCheapSpriteHandle& GetBackground() const { return myBackground; }
	CCheapWidget* GetDrawButton() const { return myDrawButton; }
	CCheapWidget* GetMoveButton() const { return myMoveButton; }
	CCheapWidget* GetRopeButton() const { return myRopeButton; }

private:
	void Apply(bool drawing, bool moving, bool rope);

	CCheapSpriteHandle myBackground;
	CCheapWidget* myDrawButton;
	CCheapWidget* myMoveButton;
	CCheapWidget* myRopeButton;
	int myTool;
	ILevelEditorCommandSet* myCommands;
};

// The play button: test play starts.
class CEditorPlayToolbar : public vorn::CSlotTarget
{
public:
	explicit CEditorPlayToolbar(CCheapWidgetList* buttons);
	~CEditorPlayToolbar() override;
	void ConnectSignals();
	void SetCommandSet(ILevelEditorCommandSet* commands) { myCommands = commands; }

	void OnPlayClicked(int value);

	const CCheapSpriteHandle& GetBackground() const { return myBackground; }
	CCheapWidget* GetPlayButton() const { return myPlayButton; }

private:
	CCheapSpriteHandle myBackground;
	CCheapWidget* myPlayButton;
	ILevelEditorCommandSet* myCommands;
};

// The menu button: the editor's pause menu, as the Escape key opens it.
class CEditorMenuToolbar : public vorn::CSlotTarget
{
public:
	explicit CEditorMenuToolbar(CCheapWidgetList* buttons);
	~CEditorMenuToolbar() override;
	void ConnectSignals();
	void SetCommandSet(ILevelEditorCommandSet* commands) { myCommands = commands; }

	void OnMenuClicked(int value);

	CCheapWidget* GetMenuButton() const { return myMenuButton; }

private:
	CCheapWidget* myMenuButton;
	ILevelEditorCommandSet* myCommands;
};

// Which of the three pin pictures of the wall-pins button (1, 2 or 3) is
// nearest the point; ties go to the lower number.
int NearestWallPinIcon(int x, int y);
// The same for the user-pins button.
int NearestUserPinIcon(int x, int y);

} // end of namespace quillo

#endif
