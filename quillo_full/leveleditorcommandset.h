#ifndef QUILLO_LEVELEDITORCOMMANDSET_H
#define QUILLO_LEVELEDITORCOMMANDSET_H

#include <string>

namespace quillo {

// What the editor's toolbars and stop window may ask of the editor. The
// coordinates of the drag-adding operations are the button's as its signal
// delivers them; the editor only logs them and places the new object under
// the pointer, where its mouse controller picks it up.
class ILevelEditorCommandSet
{
public:
	virtual ~ILevelEditorCommandSet() {}

	virtual void AddBallOnDrag(int x, int y) = 0;
	virtual void AddCollectableOnDrag(int x, int y) = 0;
	virtual void AddWallPinOnDrag(int x, int y, int pinIndex) = 0;
	virtual void AddUserPinOnDrag(int x, int y, int pinIndex) = 0;
	virtual void AddObjectOnDrag(const std::string& objectFile, int x, int y) = 0;

	virtual void SetDrawingTool(bool on) = 0;
	virtual void SetMovingTool(bool on) = 0;
	virtual void SetRopeMode(bool on) = 0;
	virtual bool IsDrawingTool() = 0;
	virtual bool IsMovingTool() = 0;
	virtual bool IsRopeMode() = 0;

	virtual void StartTestPlay() = 0;
	virtual void StopTestPlay() = 0;
};

} // end of namespace quillo

#endif
