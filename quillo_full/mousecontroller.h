#ifndef QUILLO_MOUSECONTROLLER_H
#define QUILLO_MOUSECONTROLLER_H

#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/gameplayinterface.h"
#include "quillo_full/mousepath.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/recognizedshape.h"
#include "quillo_full/utils/colorcollection.h"
#include "quillo_full/utils/colorelement.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class CBallKickBar;
class CPhysicsTask;
class CStrokeDrawer;
class IMouseControllerListener;

// The player's pointer in a level. It receives the pointer events that the
// gameplay object forwards (positions in virtual-screen pixels), keeps the
// live stroke (the stroke drawer paints it while the left button is held,
// the mouse path records it), tells a click from a stroke and a double
// click, kicks the ball when the player clicks on it, erases with the right
// button, picks the drawing colour with the wheel and switches the cursor
// between the drawing and ball-kick cursors. A released stroke is finished
// (FinishStroke): it becomes a pin, a rope or a body of the level.
//
// It acts on the level only through the physics task, with world points of
// the camera's fixed mapping (the view's rotation plays no part). The
// editor's controller derives from it.
class CMouseController : public IMouseControllerCommands
{
public:
	// Button bits.
	enum
	{
		BUTTON_LEFT = 1,
		BUTTON_RIGHT = 4,
		BUTTON_WHEEL_UP = 8,
		BUTTON_WHEEL_DOWN = 16
	};

	// Pushes the drawing cursor.
	CMouseController();
	// Pops the drawing cursor.
	~CMouseController() override;

	// 0 in the game, 1 in the editor.
	virtual int GetType() const { return 0; }
	virtual void OnMouseButtonDown(int button);
	virtual void OnMouseButtonUp(int button);
	virtual void OnMouseMove(const CFloatPoint& point);
	virtual bool IsDrawing() const { return myDrawing; }
	// Ends the press under way without its release, which will not come or
	// no longer matters (the level goes): a stroke makes nothing and its ink
	// goes with it.
	virtual void DropGesture();
	// The colour of the live ink and of the cursor's tint, as it is.
	virtual void SetDrawColor(const Color& color);
	virtual void LoadBrush(const std::string& file);
	virtual void NextColor();
	virtual void PrevColor();
	// Finished strokes become ropes.
	virtual void SetRopeMode(bool ropeMode) { myRopeMode = ropeMode; }
	virtual bool IsEditorMode() const { return false; }
	// Kicks the ball when the point (screen pixels) lies on it; true when the
	// click is used up (also while the pause after a kick runs).
	virtual bool KickBall(const CIntPoint& screen, const CFloatPoint& direction);
	virtual void EraseAt(const CIntPoint& screen);
	// While drawing the pointer stays on the screen, edges included.
	virtual CFloatPoint ClampToScreen(const CFloatPoint& point) const;
	virtual void UpdateCursor();
	// A pin of the player at the world point, in the drawing colour; false
	// without a physics task or where no pin may go. The sprite is not used.
	virtual bool AddGamePin(const CFloatPoint& world, const vorn::CSmartPtr< vorn::CSprite >& sprite);

	void SetPhysicsTask(CPhysicsTask* task) { myPhysicsTask = task; }
	CPhysicsTask* GetPhysicsTask() const { return myPhysicsTask; }

	// ClampToScreen, then OnMouseMove: how the gameplay object and the
	// solution player move the pointer.
	void OnMouseMoveClamped(const CFloatPoint& point);
	void RandomDrawingColor();
	// The colour scheme file ("ColorScheme") into the colour list; a file
	// that cannot be read leaves the list as it was.
	void LoadColorScheme(const std::string& file);
	bool IsColorSchemeLoaded() const { return myColorSchemeLoaded; }
	void SetColorSchemeLoaded(bool loaded) { myColorSchemeLoaded = loaded; }

	// Once per simulation step, after the world's step: the ball cursor
	// follows a ball that moves under a still pointer, and the pause after
	// a kick runs on.
	void Update();

	// What a finished stroke becomes: an erase (a double click with
	// touchpad controls), a pin, a rope or a body of the recognised kind
	// that keeps the pixels drawn. True when a pin, a rope or a body was
	// asked for. The path is left empty. The sprite may hold the stroke's
	// picture already (a replayed stroke); the live stroke's picture comes
	// first.
	bool FinishStroke(bool doubleClick, CMousePath* path, vorn::CSmartPtr< vorn::CSprite >& sprite);
	bool FinishStrokeFromPath(CMousePath* path, vorn::CSmartPtr< vorn::CSprite >& sprite);

	// The script commands' side (IMouseControllerCommands).
	void SetCursorUpdates(bool updates) override { myCursorUpdates = updates; }
	void FinishStrokeFromPath(const CMousePath& path) override;

	bool GetCursorUpdates() const { return myCursorUpdates; }
	void SetStatic(bool isStatic) { myStatic = isStatic; }
	void SetRemoveable(bool removeable) { myRemoveable = removeable; }
	bool IsRopeMode() const { return myRopeMode; }
	// Not owned; null for none.
	void SetListener(IMouseControllerListener* listener) { myListener = listener; }
	IMouseControllerListener* GetListener() const { return myListener; }

	CStrokeDrawer* GetStrokeDrawer() const { return myStrokeDrawer; }
	CColorCollection& GetColors() { return myColors; }
	const CMousePath& GetMousePath() const { return myMousePath; }
	const CFloatPoint& GetMousePosition() const { return myMousePosition; }
	int GetMoveCount() const { return myMoveCount; }
	bool IsBallCursor() const { return myBallCursor; }
	CBallKickBar* GetKickBar() const { return myKickBar; }

protected:
	// For the editor's controller, which ends strokes of its own.
	void SetDrawing(bool drawing) { myDrawing = drawing; }
	void ResetMoveCount() { myMoveCount = 0; }
	CMousePath& GetMousePathToEdit() { return myMousePath; }

private:
	CMouseController(const CMouseController&) = delete;
	CMouseController& operator=(const CMouseController&) = delete;

	// Whole screen pixels of the pointer.
	CIntPoint MousePoint() const;
	// The screen point through the camera's fixed mapping.
	static CFloatPoint ScreenToWorld(const CIntPoint& screen);
	bool CustomCursors() const;
	// Whether the world point lies within the ball's radius.
	bool IsOnBall(const CFloatPoint& world) const;
	void LeaveBallCursor(int popType);

	// The steps of FinishStroke.
	void SnapRopeEnds(CMousePath& path) const;
	void SaveDebugCopy(const CMousePath& path) const;
	vorn::CSmartPtr< vorn::CSprite > TakePicture(const CMousePath& path, vorn::CSmartPtr< vorn::CSprite >& given) const;
	bool TryAddGamePin(const CRecognizedShape& shape, const vorn::CSmartPtr< vorn::CSprite >& picture);
	void ApplyBoxFallbacks(CRecognizedShape& shape, const std::vector< CFloatPoint >& screenPoints, const CMousePath& path) const;
	bool IsRopeStroke(const CRecognizedShape& shape) const;
	// The body of the recognised kind; null when the physics task refused it.
	b2PhysBody* AddBody(CRecognizedShape& shape, const vorn::CSmartPtr< vorn::CSprite >& picture);
	void KeepDrawing(b2PhysBody* body, const std::vector< CFloatPoint >& screenPoints) const;

	CPhysicsTask* myPhysicsTask;
	bool myDrawing;
	int myMoveCount;
	CFloatPoint myMousePosition;
	CMousePath myMousePath;
	CStrokeDrawer* myStrokeDrawer;
	bool myRemoveable;
	CColorCollection myColors;
	bool myColorSchemeLoaded;
	unsigned int myLastReleaseTime;
	bool myReleasedBefore;
	bool myBallCursor;
	// Whether the ball cursor shown is one this controller pushed.
	bool myBallCursorPushed;
	CBallKickBar* myKickBar;
	bool myCursorUpdates;
	bool myStatic;
	bool myRopeMode;
	IMouseControllerListener* myListener;
};

// A box around the world points, at least 0.05 units each way, at angle 0.
CRecognizedShape GetBoundingBoxShape(const std::vector< CFloatPoint >& points);

// Writes the path as an XML file whose root has the name; false when the
// file cannot be written.
bool SaveMousePath(CMousePath& path, const std::string& file, const std::string& rootName);

} // end of namespace quillo

#endif
